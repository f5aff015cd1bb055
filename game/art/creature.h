#pragma once
// Drawing one posed creature body. Units: the frame is 100×100, y down, the ground at y = 90,
// the creature faces right. The sprite animator and the portrait painter share this.
#include <cmath>

#include "game/art/painter.h"
#include "game/art/recipe.h"

namespace game::art {

inline constexpr float kGroundY = 90.f;

// Angles of limbs and weapons are measured from straight down, growing toward the front:
// 0 hangs down, pi/2 points forward, pi points up.
inline Vec2 dirOf(float a) { return {std::sin(a), std::cos(a)}; }

struct Pose {
    float bob = 0;        // vertical offset, up is negative
    float dx = 0;         // forward shift (lunges)
    float lean = 0;       // radians around the feet, positive leans forward
    float squash = 1;     // vertical scale around the feet (x gets the inverse, half strength)
    float arm = 0.5f;     // front (weapon) arm
    float arm2 = -0.2f;   // back arm
    float weapon = 2.3f;  // absolute weapon angle
    float stride = 0;     // legs apart, -1..1
    float mouth = 0;      // 0 shut .. 1 wide open
    float wing = 0;       // flap, -1 down .. 1 up
    float tail = 0;       // sway, -1..1
    float blink = 0;      // 1 eyes shut
    float bowDraw = 0;    // 0 slack .. 1 fully drawn
    float charge = 0;     // magic gathering at the hand / mouth, 0..1
    float fall = 0;       // 0 standing .. 1 down (death)
    float phase = 0;      // idle cycle, 0..1, for flickers
};

// Where things ended up, in frame units after the pose transform.
struct Anchors {
    Vec2 hand{60, 60};
    Vec2 tip{70, 45};  // weapon tip (or claw / snout tip)
    Vec2 mouth{65, 45};
    Vec2 head{50, 35};
    float headR = 11;
    Vec2 shoulder{52, 52};
    Vec2 centre{50, 60};
    Vec2 feet{50, kGroundY};
    float top = 25;       // highest point of the body
    bool ranged = false;  // weapon shoots (bow, staff)
};

// Pose transform (frame units) for a recipe's shape.
Affine poseTransform(const Recipe& r, const Pose& pose);
// Default standing pose for the shape.
Pose restPose(const Recipe& r);
// Draws the body into the painter, whose transform must already map frame units to pixels
// (including poseTransform). Returns anchors in pose-free local units.
Anchors drawCreature(Painter& p, const Recipe& r, const Pose& pose);
// The anchors moved by a transform.
Anchors mapAnchors(const Anchors& a, const Affine& t);
// Light that sits on top of the outline (staff orbs, wisp auras, glowing eyes).
void drawCreatureGlow(Painter& p, const Recipe& r, const Pose& pose, const Anchors& local);
// The recipe with every field brought into range.
Recipe sanitize(const Recipe& r);

}  // namespace game::art
