/*
 * Paints the heroes' pictures in code, without loading image files: a hero code selects a recipe,
 * and the recipe yields both the battle sprite and the portrait. The battle effects are drawn
 * frame by frame by small functions that take the progress from 0 to 1. Sprites and effects are
 * built at the first request and then shared from HeroLooks. Portraits live in the image store
 * under a key derived from the hero's icon, and that same key serves to prepare them early, fetch
 * them and find out which hero an image shows.
 */
#include "game/battle/hero_looks.h"

#include <cmath>
#include <memory>
#include <string>

#include "game/art/effects.h"
#include "game/art/icons.h"
#include "game/art/painter.h"
#include "game/art/sprite.h"

namespace game {

using art::Recipe;
using eng::Color;

namespace {

Color rgb(uint32_t v) { return Color::rgb(v); }

Recipe thunderHammer() {  // 托尔斯: broad armoured warrior with a rune war hammer and storm cape
    // A recipe assigns just what sets its hero apart; whatever it leaves out, such as the ears and
    // tail here, keeps the default of Recipe.
    Recipe r;
    r.shape = art::BodyShape::Warrior;
    r.palette = {rgb(0x5a6f8c), rgb(0xf0c83c), rgb(0x2b3344), rgb(0x8fe9ff),
                 rgb(0xe9c39b), rgb(0xc9772e), rgb(0xd8e2ea), rgb(0x9fe6ff)};
    r.weapon = art::Weapon::Hammer;
    r.headgear = art::Headgear::Helmet;
    r.cape = true;
    r.bulk = 1.25f;
    r.seed = 101;
    return r;
}

Recipe cyberNinja() {  // 赛博夜影: slim hooded ninja in black with neon trim and a bright blade
    Recipe r;
    r.shape = art::BodyShape::Warrior;
    r.palette = {rgb(0x1d2230), rgb(0x19f0e0), rgb(0x0d0f16), rgb(0xff3cc8),
                 rgb(0xd9b79a), rgb(0x101218), rgb(0xa8fff6), rgb(0x38f6ff)};
    r.weapon = art::Weapon::Sword;
    r.headgear = art::Headgear::Hood;
    r.bulk = 0.85f;
    r.seed = 100;
    return r;
}

Recipe shadowKing() {  // 影王: crowned, horned dark lord in violet with a long cape and spear
    Recipe r;
    r.shape = art::BodyShape::Warrior;
    r.palette = {rgb(0x3a2350), rgb(0xd4a93a), rgb(0x150c1f), rgb(0xff3b3b),
                 rgb(0x9c8aa8), rgb(0x1a1020), rgb(0x8b7aa3), rgb(0xb45cff)};
    r.weapon = art::Weapon::Spear;
    r.headgear = art::Headgear::Crown;
    r.horns = art::Horns::Curled;
    r.cape = true;
    r.bulk = 1.1f;
    r.seed = 102;
    return r;
}

Recipe spiritSwordsman() {  // 幻灵剑主: pale, elf-eared swordsman in spirit white with a glowing blade
    Recipe r;
    r.shape = art::BodyShape::Warrior;
    r.palette = {rgb(0xdce8f0), rgb(0x5fd6c8), rgb(0x5b7896), rgb(0x6ff0ff),
                 rgb(0xf4dcc4), rgb(0xe8eef6), rgb(0xe6fbff), rgb(0x8ef8ff)};
    r.weapon = art::Weapon::Sword;
    r.ears = art::Ears::Pointed;
    r.cape = true;
    r.bulk = 0.95f;
    r.seed = 111;
    return r;
}

Recipe radiantGod() {  // 光神: crowned god robed in white and gold with a sun staff
    Recipe r;
    r.shape = art::BodyShape::Mage;
    r.palette = {rgb(0xfff6dc), rgb(0xffc83a), rgb(0xc89a40), rgb(0xffe060),
                 rgb(0xffe2c2), rgb(0xfff0a0), rgb(0xffe8a0), rgb(0xfff08a)};
    r.weapon = art::Weapon::Staff;
    r.headgear = art::Headgear::Crown;
    r.bulk = 1.05f;
    r.seed = 112;
    return r;
}

Recipe tigerSage() {  // 虎圣: stout, tiger-eared, orange-maned sage in a jade robe with a staff
    Recipe r;
    r.shape = art::BodyShape::Mage;
    r.palette = {rgb(0x3d6b3a), rgb(0xf0a040), rgb(0x1f2a18), rgb(0xd8f040),
                 rgb(0xf4c080), rgb(0xe8862a), rgb(0xb08850), rgb(0xb8f060)};
    r.weapon = art::Weapon::Staff;
    r.ears = art::Ears::Round;
    r.tail = art::Tail::Thin;
    r.marking = art::Marking::Stripes;
    r.bulk = 1.2f;
    r.seed = 113;
    return r;
}

constexpr int kFx = 160;  // effect frames are square, centred on the hero
constexpr float kPi = 3.14159265f;

using Draw = void (*)(art::Painter&, float t, int i);

// The name must be the one the actor later plays, "0" or "addhp". Not looping lets the animation
// finish, which is when the actor hides the effect. Length is frames over fps: 6 frames at 20 last
// 0.3 seconds.
eng::SpriteFramesPtr effect(const char* name, int frames, double fps, Draw draw) {
    eng::Animation a;
    a.fps = fps;
    a.loop = false;
    for (int i = 0; i < frames; ++i) {
        auto img = std::make_shared<eng::Image>(kFx, kFx);
        art::Painter p(*img);
        // Progress includes both ends: 6 frames get 0, 0.2, 0.4, 0.6, 0.8 and 1. A single frame
        // gets 1, which also avoids dividing by zero.
        draw(p, frames > 1 ? float(i) / float(frames - 1) : 1.f, i);
        img->compact();
        a.frames.push_back(std::move(img));
    }
    auto sf = std::make_shared<eng::SpriteFrames>();
    sf->animations[name] = std::move(a);
    return sf;
}

// Full strength up to `from`, then a straight fall to 0 at t = 1: with from 0.55, t 0.775 gives
// 0.5. `from` must stay below 1, or the division breaks down at the end.
float fadeOut(float t, float from) { return t < from ? 1.f : std::max(0.f, 1.f - (t - from) / (1.f - from)); }

void drawLevelUp(art::Painter& p, float t, int i) {
    const Color gold = rgb(0xffd34a), white = rgb(0xfffbe6);
    float a = fadeOut(t, 0.55f);
    // The pillar stands on y = 150 and grows upward from 40 to 150 pixels, reaching the top edge
    // of the frame at t = 0.625.
    float h = 40 + 110 * std::min(1.f, t * 1.6f);
    p.glow({80, 120}, 60, art::scaleAlpha(gold, 0.45f * a));
    p.setAlpha(a * 0.8f);
    p.roundRect({80 - 26, 150 - h, 52, h}, 22, art::Paint::vertical(art::scaleAlpha(gold, 0), gold, 150 - h, 150));
    p.setAlpha(a);
    art::fx::shock(p, {80, 140}, 20 + 50 * t, 8 + 12 * t, 4, gold, a);
    for (int k = 0; k < 3; ++k) {  // chevrons climbing the pillar
        // The chevrons are a third of a cycle apart and wrap from y = 30 back to 130. At t = 0
        // they stand at about 130, 97 and 63.
        float y = 130 - 100 * std::fmod(t + k / 3.f, 1.f);
        art::Vec2 pts[] = {{66, y + 10}, {80, y}, {94, y + 10}, {94, y + 16}, {80, y + 6}, {66, y + 16}};
        p.polygon(pts, white);
    }
    // The frame number goes into the seed, so the sparks differ between frames but come out the
    // same whenever the effect is built.
    art::fx::sparks(p, {80, 120 - 60 * t}, 20 + 30 * t, 8, 7u + uint32_t(i), gold, a);
    p.setAlpha(1);
}

void drawHit(art::Painter& p, float t, int i) {
    const Color red = rgb(0xff4040), white = rgb(0xffffff);
    // The hit fades from its first frame and reaches zero strength in the last. Meanwhile the glow
    // widens from 30 to 60 and the star shrinks from 32 to 19.
    float a = 1 - t;
    p.glow({80, 80}, 30 + 30 * t, art::scaleAlpha(red, 0.6f * a));
    art::fx::star(p, {80, 80}, 26 * (1 - 0.5f * t) + 6, white, a, 0.3f + t);
    art::fx::sparks(p, {80, 80}, 18 + 36 * t, 7, 31u + uint32_t(i), red, a);
}

void drawHeal(art::Painter& p, float t, int i) {
    const Color green = rgb(0x5cff7a), pale = rgb(0xd8ffd8);
    float a = fadeOut(t, 0.6f);
    p.glow({80, 110}, 50, art::scaleAlpha(green, 0.35f * a));
    for (int k = 0; k < 6; ++k) {
        // The six crosses are a sixth of a cycle apart, and each climbs 1.2 cycles over the
        // effect. At t = 0.25, cross 3 is at 0.3 + 0.5 = 0.8 of its climb, so y is 52.
        float ph = std::fmod(t * 1.2f + k / 6.f, 1.f);
        // The hash depends on the cross alone, not on the frame, so a cross rises in a fixed
        // column between x = 40 and just under 120 instead of jumping about.
        float x = 40 + 80 * (float(art::hash32(uint32_t(k) * 977u) % 100) / 100.f);
        float y = 140 - 110 * ph;
        // A cross swells from 5 to 8 halfway up and shrinks back, while the next line dims it to
        // 40% of the current strength at the top.
        float s = 5 + 3 * std::sin(ph * kPi);
        p.setAlpha(a * (1 - ph * 0.6f));
        p.rect({x - s, y - s * 0.3f, 2 * s, s * 0.6f}, green);  // a small cross
        p.rect({x - s * 0.3f, y - s, s * 0.6f, 2 * s}, green);
        p.circle({x + 9, y + 14}, 2.5f, pale);
    }
    p.setAlpha(1);
    (void)i;
}

void drawShield(art::Painter& p, float t, int i) {
    const Color gold = rgb(0xffe27a), white = rgb(0xffffff);
    float a = fadeOut(t, 0.5f);
    // The shield breathes once, from radius 46 to 56 and back.
    float r = 46 + 10 * std::sin(t * kPi);
    p.glow({80, 80}, r + 12, art::scaleAlpha(gold, 0.3f * a));
    p.setAlpha(a);
    std::vector<art::Vec2> hex;
    for (int k = 0; k < 6; ++k) {
        // Corners lie 60 degrees apart, starting at 30, and the t term turns the whole hexagon by
        // 0.4 radians over the effect.
        float ang = kPi / 6 + k * kPi / 3 + t * 0.4f;
        hex.push_back({80 + r * std::cos(ang), 80 + r * std::sin(ang)});
    }
    // The remainder closes the outline by joining corner 5 to corner 0.
    for (int k = 0; k < 6; ++k) p.line(hex[size_t(k)], hex[size_t((k + 1) % 6)], 4, gold);
    art::fx::star(p, {80 + r * 0.6f, 80 - r * 0.6f}, 10, white, a);
    p.setAlpha(1);
    (void)i;
}

// The portrait's backdrop and frame by hero code: the heroes a player can hold each get their own
// colour, the rest a plain one.
struct IconColours {
    eng::Color background, frame;
};
// The codes listed here are the same six that have their own recipe in heroRecipe; a hero added to
// one switch needs an entry in the other to look complete.
IconColours iconColours(int code) {
    switch (code) {
        case 0: return {eng::Color::rgb(0x173c48), eng::Color::rgb(0x5fd0e0)};
        case 1: return {eng::Color::rgb(0x24325a), eng::Color::rgb(0x9ab8e8)};
        case 2: return {eng::Color::rgb(0x33204c), eng::Color::rgb(0xb48ae8)};
        case 11: return {eng::Color::rgb(0x4a3412), eng::Color::rgb(0xffd860)};
        case 12: return {eng::Color::rgb(0x4a4226), eng::Color::rgb(0xfff0b0)};
        case 13: return {eng::Color::rgb(0x4a2614), eng::Color::rgb(0xf0a050)};
        default: return {eng::Color::rgb(0x2c3038), eng::Color::rgb(0x9098a8)};
    }
}

}  // namespace

Recipe heroRecipe(int code) {
    switch (code) {
        case 0: return cyberNinja();
        case 1: return thunderHammer();
        case 2: return shadowKing();
        case 11: return spiritSwordsman();
        case 12: return radiantGod();
        case 13: return tigerSage();
        default: {
            Recipe r;
            // A code without its own recipe still gets a figure, with default features and its own
            // seed: code 3 gives 203, apart from the seeds used above.
            r.seed = uint32_t(200 + code);
            return r;
        }
    }
}

eng::SpriteFramesPtr HeroLooks::body(int code) {
    // The reference into the map lets the new sprite be stored where the lookup found nothing.
    // Actors of the same hero share these frames, so a change to them would show on all of them.
    auto& slot = bodies_[code];
    if (!slot) slot = art::makeSprite(heroRecipe(code));
    return slot;
}

eng::SpriteFramesPtr HeroLooks::levelUp() {
    // Built at the first call and shared afterwards; the other effects below work the same way. 12
    // frames at 14 per second last about 0.86 seconds.
    if (!levelUp_) levelUp_ = effect("0", 12, 14, drawLevelUp);
    return levelUp_;
}
eng::SpriteFramesPtr HeroLooks::hit() {
    if (!hit_) hit_ = effect("0", 6, 20, drawHit);
    return hit_;
}
eng::SpriteFramesPtr HeroLooks::heal() {
    // This animation is called "addhp", unlike the "0" of the others, because the actor plays it
    // by that name.
    if (!heal_) heal_ = effect("addhp", 10, 14, drawHeal);
    return heal_;
}
eng::SpriteFramesPtr HeroLooks::absoluteDefence() {
    if (!shield_) shield_ = effect("0", 8, 12, drawShield);
    return shield_;
}

namespace {
std::string pictureKey(int code) { return "icon/" + Icon::hero(code).toString(); }

eng::ImagePtr makeHeroPicture(int code) {
    const IconColours c = iconColours(code);
    // The frame colour and size are set after heroIcon has returned its recipe, so they replace
    // whatever it put there.
    art::IconRecipe r = art::heroIcon(heroRecipe(code), c.background);
    r.frame = c.frame;
    r.size = 128;
    return art::makeIcon(r);
}
}  // namespace

eng::ImagePtr heroPicture(eng::ImageStore& store, Icon icon) {
    // An icon of another kind or with an index outside 0 to kHeroCount - 1 gives nullptr, and the
    // store isn't touched.
    if (icon.kind != Icon::Kind::Hero || icon.index < 0 || icon.index >= Icon::kHeroCount) return nullptr;
    const std::string key = pictureKey(icon.index);
    // The key is the one prepareHeroPictures uses. finish() comes before the lookup, so the choice
    // between reusing and painting is made after it.
    store.finish(key);
    if (eng::ImagePtr img = store.get(key)) return img;
    return store.putNew(key, makeHeroPicture(icon.index));
}

void prepareHeroPictures(eng::ImageStore& store) {
    for (int code = 0; code < Icon::kHeroCount; ++code)
        store.prepare(pictureKey(code), [code](eng::ImageStore& s) {
            // The portrait may have been stored by heroPicture before this task runs, and the
            // check avoids painting it twice. The code is captured by value because the loop
            // variable is gone by then.
            if (!s.has(pictureKey(code))) s.putNew(pictureKey(code), makeHeroPicture(code));
        });
}

std::optional<Icon> heroShownBy(const eng::ImageStore& store, const eng::ImagePtr& image) {
    // A null image must be turned away first: the lookup below also gives null for a portrait not
    // in the store, so null would match the first such hero.
    if (!image) return std::nullopt;
    // Images are compared by identity, not by pixels, so a copy of a portrait isn't recognised.
    for (int code = 0; code < Icon::kHeroCount; ++code)
        if (store.get("icon/" + Icon::hero(code).toString()) == image) return Icon::hero(code);
    return std::nullopt;
}

}  // namespace game
