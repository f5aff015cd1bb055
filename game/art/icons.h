#pragma once
// Square icons: hero portraits in a frame, inventory items, beast-soul emblems.
#include <cstdint>

#include "engine/gfx/image.h"
#include "game/art/recipe.h"

namespace game::art {

enum class IconKind : uint8_t { Hero, Item, Soul };
enum class ItemShape : uint8_t {
    Potion,  // round flask
    Vial,    // tall tube
    Book,
    Gem,    // cut ruby
    Ingot,  // gold yuanbao
    Scroll,
    Coin,    // round coin with a square hole
    Orb,     // crystal ball on a stand
    Elixir,  // glowing pill
};
inline constexpr int kItemShapeCount = 9;

struct IconRecipe {
    IconKind kind = IconKind::Item;
    Recipe creature;  // Hero, Soul: whose head is shown
    ItemShape item = ItemShape::Potion;
    eng::Color color = eng::Color::rgb(0xd83a3a);       // the item's or the soul's colour
    eng::Color background = eng::Color::rgb(0x2c3a5a);  // Hero and Item frames
    eng::Color frame = eng::Color::rgb(0xe8c35a);       // trim, e.g. by rarity
    int size = 96;                                      // clamped to 16..512
    int tails = 0;  // Soul: a fan of this many tails behind the head (0..12), for a fox of many tails
};

eng::ImagePtr makeIcon(const IconRecipe& recipe);

// Shorthands.
IconRecipe heroIcon(const Recipe& hero, eng::Color background);
IconRecipe itemIcon(ItemShape shape, eng::Color color);
IconRecipe soulIcon(const Recipe& beast, eng::Color color);

}  // namespace game::art
