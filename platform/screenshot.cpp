#include "platform/screenshot.h"

#include <SDL.h>
#ifndef CANGLAN_HAVE_ZLIB
#include <SDL_image.h>  // with zlib the game writes its PNGs itself and needs no image library
#endif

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
    bool ok() const { return f_ && ok_; }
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
        start_ = std::ftell(f_);
        ok_ = start_ >= 0 && std::fwrite(head, 1, 4, f_) == 4;
        crc_ = crc32(0, nullptr, 0);
        length_ = 0;
        bytes(head + 4, 4);
        length_ = 0;
    }
    void end() {
        if (!ok()) return;
        unsigned char tail[4];
        put32(tail, uint32_t(crc_));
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
bool writeFastPng(SDL_Surface* s, const std::string& file, std::string& error) {
    const size_t w = size_t(s->w), h = size_t(s->h);
    PngFile png(file);
    if (!png.ok()) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK) {
        error = "cannot write " + file + ": zlib failed to start";
        return false;
    }
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    png.bytes(kSignature, sizeof kSignature);
    unsigned char ihdr[13];
    put32(ihdr, uint32_t(w));
    put32(ihdr + 4, uint32_t(h));
    const unsigned char format[] = {8, 6, 0, 0, 0};  // 8-bit RGBA, no interlace
    std::memcpy(ihdr + 8, format, 5);
    png.chunk("IHDR", ihdr, sizeof ihdr);
    png.begin("IDAT");

    // Rows are filtered and fed one at a time; what zlib packs goes to the file as it comes.
    std::vector<unsigned char> packed(64 * 1024);
    std::vector<unsigned char> prev(w * 4, 0), cur(w * 4), row(w * 4 + 1);
    z.next_out = packed.data();
    z.avail_out = uInt(packed.size());
    auto drain = [&] {
        png.bytes(packed.data(), packed.size() - z.avail_out);
        z.next_out = packed.data();
        z.avail_out = uInt(packed.size());
    };
    auto feed = [&](const unsigned char* data, size_t n, int flush) {
        z.next_in = const_cast<unsigned char*>(data);
        z.avail_in = uInt(n);
        int rc;
        do {
            if (z.avail_out == 0) drain();
            rc = deflate(&z, flush);
        } while (rc == Z_OK && (z.avail_in > 0 || z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END)));
        return flush == Z_FINISH ? rc == Z_STREAM_END : rc == Z_OK || rc == Z_BUF_ERROR;
    };
    bool ok = true;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (size_t y = 0; y < h && ok; ++y) {
        const auto* px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * size_t(s->pitch));
        for (size_t x = 0; x < w; ++x) {
            const uint32_t p = px[x];
            cur[x * 4 + 0] = static_cast<unsigned char>(p >> 16);
            cur[x * 4 + 1] = static_cast<unsigned char>(p >> 8);
            cur[x * 4 + 2] = static_cast<unsigned char>(p);
            cur[x * 4 + 3] = static_cast<unsigned char>(p >> 24);
        }
        row[0] = 2;  // up
        for (size_t i = 0; i < w * 4; ++i) row[1 + i] = static_cast<unsigned char>(cur[i] - prev[i]);
        prev.swap(cur);
        ok = feed(row.data(), row.size(), Z_NO_FLUSH);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    ok = ok && feed(nullptr, 0, Z_FINISH);
    drain();
    deflateEnd(&z);
    if (!ok) {
        error = "cannot write " + file + ": zlib failed";
        return false;
    }
    png.end();
    png.chunk("IEND", nullptr, 0);
    return png.close(error);
}

}  // namespace
#endif

std::unique_ptr<Offscreen> Offscreen::create(Text& text, std::string& error, eng::Vec2 size, OffscreenBackend backend) {
    std::unique_ptr<Offscreen> o(new Offscreen());
    o->backend_ = backend;
    o->surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(size.x), int(size.y), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!o->surface_) {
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
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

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

bool renderToPng(Text& text, eng::SceneTree& tree, const std::string& file, std::string& error) {
    auto o = Offscreen::create(text, error);
    return o && o->renderToPng(tree, file, error);
}

}  // namespace plat
