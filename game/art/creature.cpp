/*
 * Draws a creature from a recipe and a pose with plain painter calls, back to front, and reports
 * where its hand, mouth, head and weapon tip ended up. drawCreature picks one routine per body
 * shape; it draws in a shared frame standing on kGroundY and fills the anchors in the Ctx, which
 * then pass through the same frame fit as the picture. Light comes later, because drawCreatureGlow
 * needs those anchors. poseTransform only returns the matrix for falling, leaning and squashing;
 * drawCreature does not apply it. Run sanitize on a recipe first, since the drawing relies on its
 * ranges.
 */
#include "game/art/creature.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

namespace game::art {

namespace {

constexpr float kPi = 3.14159265f;
// These colours stay the same whatever the recipe's palette is. kInk is also mixed into
// stripeColour, so changing it shifts the stripes as well as pupils and closed eyelids.
const Color kWhite{255, 255, 255, 255};
const Color kInk = Color::rgb(0x1a1420);
const Color kGold = Color::rgb(0xf0c04a);
const Color kWood = Color::rgb(0x8a5a34);
const Color kTooth = Color::rgb(0xfff6e0);

Vec2 V(float x, float y) { return {x, y}; }
Vec2 perp(Vec2 u) { return {u.y, -u.x}; }  // toward growing angle
// The argument order decides what a NaN becomes: min(hi, v) keeps hi when the comparison fails, so
// a NaN comes out as hi instead of spreading into the drawing coordinates.
float clampf(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }

// y grows downward, so y0 is the upper edge and gets the lightened end. Callers pass the bounds of
// the part being painted; both ends derive from the one colour, so a palette change carries the
// shading along.
Paint vgrad(Color c, float y0, float y1, float light = 0.18f, float dark = 0.22f) {
    return Paint::vertical(lighten(c, light), darken(c, dark), y0, y1);
}

// What a shape routine and its helpers share while one creature is drawn. Apart from the anchors
// it holds references, so the painter, recipe, pose and palette must outlive it.
struct Ctx {
    Painter& p;
    const Recipe& r;
    const Pose& P;
    const Palette& c;
    // Filled in by the shape routine, in the frame it draws in. drawCreature reads it back
    // afterwards, so a new shape has to set these fields itself or the defaults are returned.
    Anchors a;
};

// One eye. Monster eyes are a single glowing colour; people get white, iris and pupil.
void eye(Painter& p, Vec2 c, float s, Color iris, float blink, bool monster) {
    // Past the halfway mark the eye is a single lid line instead of a shrinking ellipse. The 0.8
    // floor keeps small eyes visible: size 1.5 would give a line of 0.675 and is raised, while 2.1
    // gives 0.945 and is used as it is.
    if (blink > 0.5f) {
        p.line(c - V(s, 0), c + V(s, 0), std::max(0.8f, s * 0.45f), kInk);
        return;
    }
    if (monster) {
        p.ellipse(c, s, s * 1.15f, iris);
        p.circle(c + V(-s * 0.3f, -s * 0.4f), s * 0.33f, kWhite);
    } else {
        p.ellipse(c, s, s * 1.3f, kWhite);
        // Iris and pupil sit a little toward +x, so the creature looks where it is heading. The
        // iris still fits in the white: 0.22 + 0.68 reaches 0.9 of the half-width, and 0.1 + 0.95
        // reaches 1.05 of the 1.3 half-height.
        p.ellipse(c + V(s * 0.22f, s * 0.1f), s * 0.68f, s * 0.95f, iris);
        p.circle(c + V(s * 0.3f, s * 0.15f), s * 0.36f, kInk);
        p.circle(c + V(s * 0.02f, -s * 0.38f), s * 0.26f, kWhite);
    }
}

// Eyes spread around a centre for 1..4 eyes.
void eyes(Painter& p, int n, Vec2 c, float spacing, float s, Color iris, float blink, bool monster) {
    switch (n) {
        case 0:
            return;
        case 1:
            eye(p, c, s * 1.35f, iris, blink, monster);
            return;
        case 2:
            // The rear eye is a tenth smaller and drawn first, which hints at a head turned
            // slightly sideways and lets the front eye cover it where the two overlap.
            eye(p, c - V(spacing / 2, 0), s * 0.9f, iris, blink, monster);
            eye(p, c + V(spacing / 2, 0), s, iris, blink, monster);
            return;
        case 3:
            eye(p, c - V(spacing / 2, 0), s * 0.9f, iris, blink, monster);
            eye(p, c + V(spacing / 2, 0), s, iris, blink, monster);
            eye(p, c + V(0, -s * 2.3f), s * 0.75f, iris, blink, monster);
            return;
        // Takes in any count outside 0 to 3, negative ones too, and draws four eyes. Callers clamp
        // the count before it gets here, or rely on sanitize having done so.
        default:
            // The low bit of i picks rear or front and i / 2 picks the row. With size s, eye 0
            // lands at half the spacing back and 1.08 s up, and eye 3 at half the spacing forward
            // and 1.08 s down.
            for (int i = 0; i < 4; ++i)
                eye(p, c + V((i % 2 ? 0.5f : -0.5f) * spacing, (i / 2 ? 0.9f : -0.9f) * s * 1.2f), s * 0.7f, iris,
                    blink, monster);
    }
}

// Horns growing from two roots on the head, mirrored front/back.
void horns(Ctx& x, Vec2 root, float spread, float scale, Color col) {
    Painter& p = x.p;
    Paint paint = Paint::vertical(lighten(col, 0.35f), darken(col, 0.1f), root.y - 14 * scale, root.y);
    // Side 0 is the rear horn, drawn first in a flat darker colour; side 1 is the front one with
    // the gradient, so it lies on top where the two cross.
    for (int side = 0; side < 2; ++side) {
        float s = side == 0 ? -1.f : 1.f;
        Vec2 b = root + V(s * spread, 0);
        Color pc = side == 0 ? darken(col, 0.25f) : col;
        Paint pp = side == 0 ? Paint(pc) : paint;
        switch (x.r.horns) {
            case Horns::None:
                return;
            case Horns::Small: {
                Vec2 pts[] = {b, b + V(s * 1.5f + 1, -4) * scale, b + V(s * 2.5f + 2.5f, -7.5f) * scale};
                p.stroke(pts, 3.6f * scale, 0.6f, pp);
                break;
            }
            case Horns::Curled: {
                std::vector<Vec2> pts;
                for (int i = 0; i <= 8; ++i) {
                    // The angle runs from straight up through one and a half half-turns while the
                    // radius shrinks from 5.5 to 3, giving a spiral that opens outward, passes
                    // below and curls back in. The two sign factors on the cosine cancel to plain
                    // s, which mirrors the curl for the other side.
                    float t = i / 8.f, ang = -kPi * 0.5f + t * kPi * 1.5f;
                    float rad = (5.5f - t * 2.5f) * scale;
                    pts.push_back(b + V(-s * 1.5f * scale, 3 * scale) +
                                  V(std::cos(ang) * rad * -s * -1, std::sin(ang) * rad));
                }
                p.stroke(pts, 4.2f * scale, 1.6f * scale, pp);
                break;
            }
            case Horns::Long: {
                // Unlike the other kinds, both long horns sweep back toward -x. Here s shifts the
                // points by one unit only, enough to keep the pair from lying exactly on each
                // other.
                Vec2 pts[] = {b, b + V(-3 + s, -6) * scale, b + V(-8 + s, -11) * scale, b + V(-15 + s, -13) * scale};
                p.stroke(pts, 4.2f * scale, 0.6f, pp);
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Wings seen from the side, for shapes that do not build them into their bodies. Drawn in a
// local frame with the root at the origin, reaching up (-y) and back (-x). `spread` 0 folds the
// feathers or fingers down, 1 fans them wide.
void featherWing(Painter& p, float spread, Color main, Color light, Color shadow, bool detail) {
    // The leading edge from shoulder to wing tip, as four joints. Spread lifts the outer joints
    // more than the inner ones (2, 3, then 5 units), so the wing unfolds from its tip rather than
    // rising as a whole.
    const Vec2 arm[] = {V(0, 0), V(-3, -12 - spread * 2), V(-9, -21 - spread * 3), V(-19, -25 - spread * 5)};
    constexpr int kFeathers = 7;
    // Turns 0..1 into a point on the arm, giving each of the three segments an equal share of t
    // regardless of its length. Capping the index at 2 matters at t = 1: the last segment is then
    // used with fraction 1 and arm[4] is never read.
    auto along = [&](float t) {
        float s = t * 3;
        int i = std::min(2, int(s));
        return arm[i] + (arm[i + 1] - arm[i]) * (s - i);
    };
    Vec2 down{-0.3f, 0.95f};
    // Direction of the outermost feather. Folded it is (-1, 0.8), slanting down; fully spread it
    // is (-1, 0.2), almost level. It has to be normalised before blending, or its length would
    // outweigh the downward direction.
    Vec2 back = V(-1, 0.8f - spread * 0.6f);
    back = back * (1 / std::sqrt(back.x * back.x + back.y * back.y));
    std::array<Vec2, kFeathers> base, dir;
    std::array<float, kFeathers> len;
    for (int i = 0; i < kFeathers; ++i) {
        float t = i / float(kFeathers - 1);
        // Squaring keeps the inner feathers hanging down and leaves most of the fan to the outer
        // ones: the middle feather, t = 0.5, takes only a quarter of the backward direction.
        float k = t * t;
        base[i] = along(t);
        Vec2 d = down * (1 - k) + back * k;
        dir[i] = d * (1 / std::sqrt(d.x * d.x + d.y * d.y));
        // Lengths grow from 9 at the shoulder to 18 at the tip, then scale by 0.9 when folded up
        // to 1.1 when spread.
        len[i] = (9 + 9 * t) * (0.9f + 0.2f * spread);
    }
    // Each row of feathers is one polygon: the arm, then a rounded lobe per feather tip with a
    // notch between neighbours. Far cheaper than a stroke per feather, and it reads the same.
    std::array<Vec2, 4 + kFeathers * 6> pts;
    // The arm is walked from root to tip and the feathers from tip back to root, so the outline
    // closes without crossing itself. Each feather adds five points and each gap one, which makes
    // 4 + 35 + 6 = 45 of the 46 slots; a longer lobe needs a larger array.
    auto row = [&](float reach, float hw, const Paint& paint) {
        size_t n = 0;
        for (Vec2 q : arm) pts[n++] = q;
        for (int i = kFeathers - 1; i >= 0; --i) {
            Vec2 d = dir[i], side = perp(d), e = base[i] + d * (len[i] * reach);
            pts[n++] = e - side * hw - d * hw;
            pts[n++] = e - side * (hw * 0.75f) + d * (hw * 0.45f);
            pts[n++] = e + d * (hw * 0.8f);
            pts[n++] = e + side * (hw * 0.75f) + d * (hw * 0.45f);
            pts[n++] = e + side * hw - d * hw;
            if (i > 0) {
                Vec2 e2 = base[i - 1] + dir[i - 1] * (len[i - 1] * reach);
                // The notch is the midpoint of two neighbouring tips, pulled back toward the arm
                // against both feather directions by 6 percent of the reached length. Without the
                // pull the lobes would merge into one smooth edge.
                pts[n++] = (e + e2) * 0.5f - (d + dir[i - 1]) * (len[i] * reach * 0.06f);
            }
        }
        p.polygon(std::span<const Vec2>(pts.data(), n), paint);
    };
    // Order makes the layers: the long dark row first, then vane lines and a shorter bright row
    // for a detailed wing, and last the arm stroke, which hides where the feathers begin.
    row(1, 2.3f, mix(shadow, main, 0.2f));
    // A far wing mostly hides behind the near one: its outline and leading edge are enough.
    if (detail) {
        for (int i = 1; i < kFeathers; ++i)
            p.line(base[i] + dir[i] * (len[i] * 0.5f), base[i] + dir[i] * (len[i] * 0.9f), 0.7f, darken(shadow, 0.15f));
        // Reaching 0.52 of the feather length, this row covers the inner ends of the vane lines,
        // which start at 0.5, so they seem to emerge from beneath it.
        row(0.52f, 2.5f, main);
    }
    p.stroke(arm, 6.5f, 3.0f, light);
}

void membraneWing(Painter& p, float spread, Color membrane, Color bone, bool claw) {
    // The wrist is the hub of the wing. It rises by 5 with spread, and the four finger tips follow
    // by differing amounts, so a folded wing is lower and narrower rather than merely rotated.
    Vec2 wrist = V(-5, -22 - spread * 5);
    Vec2 f0 = wrist + V(-19, -2 - spread * 4), f1 = V(-30, -10 - spread * 5), f2 = V(-26, 0 - spread * 2),
         f3 = V(-13, 4);
    // Gives the hanging edge between two fingers: their midpoint moved a quarter of the way to the
    // wrist. With spread 0, f0 (-24, -24) and f1 (-30, -10) have midpoint (-27, -17), and the
    // wrist at (-5, -22) draws it in to (-21.5, -18.25).
    auto sc = [&](Vec2 u, Vec2 v) { return (u + v) * 0.5f + (wrist - (u + v) * 0.5f) * 0.25f; };
    Vec2 memb[] = {V(3, 1), wrist, f0, sc(f0, f1), f1, sc(f1, f2), f2, sc(f2, f3), f3, V(0, 2)};
    p.polygon(memb, Paint::vertical(lighten(membrane, 0.2f), darken(membrane, 0.15f), wrist.y, 4));
    // Bones go over the membrane and meet at the wrist, each tapering to a thin tip, so the joints
    // in the polygon outline are covered by the strokes.
    p.taper(V(0, 0), wrist, 3.2f, 2.3f, bone);
    p.taper(wrist, f0, 2.0f, 0.7f, bone);
    p.taper(wrist, f1, 1.5f, 0.6f, bone);
    p.taper(wrist, f2, 1.3f, 0.5f, bone);
    p.taper(wrist, f3, 1.1f, 0.5f, bone);
    if (claw) p.triangle(wrist + V(-1, 0), wrist + V(1.5f, 0), wrist + V(1.5f, -4), kTooth);
}

// One wing of the recipe's kind at a root. `tilt` turns it (positive raises it toward the front),
// `mirror` makes it reach forward instead of back, `depth` darkens the far one.
void sideWing(Ctx& x, Vec2 root, float tilt, float scale, bool mirror, float depth) {
    if (x.r.wings == Wings::None) return;
    Painter& p = x.p;
    const Palette& c = x.c;
    // The pose value is limited first because it drives both the fold and the rotation. A flap of
    // 0 gives spread 0.45, 1 gives 0.95, and -1 would give -0.05 and is held at 0.
    float flap = clampf(x.P.wing, -1.5f, 1.5f);
    float spread = clampf(0.45f + flap * 0.5f, 0, 1);
    float turn = tilt + flap * 0.32f;
    // Saved after the early return above, so that save and restore stay paired on every path
    // through this function.
    p.save();
    p.translate(root.x, root.y);
    // A mirrored wing is flipped by the negative x scale below, so its turn must be negated too.
    // Otherwise the same flap would raise one wing of a pair and lower the other.
    p.rotate(mirror ? -turn : turn);
    p.scale(mirror ? -scale : scale, scale);
    if (x.r.wings == Wings::Feather) {
        Color main = darken(mix(c.body, kWhite, 0.5f), depth);
        Color light = darken(mix(mix(c.body, kWhite, 0.8f), c.accent, 0.2f), depth);
        Color shadow = darken(mix(main, c.dark, 0.35f), depth);
        // depth does double duty: it darkens the colours, and exactly 0 marks the near wing, which
        // gets the extra feather detail here or the claw in the other branch. Even a tiny
        // darkening on a near wing would drop that detail.
        featherWing(p, spread, main, light, shadow, depth == 0);
    } else {
        // A touch of the accent keeps the membrane apart from a dark body. The far wing has no
        // wrist claw: it would read as a horn beside the head.
        membraneWing(p, spread, darken(mix(c.dark, c.accent, 0.25f), depth), darken(c.body, 0.1f + depth), depth == 0);
    }
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// Weapons. Returns the tip.
Vec2 weapon(Ctx& x, Vec2 hand, float ang) {
    Painter& p = x.p;
    const Palette& c = x.c;
    // Weapons are laid out as so much along u and so much across n from the hand, so a single
    // description works at any angle. For a weapon pointing forward, u = (1, 0) and n = (0, -1),
    // which is up on screen.
    Vec2 u = dirOf(ang), n = perp(u);
    Color metal = c.metal, metalDark = darken(c.metal, 0.35f);
    switch (x.r.weapon) {
        case Weapon::None:
            return hand;
        case Weapon::Sword: {
            Vec2 b0 = hand + u * 3.2f;
            Vec2 blade[] = {b0 + n * 2.0f, b0 + u * 17 + n * 1.7f, b0 + u * 21, b0 + u * 17 - n * 1.7f, b0 - n * 2.0f};
            p.polygon(blade, Paint::linear(lighten(metal, 0.45f), metalDark, b0 + n * 2, b0 - n * 2));
            p.line(b0 + u * 0.8f, b0 + u * 17.5f, 0.7f, lighten(metal, 0.7f));
            p.line(hand - u * 3, hand + u * 2.2f, 2.4f, darken(kWood, 0.3f));
            p.circle(hand - u * 3.7f, 1.7f, kGold);
            p.line(hand + u * 2.7f - n * 4.3f, hand + u * 2.7f + n * 4.3f, 2.3f, c.accent);
            // The point lies 3.2 + 21 = 24.2 units from the hand. It becomes the tip anchor, so a
            // change to the blade length above has to be made here as well.
            return b0 + u * 21;
        }
        case Weapon::Staff: {
            p.line(hand - u * 15, hand + u * 14, 2.6f,
                   Paint::linear(lighten(kWood, 0.2f), darken(kWood, 0.3f), hand + n * 1.3f, hand - n * 1.3f));
            Vec2 h = hand + u * 17.5f;
            Vec2 prong1[] = {hand + u * 13, h - n * 3.5f + u * 1, h - n * 1.5f + u * 4.5f};
            Vec2 prong2[] = {hand + u * 13, h + n * 3.5f + u * 1, h + n * 1.5f + u * 4.5f};
            p.stroke(prong1, 1.8f, 0.7f, kGold);
            p.stroke(prong2, 1.8f, 0.7f, kGold);
            p.circle(h, 3.0f, Paint::radial(lighten(c.magic, 0.7f), c.magic, h - V(1, 1), 3.5f));
            // The centre of the orb is returned, not the end of the prongs, because
            // drawCreatureGlow places the staff's light at this point.
            return h;
        }
        case Weapon::Axe: {
            p.line(hand - u * 6, hand + u * 15, 2.7f, darken(kWood, 0.1f));
            Vec2 h = hand + u * 12.5f;
            Vec2 blade[] = {h + n * 0.8f + u * 3.6f, h - n * 3 + u * 6.8f,    h - n * 7 + u * 6.5f,
                            h - n * 9.3f + u * 2,    h - n * 9.3f - u * 2.5f, h - n * 7 - u * 6,
                            h - n * 3 - u * 5.5f,    h + n * 0.8f - u * 2.8f};
            p.polygon(blade, Paint::linear(lighten(metal, 0.3f), metalDark, h, h - n * 9));
            p.line(h - n * 8.6f + u * 2.5f, h - n * 8.6f - u * 3, 1.0f, lighten(metal, 0.7f));
            p.triangle(h + n * 0.5f + u * 2, h + n * 0.5f - u * 2, h + n * 4.5f, metalDark);
            p.circle(h, 1.5f, c.accent);
            // The cutting edge is on the -n side, so the tip is reported sideways from the haft, a
            // little inside the blade's outer edge at 9.3.
            return h - n * 8;
        }
        case Weapon::Spear: {
            p.line(hand - u * 17, hand + u * 18, 2.2f, kWood);
            Vec2 b = hand + u * 18;
            Vec2 head[] = {b - n * 2.4f + u * 1, b + u * 10, b + n * 2.4f + u * 1, b};
            p.polygon(head, Paint::linear(lighten(metal, 0.4f), metalDark, b + n * 2, b - n * 2));
            Vec2 t1[] = {b - u * 0.5f, b - u * 3 - n * 1.5f, b - u * 6 - n * 1};
            Vec2 t2[] = {b - u * 0.5f, b - u * 3.5f + n * 1.2f, b - u * 6.5f + n * 1.8f};
            p.stroke(t1, 2.2f, 0.8f, c.accent);
            p.stroke(t2, 2.2f, 0.8f, darken(c.accent, 0.2f));
            p.line(b - n * 2.6f, b + n * 2.6f, 1.6f, kGold);
            return b + u * 10;
        }
        case Weapon::Bow: {
            std::vector<Vec2> arc;
            for (int i = 0; i <= 10; ++i) {
                // t runs from -1 to 1 across the grip. The squared term bends the limbs back, so
                // their ends lie 13.5 to either side and 4.5 - 1.2 = 3.3 behind the hand.
                float t = -1 + i / 5.f;
                arc.push_back(hand + n * (13.5f * t) - u * (4.5f * t * t) + u * 1.2f);
            }
            // Undrawn, the nock is 3.3 behind the hand, level with the ends of the limbs, so the
            // string is straight. Full draw brings it to 13.3. humanoid repeats this formula to
            // place the pulling hand, and the two must stay equal.
            Vec2 nock = hand - u * (3.3f + 10 * x.P.bowDraw);
            p.line(arc.front(), nock, 0.7f, Color::rgb(0xf4ecd8));
            p.line(nock, arc.back(), 0.7f, Color::rgb(0xf4ecd8));
            p.stroke(arc, 1.6f, 1.6f, darken(kWood, 0.1f));
            p.line(hand - n * 2.6f, hand + n * 2.6f, 2.8f, c.accent);
            Vec2 tip = hand + u * 8;
            if (x.P.bowDraw > 0.05f) {
                // The arrow has a fixed length of 23 from the nock, so it slides back as the
                // string is pulled: its point is 19.2 ahead of the hand at a draw of 0.05 and 9.7
                // at full draw.
                tip = nock + u * 23;
                p.line(nock, tip - u * 2, 1.0f, Color::rgb(0xd8c49a));
                p.triangle(tip, tip - u * 3.5f + n * 1.7f, tip - u * 3.5f - n * 1.7f, metal);
                p.triangle(nock + u * 3, nock - u * 0.5f + n * 2.2f, nock + u * 0.5f, c.accent);
                p.triangle(nock + u * 3, nock - u * 0.5f - n * 2.2f, nock + u * 0.5f, c.accent);
            }
            return tip;
        }
        case Weapon::Hammer: {
            p.line(hand - u * 5, hand + u * 14, 2.6f,
                   Paint::linear(lighten(kWood, 0.1f), darken(kWood, 0.35f), hand + n * 1.2f, hand - n * 1.2f));
            p.circle(hand - u * 5.6f, 1.9f, c.accent);
            // A heavy block across the haft, faces toward -n (the swing leads that way) and +n.
            Vec2 h = hand + u * 18;
            // Half the head's size across the haft, half its size along it, and the amount cut
            // from each corner. The head is therefore 17 by 10.8, and its eight outline points,
            // the faces and the central band derive from these three.
            const float hw = 8.5f, hu = 5.4f, ch = 1.5f;
            Vec2 head[] = {h + n * hw + u * (hu - ch), h + n * (hw - ch) + u * hu, h - n * (hw - ch) + u * hu,
                           h - n * hw + u * (hu - ch), h - n * hw - u * (hu - ch), h - n * (hw - ch) - u * hu,
                           h + n * (hw - ch) - u * hu, h + n * hw - u * (hu - ch)};
            p.polygon(head, Paint::linear(lighten(metal, 0.45f), metalDark, h + u * hu, h - u * hu));
            for (float s : {-1.f, 1.f}) {
                Vec2 face[] = {h + n * (s * (hw - 2.2f)) + u * (hu - 0.6f), h + n * (s * hw) + u * (hu - ch),
                               h + n * (s * hw) - u * (hu - ch), h + n * (s * (hw - 2.2f)) - u * (hu - 0.6f)};
                p.polygon(face, darken(metal, 0.2f));
            }
            p.line(h - u * (hu - 0.3f), h + u * (hu - 0.3f), 2.6f, c.accent);
            p.line(h - u * hu - n * 2.3f, h - u * hu + n * 2.3f, 1.8f, darken(c.accent, 0.25f));
            Vec2 bolt[] = {h + n * 3.6f + u * 3.2f, h + n * 5.4f + u * 0.3f, h + n * 3.8f - u * 0.3f,
                           h + n * 5.6f - u * 3.4f};
            p.stroke(bolt, 1.3f, 0.8f, lighten(c.magic, 0.35f));
            return h - n * 5;
        }
        case Weapon::Claws: {
            for (int k = -1; k <= 1; ++k) {
                // The three blades fan out from 1.6 to 2.8 apart, and their ends shift by the same
                // 1.2 toward -n, so they hook together instead of spreading evenly.
                Vec2 pts[] = {hand + n * (k * 1.6f), hand + u * 4.5f + n * (k * 2.4f),
                              hand + u * 8.5f + n * (k * 2.8f - 1.2f)};
                p.stroke(pts, 1.8f, 0.3f, Paint::linear(lighten(metal, 0.5f), metal, hand, hand + u * 8));
            }
            return hand + u * 8.5f;
        }
    }
    // Each case above returns by itself, so this is reached only by a value that matches none of
    // them; the bare hand then serves as the tip.
    return hand;
}

// ---------------------------------------------------------------------------------------------
void headgearAndHair(Ctx& x, Vec2 hc, float hr, bool hairBack) {
    // Helmet and hood cover the hair and return early. humanoid passes false for hairBack because
    // it has already painted the hair behind the head before the face; doing so here would put it
    // over the skin.
    Painter& p = x.p;
    const Palette& c = x.c;
    switch (x.r.headgear) {
        case Headgear::Helmet: {
            std::vector<Vec2> dome;
            dome.push_back(hc + V(-hr - 1.2f, 6.5f));
            for (int i = 0; i <= 14; ++i) {
                // Angles from pi upward run over the top of the skull, as y points down, and stop
                // at 0.92 of the half-turn, just above the brow. The points added afterwards come
                // back along the brow and down the cheek, leaving the face open.
                float a = kPi + i / 14.f * (kPi * 0.92f);
                dome.push_back(hc + V(std::cos(a), std::sin(a) * 1.02f) * (hr + 1.4f));
            }
            dome.push_back(hc + V(hr - 2, -1.5f));
            dome.push_back(hc + V(-2, -0.5f));
            dome.push_back(hc + V(-3.5f, 6.5f));
            p.polygon(dome, vgrad(c.metal, hc.y - hr, hc.y + 6, 0.35f, 0.3f));
            p.line(hc + V(-hr - 0.5f, -1), hc + V(hr + 0.5f, -2.5f), 2.0f, darken(c.metal, 0.3f));
            p.line(hc + V(hr - 3.5f, -2), hc + V(hr - 3, 4.5f), 1.8f, darken(c.metal, 0.2f));
            Vec2 plume[] = {hc + V(-1, -hr - 0.5f), hc + V(-6, -hr - 3.5f), hc + V(-12, -hr - 1.5f),
                            hc + V(-15, -hr + 4)};
            p.stroke(plume, 4.5f, 1.5f, vgrad(c.accent, hc.y - hr - 4, hc.y - hr + 4));
            return;
        }
        case Headgear::Hood: {
            Vec2 tail[] = {hc + V(-hr + 1, -4), hc + V(-hr - 7, 4), hc + V(-hr - 3, 9), hc + V(-3, 6)};
            p.polygon(tail, darken(c.body, 0.2f));
            p.circle(hc + V(-0.5f, -0.5f), hr + 1.8f, vgrad(c.body, hc.y - hr, hc.y + hr));
            // A dark ellipse and then a slightly smaller skin one make a shadowed opening. The
            // hood thus paints its own face, which is why humanoid leaves out the plain head
            // circle when it is worn.
            p.ellipse(hc + V(4.5f, 2.2f), 7.2f, 8.2f, darken(c.body, 0.55f));
            p.ellipse(hc + V(5.0f, 3.0f), 6.4f, 7.2f, c.skin);
            return;
        }
        // Crowns and hats fall through to the hair on purpose: hatOrCrown draws them later, on top
        // of it, once the eyes and horns are done.
        default:
            break;
    }
    // Hair: a cap over the crown and a fringe toward the face.
    if (hairBack) p.ellipse(hc + V(-3.5f, 1.5f), hr * 0.9f, hr * 0.95f, darken(c.hair, 0.1f));
    Vec2 cap[] = {hc + V(-hr - 0.8f, 3),          hc + V(-hr, -4),
                  hc + V(-hr * 0.5f, -hr - 1.2f), hc + V(2, -hr - 1.8f),
                  hc + V(hr * 0.75f, -hr * 0.7f), hc + V(hr + 0.6f, -1.5f),
                  hc + V(hr * 0.55f, -3.5f),      hc + V(hr * 0.35f, -1.2f),
                  hc + V(hr * 0.1f, -4.2f),       hc + V(-hr * 0.25f, -1.5f),
                  hc + V(-hr * 0.45f, 4)};
    // The last points of the outline zigzag between about 1 and 4 units above the head's centre,
    // and that gives the jagged fringe without separate strands.
    p.polygon(cap, vgrad(c.hair, hc.y - hr, hc.y + 2, 0.25f, 0.15f));
    p.ellipse(hc + V(-1, -hr * 0.62f), 3.2f, 1.1f, lighten(c.hair, 0.35f), -0.2f);
}

void hatOrCrown(Ctx& x, Vec2 hc, float hr) {
    Painter& p = x.p;
    const Palette& c = x.c;
    if (x.r.headgear == Headgear::Crown) {
        // hr decides only how high the crown sits; its width is fixed. Shapes without a real head
        // therefore pass a made-up centre and radius. For a slime, 72 - 17 + 10 - 11 + 0.5 gives
        // 54.5, right at the top of the blob at 55.
        float y = hc.y - hr + 0.5f;
        Vec2 crown[] = {V(hc.x - 7.5f, y + 1),    V(hc.x - 8.5f, y - 6), V(hc.x - 4.2f, y - 2.5f), V(hc.x, y - 8),
                        V(hc.x + 4.2f, y - 2.5f), V(hc.x + 8.5f, y - 6), V(hc.x + 7.5f, y + 1)};
        p.polygon(crown, vgrad(kGold, y - 8, y + 1, 0.35f, 0.2f));
        p.circle(V(hc.x, y - 1), 1.4f, Color::rgb(0xe0304a));
        p.circle(V(hc.x - 8.5f, y - 6.3f), 1.0f, kGold);
        p.circle(V(hc.x + 8.5f, y - 6.3f), 1.0f, kGold);
        p.circle(V(hc.x, y - 8.3f), 1.0f, kGold);
    } else if (x.r.headgear == Headgear::Hat) {
        float y = hc.y - hr * 0.55f;
        Vec2 cone[] = {V(hc.x - 9, y),      V(hc.x + 9, y),       V(hc.x + 3, y - 12),
                       V(hc.x - 4, y - 19), V(hc.x - 11, y - 17), V(hc.x - 4.5f, y - 14)};
        p.polygon(cone, vgrad(c.body, y - 19, y, 0.2f, 0.15f));
        // The brim goes over the foot of the cone to hide its straight lower edge, and the band is
        // then laid just above it.
        p.ellipse(V(hc.x, y + 0.5f), 15.5f, 3.6f, vgrad(c.body, y - 3, y + 3, 0.1f, 0.3f));
        p.line(V(hc.x - 8.5f, y - 1.2f), V(hc.x + 8.5f, y - 1.2f), 2.0f, c.accent);
        p.circle(V(hc.x - 11, y - 17), 1.6f, c.accent);
    }
}

void ears(Ctx& x, Vec2 hc, float hr, bool front) {
    Painter& p = x.p;
    Color col = front ? x.c.skin : darken(x.c.skin, 0.15f);
    switch (x.r.ears) {
        case Ears::Pointed: {
            Vec2 e[] = {hc + V(-hr + 4, 0), hc + V(-hr + 5, 4), hc + V(-hr - 7, -6)};
            if (front) p.polygon(e, col);
            return;
        }
        case Ears::Round:
            // Animal ears take the hair colour so they read as fur. The front one gets an inner
            // patch, which sets it apart from the rear ear of the same size.
            if (front) {
                p.circle(hc + V(-hr * 0.55f, -hr * 0.85f), 4, x.c.hair);
                p.circle(hc + V(hr * 0.45f, -hr * 0.92f), 4, x.c.hair);
                p.circle(hc + V(hr * 0.45f, -hr * 0.92f), 2, darken(x.c.skin, 0.1f));
            }
            return;
        case Ears::Long:
            if (front) {
                p.ellipse(hc + V(-3, -hr - 7), 2.8f, 8, x.c.hair, -0.25f);
                p.ellipse(hc + V(3, -hr - 7.5f), 2.8f, 8.5f, x.c.hair, 0.15f);
                p.ellipse(hc + V(3, -hr - 7), 1.4f, 6, lighten(x.c.skin, 0.2f), 0.15f);
            }
            return;
        case Ears::None:
            // No animal ears still means a small human ear on the side of the head, so this case
            // is not empty.
            if (front) p.ellipse(hc + V(-hr * 0.28f, 1.8f), 1.9f, 2.6f, darken(x.c.skin, 0.08f));
            return;
    }
}

// Dark enough to read on light and dark armour alike.
Color stripeColour(const Palette& c) { return mix(c.dark, kInk, 0.45f); }

// Bands across a polyline, as on a striped tail.
void bands(Painter& p, std::span<const Vec2> pts, float halfWidth0, float halfWidth1, int n, Color col) {
    // A single point has no direction to lay a band across, and with an empty span the subtraction
    // further down would wrap around.
    if (pts.size() < 2) return;
    for (int k = 1; k <= n; ++k) {
        // Dividing by n + 1 leaves both ends bare. Four bands fall at 0.2, 0.4, 0.6 and 0.8, which
        // on a tail of six points is exactly on points 1 to 4.
        float t = k / float(n + 1);
        float s = t * (pts.size() - 1);
        // The cap keeps i + 1 inside the span even if rounding pushes s up to the last point.
        size_t i = std::min(pts.size() - 2, size_t(s));
        Vec2 d = pts[i + 1] - pts[i];
        float l = std::sqrt(d.x * d.x + d.y * d.y);
        // Two points on the same spot give no direction; the band is dropped rather than divided
        // by a zero length.
        if (l < 1e-4f) continue;
        Vec2 q = pts[i] + d * (s - i), nn = perp(d * (1 / l));
        float hw = halfWidth0 + (halfWidth1 - halfWidth0) * t;
        p.line(q - nn * hw, q + nn * hw, 1.3f, col);
    }
}

// A tail from the small of the back, curling up behind the legs.
void humanTail(Ctx& x, Vec2 base) {
    Painter& p = x.p;
    const Palette& c = x.c;
    // Sway moves the later points more and the first two not at all, so the tail swings from a
    // fixed root. At tail = 1 this is 2.2, and the last point shifts by 1.76 forward and 2.2 down.
    float sw = x.P.tail * 2.2f;
    const Tail kind = x.r.tail;
    const bool bushy = kind == Tail::Bushy;
    Vec2 pts[] = {base,
                  base + V(-6, 5),
                  base + V(-12.5f, 4 + sw * 0.3f),
                  base + V(-16.5f, -2 + sw * 0.6f),
                  base + V(-17 + sw * 0.4f, -9 + sw),
                  base + V(-14.5f + sw * 0.8f, -15 + sw)};
    // Fur follows the hair (as the animal ears do); a spiked tail is scaled like the armour.
    Color col = kind == Tail::Spiked ? c.body : c.hair;
    Paint paint = vgrad(col, base.y - 16, base.y + 8, 0.2f, 0.2f);
    // A bushy tail grows from 4.5 to 9 toward its end while the others narrow. The tuft added
    // below starts at the same 9, so the colour changes without a step in the outline.
    const float w0 = bushy ? 4.5f : 3.6f, w1 = bushy ? 9.f : (kind == Tail::Thin ? 2.4f : 2.6f);
    p.stroke(pts, w0, w1, paint);
    Vec2 e = pts[5], d = pts[5] - pts[4];
    float l = std::sqrt(d.x * d.x + d.y * d.y);
    Vec2 u = l > 0 ? d * (1 / l) : V(0, -1), n = perp(u);
    switch (kind) {
        case Tail::Bushy:
            p.taper(e, e + u * 6, 9, 2, mix(col, kWhite, 0.7f));
            break;
        case Tail::Thin:
            p.taper(e - u * 1.5f, e + u * 3, 3.2f, 1.2f, darken(col, 0.55f));
            break;
        case Tail::Spiked: {
            // Spines along the back of the curl and a blade at the tip.
            for (int i = 1; i < 5; ++i) {
                Vec2 q = (pts[i] + pts[i + 1]) * 0.5f, dd = pts[i + 1] - pts[i];
                float ll = std::sqrt(dd.x * dd.x + dd.y * dd.y);
                if (ll < 1e-4f) continue;
                Vec2 uu = dd * (1 / ll), nn = perp(uu);
                p.triangle(q - uu * 1.6f, q + uu * 1.6f, q - nn * 3.6f, c.accent);
            }
            Vec2 blade[] = {e - n * 3.2f - u * 0.5f, e + u * 7.5f, e + n * 3.2f - u * 0.5f, e - u * 1.5f};
            p.polygon(blade, Paint::linear(lighten(c.metal, 0.45f), darken(c.metal, 0.3f), e + n * 3, e - n * 3));
            p.line(e + u * 0.5f, e + u * 5.5f, 0.6f, lighten(c.metal, 0.7f));
            break;
        }
        case Tail::None:
            break;
    }
    // Bands use 0.45 of the stroke width instead of half of it, which keeps their ends just inside
    // the tail. Spiked tails are left out, as they already carry spines.
    if (x.r.marking == Marking::Stripes && kind != Tail::Spiked)
        bands(p, pts, w0 * 0.45f, w1 * 0.45f, 4, stripeColour(c));
}

// A glyph of light, for rune markings.
void rune(Painter& p, Vec2 q, float s, int kind, Color col) {
    const float w = 0.85f;
    // Callers pass a running index, and the remainder cycles through three glyphs so that
    // neighbouring runes differ.
    switch (kind % 3) {
        case 0:
            p.ring(q, s, w, col);
            p.line(q - V(0, s * 1.5f), q + V(0, s * 1.5f), w, col);
            break;
        case 1:
            p.line(q + V(0, -s * 1.4f), q + V(0, s * 1.4f), w, col);
            p.line(q + V(0, -s * 0.2f), q + V(s, -s * 1.2f), w, col);
            p.line(q + V(0, -s * 0.2f), q + V(-s, -s * 1.2f), w, col);
            break;
        default: {
            // The first corner is repeated at the end because a stroke is an open line; without it
            // the diamond would lack its last side.
            Vec2 d[] = {q + V(0, -s * 1.3f), q + V(s, 0), q + V(0, s * 1.3f), q + V(-s, 0), q + V(0, -s * 1.3f)};
            p.stroke(d, w, w, col);
            p.line(q + V(-s * 0.3f, 0), q + V(s * 0.3f, 0), w, col);
            break;
        }
    }
}

// Stripes, spots or runes across a body whose left and right edges at height y are given.
template <class Edges>
void bodyMarking(Ctx& x, float y0, float y1, const Edges& edges, float runeX) {
    Painter& p = x.p;
    const Palette& c = x.c;
    switch (x.r.marking) {
        case Marking::Stripes: {
            Color col = stripeColour(c);
            // At least two rows, and otherwise one per 6.5 units. The torso, 48 to 62, gets 14 /
            // 6.5, so two, and the half-step below centres them at 51.5 and 58.5.
            int n = std::max(2, int((y1 - y0) / 6.5f));
            for (int i = 0; i < n; ++i) {
                float y = y0 + (y1 - y0) * (i + 0.5f) / n;
                auto [l, r] = edges(y);
                // Alternating lengths break up the pattern, and the middle stays clear. On a torso
                // 17 wide, the longer pair takes 6.46 from the left and 5.49 from the right,
                // leaving about 2.4 between the points.
                float len = (r - l) * (i % 2 ? 0.3f : 0.38f);
                p.taper(V(l + 1.3f, y), V(l + 1.3f + len, y + 1.8f), 2.6f, 0.4f, col);
                p.taper(V(r - 1.3f, y - 0.4f), V(r - 1.3f - len * 0.85f, y + 1.6f), 2.6f, 0.4f, col);
            }
            break;
        }
        case Marking::Spots: {
            Color col = darken(c.body, 0.38f);
            // Fixed scatter, so every frame shows the same coat.
            const Vec2 at[] = {{0.2f, 0.12f},  {0.62f, 0.22f}, {0.38f, 0.4f}, {0.78f, 0.55f},
                               {0.18f, 0.66f}, {0.55f, 0.78f}, {0.32f, 0.92f}};
            // The upper limit of 7 is the number of entries in the table and must follow it. A
            // span of 14 gives 3 spots, and the robe's 21.5 gives 4.
            int n = std::min(7, std::max(3, int((y1 - y0) / 4.5f)));
            for (int i = 0; i < n; ++i) {
                float y = y0 + (y1 - y0) * at[i].y;
                auto [l, r] = edges(y);
                // The horizontal fraction is spread over the width less 2.8 on either side. As the
                // largest spot has a radius of 2.4, none crosses the outline, even on a swaying
                // robe.
                p.circle(V(l + 2.8f + (r - l - 5.6f) * at[i].x, y), i % 2 ? 1.8f : 2.4f, col);
            }
            break;
        }
        case Marking::Runes: {
            Color col = lighten(c.magic, 0.25f);
            // One rune per 8 units of height, but at least one, so a short torso of 14 still
            // carries a single glyph in its middle.
            int n = std::max(1, int((y1 - y0) / 8));
            for (int i = 0; i < n; ++i) rune(p, V(runeX, y0 + (y1 - y0) * (i + 0.5f) / n), 1.9f, i, col);
            break;
        }
        case Marking::None:
            break;
    }
}

// A band across a limb segment, so stripes carry on over the sleeves.
void limbStripe(Ctx& x, Vec2 a, Vec2 b, float half) {
    // The marking is tested here so that callers can ask for a stripe on each limb
    // unconditionally.
    if (x.r.marking != Marking::Stripes) return;
    Vec2 d = b - a;
    float l = std::sqrt(d.x * d.x + d.y * d.y);
    if (l < 1e-4f) return;
    Vec2 q = (a + b) * 0.5f, nn = perp(d * (1 / l));
    x.p.line(q - nn * half, q + nn * half, 1.4f, stripeColour(x.c));
}

// Two legs, two arms, a head: warriors and robed mages.
void humanoid(Ctx& x, bool robed) {
    // The drawing order is the depth order: wings, cape, tail and back arm, then legs and torso or
    // robe, then the head, and last the front arm with its weapon. Moving a block changes what
    // covers what.
    Painter& p = x.p;
    const Pose& P = x.P;
    const Palette& c = x.c;
    // Bulk widens the torso and moves shoulders and wings sideways but leaves heights alone, so a
    // heavy figure still has its feet on the ground and its head at the same anchor.
    const float bw = x.r.bulk;
    const float cx = 46.5f;
    const Vec2 hc{48.5f, 36.5f};
    const float hr = 11.5f;
    const float hipY = 67;

    // Wings behind everything, the far one higher and darker.
    if (x.r.wings != Wings::None) {
        // Membranes are see-through in shape, so they need more room between them than feathers.
        bool bat = x.r.wings == Wings::Bat;
        // A fallen body lies on its back: the wings swing toward the head to lie along the ground.
        float fallen = clampf(P.fall, 0, 1) * 0.7f;
        // The far wing has its own lift and size so that it shows above the near one. When the
        // body falls, both turn by up to 0.7 more, which compensates for the whole figure being
        // laid on its back.
        sideWing(x, V(cx + 1, 48.5f), (bat ? 0.55f : 0.24f) + fallen, bat ? 1.05f : 0.95f, false, 0.12f);
        sideWing(x, V(cx - 3 * bw, 51), fallen, bat ? 1.12f : 1.0f, false, 0);
    }
    // Cape flows behind the body.
    if (x.r.cape) {
        // Tail motion and lean push only the two rear points of the cape, the lower one by the
        // full amount and the one above by half, so it hangs from the shoulders and swings at the
        // hem.
        float sway = P.tail * 2.5f + P.lean * 10;
        Vec2 cape[] = {V(cx - 7 * bw, 47), V(cx + 5, 47),         V(cx + 2, 62),
                       V(cx - 3, 85),      V(cx - 15 - sway, 87), V(cx - 14 - sway * 0.5f, 70)};
        p.polygon(cape, vgrad(darken(c.accent, 0.25f), 47, 87, 0.1f, 0.35f));
    }
    if (x.r.tail != Tail::None) humanTail(x, V(cx - 5 * bw, robed ? 69.f : 66.f));
    // Back arm.
    Vec2 sb{cx - 5.5f * bw, 51.5f};
    // Upper arm of 7, then a forearm of 6.5 turned 0.35 further, so the elbow keeps a slight bend
    // at any arm angle. The front arm is built the same way with 0.45.
    Vec2 eb = sb + dirOf(P.arm2) * 7, hb = eb + dirOf(P.arm2 + 0.35f) * 6.5f;
    Color sleeveBack = darken(c.body, 0.28f);
    Vec2 armB[] = {sb, eb, hb};
    p.stroke(armB, robed ? 6.5f : 5.5f, robed ? 6.0f : 4.8f, sleeveBack);
    limbStripe(x, sb, eb, robed ? 2.6f : 2.0f);
    p.circle(hb, 2.8f, darken(c.skin, 0.2f));

    if (!robed) {
        Vec2 hipB{cx - 3, hipY}, hipF{cx + 3, hipY};
        // Stride moves the feet in opposite directions: at 1 they stand 9 behind and 10 ahead of
        // the body's axis. Each knee is the middle of its leg pushed a little forward, so it bends
        // the natural way.
        Vec2 fB{cx - 4 - P.stride * 5, 85.5f}, fF{cx + 5 + P.stride * 5, 85.5f};
        Vec2 kB = (hipB + fB) * 0.5f + V(1.5f, 0), kF = (hipF + fF) * 0.5f + V(2, 0);
        Vec2 legB[] = {hipB, kB, fB};
        Vec2 legF[] = {hipF, kF, fF};
        p.stroke(legB, 7, 5.5f, darken(c.dark, 0.25f));
        p.roundRect({fB.x - 3.5f, 84, 8, 5.8f}, 2.4f, darken(c.dark, 0.55f));
        p.stroke(legF, 7, 5.5f, vgrad(c.dark, hipY, 88));
        limbStripe(x, hipF, kF, 2.6f);
        p.roundRect({fF.x - 3.5f, 84, 8.5f, 5.8f}, 2.4f, vgrad(darken(c.dark, 0.4f), 84, 90));
        // Torso with belt and chest trim.
        Rect t{cx - 8.5f * bw, 46.5f, 17 * bw, 23};
        p.roundRect(t, 5, vgrad(c.body, t.y, t.y + t.h));
        // The torso is a rectangle, so its edges are the same at any height. The rounded corners
        // lie outside the 48 to 62 range handed to bodyMarking.
        auto torsoEdges = [&](float) { return std::pair{t.x, t.x + t.w}; };
        bodyMarking(x, 48, 62, torsoEdges, cx - 3.5f * bw);
        Vec2 collar[] = {V(cx - 3.5f, 46.5f), V(cx + 4.5f, 46.5f), V(cx + 0.5f, 52)};
        p.polygon(collar, c.skin);
        p.line(V(cx + 0.5f, 52), V(cx + 0.5f, 62), 1.6f, darken(c.body, 0.3f));
        p.roundRect({t.x - 0.5f, 62.5f, t.w + 1, 3.8f}, 1.5f, darken(c.dark, 0.3f));
        p.roundRect({cx - 1.5f, 62, 4.5f, 4.8f}, 1, c.accent);
        // Tasset skirt over the hips.
        Vec2 skirt[] = {V(t.x, 66), V(t.x + t.w, 66), V(t.x + t.w + 1.5f, 72), V(t.x - 1.5f, 72)};
        p.polygon(skirt, vgrad(darken(c.body, 0.12f), 66, 72));
    } else {
        // Robe down to the ground.
        float hem = 88.5f, w0 = 7.5f * bw, w1 = 14.5f * bw;
        float sw = P.tail * 1.5f;
        Vec2 robe[] = {V(cx - w0, 47),        V(cx + w0, 47),        V(cx + w0 + 2.5f, 62), V(cx + w1 + sw, hem),
                       V(cx + 5, hem + 0.8f), V(cx - 5, hem + 0.8f), V(cx - w1 + sw, hem),  V(cx - w0 - 2.5f, 62)};
        p.polygon(robe, vgrad(c.body, 47, hem, 0.15f, 0.3f));
        auto robeEdges = [&](float y) {
            // Follows the robe polygon, whose slope changes at height 62. For a bulk of 1 the
            // half-width is 7.5 at the collar, 10 at 62 and 14.5 at the hem; halfway down the
            // skirt it is 12.25, shifted by half the sway. Change the polygon and this together,
            // or markings leave the cloth.
            float half = y < 62 ? w0 + 2.5f * (y - 47) / 15 : w0 + 2.5f + (w1 - w0 - 2.5f) * (y - 62) / (hem - 62);
            float s = y < 62 ? 0 : sw * (y - 62) / (hem - 62);
            return std::pair{cx - half + s, cx + half + s};
        };
        // Markings begin below the sash, which spans 59 to 62.6. Stripes alone are repeated on the
        // chest by the next call, again stopping short of the sash so no band is cut by it.
        bodyMarking(x, 63, hem - 4, robeEdges, cx - 3.5f);
        if (x.r.marking == Marking::Stripes) bodyMarking(x, 48, 57, robeEdges, cx);
        Vec2 hemBand[] = {V(cx - w1 + sw + 0.3f, hem - 3.5f), V(cx + w1 + sw - 0.3f, hem - 3.5f), V(cx + w1 + sw, hem),
                          V(cx - w1 + sw, hem)};
        p.polygon(hemBand, c.accent);
        p.line(V(cx + 1.5f, 50), V(cx + 2.5f + sw, hem - 3), 2.2f, c.accent);
        Vec2 collar[] = {V(cx - 4, 46.5f), V(cx + 5, 46.5f), V(cx + 1, 53)};
        p.polygon(collar, c.skin);
        p.roundRect({cx - w0 - 1.5f, 59, 2 * w0 + 4, 3.6f}, 1.5f, c.dark);
        p.ellipse(V(cx + w1 * 0.5f + sw, hem + 0.5f), 3.5f, 1.6f, darken(c.dark, 0.4f));
    }

    // Head.
    p.roundRect({hc.x - 3, 44, 6, 5}, 2, darken(c.skin, 0.15f));
    // A hood brings its own face and hides hair, ears and cheek stripes, so several steps below
    // test this flag. The hair behind the head must come before the skin circle, which covers its
    // front part.
    bool hooded = x.r.headgear == Headgear::Hood;
    if (!hooded && x.r.headgear != Headgear::Helmet)
        p.ellipse(hc + V(-3.5f, 1.5f), hr * 0.9f, hr * 0.95f, darken(c.hair, 0.1f));
    if (!hooded) p.circle(hc, hr, vgrad(c.skin, hc.y - hr, hc.y + hr, 0.1f, 0.12f));
    headgearAndHair(x, hc, hr, false);
    if (x.r.marking == Marking::Stripes && !hooded) {
        // Cheek stripes behind the eye, as on a tiger's face.
        Color sc = stripeColour(c);
        p.taper(hc + V(-hr + 1.2f, 1.5f), hc + V(-hr + 5.5f, 2.6f), 1.8f, 0.4f, sc);
        p.taper(hc + V(-hr + 1.8f, 5.0f), hc + V(-hr + 5.8f, 5.2f), 1.6f, 0.4f, sc);
        p.taper(hc + V(hr - 0.8f, 4.2f), hc + V(hr - 3.8f, 4.6f), 1.4f, 0.4f, sc);
    }
    if (!hooded && x.r.headgear != Headgear::Helmet) ears(x, hc, hr, true);
    if (x.r.horns != Horns::None) horns(x, hc + V(1, -hr + 2.5f), 4.5f, 1.0f, Color::rgb(0xe8dcc0));
    // The opening of a hood sits further forward than a bare face, so eyes and mouth shift with
    // it.
    Vec2 ec = hooded ? hc + V(5.5f, 2.5f) : hc + V(5.0f, 1.8f);
    eyes(p, x.r.eyes, ec, 5.6f, 2.1f, c.eye, P.blink, false);
    Vec2 mouthC = hc + V(hooded ? 7.2f : 7.0f, 7.0f);
    if (P.mouth > 0.2f)
        p.ellipse(mouthC, 1.4f, 1.0f + P.mouth * 1.3f, darken(c.skin, 0.6f));
    else
        p.line(mouthC - V(1.2f, 0), mouthC + V(1.0f, -0.3f), 0.9f, darken(c.skin, 0.5f));
    hatOrCrown(x, hc, hr);
    x.a.head = hc;
    x.a.headR = hr + 1;
    x.a.mouth = mouthC;
    x.a.top = hc.y - hr - 2;

    // Front arm with its weapon over the body.
    Vec2 sf{cx + 4.5f * bw, 51.5f};
    Vec2 ef = sf + dirOf(P.arm) * 7, hf = ef + dirOf(P.arm + 0.45f) * 6.5f;
    // The bow arm points straight along the pose angle instead of bending at the elbow. This has
    // to be settled before the arm is stroked and the weapon placed, as both start from hf.
    if (x.r.weapon == Weapon::Bow) hf = ef + dirOf(P.arm) * 6.5f;  // bow arm straight
    Vec2 armF[] = {sf, ef, hf};
    p.stroke(armF, robed ? 7.2f : 6, robed ? 6.8f : 5.2f, vgrad(c.body, 48, 70, 0.22f, 0.15f));
    limbStripe(x, sf, ef, robed ? 2.8f : 2.2f);
    limbStripe(x, ef, hf, robed ? 2.8f : 2.0f);
    if (robed) p.circle(hf - dirOf(P.arm + 0.45f) * 1.5f, 3.6f, c.accent);
    if (!robed && x.r.headgear == Headgear::Helmet) {
        Vec2 pad[] = {sf + V(-4.5f, 1.5f), sf + V(-3.5f, -3), sf + V(0, -4.2f), sf + V(3.8f, -2.5f), sf + V(4.8f, 2)};
        p.polygon(pad, vgrad(c.metal, sf.y - 4, sf.y + 2, 0.35f, 0.25f));
    }
    // The weapon is drawn over the arm and the fist over the weapon, so the fingers appear to
    // close around the grip.
    Vec2 tip = weapon(x, hf, P.weapon);
    p.circle(hf, 3.0f, vgrad(c.skin, hf.y - 3, hf.y + 3, 0.1f, 0.15f));
    // The back hand pulls the bow string.
    if (x.r.weapon == Weapon::Bow && P.bowDraw > 0.05f) {
        // Same distance as the nock in weapon, 3.3 plus 10 per unit of draw, so the hand stays on
        // the string. The 0.05 threshold matches the one that makes the arrow appear.
        Vec2 nock = hf - dirOf(P.weapon) * (3.3f + 10 * P.bowDraw);
        p.circle(nock, 2.7f, c.skin);
    }
    // Anchors are stored in the drawing frame and are read by drawCreature after this returns. The
    // hand is the front one, which holds the weapon, and the tip is whatever point weapon
    // returned.
    x.a.hand = hf;
    x.a.tip = tip;
    x.a.shoulder = sf;
    x.a.centre = V(cx, 60);
    x.a.feet = V(cx, kGroundY);
    // Decided by the weapon alone, so a robed figure with a sword counts as a melee fighter.
    x.a.ranged = x.r.weapon == Weapon::Bow || x.r.weapon == Weapon::Staff;
}

// ---------------------------------------------------------------------------------------------
// A four-legged animal, or with wings and a long neck, a dragon.
void quadruped(Ctx& x, bool dragon) {
    Painter& p = x.p;
    const Pose& P = x.P;
    const Palette& c = x.c;
    const float bw = x.r.bulk;
    const Vec2 bc{44, dragon ? 62.f : 63.f};
    // Body radii. Bulk stretches the length only, and hips, neck and tail root are placed as
    // fractions of rx, so they move along with it.
    const float rx = 21 * bw, ry = dragon ? 13.f : 12.f;
    const float legTop = bc.y + 3, footY = 88;
    Color far = darken(c.body, 0.3f);

    auto wing = [&](bool near) {
        // One description serves both wings; near picks the root offset and the shade. A positive
        // flap lifts the wrist by 7 and the finger tips by less. The result is a membrane for any
        // wing kind other than None.
        float flap = P.wing;
        Vec2 root = bc + V(near ? 3.f : -2.f, -ry + 4);
        Vec2 wrist = root + V(near ? 2.f : -2.f, -31 - flap * 7);
        Vec2 f0 = wrist + V(-24, -3 - flap * 5);
        Vec2 f1 = root + V(-35, -15 - flap * 6);
        Vec2 f2 = root + V(-29, -3 - flap * 3);
        Vec2 f3 = root + V(-15, 3);
        auto sc = [&](Vec2 u, Vec2 v) { return (u + v) * 0.5f + (wrist - (u + v) * 0.5f) * 0.25f; };
        Vec2 memb[] = {root + V(4, 2), wrist, f0, sc(f0, f1), f1, sc(f1, f2), f2, sc(f2, f3), f3, root};
        Color mc = near ? c.dark : darken(c.dark, 0.3f);
        p.polygon(memb, Paint::vertical(lighten(mc, 0.2f), darken(mc, 0.15f), wrist.y, root.y + 4));
        Color bone = near ? c.body : far;
        p.taper(root, wrist, 3.4f, 2.4f, bone);
        p.taper(wrist, f0, 2.2f, 0.7f, bone);
        p.taper(wrist, f1, 1.6f, 0.6f, bone);
        p.taper(wrist, f2, 1.4f, 0.5f, bone);
        p.taper(wrist, f3, 1.2f, 0.5f, bone);
        p.triangle(wrist + V(-1, 0), wrist + V(1.5f, 0), wrist + V(1.5f, -4), kTooth);
    };
    // The far wing goes in before the body and the near one at the very end, so the animal stands
    // between them. A dragon has wings even if its recipe names none.
    if (dragon || x.r.wings != Wings::None) wing(false);

    // Tail.
    if (x.r.tail != Tail::None || dragon) {
        float sw = P.tail * 3;
        Vec2 base = bc + V(-rx + 3, -2);
        std::vector<Vec2> t;
        if (dragon)
            t = {base,
                 base + V(-7, 7),
                 base + V(-13, 15 + sw),
                 base + V(-20, 17 + sw),
                 base + V(-25, 12 + sw),
                 base + V(-26, 6 + sw)};
        else
            t = {base, base + V(-5, -3), base + V(-9, -9 + sw), base + V(-10, -16 + sw), base + V(-8, -21 + sw)};
        float w0 = dragon ? 9.f : (x.r.tail == Tail::Bushy ? 4.f : 4.f);
        float w1 = dragon ? 1.f : (x.r.tail == Tail::Bushy ? 9.f : 1.5f);
        p.stroke(t, w0, w1, vgrad(c.body, base.y - 20, base.y + 14));
        if (x.r.tail == Tail::Bushy) {
            Vec2 e = t.back(), d = t[t.size() - 1] - t[t.size() - 2];
            // d keeps the length of the last tail segment, so the tuft is 1.3 segments long and
            // stretches slightly as the tail sways.
            p.taper(e, e + d * 1.3f, 9, 1.5f, mix(c.body, c.accent, 0.7f));
        }
        if (x.r.tail == Tail::Spiked || dragon) {
            Vec2 e = t.back(), d = t[t.size() - 1] - t[t.size() - 2];
            float l = std::sqrt(d.x * d.x + d.y * d.y);
            Vec2 u = l > 0 ? d * (1 / l) : V(-1, 0);
            Vec2 n = perp(u);
            Vec2 spade[] = {e - n * 3.5f, e + u * 5, e + n * 3.5f, e - u * 1};
            p.polygon(spade, c.accent);
        }
    }

    // Far legs.
    auto leg = [&](float hx, float sway, bool near, bool front) {
        // Hip, knee and foot of one leg. Front knees are pushed forward and hind ones back, which
        // is how the two pairs of an animal bend.
        Vec2 top{hx, legTop};
        Vec2 foot{hx + sway, footY - 2};
        Vec2 knee = (top + foot) * 0.5f + V(front ? 1.2f : -1.8f, 0);
        Vec2 pts[] = {top, knee, foot};
        float w = (dragon ? 8.f : 6.5f) * (0.85f + bw * 0.15f);
        p.stroke(pts, w, w * 0.75f, near ? vgrad(c.body, legTop, footY, 0.05f, 0.25f) : Paint(far));
        p.ellipse(foot + V(1.6f, 0.6f), w * 0.55f, w * 0.32f, near ? darken(c.dark, 0.1f) : darken(c.dark, 0.35f));
        if (dragon || x.r.weapon == Weapon::Claws)
            for (int k = 0; k < 3; ++k)
                p.triangle(foot + V(2.5f + k * 1.4f, 0.6f), foot + V(3.9f + k * 1.4f, 0.6f),
                           foot + V(4.8f + k * 1.5f, 2.4f), kTooth);
    };
    float st = P.stride * 4;
    // Legs move in diagonal pairs: far hind and near front share one sign of the stride, far front
    // and near hind the other. For the front legs the arm value adds reach, with 0.5 as neutral.
    leg(bc.x - rx * 0.6f, -st, false, false);
    leg(bc.x + rx * 0.62f, st * 0.7f + (P.arm - 0.5f) * 10, false, true);

    // Body.
    p.ellipse(bc, rx, ry, vgrad(c.body, bc.y - ry, bc.y + ry));
    p.ellipse(bc + V(3, ry * 0.55f), rx * 0.62f, ry * 0.36f, mix(c.body, c.accent, 0.65f));
    if (x.r.marking == Marking::Stripes)
        for (int i = 0; i < 4; ++i) {
            // Four stripes spread over the back by fractions of rx, starting just inside the top
            // of the body, so they follow its length when bulk changes.
            float sx = bc.x - rx * 0.55f + i * rx * 0.35f;
            Vec2 s[] = {V(sx - 1, bc.y - ry + 1), V(sx + 1.5f, bc.y - ry * 0.4f), V(sx - 0.5f, bc.y + 1)};
            p.stroke(s, 2.6f, 0.5f, darken(c.dark, 0.2f));
        }
    if (x.r.marking == Marking::Spots)
        for (int i = 0; i < 6; ++i)
            p.circle(bc + V(-rx * 0.6f + (i % 3) * rx * 0.5f + (i / 3) * 3, -ry * 0.45f + (i / 3) * ry * 0.45f), 1.8f,
                     darken(c.body, 0.4f));
    if (dragon)
        for (int i = 0; i < 5; ++i) {
            float bx = bc.x - 6 + i * 4.2f;
            p.line(V(bx, bc.y + ry * 0.25f), V(bx + 1, bc.y + ry * 0.85f), 0.9f, darken(c.accent, 0.3f));
        }
    if (x.r.spikes || dragon)
        for (int i = 0; i < 5; ++i) {
            // Five spikes along the upper half of the body ellipse, from 0.2 to 0.8 of the
            // half-turn. The middle one, t = 0.5, stands at the highest point; the tips lean back
            // by 1.5.
            float t = 0.2f + i * 0.15f;
            float ang = kPi + t * kPi;
            Vec2 b = bc + V(std::cos(ang) * rx, std::sin(ang) * ry);
            p.triangle(b + V(-2.2f, 1), b + V(2.2f, 1), b + V(-1.5f, -5.5f), vgrad(c.accent, b.y - 6, b.y));
        }

    // Neck and head.
    Vec2 neckBase = bc + V(rx * 0.62f, -ry * 0.3f);
    // A dragon's head has a fixed place at the end of its neck, while a beast's is measured from
    // the body and moves forward with bulk. The next line lowers either by up to 1.5 as the mouth
    // opens to 1.
    Vec2 hc = dragon ? Vec2{72, 38} : Vec2{bc.x + rx + 5, bc.y - ry - 1};
    hc = hc + V(0, P.mouth * 1.5f);
    if (dragon) {
        Vec2 neck[] = {neckBase, neckBase + V(6, -8), hc + V(-4, 3)};
        p.stroke(neck, 13, 8, vgrad(c.body, hc.y, neckBase.y));
        for (int i = 0; i < 3; ++i)
            p.triangle(neckBase + V(1 + i * 4, -8 - i * 6), neckBase + V(-2.5f + i * 4, -5 - i * 6),
                       neckBase + V(-3 + i * 4, -12 - i * 6), c.accent);
    } else {
        p.ellipse(neckBase + V(4, -2), 10, 10.5f, vgrad(c.body, neckBase.y - 12, neckBase.y + 10));
        if (x.r.mane) {
            std::vector<Vec2> mane;
            for (int i = 0; i < 16; ++i) {
                float a = i / 16.f * kPi * 2;
                // Radii of 15 and 11 alternate over 16 points, which makes a star with eight
                // tufts. It is painted before the skull, so only the fringe around it stays
                // visible.
                float rr = (i % 2 ? 11.f : 15.f);
                mane.push_back(hc + V(-3, 2) + V(std::cos(a) * rr, std::sin(a) * rr));
            }
            p.polygon(mane, vgrad(c.hair, hc.y - 15, hc.y + 15, 0.2f, 0.25f));
        }
    }
    // Ears and horns behind the head shape.
    float hr = dragon ? 8.f : 9.f;
    // A beast with neither ears nor horns in its recipe still gets pointed ears, as a bare round
    // skull would hardly read as an animal. Dragons get them only on request.
    if (x.r.ears == Ears::Pointed || (!dragon && x.r.ears == Ears::None && x.r.horns == Horns::None)) {
        p.triangle(hc + V(-6, -4), hc + V(-1.5f, -6), hc + V(-6, -15), darken(c.body, 0.2f));
        p.triangle(hc + V(-2, -5), hc + V(3, -6), hc + V(0.5f, -15.5f), c.body);
        p.triangle(hc + V(-0.8f, -6), hc + V(1.8f, -6.5f), hc + V(0.6f, -12.5f), darken(c.accent, 0.1f));
    } else if (x.r.ears == Ears::Round) {
        p.circle(hc + V(-5, -7), 3.8f, darken(c.body, 0.2f));
        p.circle(hc + V(1, -8), 3.8f, c.body);
        p.circle(hc + V(1, -8), 1.9f, c.accent);
    } else if (x.r.ears == Ears::Long) {
        p.ellipse(hc + V(-3, -13), 2.6f, 8, c.body, -0.35f);
        p.ellipse(hc + V(0.5f, -13), 2.6f, 8, c.body, -0.1f);
    }
    if (x.r.horns != Horns::None || dragon) {
        // The recipe is shared and constant, so a dragon's default long horns are set on a copy.
        // The second Ctx refers to that copy and must not leave this block; horns does not write
        // anchors, so none are lost.
        Recipe tmp = x.r;
        if (dragon && tmp.horns == Horns::None) tmp.horns = Horns::Long;
        Ctx hx{p, tmp, P, c, x.a};
        horns(hx, hc + V(-2, -hr + 2), 2.2f, dragon ? 1.0f : 0.85f, Color::rgb(0xeadcbc));
    }
    // Skull, snout and jaw.
    float jaw = P.mouth;
    Vec2 snout = hc + V(dragon ? 8.5f : 8.5f, dragon ? 2.5f : 3.f);
    Vec2 jawPivot = hc + V(1, 4);
    p.save();
    p.translate(jawPivot.x, jawPivot.y);
    // Turns the lower jaw about its hinge at the back of the skull, 0.55 radians per unit of
    // mouth. The two translations put the hinge at the origin and back; without them the jaw would
    // swing about the frame's corner.
    p.rotate(jaw * 0.55f);
    p.translate(-jawPivot.x, -jawPivot.y);
    p.ellipse(snout + V(-1.5f, 3.8f), dragon ? 7.5f : 6.5f, 2.6f, darken(c.body, 0.2f));
    if (jaw > 0.2f)
        for (int k = 0; k < 3; ++k)
            p.triangle(snout + V(-3 + k * 2.5f, 1.6f), snout + V(-1.5f + k * 2.5f, 1.6f),
                       snout + V(-2.2f + k * 2.5f, -0.4f), kTooth);
    p.restore();
    // Painted after the jaw but before skull and snout, so the dark throat fills the gap and its
    // upper part disappears beneath them.
    if (jaw > 0.2f) p.ellipse(snout + V(-2, 2.5f), 5.5f, 1.8f + jaw * 1.5f, Color::rgb(0x5a1a24));
    p.circle(hc, hr, vgrad(c.body, hc.y - hr, hc.y + hr));
    p.ellipse(snout, dragon ? 8.f : 7.f, dragon ? 4.2f : 4.6f, vgrad(c.body, snout.y - 5, snout.y + 5, 0.15f, 0.1f));
    p.ellipse(snout + V(-1, 2.2f), 5, 2.2f, lighten(c.accent, 0.15f));
    if (jaw > 0.2f)
        for (int k = 0; k < 3; ++k)
            p.triangle(snout + V(-3 + k * 2.6f, 3.2f), snout + V(-1.4f + k * 2.6f, 3.2f),
                       snout + V(-2.2f + k * 2.6f, 5.4f), kTooth);
    p.circle(snout + V(dragon ? 7.f : 6.f, -1.8f), 1.6f, kInk);
    if (dragon) p.line(snout + V(-3, -3.5f), hc + V(-6, -4), 1.2f, darken(c.body, 0.35f));
    Vec2 ec = hc + V(2.5f, -2.5f);
    // The count is treated as at least one here, so a recipe with no eyes still gets a single eye.
    if (x.r.eyes <= 1)
        eye(p, ec, 2.1f, c.eye, P.blink, true);
    else
        eyes(p, std::min(x.r.eyes, 4), ec + V(-1, 0), 4.2f, 1.8f, c.eye, P.blink, true);
    p.line(ec + V(-3, -3), ec + V(2.5f, -2), 1.2f, darken(c.body, 0.45f));  // brow

    // Near legs over the body.
    leg(bc.x - rx * 0.5f + 2, st, true, false);
    // The near front paw reaches a bit further than the far one, 12 against 10 units per unit of
    // arm, so a swipe is led by the paw in front.
    leg(bc.x + rx * 0.7f + 1, -st * 0.7f + (P.arm - 0.5f) * 12, true, true);
    if (dragon || x.r.wings != Wings::None) wing(true);

    x.a.head = hc;
    x.a.headR = hr + 2;
    x.a.mouth = snout + V(5, 2);
    x.a.tip = snout + V(7, 0);
    // Uses the same arm term as the near front paw, with its factor of 12, so the anchor follows a
    // swipe. The stride is left out, and walking does not shift it.
    x.a.hand = V(bc.x + rx * 0.7f + 5 + (P.arm - 0.5f) * 12, footY - 2);
    x.a.shoulder = neckBase;
    x.a.centre = bc;
    x.a.feet = V(bc.x, kGroundY);
    x.a.top = dragon ? hc.y - 18 : hc.y - 16;
}

// ---------------------------------------------------------------------------------------------
void bat(Ctx& x) {
    Painter& p = x.p;
    const Pose& P = x.P;
    const Palette& c = x.c;
    const Vec2 bc{50, 50};
    float flap = P.wing;
    // Wings, both sides.
    for (int side = 0; side < 2; ++side) {
        float s = side == 0 ? -1.f : 1.f;
        // Builds both wings from one set of offsets: dx counts outward from the body's axis, and s
        // sends it left or right.
        auto X = [&](float dx) { return bc.x + s * dx; };
        // Height of the wing tip relative to the body: 18 above at rest, 32 above at a flap of 1
        // and 4 above at -1. The wrist follows at 0.55 of this and the lower edge at a fifth or
        // less, so the wing bends instead of tilting stiffly.
        float ty = -18 - flap * 14;
        Vec2 root{X(6), bc.y - 4};
        Vec2 wrist{X(18), bc.y + ty * 0.55f};
        Vec2 tipW{X(36), bc.y + ty};
        Vec2 memb[] = {root,
                       wrist,
                       tipW,
                       V(X(35), bc.y + 10 + ty * 0.2f),
                       V(X(28), bc.y + 6 + ty * 0.1f),
                       V(X(24), bc.y + 15),
                       V(X(17), bc.y + 9),
                       V(X(12), bc.y + 14),
                       V(X(6), bc.y + 6)};
        Color mc = side == 0 ? darken(c.dark, 0.15f) : c.dark;
        if (x.r.wings == Wings::Feather) {
            for (int f = 0; f < 6; ++f) {
                float t = f / 5.f;
                Vec2 base = root + (wrist - root) * t;
                // Six feathers hang from the inner part of the arm, between root and wrist. Outer
                // ones reach further sideways and less far down, and alternating shades keep them
                // apart. The arm is drawn last to cover their roots.
                Vec2 end = base + V(s * (10 + t * 10), 14 - t * 6 + ty * 0.1f * t);
                p.taper(base, end, 6.5f, 3.0f, f % 2 ? lighten(c.body, 0.1f) : c.body);
            }
            p.taper(root, tipW, 8, 4, vgrad(c.body, tipW.y, root.y));
        } else {
            p.polygon(memb, Paint::vertical(lighten(mc, 0.2f), darken(mc, 0.15f), tipW.y, bc.y + 15));
            Color bone = darken(c.body, 0.1f);
            p.line(root, wrist, 2.6f, bone);
            p.taper(wrist, tipW, 2.2f, 0.8f, bone);
            p.taper(wrist, V(X(28), bc.y + 6 + ty * 0.1f), 1.4f, 0.6f, bone);
            p.taper(wrist, V(X(17), bc.y + 9), 1.4f, 0.6f, bone);
            p.triangle(wrist + V(-s * 0.5f, 0), wrist + V(s * 1, -1), wrist + V(s * 1.5f, -4.5f), kTooth);
        }
    }
    // Ears.
    for (int side = 0; side < 2; ++side) {
        float s = side == 0 ? -1.f : 1.f;
        Vec2 ear[] = {V(bc.x + s * 2, bc.y - 15), V(bc.x + s * 10, bc.y - 27), V(bc.x + s * 9, bc.y - 10)};
        p.polygon(ear, vgrad(c.body, bc.y - 27, bc.y - 10));
        Vec2 inner[] = {V(bc.x + s * 4.5f, bc.y - 15), V(bc.x + s * 9, bc.y - 23.5f), V(bc.x + s * 8.2f, bc.y - 13)};
        p.polygon(inner, lighten(c.accent, 0.1f));
    }
    if (x.r.horns != Horns::None) horns(x, bc + V(0, -17), 4, 0.9f, Color::rgb(0xeadcbc));
    // Body and head.
    p.ellipse(bc + V(0, 5), 9.5f, 11, vgrad(c.body, bc.y - 6, bc.y + 16));
    p.ellipse(bc + V(0, 7), 5.5f, 7, lighten(c.accent, 0.05f));
    p.circle(bc + V(0, -8), 9.5f, vgrad(c.body, bc.y - 17, bc.y + 1));
    p.line(V(bc.x - 2.5f, bc.y + 15), V(bc.x - 3, bc.y + 19.5f), 1.6f, c.dark);
    p.line(V(bc.x + 2.5f, bc.y + 15), V(bc.x + 3, bc.y + 19.5f), 1.6f, c.dark);
    // At least one eye, even if the recipe asks for none. The other round-bodied shapes below do
    // the same.
    eyes(p, std::max(1, x.r.eyes), bc + V(0.8f, -9), 7.0f, 2.5f, c.eye, P.blink, true);
    p.ellipse(bc + V(1, -2.5f), 3 + P.mouth * 0.5f, 1.2f + P.mouth * 2, Color::rgb(0x4a1020));
    p.triangle(bc + V(-1.8f, -2.8f), bc + V(-0.6f, -2.8f), bc + V(-1.2f, 0.2f), kTooth);
    p.triangle(bc + V(2.6f, -2.8f), bc + V(3.8f, -2.8f), bc + V(3.2f, 0.2f), kTooth);
    hatOrCrown(x, bc + V(0, -8), 9.5f);
    x.a.head = bc + V(0, -8);
    x.a.headR = 11;
    x.a.mouth = bc + V(2, -2);
    // No weapon is drawn for this shape, so tip and hand are fixed points just ahead of the body
    // from which an attack can start.
    x.a.tip = bc + V(12, 0);
    x.a.hand = bc + V(14, -4);
    x.a.shoulder = bc + V(6, -4);
    x.a.centre = bc;
    x.a.feet = V(bc.x, kGroundY);
    x.a.top = bc.y - 28;
}

// ---------------------------------------------------------------------------------------------
void slime(Ctx& x) {
    Painter& p = x.p;
    const Pose& P = x.P;
    const Palette& c = x.c;
    float bw = x.r.bulk;
    const Vec2 bc{48, 72};
    float rx = 22 * bw, ry = 17;
    std::vector<Vec2> blob;
    for (int i = 0; i <= 24; ++i) {
        float a = kPi + i / 24.f * kPi;  // over the top
        // A ripple of 4 percent travels along the outline. One unit of phase is about one full
        // period, so an animation running phase from 0 to 1 joins up at its ends.
        float wob = 1 + 0.04f * std::sin(a * 3 + P.phase * 6.28f);
        blob.push_back(bc + V(std::cos(a) * rx * wob, std::sin(a) * ry * wob));
    }
    // The dome ends at the height of the centre, and these four points add the foot: 2 units wider
    // than the body at 12 below, then drawn in at 16.5 below, so the blob seems to sag on the
    // ground.
    blob.push_back(bc + V(rx + 2, 12));
    blob.push_back(bc + V(rx - 4, 16.5f));
    blob.push_back(bc + V(-rx + 4, 16.5f));
    blob.push_back(bc + V(-rx - 2, 12));
    // Little wings on both sides, behind the blob.
    if (x.r.wings != Wings::None) {
        // The rear wing is darkened by 0.1 and reaches back, while the mirrored one with depth 0
        // counts as near. Both are painted before the blob, which hides their roots.
        sideWing(x, bc + V(-rx * 0.5f, -ry * 0.5f), -0.25f, 0.7f, false, 0.1f);
        sideWing(x, bc + V(rx * 0.5f, -ry * 0.5f), -0.25f, 0.7f, true, 0);
    }
    p.polygon(blob, Paint::radial(lighten(c.body, 0.35f), darken(c.body, 0.25f), bc + V(-6, -8), rx * 1.4f));
    p.ellipse(bc + V(0, 14.5f), rx * 0.95f, 3, darken(c.body, 0.3f));
    // Inner core and a few bubbles.
    p.circle(bc + V(-5, 4), 4.2f, scaleAlpha(lighten(c.accent, 0.2f), 0.7f));
    p.circle(bc + V(-12, 9), 1.6f, scaleAlpha(lighten(c.body, 0.5f), 0.8f));
    p.circle(bc + V(10, 10), 1.2f, scaleAlpha(lighten(c.body, 0.5f), 0.8f));
    p.ellipse(bc + V(-9, -9), 5.5f, 3.2f, scaleAlpha(kWhite, 0.75f), -0.5f);
    p.circle(bc + V(-2.5f, -13), 1.5f, scaleAlpha(kWhite, 0.75f));
    if (x.r.horns != Horns::None) horns(x, bc + V(0, -ry + 2), 6, 1.0f, Color::rgb(0xeadcbc));
    if (x.r.spikes)
        for (int i = 0; i < 5; ++i) {
            float a = kPi * (1.2f + i * 0.15f);
            Vec2 b = bc + V(std::cos(a) * rx, std::sin(a) * ry);
            Vec2 o = b + V(std::cos(a) * 6, std::sin(a) * 6);
            // (sin a, -cos a) is at right angles to the outward direction, so the base of the
            // spike lies along the surface, 4.4 wide, with its point 6 units further out.
            p.triangle(b + V(std::sin(a) * 2.2f, -std::cos(a) * 2.2f), b - V(std::sin(a) * 2.2f, -std::cos(a) * 2.2f),
                       o, c.accent);
        }
    Vec2 ec = bc + V(8, -1);
    eyes(p, std::max(1, x.r.eyes), ec, 8.5f, 2.8f, c.eye, P.blink, false);
    if (P.mouth > 0.2f)
        p.ellipse(ec + V(1, 7), 3.5f, 1.5f + P.mouth * 2.5f, Color::rgb(0x3a1420));
    else {
        Vec2 sm[] = {ec + V(-2.5f, 6), ec + V(0.5f, 7.5f), ec + V(3.5f, 6)};
        p.stroke(sm, 1.1f, 1.1f, darken(c.body, 0.6f));
    }
    // The lowered centre and the radius of 11 are chosen for hatOrCrown, not taken from the
    // drawing: they bring a crown down onto the top of the blob.
    hatOrCrown(x, bc + V(0, -ry + 10), 11);
    x.a.head = bc + V(0, -4);
    x.a.headR = ry;
    x.a.mouth = ec + V(2, 7);
    x.a.tip = bc + V(rx + 2, 0);
    x.a.hand = bc + V(rx, 4);
    x.a.shoulder = bc;
    x.a.centre = bc;
    x.a.feet = V(bc.x, kGroundY);
    x.a.top = bc.y - ry - 2;
}

// ---------------------------------------------------------------------------------------------
void golem(Ctx& x) {
    Painter& p = x.p;
    const Pose& P = x.P;
    const Palette& c = x.c;
    float bw = x.r.bulk;
    const float cx = 47;
    Color stoneDark = darken(c.body, 0.3f);
    // Back arm.
    Vec2 sb{cx - 13 * bw, 46};
    // Arms of 12 and 11 units reach far lower than a human's. Bulk moves the shoulders outward and
    // leaves the arm's length and thickness as they are.
    Vec2 eb = sb + dirOf(P.arm2) * 12, fb = eb + dirOf(P.arm2 + 0.2f) * 11;
    p.line(sb, eb, 11, stoneDark);
    p.line(eb, fb, 10, stoneDark);
    p.roundRect({fb.x - 6, fb.y - 5, 12, 11}, 3.5f, darken(stoneDark, 0.15f));
    // Legs.
    p.roundRect({cx - 12 + P.stride * -3, 70, 11, 19}, 3, darken(c.body, 0.22f));
    p.roundRect({cx + 2 + P.stride * 3, 70, 11, 19}, 3, vgrad(c.body, 70, 89, 0.05f, 0.3f));
    // Torso: a boulder of a chest.
    Vec2 chest[] = {V(cx - 17 * bw, 40), V(cx + 15 * bw, 38), V(cx + 19 * bw, 52),
                    V(cx + 13 * bw, 73), V(cx - 14 * bw, 74), V(cx - 20 * bw, 55)};
    p.polygon(chest, vgrad(c.body, 38, 74, 0.2f, 0.3f));
    Vec2 cr1[] = {V(cx - 8, 45), V(cx - 4, 52), V(cx - 7, 58)};
    Vec2 cr2[] = {V(cx + 8, 60), V(cx + 4, 66), V(cx + 7, 71)};
    p.stroke(cr1, 1.3f, 0.6f, stoneDark);
    p.stroke(cr2, 1.3f, 0.6f, stoneDark);
    Color rune = c.accent;
    // An unmarked golem gets the glyph on its chest as well, so None is not blank here. Stripes
    // and spots replace it.
    if (x.r.marking == Marking::Runes || x.r.marking == Marking::None) {
        p.ring(V(cx + 1, 56), 5, 1.6f, rune);
        p.line(V(cx + 1, 50), V(cx + 1, 62), 1.3f, rune);
        p.line(V(cx - 5, 56), V(cx + 7, 56), 1.3f, rune);
    }
    if (x.r.spikes || x.r.marking == Marking::Spots)
        for (int i = 0; i < 3; ++i) {
            float sx = cx - 12 + i * 6.5f;
            // The middle crystal is 4 units taller than its neighbours, since i % 2 is evaluated
            // before the multiplication. Its highest point, 24, lies just above where the gradient
            // begins.
            Vec2 cry[] = {V(sx - 2.5f, 41), V(sx - 1, 30 - i % 2 * 4), V(sx + 2, 28 - i % 2 * 4), V(sx + 3, 40)};
            p.polygon(cry, Paint::vertical(lighten(c.magic, 0.5f), darken(c.magic, 0.2f), 26, 41));
        }
    // Head sunk between the shoulders.
    Rect head{cx - 1, 27, 17, 15};
    p.roundRect(head, 5, vgrad(lighten(c.body, 0.05f), 27, 42, 0.25f, 0.2f));
    p.roundRect({head.x + 3, head.y + 5.5f, 13, 4.5f}, 2, darken(c.body, 0.55f));
    // Shut eyes are simply left out: the dark slot painted before stays empty, without a lid line.
    // drawCreatureGlow uses the same 0.5 limit, so the light goes out together with the eyes.
    if (P.blink < 0.5f) {
        int n = std::max(1, x.r.eyes);
        for (int i = 0; i < std::min(n, 3); ++i) {
            // One eye sits at 10 in the slot; two stand at 6.5 and 13, three at 6.5, 9.75 and 13.
            // Further eyes are not drawn because the slot is only 13 wide.
            float ex = n == 1 ? head.x + 10 : head.x + 6.5f + i * 6.5f / std::max(1, std::min(n, 3) - 1);
            p.roundRect({ex - 1.8f, head.y + 6.3f, 3.6f, 2.9f}, 1, c.eye);
        }
    }
    if (x.r.horns != Horns::None) horns(x, V(head.x + 7, head.y + 2), 5, 1.0f, Color::rgb(0xd8ccb0));
    hatOrCrown(x, V(head.x + 8.5f, head.y + 7), 8);
    // Front arm.
    Vec2 sf{cx + 14 * bw, 45};
    Vec2 ef = sf + dirOf(P.arm) * 12, ff = ef + dirOf(P.arm + 0.25f) * 11;
    // The shoulder comes first, then upper arm, forearm and fist, each covering the joint before
    // it. As the whole arm follows the torso and head, it passes in front of the chest in a blow.
    p.ellipse(sf, 9, 8, vgrad(c.body, 37, 53, 0.3f, 0.2f));
    p.line(sf, ef, 12, vgrad(c.body, 40, 80, 0.15f, 0.25f));
    p.line(ef, ff, 11, vgrad(c.body, 50, 85, 0.15f, 0.25f));
    p.roundRect({ff.x - 7, ff.y - 6, 14, 13}, 4, vgrad(lighten(c.body, 0.05f), ff.y - 6, ff.y + 7, 0.2f, 0.3f));
    p.line(V(ff.x - 4, ff.y - 2), V(ff.x + 5, ff.y - 2), 1.0f, stoneDark);
    p.line(V(ff.x - 4, ff.y + 2), V(ff.x + 5, ff.y + 2), 1.0f, stoneDark);
    x.a.head = V(head.x + 8.5f, head.y + 7.5f);
    x.a.headR = 10;
    x.a.mouth = V(head.x + 12, head.y + 8);
    x.a.tip = ff + V(6, 0);
    x.a.hand = ff;
    x.a.shoulder = sf;
    x.a.centre = V(cx, 56);
    x.a.feet = V(cx, kGroundY);
    x.a.top = 26;
}

// ---------------------------------------------------------------------------------------------
void serpent(Ctx& x) {
    Painter& p = x.p;
    const Pose& P = x.P;
    const Palette& c = x.c;
    float bw = x.r.bulk;
    // Coil on the ground, then a rising neck.
    std::vector<Vec2> path;
    float sway = P.tail * 2;
    for (int i = 0; i <= 12; ++i) {
        // Thirteen points along a flat ellipse, starting behind and running over the far side and
        // round to the front, where the neck rises. Bulk widens the coil but not its height.
        float a = kPi * 0.9f + i / 12.f * kPi * 1.35f;
        path.push_back(V(42 + std::cos(a) * 20 * bw, 80 + std::sin(a) * 6.5f));
    }
    // An arm of 0.5 is neutral, and restPose sets it for this shape. One unit more moves the head
    // 14 forward and 4 down, a lunge rather than a rise.
    float lift = P.arm - 0.5f;  // strikes push the neck forward
    Vec2 neckTop{62 + lift * 14 + sway, 40 + lift * 4};
    Vec2 last = path.back();
    // The neck is a quadratic curve from the end of the coil through one control point to just
    // under the head. It starts at i = 1 because t = 0 would repeat the last coil point.
    for (int i = 1; i <= 6; ++i) {
        float t = i / 6.f;
        Vec2 ctrl{58 + lift * 4, 64};
        Vec2 q = last * ((1 - t) * (1 - t)) + ctrl * (2 * (1 - t) * t) + (neckTop + V(-4, 6)) * (t * t);
        path.push_back(q);
    }
    // Tail tip sticks out behind.
    path.insert(path.begin(), path.front() + V(-6 + sway, 4));
    // Wings from the back of the raised neck.
    if (x.r.wings != Wings::None) {
        // Counts from the end of the path, as the tail tip inserted at the front has shifted the
        // indices. With 20 points this is index 16, the middle of the neck curve; changing the six
        // neck steps would move the wings.
        Vec2 root = path[path.size() - 4] + V(-3 * bw, 1);
        sideWing(x, root + V(3, -4), 0.45f, 0.95f, false, 0.2f);
        sideWing(x, root, -0.1f, 1.05f, false, 0);
    }
    // One stroke from a thin tail tip to a thick neck. The order of the path sets the taper, which
    // is why the tail tip had to be added at the front.
    p.stroke(path, 3, 11 * bw, vgrad(c.body, 40, 88, 0.15f, 0.25f));
    // Belly scales along the raised part.
    for (size_t i = path.size() - 6; i + 1 < path.size(); ++i) {
        // Runs over the raised points but stops before the last one, which lies beneath the head.
        Vec2 q = path[i] + V(3.5f, 0);
        p.ellipse(q, 3.6f, 1.6f, lighten(c.accent, 0.1f), -0.4f);
    }
    // Any marking, or spikes, gives the same row of dots. The limit of seven from the end keeps
    // them on the coil: with 20 points they fall on indices 2 to 12, and the neck is left for the
    // belly scales.
    if (x.r.marking != Marking::None || x.r.spikes)
        for (size_t i = 2; i + 7 < path.size(); i += 2) p.circle(path[i] + V(0, -2), 1.8f, c.accent);
    // Hood or head.
    Vec2 hc = neckTop + V(0, P.mouth * 1.2f);
    // On this shape the hood is part of the body, two flared ellipses behind the head like a
    // cobra's, and not a piece of clothing.
    if (x.r.headgear == Headgear::Hood) {
        p.ellipse(hc + V(-4, 9), 11, 15, vgrad(c.body, hc.y - 6, hc.y + 24, 0.1f, 0.3f), 0.15f);
        p.ellipse(hc + V(-3, 10), 7, 11, mix(c.body, c.accent, 0.45f), 0.15f);
    }
    if (x.r.horns != Horns::None) horns(x, hc + V(-3, -4), 2, 0.9f, Color::rgb(0xeadcbc));
    float jaw = P.mouth;
    Vec2 jp = hc + V(0, 2.5f);
    p.save();
    p.translate(jp.x, jp.y);
    // Same hinge method as in quadruped, with a wider opening of 0.7 radians per unit of mouth.
    // The restore must come before the head is drawn, or the skull would tip along with the jaw.
    p.rotate(jaw * 0.7f);
    p.translate(-jp.x, -jp.y);
    p.ellipse(hc + V(6, 3.5f), 7, 2.4f, darken(c.body, 0.2f));
    if (jaw > 0.2f) p.triangle(hc + V(9, 2), hc + V(10.5f, 2), hc + V(9.8f, -0.5f), kTooth);
    p.restore();
    if (jaw > 0.2f) p.ellipse(hc + V(6, 2), 5, 1.5f + jaw, Color::rgb(0x5a1a24));
    // The tongue flicks out for a quarter of each cycle, between phase 0.2 and 0.45, and only with
    // the mouth nearly closed, so it never shows together with the open throat.
    if (P.phase > 0.2f && P.phase < 0.45f && jaw < 0.2f) {
        Vec2 tg[] = {hc + V(12, 2), hc + V(16, 2.5f)};
        p.stroke(tg, 1.0f, 0.8f, Color::rgb(0xd83048));
        p.line(hc + V(16, 2.5f), hc + V(18, 1), 0.6f, Color::rgb(0xd83048));
        p.line(hc + V(16, 2.5f), hc + V(18, 4), 0.6f, Color::rgb(0xd83048));
    }
    p.ellipse(hc + V(3, 0), 9.5f, 6.2f, vgrad(c.body, hc.y - 6, hc.y + 6, 0.2f, 0.15f), 0.12f);
    if (jaw > 0.2f) {
        p.triangle(hc + V(8, 4.5f), hc + V(9.5f, 4.5f), hc + V(8.8f, 7.5f), kTooth);
        p.triangle(hc + V(5, 4.8f), hc + V(6.5f, 4.8f), hc + V(5.8f, 7.2f), kTooth);
    }
    p.circle(hc + V(10.5f, -0.5f), 0.9f, kInk);
    eyes(p, std::max(1, x.r.eyes), hc + V(3.5f, -2.2f), 3.6f, 1.8f, c.eye, P.blink, true);
    p.line(hc + V(0, -4.5f), hc + V(6, -3.6f), 1.2f, darken(c.body, 0.45f));
    hatOrCrown(x, hc + V(0, -1), 6);
    x.a.head = hc;
    x.a.headR = 10;
    x.a.mouth = hc + V(10, 3);
    x.a.tip = hc + V(12, 2);
    x.a.hand = hc + V(10, 3);
    x.a.shoulder = neckTop + V(-4, 8);
    x.a.centre = V(46, 70);
    x.a.feet = V(44, kGroundY);
    x.a.top = hc.y - 8;
}

// ---------------------------------------------------------------------------------------------
void spirit(Ctx& x) {
    Painter& p = x.p;
    const Pose& P = x.P;
    const Palette& c = x.c;
    float bw = x.r.bulk;
    const Vec2 bc{50, 48};
    float r = 14 * bw;
    // One swing per unit of phase. The points of the flame use it with different signs and
    // strengths, so the tongues wave against each other instead of moving as a block.
    float w = std::sin(P.phase * 6.2832f);
    // Flame tail trailing down and back.
    std::vector<Vec2> flame;
    for (int i = 0; i <= 10; ++i) {
        // Traces the lower rim of the ball from front to back. The points that follow lead back to
        // the front along the ragged tail, closing the outline beneath the ball.
        float a = -kPi * 0.05f + i / 10.f * kPi * 1.1f;
        flame.push_back(bc + V(std::cos(a) * r, std::sin(a) * r));
    }
    flame.push_back(bc + V(-r * 0.9f, r * 0.6f));
    flame.push_back(bc + V(-r * 0.5f + w * 2, r * 1.5f));
    flame.push_back(bc + V(-r * 1.0f - w * 2, r * 1.9f));
    flame.push_back(bc + V(-r * 0.3f + w, r * 2.5f));
    flame.push_back(bc + V(r * 0.1f - w * 2, r * 1.6f));
    flame.push_back(bc + V(r * 0.6f, r * 1.9f + w * 1.5f));
    flame.push_back(bc + V(r * 0.7f, r * 1.0f));
    // Reversing the list changes the direction in which the outline is walked, not its shape.
    std::reverse(flame.begin(), flame.end());
    p.polygon(flame, Paint::vertical(c.body, darken(c.dark, 0.1f), bc.y, bc.y + r * 2.5f));
    // Little arms.
    Vec2 a1[] = {bc + V(r * 0.55f, r * 0.55f), bc + V(r * 0.55f, r * 0.55f) + dirOf(P.arm) * 8};
    p.stroke(a1, 4, 2.5f, c.body);
    Vec2 a2[] = {bc + V(-r * 0.7f, r * 0.4f), bc + V(-r * 0.7f, r * 0.4f) + dirOf(P.arm2 - 0.4f) * 7};
    p.stroke(a2, 3.6f, 2.2f, darken(c.body, 0.2f));
    // The ball is painted after tail and arms, so it hides the upper edge of the flame and the
    // inner ends of both arms, which start about 0.8 of a radius from the centre.
    p.circle(bc, r, Paint::radial(lighten(c.body, 0.55f), c.body, bc + V(-3, -4), r * 1.1f));
    // Wispy tufts on the crown.
    Vec2 tuft[] = {bc + V(-r * 0.6f, -r * 0.7f), bc + V(-r * 0.2f - w, -r * 1.55f), bc + V(r * 0.1f, -r * 0.85f),
                   bc + V(r * 0.3f + w, -r * 1.35f), bc + V(r * 0.6f, -r * 0.65f)};
    p.polygon(tuft, Paint::vertical(lighten(c.body, 0.4f), c.body, bc.y - r * 1.5f, bc.y - r * 0.6f));
    if (x.r.horns != Horns::None) horns(x, bc + V(0, -r + 2), 5, 0.9f, lighten(c.accent, 0.3f));
    eyes(p, std::max(1, x.r.eyes), bc + V(4.5f, 0), 7.5f, 2.8f, c.eye, P.blink, true);
    if (P.mouth > 0.2f)
        p.ellipse(bc + V(6, 7), 2.5f, 1 + P.mouth * 2.5f, darken(c.dark, 0.5f));
    else
        p.ellipse(bc + V(6, 7), 1.6f, 0.9f, darken(c.dark, 0.5f));
    hatOrCrown(x, bc + V(0, -2), r * 0.9f);
    x.a.head = bc;
    x.a.headR = r + 1;
    x.a.mouth = bc + V(7, 6);
    // Repeats the end point of the front arm above, and the tip is the same point. If the arm's
    // root or its length of 8 changes, this must change too.
    x.a.hand = bc + V(r * 0.55f, r * 0.55f) + dirOf(P.arm) * 8;
    x.a.tip = x.a.hand;
    x.a.shoulder = bc;
    x.a.centre = bc + V(0, 6);
    x.a.feet = V(bc.x, kGroundY);
    x.a.top = bc.y - r * 1.5f;
    // Set whatever weapon the recipe names, because this shape draws none and casts from its hand.
    x.a.ranged = true;
}

// ---------------------------------------------------------------------------------------------
void insect(Ctx& x) {
    Painter& p = x.p;
    const Pose& P = x.P;
    const Palette& c = x.c;
    float bw = x.r.bulk;
    const Vec2 bc{46, 72};
    float st = P.stride * 2;
    Color legCol = darken(c.dark, 0.15f);
    // Legs behind.
    for (int i = 0; i < 3; ++i) {
        float lx = bc.x - 8 + i * 8;
        // Neighbouring legs swing in opposite directions, chosen by i % 2, and in each leg the
        // knee moves against the foot. The legs in front of the body use the same scheme.
        Vec2 leg[] = {V(lx, bc.y), V(lx - 4 + (i % 2 ? st : -st), bc.y - 6), V(lx - 8 + (i % 2 ? -st : st), 88)};
        p.stroke(leg, 2.6f, 1.2f, darken(legCol, 0.3f));
    }
    // Scorpion tail arching over the back.
    if (x.r.tail != Tail::None) {
        // Tail sway and the arm value both bend the tail. Only the last three segments react, so
        // an attack with a larger arm whips the sting forward while the root stays in place.
        float curl = P.tail * 2 + (P.arm - 0.5f) * 6;
        Vec2 seg[] = {bc + V(-14, -2),
                      bc + V(-22, -10),
                      bc + V(-23, -22),
                      bc + V(-17, -32 - curl * 0.5f),
                      bc + V(-7 + curl, -36 - curl),
                      bc + V(1 + curl * 1.5f, -32 - curl)};
        for (int i = 0; i < 6; ++i)
            p.circle(seg[i], (7.0f - i * 0.6f) * bw * 0.9f, vgrad(c.body, seg[i].y - 6, seg[i].y + 6));
        Vec2 e = seg[5];
        Vec2 sting[] = {e + V(-2.5f, -2), e + V(3.5f, -1), e + V(6, 6), e + V(1, 2)};
        p.polygon(sting, vgrad(c.accent, e.y - 2, e.y + 6));
        // With a tail the sting is the striking point. The end of this function sets the tip to
        // the claw only if there is no tail, so the value stored here survives.
        x.a.tip = e + V(6, 6);
    }
    // Wings for flying insects.
    if (x.r.wings != Wings::None) {
        float f = P.wing;
        // More than 40 percent see-through, and the two wings overlap, so the shared part looks
        // denser. The body segments are drawn afterwards and cover the wing roots.
        Color wc = scaleAlpha(lighten(c.magic, 0.6f), 0.55f);
        p.ellipse(bc + V(-8, -16 - f * 4), 14, 5, wc, -0.6f - f * 0.3f);
        p.ellipse(bc + V(-3, -17 - f * 5), 14, 5, wc, -0.9f - f * 0.3f);
    }
    // Body segments.
    p.ellipse(bc + V(-7, 0), 12 * bw, 8.5f, vgrad(c.body, bc.y - 9, bc.y + 9));
    p.ellipse(bc + V(6, -1), 9 * bw, 8, vgrad(c.body, bc.y - 9, bc.y + 8));
    for (int i = 0; i < 3; ++i) p.line(bc + V(-14 + i * 5, -7), bc + V(-13 + i * 5, 6), 1.0f, darken(c.body, 0.35f));
    if (x.r.spikes)
        for (int i = 0; i < 4; ++i)
            p.triangle(bc + V(-14 + i * 6, -7), bc + V(-10 + i * 6, -7.5f), bc + V(-13 + i * 6, -13), c.accent);
    // Pincers forward.
    float open = P.mouth;
    Vec2 arm0 = bc + V(12, 0);
    Vec2 elbow = arm0 + dirOf(P.arm + 0.3f) * 8;
    Vec2 claw = elbow + dirOf(P.arm + 1.1f) * 9;
    p.stroke(std::array<Vec2, 3>{arm0, elbow, claw}, 5.2f, 4.4f, vgrad(c.body, bc.y - 12, bc.y + 4));
    Vec2 u = dirOf(P.arm + 1.1f), n = perp(u);
    // The mouth value opens the pincers: it pushes the outer and end points of the upper jaw out
    // by 4 per unit and those of the lower by 3, while the points at the joint stay put.
    Vec2 jaw1[] = {claw - n * 4.5f, claw + u * 5 - n * (6.5f + open * 4), claw + u * 13 - n * (1.5f + open * 4),
                   claw + u * 5 - n * 0.5f};
    Vec2 jaw2[] = {claw + n * 4, claw + u * 5 + n * (5 + open * 3), claw + u * 11 + n * (0.5f + open * 3),
                   claw + u * 5 + n * 0.5f};
    p.polygon(jaw1, vgrad(c.body, claw.y - 8, claw.y + 4, 0.25f, 0.2f));
    p.polygon(jaw2, darken(c.body, 0.15f));
    // Front legs.
    for (int i = 0; i < 2; ++i) {
        float lx = bc.x - 4 + i * 9;
        Vec2 leg[] = {V(lx, bc.y + 3), V(lx + 4 + (i ? st : -st), bc.y - 4), V(lx + 6 + (i ? -st : st), 88.5f)};
        p.stroke(leg, 2.8f, 1.3f, legCol);
    }
    // Head.
    Vec2 hc = bc + V(15, -3);
    p.ellipse(hc, 6.5f, 5.5f, vgrad(c.body, hc.y - 6, hc.y + 6, 0.2f, 0.15f));
    // Horns of any kind become a pair of feelers here, so the particular kind makes no difference.
    if (x.r.horns != Horns::None) {
        Vec2 ant1[] = {hc + V(1, -4), hc + V(3, -12), hc + V(8, -15)};
        Vec2 ant2[] = {hc + V(-2, -4), hc + V(-1, -13), hc + V(3, -17)};
        p.stroke(ant1, 1.2f, 0.7f, darken(c.dark, 0.2f));
        p.stroke(ant2, 1.2f, 0.7f, darken(c.dark, 0.3f));
    }
    eyes(p, std::max(1, x.r.eyes), hc + V(2.5f, -1.5f), 3.2f, 1.5f, c.eye, P.blink, true);
    p.triangle(hc + V(5, 2), hc + V(8.5f, 3.5f + open), hc + V(5, 4), kTooth);
    x.a.head = hc;
    x.a.headR = 8;
    x.a.mouth = hc + V(7, 2);
    if (x.r.tail == Tail::None) x.a.tip = claw + u * 12;
    // The hand is at the claw with or without a tail. A scorpion thus has two separate strike
    // points, the sting as its tip and the claw as its hand.
    x.a.hand = claw + u * 12;
    x.a.shoulder = arm0;
    x.a.centre = bc;
    x.a.feet = V(bc.x, kGroundY);
    x.a.top = x.r.tail != Tail::None ? bc.y - 42 : bc.y - 14;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
Recipe sanitize(const Recipe& in) {
    // Works on a copy, so the caller's recipe stays as it was. Each kind is compared with its last
    // enumerator, and a value beyond it falls back to None, or to Warrior for the shape. A new
    // enumerator added at the end must replace the one named here, or it would be turned into the
    // fallback.
    Recipe r = in;
    if (int(r.shape) >= kBodyShapeCount) r.shape = BodyShape::Warrior;
    if (int(r.weapon) > int(Weapon::Hammer)) r.weapon = Weapon::None;
    if (int(r.headgear) > int(Headgear::Hat)) r.headgear = Headgear::None;
    if (int(r.horns) > int(Horns::Long)) r.horns = Horns::None;
    if (int(r.ears) > int(Ears::Long)) r.ears = Ears::None;
    if (int(r.tail) > int(Tail::Spiked)) r.tail = Tail::None;
    if (int(r.wings) > int(Wings::Feather)) r.wings = Wings::None;
    if (int(r.marking) > int(Marking::Runes)) r.marking = Marking::None;
    r.size = std::clamp(r.size, 32, 512);
    // Four is the largest count that eyes lays out, and zero remains allowed, though several
    // shapes draw one eye regardless.
    r.eyes = std::clamp(r.eyes, 0, 4);
    if (!(r.bulk >= 0.8f)) r.bulk = 0.8f;  // also catches NaN
    if (r.bulk > 1.3f) r.bulk = 1.3f;
    return r;
}

// Gives the stance an animation can start from. The weapon sets arm and weapon angles first, and
// the shape may then overrule the arm, so the two steps cannot be swapped.
Pose restPose(const Recipe& r) {
    Pose p;
    switch (r.weapon) {
        case Weapon::Sword:
            p.arm = 0.55f;
            p.weapon = 2.3f;
            break;
        case Weapon::Staff:
            p.arm = 0.5f;
            p.weapon = kPi - 0.1f;
            break;
        case Weapon::Axe:
            p.arm = 0.5f;
            p.weapon = 2.55f;
            break;
        case Weapon::Hammer:
            p.arm = 0.4f;
            p.weapon = 2.75f;
            break;
        case Weapon::Spear:
            p.arm = 0.65f;
            p.weapon = kPi - 0.25f;
            break;
        case Weapon::Bow:
            p.arm = 0.55f;
            p.weapon = 1.25f;
            break;
        case Weapon::Claws:
            p.arm = 0.6f;
            p.weapon = 1.4f;
            break;
        case Weapon::None:
            p.arm = 0.3f;
            p.weapon = 1.0f;
            break;
    }
    if (r.shape == BodyShape::Golem) {
        p.arm = 0.25f;
        p.arm2 = -0.1f;
    }
    // For these shapes the arm value means reach, and their drawing code subtracts 0.5 from it.
    // Without this reset a beast whose recipe names a sword would stand with its near paw 0.05 *
    // 12 = 0.6 units forward.
    if (r.shape == BodyShape::Beast || r.shape == BodyShape::Dragon || r.shape == BodyShape::Serpent ||
        r.shape == BodyShape::Insect)
        p.arm = 0.5f;
    return p;
}

// Builds the movement of the whole body as one matrix. The factor furthest right acts first, so a
// point is squashed, leaned, toppled and only then moved by dx and bob; another order would, for
// instance, squash a fallen body along the wrong axis.
Affine poseTransform(const Recipe& r, const Pose& P) {
    const Vec2 piv{48, kGroundY};
    // Applies m around c instead of the origin: c is moved to the origin, transformed and moved
    // back, so c itself stays where it was. With the ground point as c, the feet hold still.
    auto about = [&](const Affine& m, Vec2 c) {
        return Affine::translation(c.x, c.y) * m * Affine::translation(-c.x, -c.y);
    };
    Affine t = Affine::translation(P.dx, P.bob);
    // Limited to 0..1, so an animation that overshoots cannot turn a body past its final resting
    // position.
    float f = clampf(P.fall, 0, 1);
    if (f > 0) {
        switch (r.shape) {
            case BodyShape::Warrior:
            case BodyShape::Mage:
            case BodyShape::Golem:
                // Topples backwards and ends on its back, centred in the frame.
                t = t * Affine::translation(f * 30, -f * 9) * about(Affine::rotation(-f * kPi * 0.5f), piv);
                break;
            case BodyShape::Bat:
            case BodyShape::Spirit:
                // Flying shapes turn about the middle of their body, not the ground, while they
                // drop by 26. A ground pivot would sweep them sideways instead.
                t = t * Affine::translation(0, f * 26) * about(Affine::rotation(f * 0.9f), {50, 50});
                break;
            case BodyShape::Slime:
                // At the end of the fall the blob is 1.4 times as wide and 0.3 times as high, with
                // its base still on the ground.
                t = t * about(Affine::scaling(1 + f * 0.4f, 1 - f * 0.7f), piv);
                break;
            default:
                // Long bodies slump nose-down onto their side.
                t = t * Affine::translation(0, f * 5) * about(Affine::rotation(f * 0.22f), piv) *
                    about(Affine::scaling(1, 1 - f * 0.28f), piv);
                break;
        }
    }
    if (P.lean != 0) t = t * about(Affine::rotation(P.lean), piv);
    if (P.squash != 1) {
        // The floor keeps the height from reaching zero or flipping over. Width makes up for half
        // of the change: 0.8 gives 1.1 times the width, and a stretch of 1.2 gives 0.9.
        float s = std::max(0.2f, P.squash);
        t = t * about(Affine::scaling(1 + (1 - s) * 0.5f, s), piv);
    }
    return t;
}

namespace {
// Long bodies are drawn smaller and further back so there is room in front for their attacks.
Affine fitFrame(BodyShape s) {
    // Shrinks about the ground point at x = 48 and then shifts by dx, so the feet stay on the
    // ground line. For a beast, x = 48 goes to 43 and x = 98 to 86.
    auto fit = [](float k, float dx) {
        return Affine::translation(48 + dx, kGroundY) * Affine::scaling(k, k) * Affine::translation(-48, -kGroundY);
    };
    switch (s) {
        case BodyShape::Beast:
            return fit(0.86f, -5);
        case BodyShape::Dragon:
            return fit(0.8f, -6);
        case BodyShape::Insect:
            return fit(0.95f, -3);
        default:
            return {};
    }
}

// Starts from a copy, so fields that are not positions, such as ranged, pass through unchanged.
// The points go through the full matrix, and the head radius takes only its scale factor.
Anchors mapped(const Anchors& l, const Affine& t) {
    Anchors w = l;
    w.hand = t.apply(l.hand);
    w.tip = t.apply(l.tip);
    w.mouth = t.apply(l.mouth);
    w.head = t.apply(l.head);
    w.shoulder = t.apply(l.shoulder);
    w.centre = t.apply(l.centre);
    w.feet = t.apply(l.feet);
    // top is a height without an x of its own, so it is paired with the head's x to be
    // transformed. Under a rotation the result is the height of that one point, not the highest
    // point of the turned body.
    w.top = t.apply({l.head.x, l.top}).y;
    w.headR = l.headR * t.scaleFactor();
    return w;
}
}  // namespace

// Lets callers carry the anchors from drawCreature through a further matrix, such as the one from
// poseTransform, so that they match what was drawn with it.
Anchors mapAnchors(const Anchors& a, const Affine& t) { return mapped(a, t); }

Anchors drawCreature(Painter& p, const Recipe& r, const Pose& pose) {
    // Anchors start at their defaults and are filled by the routine chosen below. The palette
    // reference points into the recipe, so r must stay alive for the whole call.
    Ctx x{p, r, pose, r.palette, {}};
    const Affine fit = fitFrame(r.shape);
    p.save();
    // The fit is multiplied on the right, so it acts on the creature's own coordinates first and
    // whatever the caller had set up on the painter acts after it. The save and restore around it
    // leave the caller's transform untouched.
    p.setTransform(p.transform() * fit);
    switch (r.shape) {
        case BodyShape::Warrior:
            humanoid(x, false);
            break;
        case BodyShape::Mage:
            humanoid(x, true);
            break;
        case BodyShape::Beast:
            quadruped(x, false);
            break;
        case BodyShape::Dragon:
            quadruped(x, true);
            break;
        case BodyShape::Bat:
            bat(x);
            break;
        case BodyShape::Slime:
            slime(x);
            break;
        case BodyShape::Golem:
            golem(x);
            break;
        case BodyShape::Serpent:
            serpent(x);
            break;
        case BodyShape::Spirit:
            spirit(x);
            break;
        case BodyShape::Insect:
            insect(x);
            break;
    }
    p.restore();
    // The anchors include the fit but not the transform the painter already had. They are
    // therefore in the caller's own coordinates and can be used under the same painter transform
    // for the glow.
    return mapped(x.a, fit);
}

// Expects the anchors that drawCreature returned for the same recipe and pose, with a painter
// transform that matches them. It adds light only and draws no part of the body.
void drawCreatureGlow(Painter& p, const Recipe& r, const Pose& pose, const Anchors& a) {
    const Palette& c = r.palette;
    // Only these two shapes draw a weapon, so a staff in another shape's recipe must not glow in
    // mid-air. Charging raises the radius from 7 to 13 and the opacity from 0.55 to 0.85.
    if (r.weapon == Weapon::Staff && (r.shape == BodyShape::Warrior || r.shape == BodyShape::Mage))
        p.glow(a.tip, 7 + pose.charge * 6, scaleAlpha(c.magic, 0.55f + pose.charge * 0.3f));
    if (r.shape == BodyShape::Spirit) p.glow(a.head, a.headR * 2.1f, scaleAlpha(c.magic, 0.35f));
    if (r.shape == BodyShape::Golem && pose.blink < 0.5f) p.glow(a.head + Vec2{2, 0}, 7, scaleAlpha(c.eye, 0.45f));
    if (pose.charge > 0) {
        // The charge gathers where the attack starts: at the weapon's tip for the two armed
        // shapes, in the hand for spirits and golems, and at the mouth for the others.
        Vec2 at = (r.shape == BodyShape::Warrior || r.shape == BodyShape::Mage) ? a.tip : a.mouth;
        if (r.shape == BodyShape::Spirit || r.shape == BodyShape::Golem) at = a.hand;
        // Grows with the charge from a radius of 4 to 14 and an opacity of 0.5 to 0.9. For a staff
        // it comes on top of the orb's own glow at the same point.
        p.glow(at, 4 + pose.charge * 10, scaleAlpha(lighten(c.magic, 0.3f), 0.5f + pose.charge * 0.4f));
    }
}

}  // namespace game::art
