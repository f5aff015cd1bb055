#pragma once
// Fighter sprites drawn from a Recipe: "idle" (looping), "attack1", "attack2", "attack3" and
// "over" (death), all facing right. Pure functions: the caller caches the results.
#include <memory>

#include "engine/gfx/image.h"
#include "engine/scene/animated_sprite.h"
#include "game/art/recipe.h"

namespace game::art {

inline constexpr const char* kIdle = "idle";
inline constexpr const char* kAttack1 = "attack1";
inline constexpr const char* kAttack2 = "attack2";
inline constexpr const char* kAttack3 = "attack3";
inline constexpr const char* kDeath = "over";

// Every frame is recipe.size × recipe.size pixels (size clamped to 32..512).
eng::SpriteFramesPtr makeSprite(const Recipe& recipe);

// The same sprite made an animation at a time, for work spread over several moments (between a
// page's frames): step() makes the next animation and is true once all are made; frames() is
// makeSprite's result from then on.
class SpriteSteps {
public:
    explicit SpriteSteps(const Recipe& recipe);
    ~SpriteSteps();
    SpriteSteps(SpriteSteps&&) noexcept;
    SpriteSteps& operator=(SpriteSteps&&) noexcept;
    bool step();
    eng::SpriteFramesPtr frames() const { return frames_; }

private:
    struct State;
    std::unique_ptr<State> s_;
    std::shared_ptr<eng::SpriteFrames> frames_;
};

// Head and shoulders of the recipe's creature, in its idle pose, scaled to fill `area` of dst
// and outlined like the sprite. Nothing is drawn outside the area.
void drawPortrait(eng::Image& dst, const Recipe& recipe, const eng::Rect& area);

}  // namespace game::art
