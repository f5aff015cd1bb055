/*
 * Draws a scene tree into surfaces and encodes them as PNG files. Offscreen keeps a surface for
 * the whole picture, which a renderer fills and savePng encodes; BandedShots keeps a shorter one,
 * redraws the tree for each band and passes the rows on before the next band overwrites them. With
 * zlib, both feed FastPng, which filters and deflates a row at a time, and PngFile frames the
 * packed bytes as chunks; without it, both end in IMG_SavePNG. Rows must arrive top to bottom, and
 * finish() must follow the last, since it ends the stream and closes the file.
 */
#include "platform/screenshot.h"

#include <SDL.h>
#ifndef CANGLAN_HAVE_ZLIB
#include <SDL_image.h>  // with zlib the game writes its PNGs itself and needs no image library
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sdl_renderer.h"
#include "platform/surface_renderer.h"
#include "platform/text.h"

#ifdef CANGLAN_HAVE_ZLIB
#include <zlib.h>
#endif

namespace plat {

#ifdef CANGLAN_HAVE_ZLIB
namespace {

// Shifts put the high byte first whatever the host's byte order, as PNG integers need: 720 (0x2D0)
// becomes 00 00 02 D0.
void put32(unsigned char* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// Writes a PNG chunk by chunk as zlib makes it: no copy of the picture, packed or not, is held.
class PngFile {
public:
    PngFile(const std::string& file) : file_(file), f_(std::fopen(file.c_str(), "wb")) {}
    ~PngFile() {
        if (f_) std::fclose(f_);
    }
    // Failure sticks: whatever assigns ok_ returns early once it is false, so callers can go on
    // writing and ask only at close().
    bool ok() const { return f_ && ok_; }
    // Also writes the signature, which is outside any chunk; the CRC and length it leaves behind
    // are reset by begin().
    void bytes(const unsigned char* data, size_t n) {
        if (!ok() || n == 0) return;
        ok_ = std::fwrite(data, 1, n, f_) == n;
        crc_ = crc32(crc_, data, uInt(n));
        length_ += n;
    }
    void begin(const char* type) {
        unsigned char head[8];
        put32(head, 0);  // the length, filled in by end() once known
        std::memcpy(head + 4, type, 4);
        if (!ok()) return;
        // Remembers where the length field sits, so that end() can come back to it; the file has
        // to be seekable.
        start_ = std::ftell(f_);
        ok_ = start_ >= 0 && std::fwrite(head, 1, 4, f_) == 4;
        crc_ = crc32(0, nullptr, 0);
        length_ = 0;
        // The type goes through bytes() because a chunk's CRC covers it. Its length does not, so
        // length_ returns to zero afterwards.
        bytes(head + 4, 4);
        length_ = 0;
    }
    void end() {
        if (!ok()) return;
        unsigned char tail[4];
        put32(tail, uint32_t(crc_));
        // The end of the data, where the CRC belongs once the length is patched. For IHDR the
        // length field is at offset 8 and the data ends at 8 + 4 + 4 + 13 = 29: seek to 8, write
        // 13, return to 29, write the CRC.
        const long here = std::ftell(f_);
        unsigned char len[4];
        put32(len, uint32_t(length_));
        ok_ = here >= 0 && std::fseek(f_, start_, SEEK_SET) == 0 && std::fwrite(len, 1, 4, f_) == 4 &&
              std::fseek(f_, here, SEEK_SET) == 0 && std::fwrite(tail, 1, 4, f_) == 4;
    }
    void chunk(const char* type, const unsigned char* data, size_t n) {
        begin(type);
        bytes(data, n);
        end();
    }
    bool close(std::string& error) {
        bool good = ok();
        // fclose comes first in the condition so the file is closed even after an earlier failure,
        // and its result counts because it flushes what stdio still buffers. f_ is then cleared so
        // the destructor does not close it again.
        if (f_) good = std::fclose(f_) == 0 && good;
        f_ = nullptr;
        if (!good) error = "cannot write " + file_ + ": " + std::strerror(errno);
        return good;
    }

private:
    std::string file_;
    std::FILE* f_;
    bool ok_ = true;
    long start_ = 0;
    uLong crc_ = 0;
    size_t length_ = 0;
};

// A shot is looked at, not archived: the fastest zlib level keeps an encode to a few
// milliseconds, and the "up" filter keeps the flat and vertical gradients of the screens small.
// Rows come one at a time, top to bottom, as ARGB8888.
class FastPng {
public:
    // prev_ starts as zeros because the "up" filter takes the row above the first one as zero.
    // row_ has one byte more than the pixels for the filter type: 2881 for a width of 720.
    FastPng(const std::string& file, size_t w, size_t h)
        : png_(file), w_(w), packed_(64 * 1024), prev_(w * 4, 0), cur_(w * 4), row_(w * 4 + 1) {
        if (!png_.ok()) {
            error_ = "cannot write " + file + ": " + std::strerror(errno);
            return;
        }
        if (deflateInit(&z_, 1) != Z_OK) {
            error_ = "cannot write " + file + ": zlib failed to start";
            return;
        }
        started_ = true;
        static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        png_.bytes(kSignature, sizeof kSignature);
        unsigned char ihdr[13];
        put32(ihdr, uint32_t(w));
        put32(ihdr + 4, uint32_t(h));
        const unsigned char format[] = {8, 6, 0, 0, 0};  // 8-bit RGBA, no interlace
        std::memcpy(ihdr + 8, format, 5);
        png_.chunk("IHDR", ihdr, sizeof ihdr);
        // IDAT stays open until finish(): all packed data goes into this one chunk, so no other
        // chunk may be started in between.
        png_.begin("IDAT");
        z_.next_out = packed_.data();
        z_.avail_out = uInt(packed_.size());
    }
    ~FastPng() {
        if (started_) deflateEnd(&z_);
    }
    // Covers zlib only; a failed file write is remembered by png_ and is reported when finish()
    // closes it.
    bool ok() const { return started_ && zok_; }
    const std::string& error() const { return error_; }

    // Filtered and fed as it comes; what zlib packs goes to the file as it comes.
    void row(const uint32_t* px) {
        if (!ok()) return;
        // Locals, so the byte stores are seen not to move the width or the buffers: the loops vectorise.
        const size_t w = w_;
        unsigned char *cur = cur_.data(), *out = row_.data();
        const unsigned char* prev = prev_.data();
        for (size_t x = 0; x < w; ++x) {
            const uint32_t p = px[x];
            // ARGB values are taken apart into the R, G, B, A byte order of the file: 0xFF102030
            // becomes 10 20 30 FF.
            cur[x * 4 + 0] = static_cast<unsigned char>(p >> 16);
            cur[x * 4 + 1] = static_cast<unsigned char>(p >> 8);
            cur[x * 4 + 2] = static_cast<unsigned char>(p);
            cur[x * 4 + 3] = static_cast<unsigned char>(p >> 24);
        }
        out[0] = 2;  // up
        // The difference wraps modulo 256, and a decoder's addition wraps back: 7 below 10 is
        // stored as 253, and 10 + 253 = 263 gives 7 again.
        for (size_t i = 0; i < w * 4; ++i) out[1 + i] = static_cast<unsigned char>(cur[i] - prev[i]);
        // The unfiltered row becomes the one above for the next call, without a copy; cur_ now
        // holds old bytes that the next row overwrites entirely.
        prev_.swap(cur_);
        zok_ = feed(row_.data(), row_.size(), Z_NO_FLUSH);
    }

    bool finish(const std::string& file, std::string& error) {
        if (!started_) {
            error = error_;
            return false;
        }
        // Z_FINISH makes zlib release all it still holds. The drain() after it writes the last,
        // partly filled buffer, which has to be in the file before end() fixes the chunk's length
        // and CRC.
        bool good = zok_ && feed(nullptr, 0, Z_FINISH);
        drain();
        if (!good) {
            error = "cannot write " + file + ": zlib failed";
            return false;
        }
        png_.end();
        png_.chunk("IEND", nullptr, 0);
        return png_.close(error);
    }

private:
    // What zlib has filled is the buffer's size less avail_out; the whole buffer is then handed
    // back to it.
    void drain() {
        png_.bytes(packed_.data(), packed_.size() - z_.avail_out);
        z_.next_out = packed_.data();
        z_.avail_out = uInt(packed_.size());
    }
    // Calls deflate until it has taken all input and left room in the output, emptying the buffer
    // whenever it is full. When finishing, it goes on until zlib reports the end of the stream.
    bool feed(const unsigned char* data, size_t n, int flush) {
        z_.next_in = const_cast<unsigned char*>(data);
        z_.avail_in = uInt(n);
        int rc;
        do {
            if (z_.avail_out == 0) drain();
            rc = deflate(&z_, flush);
        } while (rc == Z_OK && (z_.avail_in > 0 || z_.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END)));
        // For an ordinary row Z_BUF_ERROR is harmless: the input was used up just as the buffer
        // filled, so the extra round had nothing to do. Finishing accepts nothing but
        // Z_STREAM_END.
        return flush == Z_FINISH ? rc == Z_STREAM_END : rc == Z_OK || rc == Z_BUF_ERROR;
    }

    PngFile png_;
    size_t w_;
    z_stream z_{};
    bool started_ = false, zok_ = true;
    std::string error_;
    std::vector<unsigned char> packed_, prev_, cur_, row_;
};

// The surface must be ARGB8888, since its rows are read as 32-bit values; savePng converts any
// other. Rows are found by pitch, which may exceed the width in bytes. finish() is called even
// when the loop stops early, because it delivers the error.
bool writeFastPng(SDL_Surface* s, const std::string& file, std::string& error) {
    FastPng png(file, size_t(s->w), size_t(s->h));
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int y = 0; y < s->h && png.ok(); ++y)
        png.row(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch)));
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return png.finish(file, error);
}

}  // namespace
#endif

