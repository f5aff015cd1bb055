#pragma once
// How each beast soul looks: its emblem, drawn once per image store and shared by the soul grid,
// the enchanted-soul view, the soul panel and anything else that shows a soul.
#include "engine/gfx/image.h"
#include "game/art/icons.h"

namespace game {

// The icon recipe of soul `soulIndex` (0-18); an index outside that range gets a plain grey
// emblem rather than failing.
art::IconRecipe soulLook(int soulIndex);

// The emblem of soul `soulIndex`, made on first use and kept in `store` under "soul_icon:N".
// Never null: an index outside 0-18 gets the plain grey emblem.
eng::ImagePtr soulPicture(eng::ImageStore& store, int soulIndex);

// Has the store's helper thread make every soul's emblem, so none is made in a frame.
void prepareSoulPictures(eng::ImageStore& store);

}  // namespace game
