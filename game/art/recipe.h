#pragma once
// What a creature or character looks like, as data. The same Recipe draws a fighter's sprite
// frames and its portrait, so a hero's card always matches the hero on the field.
#include <cstdint>

#include "engine/gfx/geometry.h"

namespace game::art {

enum class BodyShape : uint8_t {
    Warrior,  // armoured humanoid on two legs
    Mage,     // robed humanoid, legs hidden
    Beast,    // four-legged animal seen from the side
    Bat,      // small body between two membrane wings, hovering
    Slime,    // blob
    Golem,    // hulking stone or metal brute with huge arms
    Serpent,  // coiled snake rearing its head
    Spirit,   // floating wisp with a flame tail
    Insect,   // low segmented body with pincers (scorpion, crab, beetle)
    Dragon,   // winged four-legged dragon
};
inline constexpr int kBodyShapeCount = 10;

// New kinds go at the end: saved looks and tables keep their numbers.
enum class Weapon : uint8_t { None, Sword, Staff, Claws, Bow, Axe, Spear, Hammer };
enum class Headgear : uint8_t { None, Helmet, Crown, Hood, Hat };
enum class Horns : uint8_t { None, Small, Curled, Long };
enum class Ears : uint8_t { None, Pointed, Round, Long };
enum class Tail : uint8_t { None, Thin, Bushy, Spiked };
enum class Wings : uint8_t { None, Bat, Feather };
enum class Marking : uint8_t { None, Stripes, Spots, Runes };

struct Palette {
    eng::Color body = eng::Color::rgb(0x4a6fb5);    // armour, robe, fur, scales
    eng::Color accent = eng::Color::rgb(0xe8c35a);  // trim, belly, plume
    eng::Color dark = eng::Color::rgb(0x2c3550);    // legs, undercoat, membranes
    eng::Color eye = eng::Color::rgb(0x3a8ee0);
    eng::Color skin = eng::Color::rgb(0xf2c9a0);
    eng::Color hair = eng::Color::rgb(0x3b2a22);
    eng::Color metal = eng::Color::rgb(0xc9d3de);  // blades, helmets
    eng::Color magic = eng::Color::rgb(0x7fd4ff);  // glows, projectiles, slashes
};

struct Recipe {
    BodyShape shape = BodyShape::Warrior;
    Palette palette;
    int size = 128;  // square frames; about 128 for fighters, 192 for bosses (clamped to 32..512)
    Weapon weapon = Weapon::None;
    Headgear headgear = Headgear::None;
    Horns horns = Horns::None;
    Ears ears = Ears::None;
    Tail tail = Tail::None;
    Wings wings = Wings::None;
    Marking marking = Marking::None;
    int eyes = 2;         // 0..4
    bool spikes = false;  // along the back or shoulders
    bool cape = false;
    bool mane = false;
    float bulk = 1.0f;  // width factor, 0.8..1.3
    eng::Color outline = eng::Color::rgb(0x1a1420);
    uint32_t seed = 1;  // small variations (sparks, dissolve pattern)
};

}  // namespace game::art
