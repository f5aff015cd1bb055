#pragma once
// Stage backdrops: a sky, layers of far scenery back to front, a ground band with decorations.
#include <cstdint>
#include <vector>

#include "engine/gfx/image.h"

namespace game::art {

enum class Scenery : uint8_t {
    Sun,
    Moon,
    Stars,
    Aurora,
    Clouds,
    Mountains,
    SnowPeaks,
    Hills,
    Dunes,
    Forest,
    PineForest,
    DeadTrees,
    Bamboo,
    IceSpires,
    Volcano,
    Ruins,
    Pagodas,
    FloatingIslands,
    Stalactites,
    Crystals,
    Cliffs,
    Waterfall,
    Lake,
    Mist,
    VoidCracks,
    // Particles over everything.
    Snowfall,
    Embers,
    Fireflies,
    Petals,
};

enum class Decor : uint8_t { Grass, Flowers, Rocks, Cacti, Bones, Mushrooms, Crystals, Lanterns, Snow, Stumps, Reeds };

struct SceneryLayer {
    Scenery kind = Scenery::Mountains;
    eng::Color color = eng::Color::rgb(0x6a7a9a);
    float base = 0.7f;    // where the layer stands (or floats), as a fraction of the height
    float height = 0.2f;  // its size, as a fraction of the height
    int count = 0;        // how many things, for the kinds made of things; 0 picks a default
};

struct BackgroundRecipe {
    int width = 720, height = 600;  // clamped to 16..2048
    eng::Color skyTop = eng::Color::rgb(0x4a8ad8);
    eng::Color skyBottom = eng::Color::rgb(0xbfe0f0);
    std::vector<SceneryLayer> layers;  // back to front
    float ground = 0.74f;              // top of the ground band, fraction of the height
    eng::Color groundTop = eng::Color::rgb(0x6aa84a);
    eng::Color groundBottom = eng::Color::rgb(0x3a6a2a);
    std::vector<Decor> decor;
    eng::Color decorColor = eng::Color::rgb(0x4a8a3a);
    uint32_t seed = 1;
};

eng::ImagePtr makeBackground(const BackgroundRecipe& recipe);

inline constexpr int kBackgroundPresetCount = 17;
// The game's stage backdrops, 0 (the home stage) .. 16; other indices wrap around.
BackgroundRecipe backgroundPreset(int index);

}  // namespace game::art
