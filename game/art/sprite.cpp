/*
 * Turns a recipe into sprite frames and portraits. For a sprite, a list of steps chosen by body
 * shape is run in order. Each step's function starts from the rest pose, changes it frame by
 * frame, has the maker draw the body, and then paints effects at the anchors that the drawing gave
 * back. Anchors and effects share one 100-unit frame space, so the same numbers serve any sprite
 * size. Effects go on after the body and before the image is compacted. Portraits skip the steps
 * and draw the rest pose straight into the target, scaled around the head.
 */
#include "game/art/sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "game/art/creature.h"
#include "game/art/effects.h"
#include "game/art/painter.h"

namespace game::art {

namespace {

constexpr float kPi = 3.14159265f;
const Color kWhite{255, 255, 255, 255};

// Changes made to the finished body's pixels; the defaults leave it as drawn. Effects painted
// afterwards are not touched by them.
struct Look {
    float fade = 1, dissolve = 0, flash = 0;
};

// One frame in the making. The anchors already include the pose's movement, while toPx holds the
// scale alone, so effects placed at an anchor follow the body without leaning or squashing with
// it.
struct Frame {
    std::shared_ptr<eng::Image> img;
    Anchors a;    // frame units
    Affine toPx;  // frame units → pixels, for effects
};

// The arguments of atan2 are swapped on purpose: 0 points down the screen, pi/2 forward to the
// right and pi up.
float angleTo(Vec2 from, Vec2 to) { return std::atan2(to.x - from.x, to.y - from.y); }
// The angle equal to a modulo 2pi that lies within pi of ref, so sweeps take the short way.
float near(float a, float ref) {
    while (a - ref > kPi) a -= 2 * kPi;
    while (a - ref < -kPi) a += 2 * kPi;
    // For a = -3 and ref = 3 one turn is added, giving about 3.28, so the sweep covers 0.28 rad
    // instead of 6. Both angles must be finite, or the loops may not end.
    return a;
}
float dist(Vec2 a, Vec2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }
// t is not clamped: a value above 1 runs past b, which is why death caps its own.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Scales the alpha byte and leaves the colour bits alone: alpha 200 at t = 0.35 becomes 70. t must
// lie within 0..1, because a larger result would spill out of the top byte and a negative one
// cannot be converted to unsigned.
void fadeAll(eng::Image& img, float t) {
    uint32_t* px = img.pixels();
    size_t n = size_t(img.width()) * img.height();
    for (size_t i = 0; i < n; ++i) {
        uint32_t a = px[i] >> 24;
        if (!a) continue;
        px[i] = (px[i] & 0x00ffffffu) | (uint32_t(a * t + 0.5f) << 24);
    }
}

// Keeps a flash of radius r inside the frame's right edge.
Vec2 inside(Vec2 c, float r) { return {std::min(c.x, 99 - r), c.y}; }

// Draws posed bodies for one recipe. It keeps references to the recipe and its palette, so the
// recipe must outlive it.
class Maker {
public:
    // k_ is pixels per frame unit: a size of 128 gives 1.28, so x = 50 lands on pixel 64.
    explicit Maker(const Recipe& r) : r_(r), k_(r.size / 100.f), c_(r.palette) {}

