#pragma once
// What each family-A hero looks like on the field, and the pictures of its effects. The pictures
// are generated from recipes the first time they are asked for and kept in the HeroLooks object,
// which the game owns (the hero templates share one), so nothing is static.
#include <array>
#include <map>
#include <optional>

#include "engine/gfx/image.h"
#include "engine/scene/animated_sprite.h"
#include "game/art/recipe.h"
#include "game/state/icon.h"

namespace game {

// The generated look of hero `code`. Heroes that never fight get a plain default.
art::Recipe heroRecipe(int code);

// The portrait of a hero icon, generated the first time it is asked for and kept in `store` under
// "icon/hero:C". nullptr for an icon that is not a hero's.
eng::ImagePtr heroPicture(eng::ImageStore& store, Icon icon);
// Has the store's helper thread make every hero's portrait, so none is made in a frame.
void prepareHeroPictures(eng::ImageStore& store);
// The hero icon whose portrait `image` is, among those made so far; nothing for any other picture.
std::optional<Icon> heroShownBy(const eng::ImageStore& store, const eng::ImagePtr& image);

class HeroLooks {
public:
    // "idle", "attack1".."attack3", "over", facing right.
    eng::SpriteFramesPtr body(int code);
    // The effects of every hero, each one non-looping animation.
    eng::SpriteFramesPtr levelUp();          // "0": golden pillar of light with sparks
    eng::SpriteFramesPtr hit();              // "0": red burst
    eng::SpriteFramesPtr heal();             // "addhp": green motes and crosses rising
    eng::SpriteFramesPtr absoluteDefence();  // "0": golden shield ring

private:
    std::map<int, eng::SpriteFramesPtr> bodies_;
    eng::SpriteFramesPtr levelUp_, hit_, heal_, shield_;
};

}  // namespace game
