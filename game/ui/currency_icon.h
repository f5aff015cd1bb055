#pragma once
// The pictures of the two currencies, the same wherever a figure names one: the purse in the top
// strip and the prices on buttons.
#include <memory>
#include <string>

#include "engine/gfx/image.h"
#include "game/state/soul_catalogue.h"
#include "game/ui/frame_art.h"

namespace game {

// An image of the currency's picture, taken from the store when it enters play.
std::unique_ptr<ArtImage> makeCurrencyIcon(Currency c, std::string name = "货币图标");
// Both pictures, made into the store ahead of the screens.
void prepareCurrencyIcons(eng::ImageStore& store);

}  // namespace game
