#include "engine/gfx/image.h"

#include <atomic>

namespace eng {

namespace {
uint32_t pack(Color c) {
    return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
}
}  // namespace

uint64_t Image::nextVersion() {
    static std::atomic<uint64_t> counter{1};
    return counter++;
}

Image::Image(int w, int h, Color fill) : w_(w > 0 ? w : 0), h_(h > 0 ? h : 0) {
    px_.assign(size_t(w_) * size_t(h_), pack(fill));
}

Color Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
    uint32_t p = px_[size_t(y) * w_ + x];
    return {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
}

void Image::set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[size_t(y) * w_ + x] = pack(c);
}

void Image::blend(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a == 0) return;
    if (c.a == 255) return set(x, y, c);
    Color d = at(x, y);
    float sa = c.a / 255.f, da = d.a / 255.f;
    float oa = sa + da * (1 - sa);
    auto mix = [&](uint8_t s, uint8_t t) {
        return uint8_t(oa > 0 ? (s * sa + t * da * (1 - sa)) / oa + 0.5f : 0);
    };
    set(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), uint8_t(oa * 255 + 0.5f)});
}

}  // namespace eng
