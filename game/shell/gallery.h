#pragma once
// A screen with one of every control, for looking at how the engine's controls are drawn.
#include <memory>

#include "engine/core/node.h"

namespace game {

std::unique_ptr<eng::Node> buildGallery();

}  // namespace game
