#pragma once
// Pieces of interface chrome: framed panels, button faces, a highlight ring.
#include <cstdint>

#include "engine/gfx/geometry.h"
#include "engine/gfx/image.h"

namespace game::art {

enum class ButtonState : uint8_t { Normal, Pressed, Disabled };

// Sizes are in pixels, clamped to 8..2048.
eng::ImagePtr makePanel(int w, int h, eng::Color base = eng::Color::rgb(0x1e2740),
                        eng::Color trim = eng::Color::rgb(0xe8c35a));
eng::ImagePtr makeButton(int w, int h, ButtonState state, eng::Color face = eng::Color::rgb(0xb8342c),
                         eng::Color trim = eng::Color::rgb(0xe8c35a));
// A soft glowing ring filling a size × size square, for highlighting a cell.
eng::ImagePtr makeGlowRing(int size, eng::Color color = eng::Color::rgb(0xffd860));

}  // namespace game::art
