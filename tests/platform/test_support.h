#pragma once
// Shared by the platform tests: a Platform with the real font, pixel reads of the offscreen surface.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gfx/geometry.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace plat::testing {

inline std::unique_ptr<Platform> makePlatform() {
    std::string err;
    auto p = Platform::create({}, err);
    EXPECT_TRUE(p) << err;
    return p;
}

inline eng::Color pixelAt(SDL_Surface* s, int x, int y) {
    Uint32 v = static_cast<const Uint32*>(s->pixels)[size_t(y) * (s->pitch / 4) + size_t(x)];
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Pixels inside / outside a rectangle that differ from `bg`.
struct Diff {
    int inside = 0, outside = 0;
};
inline Diff countDiff(SDL_Surface* s, eng::Rect box, eng::Color bg) {
    Diff d;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            if (pixelAt(s, x, y) == bg) continue;
            if (box.contains({float(x), float(y)}))
                ++d.inside;
            else
                ++d.outside;
        }
    return d;
}

}  // namespace plat::testing
