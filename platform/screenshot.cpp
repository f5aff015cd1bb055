#include "platform/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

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

void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void chunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data, size_t n) {
    put32(out, uint32_t(n));
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + n);
    put32(out, uint32_t(crc32(0, out.data() + at, uInt(n + 4))));
}

// A shot is looked at, not archived: the fastest zlib level keeps an encode to a few
// milliseconds, and the "up" filter keeps the flat and vertical gradients of the screens small.
bool writeFastPng(SDL_Surface* s, const std::string& file, std::string& error) {
    const size_t w = size_t(s->w), h = size_t(s->h);
    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK) {
        error = "cannot write " + file + ": zlib failed to start";
        return false;
    }
    // Rows are filtered and fed one at a time, so no copy of the whole picture is held.
    std::vector<unsigned char> packed(deflateBound(&z, uLong(h * (w * 4 + 1))) / 4 + 4096);
    std::vector<unsigned char> prev(w * 4, 0), cur(w * 4), row(w * 4 + 1);
    z.next_out = packed.data();
    z.avail_out = uInt(packed.size());
    auto feed = [&](const unsigned char* data, size_t n, int flush) {
        z.next_in = const_cast<unsigned char*>(data);
        z.avail_in = uInt(n);
        int rc;
        do {
            if (z.avail_out == 0) {
                const size_t used = packed.size();
                packed.resize(used * 2);
                z.next_out = packed.data() + used;
                z.avail_out = uInt(packed.size() - used);
            }
            rc = deflate(&z, flush);
        } while (rc == Z_OK && (z.avail_in > 0 || (flush == Z_FINISH && rc != Z_STREAM_END)));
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
    packed.resize(z.total_out);
    deflateEnd(&z);
    if (!ok) {
        error = "cannot write " + file + ": zlib failed";
        return false;
    }

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> ihdr;
    put32(ihdr, uint32_t(w));
    put32(ihdr, uint32_t(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    chunk(png, "IHDR", ihdr.data(), ihdr.size());
    chunk(png, "IDAT", packed.data(), packed.size());
    chunk(png, "IEND", nullptr, 0);

    std::FILE* f = std::fopen(file.c_str(), "wb");
    bool written = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (f) written = std::fclose(f) == 0 && written;
    if (!written) error = "cannot write " + file + ": " + std::strerror(errno);
    return written;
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
#endif
    if (IMG_SavePNG(surface_, file.c_str()) != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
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