std::unique_ptr<Offscreen> Offscreen::create(Text& text, std::string& error, eng::Vec2 size, OffscreenBackend backend) {
    std::unique_ptr<Offscreen> o(new Offscreen());
    o->backend_ = backend;
    o->surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(size.x), int(size.y), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!o->surface_) {
        // On this and the later failure, the destructor releases whatever the half-built object
        // already holds.
        error = std::string("cannot create a surface: ") + SDL_GetError();
        return nullptr;
    }
    if (backend == OffscreenBackend::Surface) {
        o->renderer_ = std::make_unique<SurfaceRenderer>(o->surface_, text);
        return o;
    }
    o->sdl_ = SDL_CreateSoftwareRenderer(o->surface_);
    if (!o->sdl_) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    o->renderer_ = std::make_unique<SdlRenderer>(o->sdl_, text, size);
    return o;
}

Offscreen::~Offscreen() {
    renderer_.reset();  // its textures belong to sdl_
    // The software renderer draws into surface_, so it is destroyed before the surface is freed.
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

// The returned surface is overwritten by the next draw and freed with this object. flush() comes
// last so that nothing is still queued when the pixels are read.
SDL_Surface* Offscreen::draw(eng::SceneTree& tree, eng::Color background) {
    renderer_->beginFrame();
    renderer_->clear(background);
    tree.draw(*renderer_);
    renderer_->flush();
    return surface_;
}

bool Offscreen::savePng(const std::string& file, std::string& error) {
#ifdef CANGLAN_HAVE_ZLIB
    if (surface_->format->format == SDL_PIXELFORMAT_ARGB8888) return writeFastPng(surface_, file, error);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        error = "cannot write " + file + ": " + SDL_GetError();
        return false;
    }
    const bool ok = writeFastPng(argb, file, error);
    SDL_FreeSurface(argb);
    return ok;
#else
    if (IMG_SavePNG(surface_, file.c_str()) != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
#endif
}

bool Offscreen::renderToPng(eng::SceneTree& tree, const std::string& file, std::string& error) {
    draw(tree);
    return savePng(file, error);
}

std::unique_ptr<BandedShots> BandedShots::create(Text& text, std::string& error, eng::Vec2 size, int bandRows) {
    std::unique_ptr<BandedShots> b(new BandedShots());
    b->w_ = int(size.x);
    b->h_ = int(size.y);
    // At least one row and at most the whole picture: 2000 asked for 1280 rows gives 1280, a
    // single pass. The inner max keeps the upper bound from falling below the lower one, which
    // clamp requires.
    b->band_ = SDL_CreateRGBSurfaceWithFormat(0, b->w_, std::clamp(bandRows, 1, std::max(1, b->h_)), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!b->band_) {
        error = std::string("cannot create a surface: ") + SDL_GetError();
        return nullptr;
    }
    b->renderer_ = std::make_unique<SurfaceRenderer>(b->band_, text);
    return b;
}

BandedShots::~BandedShots() {
    renderer_.reset();
    if (band_) SDL_FreeSurface(band_);
}

// The tree is drawn once per band, so drawing must not change what it shows, or the bands would
// not meet.
bool BandedShots::renderToPng(eng::SceneTree& tree, const std::string& file, std::string& error,
                              eng::Color background) {
#ifdef CANGLAN_HAVE_ZLIB
    FastPng png(file, size_t(w_), size_t(h_));
    for (int top = 0; top < h_ && png.ok(); top += band_->h) {
        // Each band is the whole frame drawn with only its rows to land in: every draw snaps and
        // samples in canvas pixels, so a band's pixels are those rows of the whole picture.
        renderer_->setTopRow(top);
        renderer_->beginFrame();
        renderer_->clear(background);
        tree.draw(*renderer_);
        renderer_->flush();
        // The last band may reach past the picture, and only its real rows go out, since the
        // header promised h_ of them: with 500-row bands and 1280 rows, the band at 1000 gives
        // 280.
        const int rows = std::min(band_->h, h_ - top);
        for (int y = 0; y < rows; ++y)
            png.row(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(band_->pixels) +
                                                      size_t(y) * size_t(band_->pitch)));
    }
    return png.finish(file, error);
#else
    auto whole = Offscreen::create(renderer_->text(), error, {float(w_), float(h_)});
    return whole && whole->renderToPng(tree, file, error);
#endif
}

// The band surface and the renderer's caches live only for this call.
bool renderToPng(Text& text, eng::SceneTree& tree, const std::string& file, std::string& error) {
    auto shots = BandedShots::create(text, error);
    return shots && shots->renderToPng(tree, file, error);
}

}  // namespace plat