    // Draws a body in the given pose and returns it with its anchors, ready for effects. The order
    // matters: shape, outline, glow, then the changes from look, which therefore cover outline and
    // glow too.
    Frame body(const Pose& pose, Look look = {}) {
        Frame f;
        f.img = std::make_shared<eng::Image>(r_.size, r_.size);
        f.toPx = Affine::scaling(k_, k_);
        Painter p(*f.img);
        Affine pt = poseTransform(r_, pose);
        // The right-hand transform applies first: the pose moves the creature within the frame,
        // then the scale turns units into pixels.
        p.setTransform(f.toPx * pt);
        Anchors local = drawCreature(p, r_, pose);
        // Comes before the glow, so the soft light gets no hard dark edge around it.
        outline(*f.img, r_.outline, 2, p.touched());
        // Takes the unmapped anchors, since the painter still carries the pose transform; mapped
        // ones would have the pose applied twice.
        drawCreatureGlow(p, r_, pose, local);
        if (look.flash > 0) tint(*f.img, kWhite, look.flash);
        // The amount goes into the seed, adding 75 for a dissolve of 0.75, so the stages of a
        // death use different seeds while the same recipe repeats exactly.
        if (look.dissolve > 0) dissolve(*f.img, look.dissolve, r_.seed * 31u + uint32_t(look.dissolve * 100));
        if (look.fade < 1) fadeAll(*f.img, std::max(0.f, look.fade));
        // From here on the anchors are in frame units, which is what the painter from fx()
        // expects.
        f.a = mapAnchors(local, pt);
        return f;
    }
    // Gives a painter that works in frame units on top of the finished body. It draws into f's
    // image, so finish with it before calling done().
    Painter fx(Frame& f) {
        Painter p(*f.img);
        p.setTransform(f.toPx);
        return p;
    }
    // A frame is kept only as large as what it shows: most of its square is empty.
    static eng::ImagePtr done(Frame& f) {
        // Must follow the last effect, since effects may reach well outside the body and need the
        // full square to draw on.
        f.img->compact();
        f.img->touch();
        return f.img;
    }
    const Recipe& r() const { return r_; }
    Color magic() const { return c_.magic; }
    // Gives repeatable numbers that differ by i: recipe seed 1 with i = 3 gives 977 + 393 = 1370.
    // Large seeds wrap around, which is well defined for unsigned values.
    uint32_t seed(int i) const { return r_.seed * 977u + uint32_t(i) * 131u; }

private:
    const Recipe& r_;
    float k_;
    const Palette& c_;
};

bool hovering(const Recipe& r) { return r.shape == BodyShape::Bat || r.shape == BodyShape::Spirit; }

// Wings worn by shapes that do not fly: raised on the wind-up, beaten down on the strike.
// Bats fly with theirs and dragons keep their own poses.
void beat(Pose& p, const Recipe& r, float w) {
    switch (r.shape) {
        case BodyShape::Warrior:
        case BodyShape::Mage:
        case BodyShape::Serpent:
        case BodyShape::Slime:
            // Without worn wings the pose keeps the value it came with.
            if (r.wings != Wings::None) p.wing = w;
            break;
        // Beasts, golems, insects and spirits also end up here, so for them the call changes
        // nothing, whatever wings they wear.
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
std::vector<eng::ImagePtr> idle(Maker& m, const Pose& base) {
    std::vector<eng::ImagePtr> out;
    const Recipe& r = m.r();
    for (int i = 0; i < 4; ++i) {
        // s runs 0, 1, 0, -1 over the four frames. The next value would be frame 0 again, so the
        // loop closes without a repeated frame or a jump.
        float t = i / 4.f, s = std::sin(t * 2 * kPi);
        Pose p = base;
        p.phase = t;
        p.tail = s;
        // y grows downward, so a negative bob lifts the body; the attack tables below use the same
        // sign.
        p.bob = -s * 1.1f;
        p.arm += s * 0.05f;
        p.arm2 -= s * 0.05f;
        p.weapon += s * 0.03f;
        if (hovering(r)) {
            p.bob = -s * 3;
            p.wing = s;
        }
        if (r.shape == BodyShape::Dragon || r.wings != Wings::None) p.wing = s * 0.4f;
        // Has to come after the line above: a bat whose recipe also names wings would otherwise
        // flap at 0.4 of its range. A spirit with wings does stay at 0.4.
        if (r.shape == BodyShape::Bat) p.wing = s;
        if (r.shape == BodyShape::Slime) {
            p.bob = 0;
            // A slime breathes by changing height, between 0.94 and 1.06, and stays on the ground
            // instead of bobbing.
            p.squash = 1 + 0.06f * s;
        }
        // The lower half of the wave is cut off, so the mouth opens in frame 1 and is shut in the
        // rest.
        if (r.shape == BodyShape::Beast || r.shape == BodyShape::Dragon) p.mouth = std::max(0.f, s) * 0.25f;
        Frame f = m.body(p);
        out.push_back(Maker::done(f));
    }
    return out;
}

// Six frames: a flash on the blow, a fall that ends in frame 3, then two frames in which the lying
// body fades and dissolves. The last frame still shows a remnant, with fade at 0.35.
std::vector<eng::ImagePtr> death(Maker& m, const Pose& base) {
    std::vector<eng::ImagePtr> out;
    const Recipe& r = m.r();
    const float fall[] = {0.05f, 0.3f, 0.7f, 1, 1, 1};
    // The columns are fade, dissolve and flash, one row for each frame; keep the rows in step with
    // fall and the loop.
    const Look looks[] = {{1, 0, 0.6f}, {1, 0, 0.15f}, {1, 0, 0}, {1, 0, 0}, {0.7f, 0.35f, 0}, {0.35f, 0.75f, 0}};
    for (int i = 0; i < 6; ++i) {
        Pose p = base;
        p.fall = fall[i];
        p.blink = i >= 1 ? 1 : 0;
        p.mouth = i == 0 ? 0.8f : 0.3f;
        // The arm goes limp in thirds: a third of the way in frame 1, fully down in frame 3. The
        // cap holds it there for frames 4 and 5.
        p.arm = lerp(base.arm, -0.3f, std::min(1.f, i / 3.f));
        p.weapon = lerp(base.weapon, base.weapon - 1.2f, std::min(1.f, i / 3.f));
        p.wing = -0.6f;
        // A spirit has no ground to fall on, so it drifts up 3 units a frame, reaching 15 in the
        // last one.
        if (r.shape == BodyShape::Spirit) {
            p.fall = 0;
            p.bob = -i * 3.f;
        }
        Frame f = m.body(p, looks[i]);
        // Made after the body has been faded, so the star, dust and motes below keep their own
        // strength.
        Painter fx = m.fx(f);
        if (i == 0) fx::star(fx, f.a.centre + Vec2{4, -6}, 9, m.magic(), 0.8f);
        if ((i == 3 || i == 4) && r.shape != BodyShape::Spirit) {
            // A puff of dust where the body hits the ground.
            float a = i == 3 ? 0.7f : 0.35f, spread = i == 3 ? 1.f : 1.4f;
            // Frames 3 and 4 use the same seed on purpose: the same six puffs reappear, spread 1.4
            // times as wide and at half the strength, so the cloud seems to drift apart.
            uint32_t s = m.seed(40);
            for (int k = 0; k < 6; ++k) {
                s = hash32(s + 3);
                // Different bits of one hash set the position, height and size of a puff. Here the
                // offset reaches 20 units either side of the feet in frame 3 and 28 in frame 4.
                float x = f.a.feet.x + ((s % 100) / 100.f - 0.5f) * 40 * spread;
                float y = kGroundY - 2 - float((s >> 8) % 5) * spread;
                fx.glow({x, y}, 6 + float((s >> 16) % 5) * spread, scaleAlpha(Color::rgb(0xe0d6c4), a));
            }
        }
        if (i >= 4) {
            // Unlike the dust, the motes get a new seed in each of the two frames. Those in frame
            // 5 also start 6 units higher, so they seem to rise.
            uint32_t s = m.seed(i);
            for (int k = 0; k < 8; ++k) {
                s = hash32(s + 7);
                float x = f.a.centre.x - 18 + (s % 36), y = f.a.centre.y - 6 - float((s >> 8) % 18) - (i - 4) * 6;
                fx.circle({x, y}, 1.2f, scaleAlpha(lighten(m.magic(), 0.4f), 0.8f));
            }
        }
        out.push_back(Maker::done(f));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Armed people.
using Frames = std::vector<eng::ImagePtr>;

// First attack of warriors and mages. A bow shoots; the other weapons, and bare hands, share the
// overhead cut. In both, frame 2 is the moment of the shot or blow.
Frames armedSwing(Maker& m, const Pose& base) {
    const Recipe& r = m.r();
    Frames out;
    if (r.weapon == Weapon::Bow) {
        // Quick shot.
        for (int i = 0; i < 5; ++i) {
            Pose p = base;
            p.arm = 1.45f;
            p.weapon = kPi / 2;
            p.arm2 = 1.2f;
            // Half drawn, fully drawn, then let go in frame 2, the same frame in which the arrow
            // first appears.
            p.bowDraw = i == 0 ? 0.5f : (i == 1 ? 1.f : 0.f);
            p.lean = i == 2 ? -0.06f : 0;
            // Drops the aiming pose so the shot ends at rest. It has to come before beat, which
            // then sets the wings on the final pose.
            if (i == 4) p = base;
            // One wing value per frame. The index is not checked, so a longer loop needs a longer
            // table; the same holds for the other beat calls.
            beat(p, r, std::array{0.6f, 0.9f, -0.3f, 0.f, 0.f}[size_t(i)]);
            Frame f = m.body(p);
            Painter fx = m.fx(f);
            Vec2 tip = f.a.hand + Vec2{9, 0};
            if (i == 2) {
                fx::arrow(fx, tip + Vec2{14, 0}, {1, 0}, 20, Color::rgb(0xd8c49a), m.magic());
                fx::star(fx, f.a.hand + Vec2{2, 0}, 4, m.magic(), 0.6f);
            }
            // The arrow is placed near the right edge whatever the reach of the arm, and only its
            // height still follows the hand.
            if (i == 3) fx::arrow(fx, {96, tip.y}, {1, 0}, 20, Color::rgb(0xd8c49a), m.magic());
            out.push_back(Maker::done(f));
        }
        return out;
    }
    // Overhead cut: raise, sweep through, follow through.
    struct K {
        float arm, weapon, lean, dx;
    };
    // The last row is blended with the rest pose, half way for the arm, so the return to idle does
    // not snap.
    const K keys[] = {{2.8f, 3.5f, -0.1f, -1},
                      {1.9f, 2.4f, 0.04f, 1},
                      {0.75f, 1.0f, 0.14f, 3},
                      {0.55f, 0.75f, 0.1f, 2},
                      {lerp(base.arm, 0.6f, 0.5f), lerp(base.weapon, 1, 0.4f), 0.03f, 0.5f}};
    // Taken from frame 0 and kept through the loop. The trail pivots on this first shoulder even
    // as the body steps forward, so its start stays put from frame to frame.
    Vec2 startTip{}, shoulder{};
    for (int i = 0; i < 5; ++i) {
        Pose p = base;
        p.arm = keys[i].arm;
        p.weapon = keys[i].weapon;
        p.lean = keys[i].lean;
        p.dx = keys[i].dx;
        p.arm2 = -0.5f + i * 0.15f;
        p.stride = 0.4f;
        p.mouth = i == 2 ? 0.6f : 0;
        beat(p, r, std::array{1.0f, 0.4f, -0.5f, -0.2f, 0.3f}[size_t(i)]);
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        if (i == 0) {
            startTip = f.a.tip;
            shoulder = f.a.shoulder;
        }
        // Keeps the trail at least 10 units from its pivot when the tip is close to the shoulder.
        float rad = std::max(10.f, dist(shoulder, f.a.tip));
        // A tip raised behind the head at 3.5 rad comes out of atan2 as about -2.78. A later tip
        // at 1.0 is then moved to -5.28, so the trail covers the 2.5 rad the weapon travelled and
        // not the 3.78 rad on the other side.
        float a0 = angleTo(shoulder, startTip), a1 = near(angleTo(shoulder, f.a.tip), a0);
        // The trail starts in frame 1, is strongest on the blow and fades in frame 3; at 0 it is
        // not drawn.
        float alpha = i == 1 ? 0.7f : (i == 2 ? 1.f : (i == 3 ? 0.45f : 0.f));
        if (alpha > 0) {
            if (r.weapon == Weapon::Claws || r.weapon == Weapon::None)
                fx::claws(fx, f.a.tip + Vec2{6, 0}, 16, m.magic(), alpha);
            else
                fx::slash(fx, shoulder, rad, a0, a1, 7, m.magic(), alpha);
        }
        if (i == 2) fx::sparks(fx, f.a.tip + Vec2{3, 0}, 10, 6, m.seed(i), m.magic());
        if (i == 2 && r.weapon == Weapon::Hammer)
            fx::lightning(fx, f.a.tip + Vec2{2, -2}, inside(f.a.tip + Vec2{14, 6}, 2), 1.6f, m.seed(i), m.magic());
        out.push_back(Maker::done(f));
    }
    return out;
}

// Second attack of warriors and mages, in three forms: a volley for the bow, a leaping blow for
// axe and hammer, and a lunge for the rest.
Frames armedThrust(Maker& m, const Pose& base) {
    const Recipe& r = m.r();
    Frames out;
    if (r.weapon == Weapon::Bow) {
        // Volley: three arrows loosed upward that come down ahead.
        for (int i = 0; i < 5; ++i) {
            Pose p = base;
            p.arm = 2.1f;
            p.weapon = 2.3f;
            p.arm2 = 1.6f;
            p.lean = -0.12f;
            p.bowDraw = i == 0 ? 1.f : 0.f;
            if (i == 4) p = base;
            beat(p, r, std::array{0.9f, 0.5f, 0.2f, 0.f, 0.f}[size_t(i)]);
            Frame f = m.body(p);
            Painter fx = m.fx(f);
            if (i == 1)
                for (int k = 0; k < 3; ++k)
                    fx::arrow(fx, f.a.hand + Vec2{10.f + k * 5, -14.f - k * 6}, {0.6f, -0.8f}, 14, Color::rgb(0xd8c49a),
                              m.magic());
            if (i == 2 || i == 3)
                for (int k = 0; k < 3; ++k) {
                    // The three arrows come down 9 units apart, the first at x = 74 in frame 2 and
                    // 76 in frame 3. They drop 32 units between those frames, with a star near the
                    // ground under each in frame 3.
                    float x = 74 + k * 9 + (i - 2) * 2, y = (i == 2 ? 30.f : 62.f) + k * 5;
                    fx::arrow(fx, {x, y}, {0.35f, 1}, 14, Color::rgb(0xd8c49a), m.magic());
                    if (i == 3) fx::star(fx, {x + 2, 84}, 4, m.magic(), 0.7f);
                }
            out.push_back(Maker::done(f));
        }
        return out;
    }
    if (r.weapon == Weapon::Axe || r.weapon == Weapon::Hammer) {
        // Leaping chop (or hammer blow) that cracks the ground.
        for (int i = 0; i < 5; ++i) {
            Pose p = base;
            const float arm[] = {3.0f, 2.6f, 0.9f, 0.8f, lerp(base.arm, 0.8f, 0.5f)};
            // A slight dip, the leap, then the ground again in frame 2. The shock and rocks start
            // in that frame, so move them together.
            const float bob[] = {2, -10, 0, 0, 0};
            p.arm = arm[i];
            // The weapon's angle is worked out from the arm's so that both come down together: at
            // impact 0.9 + 0.35 = 1.25.
            p.weapon = arm[i] + (i < 2 ? 0.6f : 0.35f);
            p.bob = bob[i];
            p.dx = i >= 1 ? 7 : 0;
            p.lean = i == 2 ? 0.18f : (i == 0 ? -0.08f : 0.05f);
            p.squash = i == 0 ? 0.93f : 1;
            p.stride = i == 1 ? -0.4f : 0.6f;
            beat(p, r, std::array{0.5f, 1.2f, -0.6f, -0.3f, 0.2f}[size_t(i)]);
            Frame f = m.body(p);
            Painter fx = m.fx(f);
            if (i == 1) fx::speedLines(fx, f.a.centre + Vec2{0, 12}, 10, 14, m.seed(i), kWhite, 0.6f);
            if (i == 2 || i == 3) {
                // How far the impact has gone. The shock widens from 8 + 0.3 * 14 = 12.2 to 19.2
                // units while its strength falls from 0.8 to 0.3.
                float t = i == 2 ? 0.3f : 0.8f;
                fx::shock(fx, {f.a.tip.x + 2, kGroundY - 1}, 8 + t * 14, 2.5f + t * 3, 2.2f, m.magic(), 1.1f - t);
                // The seed is the same in both frames, so the same rocks fly on; seeding by frame
                // would swap them for others.
                fx::rocks(fx, {f.a.tip.x + 2, kGroundY - 2}, 9, t, m.seed(3), Color::rgb(0x8a7a66));
                if (i == 2) fx::star(fx, {f.a.tip.x + 2, kGroundY - 4}, 9, m.magic());
                if (i == 2 && r.weapon == Weapon::Hammer)
                    fx::lightning(fx, f.a.tip, {f.a.tip.x + 12, kGroundY - 2}, 1.5f, m.seed(i), m.magic());
            }
            out.push_back(Maker::done(f));
        }
        return out;
    }
    // Lunge and stab.
    const float dx[] = {-3, 6, 9, 5, 1};
    const float lean[] = {-0.12f, 0.16f, 0.2f, 0.12f, 0.04f};
    for (int i = 0; i < 5; ++i) {
        Pose p = base;
        p.dx = dx[i];
        p.lean = lean[i];
        p.arm = i == 0 ? 0.9f : (i == 4 ? lerp(base.arm, 1.4f, 0.4f) : 1.45f);
        p.weapon = i == 0 ? 1.45f : (i == 4 ? lerp(base.weapon, kPi / 2, 0.5f) : kPi / 2 - 0.05f);
        // Replaces the angle above in all five frames, so a staff does not ease back to its rest
        // angle in the last one.
        if (r.weapon == Weapon::Staff) p.weapon = i == 0 ? 1.7f : 1.62f;
        p.arm2 = i == 0 ? 0.3f : -0.8f;
        p.stride = i == 0 ? 0.7f : 1;
        p.mouth = i == 1 || i == 2 ? 0.7f : 0;
        beat(p, r, std::array{0.8f, -0.4f, -0.5f, 0.f, 0.3f}[size_t(i)]);
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        if (i == 1 || i == 2) fx::speedLines(fx, f.a.centre + Vec2{-6, -4}, 26, 22, m.seed(i), kWhite, 0.7f);
        if (i == 2) {
            // The margin given to inside equals the star's size: with 11 the centre stops at x =
            // 88, however far a long weapon reaches.
            fx::star(fx, inside(f.a.tip + Vec2{3, 0}, 11), 11, m.magic(), 1, 0);
            fx::sparks(fx, inside(f.a.tip + Vec2{3, 0}, 11), 12, 7, m.seed(i), m.magic());
        }
        if (i == 3) fx::star(fx, inside(f.a.tip + Vec2{4, 0}, 7), 7, m.magic(), 0.5f, 0.4f);
        out.push_back(Maker::done(f));
    }
    return out;
}

// Third attack of warriors and mages: two frames to charge, two with the power in flight, the hit
// in frame 4 and a last frame to settle. Body and effects are picked by the same frame number, so
// change both together.
Frames armedSpecial(Maker& m, const Pose& base) {
    const Recipe& r = m.r();
    Frames out;
    const bool bow = r.weapon == Weapon::Bow;
    for (int i = 0; i < 6; ++i) {
        Pose p = base;
        // The archer holds this stance for all six frames, while the others drop back to the rest
        // pose in frame 5.
        if (bow) {
            p.arm = 1.45f;
            p.weapon = kPi / 2;
            p.arm2 = 1.2f;
            p.bowDraw = i < 2 ? 1.f : 0.f;
            p.charge = i == 0 ? 0.4f : (i == 1 ? 1.f : 0.f);
        } else if (i < 2) {
            p.arm = 2.7f + i * 0.1f;
            p.weapon = kPi - 0.05f;
            p.arm2 = 2.2f;
            p.charge = i == 0 ? 0.4f : 1.f;
            p.bob = -i * 1.5f;
        } else if (i < 5) {
            p.arm = 1.45f;
            p.weapon = 1.75f;
            p.lean = 0.1f;
            p.arm2 = -0.7f;
            p.stride = 0.8f;
            if (r.weapon == Weapon::Hammer) {
                // Held high and forward, so the bolt has room to leave the head.
                p.arm = 2.0f;
                p.weapon = 2.2f;
            }
        }
        p.mouth = i == 2 ? 0.8f : 0;
        beat(p, r, std::array{1.1f, 1.3f, -0.4f, -0.2f, 0.1f, 0.f}[size_t(i)]);
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        Color mg = m.magic();
        // The gathered light goes from 0.2 to 1.0 and the ring on the ground widens from 14 to 18
        // units, along with the pose's own charge.
        if (i < 2) {
            Vec2 at = f.a.tip;
            fx::gather(fx, at, 14, i * 0.8f + 0.2f, m.seed(i), mg);
            if (i == 1 && r.weapon == Weapon::Hammer)
                for (int k = 0; k < 3; ++k)  // the head crackles as it charges
                    fx::lightning(fx, at, at + dirOf(kPi * (0.3f + k * 0.55f)) * 9, 0.9f, m.seed(10 + k), mg);
            fx::shock(fx, {f.a.feet.x, kGroundY}, 14 + i * 4, 3.5f, 1.6f, mg, 0.5f + i * 0.3f);
        }
        if (i >= 2 && i <= 4) {
            // Caps keep the shot moving forward: it starts at 74 or less, then goes to 82 and 86,
            // even when the weapon reaches far ahead. The cap on y keeps it above the ground when
            // the tip is low.
            float x = i == 2 ? std::min(f.a.tip.x + 8, 74.f) : (i == 3 ? 82.f : 86.f);
            float y = std::min(f.a.tip.y, 70.f);
            if (r.weapon == Weapon::Hammer) {  // the spark falls from the raised hammer onto the foe
                x = i == 2 ? std::min(f.a.tip.x + 9, 86.f) : (i == 3 ? 86.f : 87.f);
                y = i == 2 ? f.a.tip.y + 16 : (i == 3 ? 58.f : 64.f);
            }
            // The hit looks the same for every weapon; the switch below covers just the two frames
            // of flight.
            if (i == 4) {
                fx::star(fx, {x, y}, 14, mg, 1, 0.1f);
                fx::shock(fx, {x, y}, 11, 11, 1.6f, mg, 0.8f);
                fx::sparks(fx, {x, y}, 16, 9, m.seed(i), mg);
            } else {
                switch (r.weapon) {
                    case Weapon::Sword:
                    case Weapon::Claws:
                        fx::wave(fx, {x, y}, 12, mg);
                        break;
                    case Weapon::Axe: {
                        fx.circle({x, y}, 5, scaleAlpha(mg, 0.5f));
                        // Two arcs of 1.4 pi, half a turn apart, overlap at their ends and read as
                        // a spinning blade.
                        fx::slash(fx, {x, y}, 8, 0, kPi * 1.4f, 5, mg);
                        fx::slash(fx, {x, y}, 8, kPi, kPi * 2.4f, 5, mg);
                        break;
                    }
                    case Weapon::Spear:
                        fx::beam(fx, {x - 26, y}, {x + 4, y}, 3.5f, mg);
                        break;
                    case Weapon::Hammer:
                        // A ball of lightning thrown forward, still tied to the hammer by a bolt.
                        fx::lightning(fx, f.a.tip, {x, y}, i == 2 ? 2.2f : 1.6f, m.seed(i), mg, i == 2 ? 1.f : 0.7f);
                        fx.glow({x, y}, 12, scaleAlpha(mg, 0.85f));
                        fx::sparks(fx, {x, y}, 11, 7, m.seed(i + 20), mg);
                        fx.circle({x, y}, 4, lighten(mg, 0.75f));
                        break;
                    case Weapon::Bow:
                        fx::arrow(fx, {x + 6, y}, {1, 0}, 24, Color::rgb(0xfff0c0), mg);
                        fx.glow({x, y}, 10, scaleAlpha(mg, 0.7f));
                        break;
                    // Staffs and bare hands throw an orb.
                    default:
                        fx::orb(fx, {x, y}, 5.5f, {1, 0}, 18, mg);
                        break;
                }
            }
        }
        out.push_back(Maker::done(f));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Animals: beasts, dragons, serpents, insects.
Frames animalSwipe(Maker& m, const Pose& base) {
    const Recipe& r = m.r();
    Frames out;
    // The tables give the swipe of beasts and dragons. Serpents and insects then put their own
    // reach in p.arm and drop the lean.
    for (int i = 0; i < 5; ++i) {
        Pose p = base;
        const float lean[] = {-0.22f, -0.08f, 0.12f, 0.08f, 0.02f};
        const float arm[] = {1.1f, 1.4f, 1.6f, 1.2f, 0.7f};
        p.lean = lean[i];
        p.arm = arm[i];
        p.dx = i >= 2 ? 4 : 0;
        p.mouth = i < 3 ? 0.5f : 0.1f;
        if (r.shape == BodyShape::Serpent) {
            // Head strike.
            const float neck[] = {0.0f, 1.3f, 1.6f, 1.1f, 0.6f};
            p.arm = neck[i];
            p.lean = 0;
            // Jaws wide open on the way in and nearly shut in frame 2, when the bite is drawn.
            p.mouth = i == 1 ? 1 : (i == 2 ? 0.1f : 0.3f);
        }
        if (r.shape == BodyShape::Insect) {
            const float claw[] = {-0.3f, 0.6f, 1.3f, 1.0f, 0.5f};
            p.arm = claw[i];
            p.lean = 0;
            p.mouth = i < 2 ? 1 : 0;
        }
        // Of the shapes that use this attack, only a serpent wearing wings is changed by this.
        beat(p, r, std::array{0.8f, -0.3f, -0.6f, 0.f, 0.2f}[size_t(i)]);
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        float alpha = i == 1 ? 0.6f : (i == 2 ? 1.f : (i == 3 ? 0.4f : 0.f));
        if (r.shape == BodyShape::Serpent || r.shape == BodyShape::Insect) {
            // Insects hit with the claw, serpents with the tip. The margin of 9 matches the star,
            // the larger of the two marks drawn in frame 2.
            Vec2 at = inside((r.shape == BodyShape::Insect ? f.a.hand : f.a.tip) + Vec2{5, 0}, 9);
            if (i == 2) {
                fx::bite(fx, at, 8, 0, m.magic());
                fx::star(fx, at, 9, m.magic(), 0.8f);
            }
            if (i == 3) fx::sparks(fx, at, 10, 6, m.seed(i), m.magic());
        } else if (alpha > 0) {
            fx::claws(fx, inside(f.a.tip + Vec2{7, 8}, 10), 20, m.magic(), alpha);
        }
        out.push_back(Maker::done(f));
    }
    return out;
}

// Second attack of the animals: crouch, leap with jaws open, bite in frame 2, step back. An insect
// with a tail stings instead.
Frames animalPounce(Maker& m, const Pose& base) {
    const Recipe& r = m.r();
    Frames out;
    const float dx[] = {-4, 10, 14, 8, 2};
    const float bob[] = {0, -7, -2, 0, 0};
    for (int i = 0; i < 5; ++i) {
        Pose p = base;
        p.dx = dx[i];
        p.bob = bob[i];
        p.squash = i == 0 ? 0.86f : (i == 1 ? 1.06f : 1);
        p.lean = i == 1 ? -0.08f : (i == 2 ? 0.1f : 0);
        p.stride = i == 1 ? 1 : 0;
        p.mouth = i == 1 ? 1 : (i == 2 ? 0.15f : 0.2f);
        p.arm = i == 1 ? 1.3f : base.arm;
        // Cancels the crouch and leap set above and halves the step, so the insect stays low while
        // the tail swings from -1.5 to 3.5.
        if (r.shape == BodyShape::Insect && r.tail != Tail::None) {
            // The sting comes over the back.
            p.tail = i == 1 ? -1.5f : (i == 2 ? 3.5f : (i == 3 ? 2 : 0));
            p.bob = 0;
            p.squash = 1;
            p.dx = dx[i] * 0.5f;
        }
        beat(p, r, std::array{0.3f, 1.2f, -0.5f, -0.2f, 0.f}[size_t(i)]);
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        if (i == 1) fx::speedLines(fx, f.a.centre, 20, 24, m.seed(i), kWhite, 0.7f);
        // The same test as above, so that the effect sits where the blow lands: at the tip for a
        // sting, at the mouth for a bite. Keep the two tests alike.
        if (r.shape == BodyShape::Insect && r.tail != Tail::None) {
            if (i == 2) fx::star(fx, f.a.tip + Vec2{2, 2}, 11, m.magic());
            if (i == 3) fx::sparks(fx, f.a.tip + Vec2{2, 2}, 12, 7, m.seed(i), m.magic());
        } else {
            if (i == 2) {
                fx::bite(fx, f.a.mouth + Vec2{5, -1}, 10, 0.1f, m.magic());
                fx::sparks(fx, f.a.mouth + Vec2{6, 0}, 12, 6, m.seed(i), m.magic());
            }
            if (i == 3) fx::bite(fx, f.a.mouth + Vec2{5, -1}, 10, 0.4f, m.magic(), 0.4f);
        }
        out.push_back(Maker::done(f));
    }
    return out;
}

// Third attack of the animals, and of slimes as well. Two frames gather power at the mouth, three
// release it, and the last closes the mouth. What comes out depends on the shape.
Frames animalBreath(Maker& m, const Pose& base) {
    const Recipe& r = m.r();
    Frames out;
    for (int i = 0; i < 6; ++i) {
        Pose p = base;
        const float lean[] = {-0.08f, -0.14f, 0.08f, 0.1f, 0.06f, 0};
        const float mouth[] = {0.4f, 0.6f, 1, 1, 0.8f, 0.1f};
        p.lean = lean[i];
        p.mouth = mouth[i];
        p.charge = i == 0 ? 0.4f : (i == 1 ? 1.f : 0.f);
        if (r.shape == BodyShape::Serpent) p.arm = i < 2 ? 0.1f : 1.0f;
        beat(p, r, std::array{0.8f, 1.2f, -0.3f, -0.2f, 0.f, 0.f}[size_t(i)]);
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        Color mg = m.magic();
        Vec2 mo = f.a.mouth;
        if (i < 2) fx::gather(fx, mo + Vec2{3, 0}, 12, 0.2f + i * 0.8f, m.seed(i), mg);
        if (i >= 2 && i <= 4) {
            int k = i - 2;
            if (r.shape == BodyShape::Dragon) {
                // The blast grows with k, its first size going 20, 34, 48, and it weakens in its
                // last frame.
                fx::breath(fx, mo + Vec2{2, 0}, 20.f + k * 14, 14 + k * 6, m.seed(i), mg, k == 2 ? 0.6f : 1.f);
            } else if (r.shape == BodyShape::Beast) {
                // One more ring per frame. A new one starts at radius 10 and the older ones move
                // out by 9: with k = 2 they stand at 28, 19 and 10, the outermost being the
                // strongest.
                for (int ring = 0; ring <= k; ++ring)
                    fx::sonic(fx, mo + Vec2{2, 0}, 6.f + (k - ring) * 9 + 4, 0.8f, 2.4f, mg, 1 - ring * 0.25f);
                fx::shock(fx, {f.a.feet.x + 6, kGroundY}, 16.f + k * 8, 3, 1.5f, mg, 0.6f - k * 0.15f);
            } else {
                // Serpents, insects and slimes spit an orb that leaves the mouth, sinks 6 units by
                // x = 80 and bursts at x = 93, 14 units below the mouth.
                float x = k == 0 ? mo.x + 8 : (k == 1 ? 80.f : 93.f);
                if (k < 2) {
                    fx::orb(fx, {x, mo.y + k * 6.f}, 4.5f, {1, 0.3f}, 14, mg);
                    fx.circle({x - 8, mo.y + k * 6.f + 4}, 1.5f, scaleAlpha(mg, 0.8f));
                } else {
                    fx::star(fx, {x, mo.y + 14}, 11, mg);
                    fx::sparks(fx, {x, mo.y + 14}, 14, 9, m.seed(i), mg);
                }
            }
        }
        out.push_back(Maker::done(f));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
Frames batSwoop(Maker& m, const Pose& base) {
    Frames out;
    // A positive bob goes down: the bat climbs 8 units, dives to 10 below its hover in frame 2,
    // where it bites, and pulls up again.
    const float dx[] = {-3, 8, 14, 8, 2}, bob[] = {-8, 4, 10, 4, -2}, lean[] = {-0.2f, 0.35f, 0.45f, 0.2f, 0};
    for (int i = 0; i < 5; ++i) {
        Pose p = base;
        p.dx = dx[i];
        p.bob = bob[i];
        p.lean = lean[i];
        p.wing = i == 0 ? 1 : (i < 3 ? -0.8f : 0.4f);
        p.mouth = i == 1 ? 1 : 0.2f;
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        if (i == 1) fx::speedLines(fx, f.a.centre + Vec2{-6, 0}, 16, 20, m.seed(i), kWhite, 0.7f);
        if (i == 2) {
            fx::bite(fx, f.a.mouth + Vec2{8, 0}, 9, 0.05f, m.magic());
            fx::sparks(fx, f.a.mouth + Vec2{9, 0}, 12, 6, m.seed(i), m.magic());
        }
        if (i == 3) fx::bite(fx, f.a.mouth + Vec2{8, 0}, 9, 0.4f, m.magic(), 0.4f);
        out.push_back(Maker::done(f));
    }
    return out;
}

Frames batGust(Maker& m, const Pose& base) {
    Frames out;
    for (int i = 0; i < 5; ++i) {
        Pose p = base;
        const float wing[] = {1.2f, -1, 0.6f, -0.6f, 0};
        p.wing = wing[i];
        p.bob = i == 0 ? -6 : -2;
        p.lean = i == 0 ? -0.15f : 0.1f;
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        if (i >= 1 && i <= 3) {
            // The gust moves on by 14 units a frame, through 58, 72 and 86, and loses a quarter of
            // its strength each time.
            float x = 58 + (i - 1) * 14.f;
            for (int k = 0; k < 2; ++k)
                fx::slash(fx, {x - 10, f.a.centre.y - 6 + k * 14.f}, 12, 0.3f, 1.9f, 5, m.magic(), 1 - (i - 1) * 0.25f);
            fx::speedLines(fx, {x + 10, f.a.centre.y}, 24, 16, m.seed(i), kWhite, 0.5f);
        }
        out.push_back(Maker::done(f));
    }
    return out;
}

Frames batSonic(Maker& m, const Pose& base) {
    Frames out;
    for (int i = 0; i < 6; ++i) {
        Pose p = base;
        p.mouth = i >= 1 && i <= 4 ? 1 : 0.2f;
        // Up and down on alternate frames, so the bat keeps flapping while it screams.
        p.wing = i % 2 ? 0.8f : -0.4f;
        p.lean = i == 0 ? -0.15f : 0.05f;
        p.charge = i == 0 ? 0.6f : 0;
        p.bob = -3;
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        if (i == 0) fx::gather(fx, f.a.mouth + Vec2{2, 0}, 10, 0.5f, m.seed(i), m.magic());
        if (i >= 1 && i <= 4)
            for (int ring = 0; ring < 3; ++ring) {
                // Rings are 9 units apart and also move 9 a frame, so each takes the place of the
                // one ahead: 6, 15, 24 in frame 1, then 15, 24, 33. In frame 4 the third would
                // reach 51 and is skipped.
                float rr = 6 + (i - 1) * 9 + ring * 9.f;
                if (rr > 46) continue;
                fx::sonic(fx, f.a.mouth + Vec2{2, 0}, rr, 0.75f, 2.6f, m.magic(), 1 - ring * 0.25f);
            }
        out.push_back(Maker::done(f));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
Frames slimeHop(Maker& m, const Pose& base) {
    Frames out;
    // Squats, stretches to 1.25 in the air and flattens on landing in frame 2, when the star and
    // shock are drawn. The columns of the three tables belong together.
    const float sq[] = {0.72f, 1.25f, 0.72f, 0.9f, 1}, bob[] = {0, -12, 0, 0, 0}, dx[] = {-2, 6, 12, 8, 2};
    for (int i = 0; i < 5; ++i) {
        Pose p = base;
        p.squash = sq[i];
        p.bob = bob[i];
        p.dx = dx[i];
        p.mouth = i == 1 ? 0.8f : 0;
        p.blink = i == 2 ? 1 : 0;
        beat(p, m.r(), std::array{-0.3f, 1.2f, -0.6f, -0.2f, 0.2f}[size_t(i)]);
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        if (i == 1) fx::speedLines(fx, f.a.centre + Vec2{-4, 6}, 14, 14, m.seed(i), kWhite, 0.6f);
        if (i == 2) {
            fx::star(fx, {f.a.tip.x + 4, 76}, 11, m.magic());
            fx::shock(fx, {f.a.feet.x + 4, kGroundY}, 26, 4, 2, m.magic(), 0.7f);
        }
        if (i == 3) fx::sparks(fx, {f.a.tip.x + 4, 76}, 12, 7, m.seed(i), m.magic());
        out.push_back(Maker::done(f));
    }
    return out;
}

// Second attack of slimes: spikes shoot out of the body in frame 1, are longest in frame 2 and
// shrink at half strength in frame 3.
Frames slimeSpikes(Maker& m, const Pose& base) {
    Frames out;
    for (int i = 0; i < 5; ++i) {
        Pose p = base;
        p.squash = i == 0 ? 0.85f : (i == 1 ? 1.12f : 1.04f);
        p.mouth = i == 1 || i == 2 ? 0.6f : 0;
        p.charge = i == 0 ? 0.5f : 0;
        beat(p, m.r(), std::array{0.3f, 1.2f, 1.0f, 0.4f, 0.f}[size_t(i)]);
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        if (i >= 1 && i <= 3) {
            float len = i == 1 ? 10 : (i == 2 ? 18 : 12);
            float al = i == 3 ? 0.5f : 1;
            Vec2 c = f.a.centre + Vec2{0, 2};
            for (int k = 0; k < 7; ++k) {
                // Seven spikes from 0.2 pi to 0.8 pi; the middle one, k = 3, points at 0.5 pi,
                // straight ahead.
                float a = kPi * (0.2f + k * 0.1f);  // fanning over the front
                Vec2 u = dirOf(a);
                // The spike's base sits 16 units out from the centre, and n is at right angles to
                // u, giving the base its width.
                Vec2 b = c + u * 16, n{u.y, -u.x};
                fx.setAlpha(al);
                fx.triangle(b + n * 3, b - n * 3, b + u * len, lighten(m.magic(), 0.2f));
                fx.triangle(b + n * 1.2f, b - n * 1.2f, b + u * len * 0.8f, kWhite);
                // Put back to full, or the fading would carry over to whatever this painter draws
                // next.
                fx.setAlpha(1);
            }
            // 34 is the base distance of 16 plus the full length of 18, so the star sits on the
            // point of the middle spike.
            if (i == 2) fx::star(fx, c + dirOf(kPi * 0.5f) * 34, 9, m.magic());
        }
        out.push_back(Maker::done(f));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
Frames golemPunch(Maker& m, const Pose& base) {
    Frames out;
    // Arm, step and lean all peak in frame 2, the frame of the hit; the three tables must stay in
    // step.
    const float arm[] = {-0.5f, 1.5f, 1.55f, 1.2f, 0.5f}, dx[] = {-3, 6, 8, 5, 1},
                lean[] = {-0.1f, 0.1f, 0.12f, 0.06f, 0};
    for (int i = 0; i < 5; ++i) {
        Pose p = base;
        p.arm = arm[i];
        p.dx = dx[i];
        p.lean = lean[i];
        p.arm2 = i == 0 ? 0.6f : -0.4f;
        p.stride = 0.6f;
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        if (i == 1) fx::speedLines(fx, f.a.hand + Vec2{-10, 0}, 10, 16, m.seed(i), kWhite, 0.7f);
        if (i == 2) {
            fx::star(fx, inside(f.a.tip + Vec2{3, 0}, 13), 13, m.magic());
            fx::sparks(fx, inside(f.a.tip + Vec2{3, 0}, 13), 14, 8, m.seed(i), m.magic());
        }
        out.push_back(Maker::done(f));
    }
    return out;
}

// Second attack of golems: both arms go up, then slam down in frame 2. The shock and rocks follow
// in frames 2 and 3.
Frames golemPound(Maker& m, const Pose& base) {
    Frames out;
    const float arm[] = {2.8f, 2.2f, 0.35f, 0.3f, 0.25f};
    for (int i = 0; i < 5; ++i) {
        Pose p = base;
        p.arm = arm[i];
        p.arm2 = arm[i] - 0.2f;
        p.bob = i == 0 ? -3 : 0;
        p.squash = i == 2 ? 0.9f : 1;
        p.lean = i == 2 ? 0.1f : 0;
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        if (i >= 2 && i <= 3) {
            // As in the leaping blow, this is how far the impact has gone: the shock widens from
            // 21.7 to 33.8 units. The rocks keep one seed, so the same pieces fly on, in a darker
            // shade of the golem's own body.
            float t = i == 2 ? 0.35f : 0.9f;
            fx::shock(fx, {f.a.feet.x + 14, kGroundY - 1}, 14 + t * 22, 3 + t * 3, 2.5f, m.magic(), 1.1f - t * 0.6f);
            fx::rocks(fx, {f.a.feet.x + 20, kGroundY - 2}, 12, t, m.seed(2), darken(m.r().palette.body, 0.1f));
            if (i == 2) fx::star(fx, {f.a.hand.x + 2, kGroundY - 5}, 12, m.magic());
        }
        out.push_back(Maker::done(f));
    }
    return out;
}

// Third attack of golems: two frames of light gathering at the eye, then three of beam. It uses
// the palette's eye colour, not its magic colour.
Frames golemBeam(Maker& m, const Pose& base) {
    Frames out;
    for (int i = 0; i < 6; ++i) {
        Pose p = base;
        p.lean = i < 2 ? -0.06f : 0.05f;
        p.charge = i < 2 ? 0.5f + i * 0.5f : 0;
        p.arm = i < 2 ? 0.9f : 0.4f;
        p.arm2 = i < 2 ? 0.8f : 0.2f;
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        Vec2 eye = f.a.head + Vec2{5, -0.5f};
        if (i < 2) fx::gather(fx, eye, 12, 0.3f + i * 0.6f, m.seed(i), m.r().palette.eye);
        if (i >= 2 && i <= 4) {
            // The beam starts at 2.5, swells to 4.5 and thins to 1.5, and the star at its far end
            // grows and shrinks with it.
            float w = i == 3 ? 4.5f : (i == 2 ? 2.5f : 1.5f);
            Vec2 end{98, eye.y + 26};
            fx::beam(fx, eye, end, w, m.r().palette.eye, i == 4 ? 0.5f : 1);
            fx::star(fx, {92, eye.y + 24}, 8 + w, m.r().palette.eye);
        }
        out.push_back(Maker::done(f));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
Frames spiritLash(Maker& m, const Pose& base) {
    Frames out;
    const float arm[] = {2.7f, 1.9f, 0.7f, 0.4f, 0.35f};
    // Both come from frame 0, so the lash keeps one starting point and one pivot while the spirit
    // moves forward.
    Vec2 start{}, sh{};
    for (int i = 0; i < 5; ++i) {
        Pose p = base;
        p.arm = arm[i];
        p.lean = i == 0 ? -0.1f : 0.1f;
        p.dx = i >= 1 ? 4 : 0;
        p.mouth = i == 2 ? 0.7f : 0;
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        if (i == 0) {
            start = f.a.hand;
            sh = f.a.centre;
        }
        float alpha = i == 1 ? 0.7f : (i == 2 ? 1.f : (i == 3 ? 0.4f : 0.f));
        if (alpha > 0) {
            float a0 = angleTo(sh, start);
            // The sweep runs toward smaller angles as the arm comes down, so taking off another
            // 0.3 carries the trail a little past the hand.
            fx::slash(fx, sh + Vec2{4, 0}, 22, a0, near(angleTo(sh, f.a.hand), a0) - 0.3f, 8, m.magic(), alpha);
        }
        out.push_back(Maker::done(f));
    }
    return out;
}

// Second attack of spirits: a dash that hits with the head in frame 2 and leaves afterimages in
// the two fastest frames.
Frames spiritDash(Maker& m, const Pose& base) {
    Frames out;
    const float dx[] = {-5, 12, 18, 10, 2};
    std::shared_ptr<eng::Image> prev;
    for (int i = 0; i < 5; ++i) {
        Pose p = base;
        p.dx = dx[i];
        p.lean = i == 1 || i == 2 ? 0.3f : 0;
        p.squash = i == 1 ? 0.85f : 1;
        p.mouth = i == 2 ? 0.8f : 0;
        Frame f = m.body(p);
        if (i == 1 || i == 2) {
            // Afterimages trail behind.
            eng::Image ghost(f.img->width(), f.img->height());
            // The shifts are shares of the width, so the trail looks alike at any size: at 128
            // pixels the copies sit 15 and 30 pixels back, the further one fainter.
            composite(ghost, *f.img, -int(f.img->width() * 0.12f), 0, 0.35f);
            composite(ghost, *f.img, -int(f.img->width() * 0.24f), 0, 0.15f);
            composite(ghost, *f.img);
            *f.img = ghost;
        }
        // Made after the afterimages, so the star and sparks are not copied into the trail.
        Painter fx = m.fx(f);
        if (i == 2) {
            fx::star(fx, f.a.head + Vec2{f.a.headR + 3, 0}, 12, m.magic());
            fx::sparks(fx, f.a.head + Vec2{f.a.headR + 3, 0}, 12, 7, m.seed(i), m.magic());
        }
        out.push_back(Maker::done(f));
    }
    return out;
}

// Third attack of spirits: two frames of gathering above the head, then three orbs thrown one
// after another at different heights.
Frames spiritBarrage(Maker& m, const Pose& base) {
    Frames out;
    for (int i = 0; i < 6; ++i) {
        Pose p = base;
        p.arm = i < 2 ? 2.6f : 1.5f;
        p.arm2 = i < 2 ? 2.2f : 1.0f;
        p.charge = i < 2 ? 0.5f + i * 0.5f : 0;
        p.bob = -2;
        Frame f = m.body(p);
        Painter fx = m.fx(f);
        if (i < 2) fx::gather(fx, f.a.head + Vec2{0, -f.a.headR - 4}, 14, 0.3f + i * 0.6f, m.seed(i), m.magic());
        for (int k = 0; k < 3; ++k) {
            // Orbs move 16 units a frame and each starts 0.7 of a frame after the one before. In
            // frame 3 they are 24, 12.8 and 1.6 units ahead of the centre, and the third is
            // skipped as still too close to the body.
            float x = f.a.centre.x + 8 + (i - 2 - k * 0.7f) * 16;
            if (i < 2 || x < f.a.centre.x + 10) continue;
            float y = f.a.centre.y - 10 + k * 9.f;
            // An orb that would pass x = 92 turns into a burst there, so nothing is cut off by the
            // frame's edge.
            if (x > 92) {
                fx::star(fx, {92, y}, 8, m.magic(), 0.9f);
                continue;
            }
            fx::orb(fx, {x, y}, 3.5f, {1, 0}, 12, m.magic());
        }
        out.push_back(Maker::done(f));
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
namespace {

// The animations of a body shape, in the order they are made (they share the maker's state).
using MakeAnim = Frames (*)(Maker&, const Pose&);
// One animation still to be drawn: the function that makes its frames, and the speed and looping
// they are stored with.
struct AnimStep {
    const char* name;
    MakeAnim make;
    double fps;
    bool loop;
};

// Lists a shape's animations: idle, three attacks and death. Idle comes first, so a sprite that is
// still being built can already stand.
std::vector<AnimStep> animSteps(BodyShape shape) {
    std::vector<AnimStep> steps{{kIdle, idle, 5, true}};
    auto attacks = [&](MakeAnim a1, MakeAnim a2, MakeAnim a3) {
        steps.push_back({kAttack1, a1, 12, false});
        steps.push_back({kAttack2, a2, 12, false});
        steps.push_back({kAttack3, a3, 10, false});
    };
    // There is no default: a shape added to the enum needs a case here, or it gets idle and death
    // alone.
    switch (shape) {
        case BodyShape::Warrior:
        case BodyShape::Mage: attacks(armedSwing, armedThrust, armedSpecial); break;
        case BodyShape::Beast:
        case BodyShape::Dragon:
        case BodyShape::Serpent:
        case BodyShape::Insect: attacks(animalSwipe, animalPounce, animalBreath); break;
        case BodyShape::Bat: attacks(batSwoop, batGust, batSonic); break;
        case BodyShape::Slime: attacks(slimeHop, slimeSpikes, animalBreath); break;
        case BodyShape::Golem: attacks(golemPunch, golemPound, golemBeam); break;
        case BodyShape::Spirit: attacks(spiritLash, spiritDash, spiritBarrage); break;
    }
    steps.push_back({kDeath, death, 10, false});
    return steps;
}

}  // namespace

// What has to live between steps. The maker refers to r inside this same object, so a State must
// stay where it was built.
struct SpriteSteps::State {
    // Members are set up in the order they are declared, and the later ones read r. It is a
    // cleaned-up copy, so the caller's recipe may go away afterwards.
    explicit State(const Recipe& in) : r(sanitize(in)), m(r), base(restPose(r)), steps(animSteps(r.shape)) {}
    const Recipe r;  // before the maker, which refers to it
    Maker m;
    const Pose base;
    std::vector<AnimStep> steps;
    // Index of the next animation to make; equal to steps.size() once they are done.
    size_t next = 0;
};

// The State lives on the heap, so moving a SpriteSteps hands over the pointer and the maker's
// reference stays valid.
SpriteSteps::SpriteSteps(const Recipe& recipe)
    : s_(std::make_unique<State>(recipe)), frames_(std::make_shared<eng::SpriteFrames>()) {}
// Defined here, where State is a complete type, because unique_ptr needs that to delete it.
SpriteSteps::~SpriteSteps() = default;
SpriteSteps::SpriteSteps(SpriteSteps&&) noexcept = default;
SpriteSteps& SpriteSteps::operator=(SpriteSteps&&) noexcept = default;

// Makes one whole animation per call, so a caller can spread the work out. Returns true once
// nothing is left: with five animations the fifth call does, and further calls draw nothing and
// return true again.
bool SpriteSteps::step() {
    if (s_->next < s_->steps.size()) {
        const AnimStep& a = s_->steps[s_->next++];
        frames_->animations[a.name] = eng::Animation{a.make(s_->m, s_->base), a.fps, a.loop};
    }
    return s_->next >= s_->steps.size();
}

// Builds the whole sprite in one go; the loop body is empty because step() does the work.
eng::SpriteFramesPtr makeSprite(const Recipe& in) {
    SpriteSteps steps(in);
    while (!steps.step()) {
    }
    return steps.frames();
}

// Draws the head and what fits around it into area, given in pixels of dst. It uses the same
// drawing code and rest pose as the sprites, without the pose transform, since the head is centred
// here anyway.
void drawPortrait(eng::Image& dst, const Recipe& in, const eng::Rect& area) {
    int w = int(area.w), h = int(area.h);
    // The size is cut to whole pixels, so an area less than one pixel wide or high draws nothing.
    if (w <= 0 || h <= 0 || dst.empty()) return;
    const Recipe r = sanitize(in);
    const Pose pose = restPose(r);
    // A dry run on a 1×1 canvas finds the head.
    eng::Image probe(1, 1);
    Painter dry(probe);
    Anchors a = drawCreature(dry, r, pose);
    // The head's radius takes 0.3 of the shorter side: in a 200 by 200 area a radius of 10 units
    // gives 60 / 10 = 6 pixels per unit. The floor of 4 keeps a tiny or zero radius from blowing
    // up the scale.
    float k = std::min(w, h) * 0.3f / std::max(4.f, a.headR);
    // Winged people sit a little to the right so their wings show over the back.
    const bool person = r.shape == BodyShape::Warrior || r.shape == BodyShape::Mage;
    // Measured in head radii: -0.3 moves the head right and 0.15 moves it left. With the 60 pixel
    // radius above that is 18 or 9 pixels.
    const float lookAt = person && r.wings != Wings::None ? -0.3f : 0.15f;
    // A layer of its own lets the outline follow the creature's edge and not what is already in
    // dst.
    eng::Image layer(w, h);
    Painter p(layer);
    // Read from right to left: bring the head to the origin, scale, then place it in the middle of
    // the width and slightly above half height.
    p.setTransform(Affine::translation(w * 0.5f, h * 0.46f) * Affine::scaling(k, k) *
                   Affine::translation(-a.head.x - a.headR * lookAt, -a.head.y));
    Anchors drawn = drawCreature(p, r, pose);
    // The line grows with the portrait, 5 pixels at a width of 200, and is at least 2.
    outline(layer, r.outline, std::max(2, w / 40));
    drawCreatureGlow(p, r, pose, drawn);
    composite(dst, layer, int(std::lround(area.x)), int(std::lround(area.y)));
    dst.touch();
}

}  // namespace game::art
