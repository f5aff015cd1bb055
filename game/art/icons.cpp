/*
 * Turns an icon recipe into a square image. makeIcon brings the recipe into range, scales a 100 by
 * 100 drawing space to the pixel size and then paints back to front: backdrop, subject, rim. Items
 * and fox tails are first painted on a layer of their own, so that the ink outline follows just
 * their silhouette, and are then composited onto the icon. Painter calls use the 100-unit space,
 * while portraits, masks and composites work in pixels and need the factor k applied by hand. The
 * short functions at the end only fill in recipes.
 */
#include "game/art/icons.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/art/effects.h"
#include "game/art/painter.h"
#include "game/art/sprite.h"

namespace game::art {

namespace {

constexpr float kPi = 3.14159265f;
const Color kWhite{255, 255, 255, 255};
const Color kInk = Color::rgb(0x1a1420);
const Color kCream = Color::rgb(0xf4ead0);
const Color kCork = Color::rgb(0x9a6a40);

Vec2 V(float x, float y) { return {x, y}; }

// Points of the part of a circle below the line y = cut.
std::vector<Vec2> segmentBelow(Vec2 c, float r, float cut) {
    // The angles run from the right end of the cut through the bottom to the left end, and closing
    // the polygon draws the flat surface. A cut above the circle gives the whole circle; one below
    // it collapses the points onto the bottom. r must not be 0.
    std::vector<Vec2> pts;
    // For the potion (centre y 62, r 22, cut 55) this is -7/22, or about -0.32. The cut is then
    // about 20.9 units to each side of the centre, which the ellipse of half width 21 drawn there
    // covers.
    float dy = std::clamp((cut - c.y) / r, -1.f, 1.f);
    float a0 = std::asin(dy);  // angle (from +x, y down) where the cut meets the circle on the right
    float a1 = kPi - a0;
    for (int i = 0; i <= 24; ++i) {
        float a = a0 + (a1 - a0) * i / 24.f;
        pts.push_back(c + V(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}

// Keeps only what lies inside a circle (soft edge), in pixels.
void maskCircle(eng::Image& img, float cx, float cy, float r) {
    uint32_t* px = img.pixels();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Alpha is the top byte of a pixel. Only that byte is scaled and the colour bits stay
            // as they are.
            uint32_t& p = px[size_t(y) * img.width() + x];
            if (!(p >> 24)) continue;
            float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy)) - r;
            // Coverage falls from 1 to 0 over one pixel across the edge. A pixel whose centre lies
            // exactly on the circle gets 0.5, which turns alpha 255 into 127.
            float k = std::clamp(0.5f - d, 0.f, 1.f);
            if (k >= 1) continue;
            p = (p & 0x00ffffffu) | (uint32_t((p >> 24) * k) << 24);
        }
}

// Painted before the subject, with frameFront after it, so the rim overlaps whatever reaches the
// edge of the picture.
void frameBack(Painter& p, const IconRecipe& r) {
    p.roundRect({2, 3, 96, 96}, 13, scaleAlpha(kInk, 0.6f));
    p.roundRect({3, 3, 94, 94}, 12, darken(r.frame, 0.55f));
    p.roundRect({6, 6, 88, 88}, 9,
                Paint::radial(lighten(r.background, 0.28f), darken(r.background, 0.4f), V(50, 42), 62));
    // A faint diamond lattice keeps the back from looking flat.
    for (int i = 0; i < 5; ++i) {
        float x = 10 + i * 20.f;
        p.line(V(x, 8), V(x + 20, 92), 0.6f, scaleAlpha(kWhite, 0.05f));
        p.line(V(x + 20, 8), V(x, 92), 0.6f, scaleAlpha(kWhite, 0.05f));
    }
}

void frameFront(Painter& p, const IconRecipe& r) {
    p.roundRectRing({5.5f, 5.5f, 89, 89}, 10, 4.2f,
                    Paint::vertical(lighten(r.frame, 0.45f), darken(r.frame, 0.3f), 4, 96));
    p.roundRectRing({10.5f, 10.5f, 79, 79}, 6, 1.0f, scaleAlpha(lighten(r.frame, 0.2f), 0.55f));
    const Vec2 corners[] = {V(8, 8), V(92, 8), V(8, 92), V(92, 92)};
    for (Vec2 c : corners) {
        Vec2 d[] = {c + V(0, -5), c + V(5, 0), c + V(0, 5), c + V(-5, 0)};
        // The gradient is tied to the stud's own height, so upper and lower studs are shaded alike
        // instead of each taking a slice of an icon-wide gradient.
        p.polygon(d, Paint::vertical(lighten(r.frame, 0.6f), darken(r.frame, 0.2f), c.y - 5, c.y + 5));
        p.circle(c, 1.4f, Color::rgb(0xe03048));
    }
}

// ---------------------------------------------------------------------------------------------
void potion(Painter& p, Color c) {
    // Half-transparent, so what lies behind shows through the empty part of the bottle.
    Color glass = scaleAlpha(mix(kWhite, c, 0.25f), 0.55f);
    Vec2 bc{50, 62};
    p.circle(bc, 25, glass);
    // A radius 3 less than the bulb's leaves a visible wall of glass around the liquid.
    auto liquid = segmentBelow(bc, 22, 55);
    p.polygon(liquid, Paint::vertical(lighten(c, 0.25f), darken(c, 0.4f), 55, 84));
    // Laid over the straight cut so that the surface looks round, seen slightly from above.
    p.ellipse(V(50, 55), 21, 3, lighten(c, 0.45f));
    p.roundRect({41, 25, 18, 17}, 3, glass);
    p.roundRect({38, 22, 24, 6}, 3, scaleAlpha(mix(kWhite, c, 0.2f), 0.8f));
    p.roundRect({42, 11, 16, 13}, 3, Paint::vertical(lighten(kCork, 0.2f), darken(kCork, 0.25f), 11, 24));
    p.ellipse(V(37, 54), 4.5f, 9, scaleAlpha(kWhite, 0.75f), 0.5f);
    p.circle(V(62, 70), 2.6f, scaleAlpha(kWhite, 0.55f));
    p.circle(V(56, 76), 1.6f, scaleAlpha(kWhite, 0.55f));
    p.circle(V(45, 66), 1.9f, scaleAlpha(kWhite, 0.45f));
}

void vial(Painter& p, Color c) {
    Color glass = scaleAlpha(mix(kWhite, c, 0.25f), 0.55f);
    p.roundRect({37, 24, 26, 64}, 13, glass);
    // Inset by 3 units at the sides and the bottom, which leaves the glass wall visible.
    p.roundRect({40, 48, 20, 37}, 10, Paint::vertical(lighten(c, 0.25f), darken(c, 0.4f), 48, 85));
    p.ellipse(V(50, 49), 9.5f, 2.2f, lighten(c, 0.45f));
    p.roundRect({35, 21, 30, 6}, 3, scaleAlpha(mix(kWhite, c, 0.2f), 0.8f));
    // Comes after the lip and overlaps it by 2 units, so no gap shows between cork and bottle.
    p.roundRect({40, 9, 20, 14}, 3, Paint::vertical(lighten(kCork, 0.2f), darken(kCork, 0.25f), 9, 23));
    p.roundRect({42, 30, 4, 40}, 2, scaleAlpha(kWhite, 0.6f));
    p.circle(V(54, 70), 2, scaleAlpha(kWhite, 0.5f));
    p.circle(V(50, 60), 1.3f, scaleAlpha(kWhite, 0.5f));
}

void book(Painter& p, Color c) {
    // Tilts the book by about 7 degrees around the middle of the drawing space. The restore at the
    // end must match this save, or the caller's later drawing would be tilted too.
    p.save();
    p.translate(50, 50);
    p.rotate(-0.12f);
    p.translate(-50, -50);
    p.roundRect({27, 20, 50, 64}, 4, darken(c, 0.45f));
    p.roundRect({29, 22, 45, 59}, 2, Paint::linear(kCream, darken(kCream, 0.15f), V(60, 0), V(75, 0)));
    // The pages reach x = 74 and the front cover only x = 70, so these strokes at x = 72 fall in
    // the strip of paper that stays visible.
    for (int i = 0; i < 5; ++i) p.line(V(72, 26 + i * 11.f), V(72, 32 + i * 11.f), 0.6f, darken(kCream, 0.35f));
    p.roundRect({22, 17, 48, 63}, 4, Paint::vertical(lighten(c, 0.2f), darken(c, 0.3f), 17, 80));
    p.roundRect({22, 17, 9, 63}, 3, darken(c, 0.35f));
    p.line(V(31, 19), V(31, 78), 1.0f, darken(c, 0.55f));
    Color gold = Color::rgb(0xf0c04a);
    p.ring(V(50, 46), 10, 2.2f, gold);
    Vec2 dia[] = {V(50, 38), V(56, 46), V(50, 54), V(44, 46)};
    p.polygon(dia, Paint::vertical(lighten(gold, 0.4f), darken(gold, 0.2f), 38, 54));
    p.triangle(V(62, 17), V(70, 17), V(70, 25), gold);
    p.triangle(V(62, 80), V(70, 80), V(70, 72), gold);
    p.line(V(36, 66), V(64, 66), 1.2f, scaleAlpha(gold, 0.8f));
    Vec2 ribbon[] = {V(56, 78), V(62, 78), V(62, 92), V(59, 88), V(56, 92)};
    p.polygon(ribbon, Color::rgb(0xd03040));
    p.restore();
}

void gem(Painter& p, Color c) {
    Vec2 A{24, 40}, B{36, 24}, C{64, 24}, D{76, 40}, E{50, 84};
    Vec2 crown[] = {A, B, C, D};
    // Lies under the whole upper half, so slivers not covered by the facets above still show gem
    // colour.
    p.polygon(crown, lighten(c, 0.25f));
    Vec2 table[] = {V(40, 27), V(60, 27), V(66, 38), V(34, 38)};
    p.polygon(table, lighten(c, 0.5f));
    p.triangle(A, B, V(34, 38), lighten(c, 0.1f));
    p.triangle(D, C, V(66, 38), c);
    Vec2 pl[] = {A, V(34, 40), V(50, 40), E};
    Vec2 pm[] = {V(50, 40), V(66, 40), E};
    Vec2 pr[] = {V(66, 40), D, E};
    p.polygon(pl, darken(c, 0.05f));
    // Repaints the right part of the left facet, which pl has already covered, in a lighter tone.
    // The facets then darken from here to the right, as if lit from the upper left.
    p.polygon(std::vector<Vec2>{V(34, 40), V(50, 40), E}, lighten(c, 0.12f));
    p.polygon(pm, darken(c, 0.2f));
    p.polygon(pr, darken(c, 0.42f));
    p.line(A, D, 1.0f, lighten(c, 0.6f));
    fx::star(p, V(42, 31), 6, kWhite, 0.9f, 0);
    fx::star(p, V(62, 58), 3.5f, kWhite, 0.6f, 0);
}

void ingot(Painter& p, Color c) {
    Vec2 boat[] = {V(12, 42), V(22, 46), V(30, 53), V(70, 53), V(78, 46),
                   V(88, 42), V(84, 58), V(73, 73), V(27, 73), V(16, 58)};
    p.polygon(boat, Paint::vertical(lighten(c, 0.35f), darken(c, 0.35f), 42, 73));
    // The raised middle comes next and hides the centre of this ellipse, so only its sides remain
    // as shade.
    p.ellipse(V(50, 53.5f), 21, 4.5f, darken(c, 0.3f));
    p.ellipse(V(50, 46), 15.5f, 13, Paint::radial(lighten(c, 0.6f), darken(c, 0.15f), V(44, 40), 18));
    p.ellipse(V(44, 40), 5, 3, scaleAlpha(kWhite, 0.75f), -0.5f);
    p.line(V(20, 57), V(32, 66), 1.4f, scaleAlpha(lighten(c, 0.6f), 0.8f));
    p.line(V(16, 44), V(26, 50), 1.2f, scaleAlpha(kWhite, 0.7f));
    fx::star(p, V(68, 38), 4.5f, kWhite, 0.85f, 0);
}

void scroll(Painter& p, Color c) {
    p.roundRect({24, 29, 52, 42}, 2, Paint::vertical(kCream, darken(kCream, 0.12f), 29, 71));
    // A constant seed makes the lines of writing identical in each scroll icon. Lengths are 22 to
    // 35 units, so the lines end between x = 54 and 67, short of the right-hand roller at 72.
    uint32_t s = 7;
    for (int i = 0; i < 4; ++i) {
        s = hash32(s);
        float l = 22 + (s % 14);
        p.line(V(32, 38 + i * 8.f), V(32 + l, 38 + i * 8.f), 1.4f, scaleAlpha(Color::rgb(0x5a4030), 0.7f));
    }
    p.circle(V(64, 62), 4.5f, Color::rgb(0xc82a30));
    p.line(V(62, 60), V(66, 64), 1.0f, lighten(Color::rgb(0xc82a30), 0.4f));
    // The rollers come after the sheet and cover 4 units of it at either side, which hides its cut
    // edges.
    for (float x : {14.f, 72.f}) {
        p.roundRect({x, 24, 14, 52}, 7,
                    Paint::linear(lighten(kCream, 0.2f), darken(kCream, 0.25f), V(x, 0), V(x + 14, 0)));
        p.roundRect({x + 2, 18, 10, 7}, 2, Paint::vertical(lighten(c, 0.3f), darken(c, 0.3f), 18, 25));
        p.roundRect({x + 2, 75, 10, 7}, 2, Paint::vertical(lighten(c, 0.3f), darken(c, 0.3f), 75, 82));
        p.line(V(x + 4, 28), V(x + 4, 72), 1.0f, scaleAlpha(kWhite, 0.6f));
    }
}

void coin(Painter& p, Color c) {
    p.circle(V(50, 50), 34, Paint::radial(lighten(c, 0.45f), darken(c, 0.3f), V(40, 38), 48));
    p.ring(V(50, 50), 29, 2.2f, darken(c, 0.35f));
    // The hole is dark paint, not a cut, so the outline added later does not run around its
    // inside.
    p.roundRect({40, 40, 20, 20}, 2, Paint::vertical(darken(c, 0.7f), darken(c, 0.5f), 40, 60));
    p.roundRectRing({38.5f, 38.5f, 23, 23}, 3, 2, darken(c, 0.3f));
    // Four raised marks standing in for the legend.
    Color m = darken(c, 0.4f);
    p.line(V(44, 29), V(56, 29), 2.2f, m);
    p.line(V(50, 25), V(50, 33), 2.2f, m);
    p.line(V(44, 71), V(56, 71), 2.2f, m);
    p.line(V(47, 67), V(45, 75), 2.2f, m);
    p.line(V(53, 67), V(55, 75), 2.2f, m);
    p.line(V(27, 45), V(27, 55), 2.2f, m);
    p.line(V(24, 50), V(31, 50), 2.2f, m);
    p.line(V(73, 45), V(73, 55), 2.2f, m);
    p.line(V(70, 46), V(76, 54), 2.2f, m);
    p.ellipse(V(38, 30), 7, 3, scaleAlpha(kWhite, 0.55f), -0.6f);
}

// Separate from fx::orb, the projectile; calls to effects in this namespace keep the fx:: prefix.
void orb(Painter& p, Color c) {
    Color gold = Color::rgb(0xd8a840);
    Vec2 base[] = {V(32, 78), V(68, 78), V(62, 88), V(38, 88)};
    p.polygon(base, Paint::vertical(lighten(gold, 0.2f), darken(gold, 0.4f), 78, 88));
    p.glow(V(50, 46), 40, scaleAlpha(c, 0.5f));
    p.circle(V(50, 46), 27, Paint::radial(lighten(c, 0.7f), darken(c, 0.35f), V(42, 38), 34));
    Vec2 sw[] = {V(36, 54), V(44, 44), V(56, 44), V(62, 36)};
    p.stroke(sw, 1.5f, 3.5f, scaleAlpha(lighten(c, 0.7f), 0.7f));
    p.ellipse(V(40, 34), 7, 4, scaleAlpha(kWhite, 0.8f), -0.6f);
    // Painted last so that the prongs grip the front of the ball: it ends at y = 73 and they reach
    // up to y = 66.
    for (int k = -1; k <= 1; ++k) p.taper(V(50 + k * 13.f, 80), V(50 + k * 19.f, 66), 4, 1.5f, gold);
}

void elixir(Painter& p, Color c) {
    p.glow(V(50, 52), 44, scaleAlpha(c, 0.7f));
    // The dish has fixed colours; only the ball and the glow follow the item's colour.
    p.ellipse(V(50, 80), 26, 6, Paint::vertical(Color::rgb(0xd0b070), Color::rgb(0x806030), 74, 86));
    p.circle(V(50, 52), 20, Paint::radial(lighten(c, 0.7f), darken(c, 0.25f), V(44, 45), 26));
    Vec2 sw[] = {V(38, 58), V(46, 48), V(56, 54), V(62, 44)};
    p.stroke(sw, 2.5f, 1.2f, scaleAlpha(Color::rgb(0xfff0b0), 0.8f));
    p.ellipse(V(43, 43), 5, 3, scaleAlpha(kWhite, 0.8f), -0.6f);
    fx::star(p, V(72, 30), 5, kWhite, 0.9f, 0);
    fx::star(p, V(26, 36), 3.5f, kWhite, 0.7f, 0);
    fx::star(p, V(74, 66), 3, kWhite, 0.6f, 0);
}

// There is no default branch, so a value outside the enum would draw nothing. makeIcon replaces
// such values with Potion before calling this.
void drawItem(Painter& p, ItemShape s, Color c) {
    switch (s) {
        case ItemShape::Potion:
            potion(p, c);
            break;
        case ItemShape::Vial:
            vial(p, c);
            break;
        case ItemShape::Book:
            book(p, c);
            break;
        case ItemShape::Gem:
            gem(p, c);
            break;
        case ItemShape::Ingot:
            ingot(p, c);
            break;
        case ItemShape::Scroll:
            scroll(p, c);
            break;
        case ItemShape::Coin:
            coin(p, c);
            break;
        case ItemShape::Orb:
            orb(p, c);
            break;
        case ItemShape::Elixir:
            elixir(p, c);
            break;
    }
}

// Tails spread like a fan from behind the head to either side of the emblem's disc, fur-coloured
// with pale tips, so a many-tailed fox reads as one at a glance.
void fanOfTails(eng::Image& img, const IconRecipe& r, float k) {
    // The caller uses this only when tails is above 0; the upper limit keeps the fan readable and
    // the work bounded.
    const int count = std::clamp(r.tails, 1, 12);
    eng::Image layer(img.width(), img.height());
    Painter p(layer);
    p.setTransform(Affine::scaling(k, k));
    const Color fur = r.creature.palette.body, tip = r.creature.palette.accent;
    // The base lies about 7 units from the centre of the small head at (40, 60), whose circle
    // covers the tail roots, as each tail begins 10 units out.
    const Vec2 base = V(46, 64);  // behind the head
    for (int i = 0; i < count; ++i) {
        // A single tail takes the middle of the fan; the general formula would divide 0 by 0.
        float t = count == 1 ? 0.5f : float(i) / float(count - 1);
        // With y down, angles between pi and 2 pi point upward. Five tails sit about 44 degrees
        // apart, from 1.12 pi at the left to 2.10 pi, a little below level on the right.
        float a = kPi * (1.12f + 0.98f * t);  // from the upper left round to the right
        Vec2 u{std::cos(a), std::sin(a)}, n{-u.y, u.x};
        float bend = 4 + t * 3;  // each curls a little the same way, like a fanned brush
        Vec2 pts[] = {base + u * 10, base + u * 22 + n * bend * 0.5f, base + u * 33 + n * bend,
                      base + u * 39 + n * bend};
        p.stroke(pts, 3.5f, 8, Paint::vertical(lighten(fur, 0.2f), darken(fur, 0.25f), 10, 70));
        // Starts at the end of the stroke with nearly its width, 7.5 against 8, so the pale tip
        // continues the tail without a visible step.
        p.taper(pts[3], pts[3] + u * 5 + n * bend * 0.2f, 7.5f, 1.5f, tip);
    }
    // The outline comes before the mask. In the other order ink would also run along the circular
    // cut, where tails are trimmed.
    outline(layer, kInk, std::max(1, int(k)));
    // 38 is just inside the rim ring of radius 40, which is painted later and covers the trimmed
    // ends.
    maskCircle(layer, 50 * k, 50 * k, 38 * k);
    composite(img, layer);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
eng::ImagePtr makeIcon(const IconRecipe& in) {
    // Works on a copy, so the range fixes below never reach the caller's recipe. tails is not
    // checked here but in fanOfTails.
    IconRecipe r = in;
    r.size = std::clamp(r.size, 16, 512);
    if (int(r.kind) > int(IconKind::Soul)) r.kind = IconKind::Item;
    if (int(r.item) >= kItemShapeCount) r.item = ItemShape::Potion;
    const int n = r.size;
    const float k = n / 100.f;
    // The outline grows with the icon but never vanishes: size 96 gives 2 pixels, while size 40
    // would give 0 and is raised to 1.
    const int ow = std::max(1, n / 48);
    auto img = std::make_shared<eng::Image>(n, n);
    Painter p(*img);
    p.setTransform(Affine::scaling(k, k));

    switch (r.kind) {
        case IconKind::Hero: {
            frameBack(p, r);
            // drawPortrait takes pixels, so the 7-unit margin is scaled by hand. At size 200, k is
            // 2, the inset 14 and the portrait box 172 pixels wide.
            float inset = 7 * k;
            drawPortrait(*img, r.creature, {inset, inset, n - 2 * inset, n - 2 * inset});
            frameFront(p, r);
            break;
        }
        case IconKind::Item: {
            frameBack(p, r);
            // The shadow goes onto the icon itself and not onto the layer, or it would be outlined
            // along with the item.
            p.ellipse(V(50, 86), 26, 5, scaleAlpha(kInk, 0.35f));
            eng::Image layer(n, n);
            Painter lp(layer);
            // Shrinks the item to 84% to leave room for frame and outline. x = 50 stays at 50 (8 +
            // 42), while y = 50 moves to 48, lifting the item slightly above its shadow.
            lp.setTransform(Affine::translation(n * 0.08f, n * 0.06f) * Affine::scaling(k * 0.84f, k * 0.84f));
            drawItem(lp, r.item, r.color);
            outline(layer, kInk, ow + 1);
            composite(*img, layer);
            frameFront(p, r);
            break;
        }
        case IconKind::Soul: {
            Color c = r.color;
            p.glow(V(50, 50), 50, scaleAlpha(c, 0.75f));
            p.circle(V(50, 50), 39, Paint::radial(lighten(c, 0.15f), darken(c, 0.65f), V(50, 44), 42));
            // Rays behind the head.
            for (int i = 0; i < 12; ++i) {
                float a = i * kPi / 6 + 0.13f;
                Vec2 u{std::cos(a), std::sin(a)};
                p.taper(V(50, 50) + u * 12, V(50, 50) + u * 37, 5, 0.5f, scaleAlpha(lighten(c, 0.5f), 0.25f));
            }
            // With tails, a smaller head low on the left leaves the upper right for them to fan.
            const bool tailed = r.tails > 0;
            // Size and corner in drawing units. Without tails the head is centred: 13 + 74 / 2 =
            // 50. With tails its centre moves to (40, 60).
            const float hs = tailed ? 60 : 74, hx = tailed ? 10 : 13, hy = tailed ? 30 : 13;
            // Has to come before the head, which then covers the roots of the tails.
            if (tailed) fanOfTails(*img, r, k);
            eng::Image head(int(hs * k), int(hs * k));
            drawPortrait(head, r.creature, {0, 0, float(head.width()), float(head.height())});
            tint(head, lighten(c, 0.35f), 0.45f);
            // Cuts the square portrait to a circle slightly smaller than its box: about 35 units
            // in radius for the large head and 28.4 for the small one, both inside the rim.
            maskCircle(head, head.width() / 2.f, head.height() / 2.f, hs * 0.473f * k);
            composite(*img, head, int(hx * k), int(hy * k));
            // The rim follows the tails and the head so that it lies over anything that reaches
            // the edge.
            p.ring(V(50, 50), 40, 4.5f, Paint::vertical(lighten(r.frame, 0.45f), darken(r.frame, 0.35f), 10, 90));
            p.ring(V(50, 50), 45.5f, 1.2f, scaleAlpha(lighten(c, 0.4f), 0.7f));
            for (int i = 0; i < 4; ++i) {
                // Starts a quarter turn back, which puts the first stud at the top and the others
                // at the right, bottom and left.
                float a = i * kPi / 2 - kPi / 2;
                Vec2 q = V(50, 50) + Vec2{std::cos(a), std::sin(a)} * 40;
                Vec2 d[] = {q + V(0, -4.5f), q + V(4.5f, 0), q + V(0, 4.5f), q + V(-4.5f, 0)};
                p.polygon(d, Paint::vertical(lighten(r.frame, 0.6f), darken(r.frame, 0.2f), q.y - 4, q.y + 4));
            }
            fx::star(p, V(80, 20), 5, kWhite, 0.9f, 0);
            fx::star(p, V(18, 76), 3.5f, kWhite, 0.7f, 0);
            break;
        }
    }
    img->touch();
    return img;
}

// Other fields keep their defaults. makeIcon does not read color for this kind, only the creature,
// background and frame.
IconRecipe heroIcon(const Recipe& hero, eng::Color background) {
    IconRecipe r;
    r.kind = IconKind::Hero;
    r.creature = hero;
    r.background = background;
    return r;
}

IconRecipe itemIcon(ItemShape shape, eng::Color color) {
    IconRecipe r;
    r.kind = IconKind::Item;
    r.item = shape;
    r.color = color;
    return r;
}

// tails keeps its default here, so a caller who wants the fan sets it on the returned recipe.
// background has no effect on this kind.
IconRecipe soulIcon(const Recipe& beast, eng::Color color) {
    IconRecipe r;
    r.kind = IconKind::Soul;
    r.creature = beast;
    r.color = color;
    return r;
}

}  // namespace game::art
