#include "game/battle/enemy_looks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "game/art/effects.h"
#include "game/art/painter.h"
#include "game/art/sprite.h"

namespace game {

using art::BodyShape;
using art::Recipe;
using eng::Color;

namespace {

Color rgb(uint32_t v) { return Color::rgb(v); }

// Palette: body, accent, dark, eye, skin, hair, metal, magic.
art::Palette pal(uint32_t body, uint32_t accent, uint32_t dark, uint32_t eye, uint32_t skin = 0xe8c4a0,
                 uint32_t hair = 0x2a2024, uint32_t metal = 0xc9d3de, uint32_t magic = 0x7fd4ff) {
    return {rgb(body), rgb(accent), rgb(dark), rgb(eye), rgb(skin), rgb(hair), rgb(metal), rgb(magic)};
}

// One line per look; the fields a recipe leaves alone keep their defaults.
struct Look {
    BodyShape shape;
    art::Palette palette;
    art::Weapon weapon = art::Weapon::None;
    art::Headgear headgear = art::Headgear::None;
    art::Horns horns = art::Horns::None;
    art::Ears ears = art::Ears::None;
    art::Tail tail = art::Tail::None;
    art::Wings wings = art::Wings::None;
    art::Marking marking = art::Marking::None;
    int eyes = 2;
    bool spikes = false;
    bool cape = false;
    bool mane = false;
    float bulk = 1.0f;
};

Recipe toRecipe(const Look& l, int size, uint32_t seed) {
    Recipe r;
    r.shape = l.shape;
    r.palette = l.palette;
    r.size = size;
    r.weapon = l.weapon;
    r.headgear = l.headgear;
    r.horns = l.horns;
    r.ears = l.ears;
    r.tail = l.tail;
    r.wings = l.wings;
    r.marking = l.marking;
    r.eyes = l.eyes;
    r.spikes = l.spikes;
    r.cape = l.cape;
    r.mane = l.mane;
    r.bulk = l.bulk;
    r.seed = seed;
    return r;
}

using W = art::Weapon;
using H = art::Headgear;
using Ho = art::Horns;
using E = art::Ears;
using T = art::Tail;
using Wi = art::Wings;
using M = art::Marking;

// By enemy-kind index.
const Look kEnemyLooks[kEnemyKindCount] = {
    // 夜蝙蝠: a dusky bat with red eyes
    {.shape = BodyShape::Bat, .palette = pal(0x4a3a5c, 0xc07a9a, 0x261b33, 0xff3b3b), .ears = E::Pointed},
    // 食人花: a green stalk rearing a pink, thorny bloom
    {.shape = BodyShape::Serpent, .palette = pal(0x4f9a3a, 0xff5fa2, 0x2a5a22, 0xffe04a), .marking = M::Spots, .spikes = true},
    // 岩石怪: a grey boulder brute
    {.shape = BodyShape::Golem, .palette = pal(0x8a8578, 0xb8ad92, 0x4d4a42, 0xffb347), .marking = M::Spots},
    // 紫石魔: a violet stone demon with glowing runes
    {.shape = BodyShape::Golem, .palette = pal(0x6b4a8e, 0xd08cff, 0x33224a, 0xff4ff0, 0xe8c4a0, 0x2a2024, 0xc9d3de, 0xd08cff),
     .horns = Ho::Small, .marking = M::Runes},
    // 影蝠灵蛇: a shadow snake on bat wings
    {.shape = BodyShape::Serpent, .palette = pal(0x3b3450, 0x8a7ab8, 0x1c1828, 0x8affc8), .wings = Wi::Bat},
    // 宝袋灵蛇妖: a fat snake banded with gold like a coin purse
    {.shape = BodyShape::Serpent, .palette = pal(0x3f8a5a, 0xf0c43c, 0x245236, 0xff5a3c), .marking = M::Stripes, .bulk = 1.25f},
    // 铃翼匣齿魔: a toothy, one-eyed wooden box on golden wings
    {.shape = BodyShape::Bat, .palette = pal(0x8a5a2e, 0xf0c43c, 0x4a2e18, 0xff3b3b, 0xe8c4a0, 0x2a2024, 0xf0c43c, 0xffe08a),
     .ears = E::Round, .wings = Wi::Feather, .marking = M::Stripes, .eyes = 1, .spikes = true, .bulk = 1.3f},
    // 岩王: a crowned king of rock
    {.shape = BodyShape::Golem, .palette = pal(0x7a6a58, 0xe0b040, 0x3e342a, 0xffd24a), .headgear = H::Crown, .spikes = true,
     .bulk = 1.3f},
    // 蓝灵魔: a horned blue wisp
    {.shape = BodyShape::Spirit, .palette = pal(0x3a7ae0, 0x9ad8ff, 0x1c3a78, 0xffffff, 0xe8c4a0, 0x2a2024, 0xc9d3de, 0x6ad0ff),
     .horns = Ho::Small},
    // 恶灵幻姬: a pale, hooded phantom maiden with a staff
    {.shape = BodyShape::Mage, .palette = pal(0x7a5a9a, 0xe0c0ff, 0x3a2850, 0xff4ff0, 0xd8d0e8, 0xe8e0f8, 0xc9d3de, 0xc27aff),
     .weapon = W::Staff, .headgear = H::Hood},
    // 紫妖灵蛇: a horned purple snake
    {.shape = BodyShape::Serpent, .palette = pal(0x7a3aa0, 0xe07aff, 0x3a1a50, 0xffe04a), .horns = Ho::Small, .marking = M::Spots},
    // 幻蓝灵鹰: a blue eagle on feathered wings
    {.shape = BodyShape::Bat, .palette = pal(0x3a6ac0, 0xe8f0ff, 0x1c3470, 0xffd24a), .tail = T::Bushy, .wings = Wi::Feather},
    // 黑紫煞影: a black-violet shade with red eyes
    {.shape = BodyShape::Spirit, .palette = pal(0x2a1a3a, 0x8a4ac0, 0x120a1a, 0xff2a2a, 0xe8c4a0, 0x2a2024, 0xc9d3de, 0x9a4aff),
     .horns = Ho::Long, .spikes = true},
    // 钳霸蛛蟹王: a spiky crowned spider-crab
    {.shape = BodyShape::Insect, .palette = pal(0x9a4a2a, 0xe8a040, 0x4a2010, 0xffe04a), .headgear = H::Crown, .eyes = 4,
     .spikes = true, .bulk = 1.2f},
    // 地底邪爪怪: an earthy burrower with great claws
    {.shape = BodyShape::Beast, .palette = pal(0x6a4a2e, 0xc8a070, 0x3a2818, 0xff5a2a), .weapon = W::Claws, .ears = E::Round,
     .tail = T::Thin, .spikes = true, .bulk = 1.2f},
    // 幻紫蚀心潭: a violet pool with three eyes
    {.shape = BodyShape::Slime, .palette = pal(0x8a3ac0, 0xe89aff, 0x421a60, 0xfff04a, 0xe8c4a0, 0x2a2024, 0xc9d3de, 0xe07aff),
     .eyes = 3},
    // 幽蓝噬灵潭: a deep blue pool of many eyes
    {.shape = BodyShape::Slime, .palette = pal(0x1a3a8a, 0x5ab0ff, 0x0a1a4a, 0x8affff, 0xe8c4a0, 0x2a2024, 0xc9d3de, 0x5ab0ff),
     .marking = M::Runes, .eyes = 4},
    // 青羽幻雀: a green sparrow
    {.shape = BodyShape::Bat, .palette = pal(0x3aa06a, 0xd8f0a0, 0x1c5a38, 0x1a1a1a), .tail = T::Thin, .wings = Wi::Feather},
    // 白羽空灵使: a white-winged envoy with a staff
    {.shape = BodyShape::Mage, .palette = pal(0xe8ecf4, 0x9ad0ff, 0x8a94aa, 0x3a8ee0, 0xf2dcc8, 0xf0f0ff, 0xd8e2ea, 0x9ad0ff),
     .weapon = W::Staff, .headgear = H::Hood, .wings = Wi::Feather},
    // 宝袋紫蛇妖: a fat purple snake banded with gold
    {.shape = BodyShape::Serpent, .palette = pal(0x6a2a8a, 0xf0c43c, 0x381848, 0x7affa0), .marking = M::Stripes, .bulk = 1.25f},
    // 邪眸鬼面: a bone mask with one evil eye
    {.shape = BodyShape::Spirit, .palette = pal(0xd8d0c0, 0xa02a2a, 0x5a5048, 0xff2a2a, 0xe8c4a0, 0x2a2024, 0xc9d3de, 0xff5a3a),
     .horns = Ho::Curled, .eyes = 1},
    // 暗夜蝙蝠: a big night-black bat, horned
    {.shape = BodyShape::Bat, .palette = pal(0x1c1e30, 0x5a6ac0, 0x0a0a14, 0xff2a2a), .horns = Ho::Small, .ears = E::Long,
     .spikes = true, .bulk = 1.2f},
    // 澜海鱼叉使: a sea-green harpooner
    {.shape = BodyShape::Warrior, .palette = pal(0x2a8a8a, 0x9af0e0, 0x164a50, 0xffe04a, 0x9ac8c0, 0x1a3a40, 0xd8e2ea, 0x6af0ff),
     .weapon = W::Spear, .headgear = H::Helmet, .marking = M::Stripes},
    // 幽影鼠煞: a shadow rat with a thin tail
    {.shape = BodyShape::Beast, .palette = pal(0x3a3a48, 0x8a7a9a, 0x1a1a22, 0xff2a2a), .ears = E::Round, .tail = T::Thin,
     .bulk = 0.9f},
    // 红魔蟹尊: a horned red crab lord
    {.shape = BodyShape::Insect, .palette = pal(0xc03a2a, 0xffb060, 0x601a10, 0xffe04a), .horns = Ho::Small, .spikes = true,
     .bulk = 1.3f},
    // 狱渊狼魔使: an abyssal wolf with a burning mane
    {.shape = BodyShape::Beast, .palette = pal(0x2a2030, 0xe04a2a, 0x120c18, 0xff6a2a, 0xe8c4a0, 0x2a2024, 0xc9d3de, 0xff5a2a),
     .ears = E::Pointed, .tail = T::Bushy, .spikes = true, .mane = true},
    // 灵晶哥布邪灵: a small green goblin with a crystal staff
    {.shape = BodyShape::Warrior, .palette = pal(0x5a7a3a, 0x6af0ff, 0x2a3a1a, 0xffe04a, 0x8ac060, 0x2a2a1a, 0xc9d3de, 0x6af0ff),
     .weapon = W::Staff, .headgear = H::Hood, .ears = E::Pointed, .bulk = 0.85f},
    // 烛龙残魂刃卫: a dragon-horned blade guard in ember armour
    {.shape = BodyShape::Warrior, .palette = pal(0x8a2a1a, 0xffa03a, 0x3a120a, 0xffd24a, 0xc09080, 0x1a0a0a, 0xd8c8b8, 0xff8a2a),
     .weapon = W::Sword, .headgear = H::Helmet, .horns = Ho::Long, .tail = T::Spiked, .cape = true},
};

// By boss index.
const Look kBossLooks[kBossKindCount] = {
    // Boos灵齿巨鼠: a giant rat with shining teeth
    {.shape = BodyShape::Beast, .palette = pal(0x7a6a5a, 0xf0e8d0, 0x3a3028, 0xff3b3b), .ears = E::Round, .tail = T::Thin,
     .bulk = 1.3f},
    // Booss沙夜狂魔: a sand-coloured brute with curled horns
    {.shape = BodyShape::Golem, .palette = pal(0xc8a060, 0x5a3a8a, 0x6a4a28, 0xff4a2a), .horns = Ho::Curled, .marking = M::Stripes,
     .spikes = true, .bulk = 1.2f},
    // Boos紫晶炎角魔: an amethyst demon with flaming horns and claws
    {.shape = BodyShape::Warrior, .palette = pal(0x7a3ab0, 0xff8a2a, 0x3a1a5a, 0xffd24a, 0xb08ad0, 0x2a1020, 0xd8c0ff, 0xff8a2a),
     .weapon = W::Claws, .horns = Ho::Long, .marking = M::Runes, .spikes = true, .bulk = 1.2f},
    // Boos邪斧黄角魔: a hulking yellow-horned axeman
    {.shape = BodyShape::Warrior, .palette = pal(0x6a3a2a, 0xf0c43c, 0x3a1a10, 0xff3b3b, 0xc08a6a, 0x1a0a0a, 0xb8c0c8, 0xffd24a),
     .weapon = W::Axe, .horns = Ho::Long, .spikes = true, .bulk = 1.3f},
    // Boos浴火凤尊: a phoenix of fire on feathered wings
    {.shape = BodyShape::Dragon, .palette = pal(0xe04a1a, 0xffd23a, 0x8a1a0a, 0xffffa0, 0xe8c4a0, 0x2a2024, 0xc9d3de, 0xffa02a),
     .headgear = H::Crown, .tail = T::Bushy, .wings = Wi::Feather},
    // Boos灵晶翼蛇尊: a crowned crystal wyrm on feathered wings
    {.shape = BodyShape::Dragon, .palette = pal(0x3ac0c0, 0xe0ffff, 0x1a6a70, 0xff4ff0, 0xe8c4a0, 0x2a2024, 0xc9d3de, 0x8affff),
     .headgear = H::Crown, .tail = T::Thin, .wings = Wi::Feather, .marking = M::Runes},
    // Boos血口焚鲸煞: a great burning whale-maw with blood-red spines
    {.shape = BodyShape::Slime, .palette = pal(0x2a3a6a, 0xe02a2a, 0x101a3a, 0xffa02a, 0xe8c4a0, 0x2a2024, 0xc9d3de, 0xff6a2a),
     .marking = M::Stripes, .spikes = true, .bulk = 1.3f},
    // Boos弑魂灰狼: a grey wolf with a heavy mane
    {.shape = BodyShape::Beast, .palette = pal(0x8a8a94, 0xd8d8e0, 0x3a3a44, 0x8affff), .ears = E::Pointed, .tail = T::Bushy,
     .spikes = true, .mane = true, .bulk = 1.2f},
    // Boos紫幻时零幽颅: a violet ghost skull
    {.shape = BodyShape::Spirit, .palette = pal(0xd8c8e8, 0x9a4aff, 0x4a3a5a, 0xb45cff, 0xe8c4a0, 0x2a2024, 0xc9d3de, 0x9a4aff),
     .horns = Ho::Curled, .marking = M::Runes, .spikes = true},
    // Booss灵齿巨鼠Lv15: the giant rat grown older: darker, spined and crowned
    {.shape = BodyShape::Beast, .palette = pal(0x4a3e36, 0xf0e8d0, 0x221a16, 0xff2a2a), .headgear = H::Crown, .ears = E::Round,
     .tail = T::Spiked, .spikes = true, .bulk = 1.3f},
    // Booss幻灵剑主: a caped swordmaster in silver-blue
    {.shape = BodyShape::Warrior, .palette = pal(0x3a5a9a, 0xd8e8ff, 0x1a2a4a, 0x6af0ff, 0xe8c4a0, 0xd8e0f0, 0xe8f0ff, 0x6ad0ff),
     .weapon = W::Sword, .headgear = H::Helmet, .marking = M::Runes, .cape = true},
    // Booss幻翼剑尾姬: a pink winged maiden with a blade tail
    {.shape = BodyShape::Warrior, .palette = pal(0xd86aa0, 0xffe0f0, 0x6a2a4a, 0x8a3aff, 0xf2d0c0, 0xffb0d8, 0xe8f0ff, 0xff8ad8),
     .weapon = W::Sword, .tail = T::Spiked, .wings = Wi::Feather, .bulk = 0.9f},
    // Booss炽天使: a crowned seraph, white and gold
    {.shape = BodyShape::Mage, .palette = pal(0xf4f0e0, 0xf0c43c, 0xb8a070, 0xffa02a, 0xf2dcc8, 0xffe08a, 0xfff0c0, 0xffd24a),
     .weapon = W::Staff, .headgear = H::Crown, .wings = Wi::Feather, .cape = true},
    // Booss雷霄云主: a storm lord in thunder-blue robes
    {.shape = BodyShape::Mage, .palette = pal(0x2a3a7a, 0xffe04a, 0x121a3a, 0xfff04a, 0xd8c8b8, 0xe0e8ff, 0xc9d3de, 0xfff04a),
     .weapon = W::Staff, .headgear = H::Hat, .marking = M::Runes, .cape = true},
};

// Timing of every body animation (the art's own rates).
struct Timing {
    const char* name;
    double fps;
    bool loop;
};
constexpr Timing kBodyAnims[] = {{"idle", 5, true}, {"attack1", 12, false}, {"attack2", 12, false}, {"over", 10, false}};

std::string key(const std::string& look, const char* anim, size_t frame) {
    return "looks/" + look + "/" + anim + "/" + std::to_string(frame);
}

std::string groupOf(const std::string& look) { return "looks/" + look; }

// The frames of a finished sprite as they are kept: a frame that repeats an earlier one shares
// its pixels.
eng::ImageStore::Batch keepable(const std::string& look, std::span<const Timing> anims, const eng::SpriteFrames& made) {
    auto same = [](const eng::Image& a, const eng::Image& b) {
        const eng::Image::Box p = a.box(), q = b.box();
        return a.width() == b.width() && a.height() == b.height() && p.x == q.x && p.y == q.y && p.w == q.w &&
               p.h == q.h && std::equal(a.boxPixels(), a.boxPixels() + a.bytes() / 4, b.boxPixels());
    };
    eng::ImageStore::Batch out;
    std::vector<eng::ImagePtr> kept;
    for (const Timing& t : anims) {
        auto it = made.animations.find(t.name);
        if (it == made.animations.end()) continue;
        for (size_t i = 0; i < it->second.frames.size(); ++i) {
            eng::ImagePtr img = it->second.frames[i];
            auto twin = std::find_if(kept.begin(), kept.end(), [&](const eng::ImagePtr& k) { return same(*k, *img); });
            if (twin != kept.end()) img = *twin;
            else kept.push_back(img);
            out.emplace_back(key(look, t.name, i), std::move(img));
        }
    }
    return out;
}

// Makes the frames and keeps them in the store, unless they are there already; either way the
// frames themselves, not a second look at the store: another thread's put may already have let
// them go for the budget, and an animation without frames never ends.
template <class Make>
eng::ImageStore::Batch makeInto(eng::ImageStore& store, const std::string& look, std::span<const Timing> anims,
                                Make&& make) {
    if (eng::ImageStore::Batch found = store.getGroup(groupOf(look)); !found.empty()) return found;
    eng::SpriteFramesPtr made = make();
    eng::ImageStore::Batch batch = keepable(look, anims, *made);
    store.putGroup(groupOf(look), batch);
    return batch;
}

eng::SpriteFramesPtr assemble(std::span<const Timing> anims, const eng::ImageStore::Batch& batch,
                              const std::string& look) {
    auto frames = std::make_shared<eng::SpriteFrames>();
    for (const Timing& t : anims) {
        eng::Animation a{{}, t.fps, t.loop};
        for (size_t i = 0;; ++i) {
            const std::string k = key(look, t.name, i);
            auto it = std::find_if(batch.begin(), batch.end(), [&](const auto& e) { return e.first == k; });
            if (it == batch.end() || !it->second) break;
            a.frames.push_back(it->second);
        }
        if (!a.frames.empty()) frames->animations[t.name] = std::move(a);
    }
    return frames;
}

// Frames kept in the store under looks/<look>/<anim>/<i>, as one group. A preparation still
// under way is finished first (here, if the helper has not started it), so the frames are made
// once and are the ones the helper made; nothing there yet: made now.
template <class Make>
eng::SpriteFramesPtr cached(eng::SceneTree& tree, const std::string& look, std::span<const Timing> anims,
                            Make&& make) {
    eng::ImageStore& store = tree.images();
    const std::string group = groupOf(look);
    store.finish(group);
    // A kind that is on the field already shares the set its first one was given.
    if (auto made = store.findMade(group)) return std::static_pointer_cast<const eng::SpriteFrames>(made);
    eng::ImageStore::Batch batch = store.getGroup(group);
    bool grouped = !batch.empty();
    if (batch.empty()) {
        // Frames put one by one under the same names (a test's stand-ins) are taken as they are.
        for (const Timing& t : anims)
            for (size_t i = 0;; ++i) {
                eng::ImagePtr img = store.get(key(look, t.name, i));
                if (!img) break;
                batch.emplace_back(key(look, t.name, i), std::move(img));
            }
    }
    if (batch.empty()) {
        batch = makeInto(store, look, anims, make);
        grouped = true;
    }
    eng::SpriteFramesPtr frames = assemble(anims, batch, look);
    if (grouped) store.rememberMade(group, frames);  // stand-ins put one by one are not a group
    return frames;
}

eng::SpriteFramesPtr makeHitFlash(int size) {
    auto frames = std::make_shared<eng::SpriteFrames>();
    eng::Animation& a = frames->animations["0"];
    a.fps = 20;
    a.loop = false;
    const int n = 6;
    const int px = size * 3 / 4;
    for (int i = 0; i < n; ++i) {
        auto img = std::make_shared<eng::Image>(px, px);
        art::Painter p(*img);
        const float t = (i + 1) / float(n);
        const float fade = 1.f - t * t;
        const eng::Vec2 c{px / 2.f, px / 2.f};
        p.glow(c, px * (0.2f + 0.3f * t), art::scaleAlpha(rgb(0xffe6a0), 0.8f * fade));
        art::fx::star(p, c, px * (0.18f + 0.22f * t), rgb(0xfff8e0), fade, 0.3f + t);
        art::fx::sparks(p, c, px * (0.15f + 0.33f * t), 7, 91u + uint32_t(size), rgb(0xffb040), fade);
        img->compact();
        a.frames.push_back(std::move(img));
    }
    return frames;
}

eng::SpriteFramesPtr makeUnderBody(int size) {
    auto frames = std::make_shared<eng::SpriteFrames>();
    eng::Animation& a = frames->animations["idle"];
    a.fps = 8;
    const int n = 8;
    const int w = size * 5 / 4, h = size / 3;
    for (int i = 0; i < n; ++i) {
        auto img = std::make_shared<eng::Image>(w, h);
        art::Painter p(*img);
        const float pulse = 0.5f + 0.5f * std::sin(i / float(n) * 6.2831853f);
        const eng::Vec2 c{w / 2.f, h / 2.f};
        p.ellipse(c, w * 0.42f, h * 0.30f, art::scaleAlpha(rgb(0x7a1aa0), 0.45f + 0.2f * pulse));
        p.ellipseRing(c, w * (0.40f + 0.04f * pulse), h * (0.30f + 0.04f * pulse), 3,
                      art::scaleAlpha(rgb(0xff6ad8), 0.7f + 0.3f * pulse));
        p.ellipseRing(c, w * 0.30f, h * 0.21f, 2, art::scaleAlpha(rgb(0xffb0f0), 0.5f));
        for (int k = 0; k < 6; ++k) {
            float ang = (k / 6.f + i / float(n * 6)) * 6.2831853f;
            eng::Vec2 q{c.x + std::cos(ang) * w * 0.36f, c.y + std::sin(ang) * h * 0.26f};
            p.glow(q, h * 0.14f, art::scaleAlpha(rgb(0xffd0ff), 0.6f + 0.4f * pulse));
        }
        img->compact();
        a.frames.push_back(std::move(img));
    }
    return frames;
}

constexpr Timing kHitFlashAnims[] = {{"0", 20, false}};
constexpr Timing kUnderBodyAnims[] = {{"idle", 8, true}};

std::string hitFlashLook(int size) { return "受击特效" + std::to_string(size); }
std::string underBodyLook(int size) { return "Boos的体下特效" + std::to_string(size); }

// Queues the making of one look on the store's helper; the job is named like the look's group.
template <class Make>
void prepareLook(eng::ImageStore& store, const std::string& look, std::span<const Timing> anims, Make make) {
    store.prepare(groupOf(look), [look, anims, make](eng::ImageStore& s) { makeInto(s, look, anims, make); });
}

// A body's look is made an animation per step, so between a page's frames each step is a slice
// of work that fits; the frames are put as one group once the last is made.
void prepareBodyLook(eng::ImageStore& store, const std::string& look, const Recipe& r) {
    auto steps = std::make_shared<art::SpriteSteps>(r);
    store.prepareSteps(groupOf(look), [look, steps, first = true](eng::ImageStore& s) mutable {
        // Made already (the stage was entered before): nothing to paint.
        if (std::exchange(first, false) && !s.getGroup(groupOf(look)).empty()) return true;
        if (!steps->step()) return false;
        makeInto(s, look, kBodyAnims, [&] { return steps->frames(); });
        return true;
    });
}

eng::SpriteFramesPtr bodyFrames(eng::SceneTree& tree, const std::string& name, const Recipe& r) {
    return cached(tree, name, kBodyAnims, [&] { return art::makeSprite(r); });
}

}  // namespace

Recipe enemyRecipe(const EnemyKind& kind) { return toRecipe(kEnemyLooks[kind.index], kEnemyBodySize, 500 + kind.index); }
Recipe bossRecipe(const BossKind& kind) { return toRecipe(kBossLooks[kind.index], kBossBodySize, 700 + kind.index); }

eng::SpriteFramesPtr enemyFrames(eng::SceneTree& tree, const EnemyKind& kind) {
    return bodyFrames(tree, kind.name, enemyRecipe(kind));
}

eng::SpriteFramesPtr bossFrames(eng::SceneTree& tree, const BossKind& kind) {
    return bodyFrames(tree, kind.name, bossRecipe(kind));
}

eng::SpriteFramesPtr hitFlashFrames(eng::SceneTree& tree, int size) {
    return cached(tree, hitFlashLook(size), kHitFlashAnims, [size] { return makeHitFlash(size); });
}

eng::SpriteFramesPtr underBodyFrames(eng::SceneTree& tree, int size) {
    return cached(tree, underBodyLook(size), kUnderBodyAnims, [size] { return makeUnderBody(size); });
}

void prepareStageLooks(eng::ImageStore& store, const StageRow& row) {
    for (const char* name : row.pool)
        if (const EnemyKind* kind = findEnemyKind(name)) prepareBodyLook(store, kind->name, enemyRecipe(*kind));
    prepareLook(store, hitFlashLook(kEnemyBodySize), kHitFlashAnims, [] { return makeHitFlash(kEnemyBodySize); });
    if (const BossKind* boss = row.boss ? findBossKind(row.boss) : nullptr) {
        prepareBodyLook(store, boss->name, bossRecipe(*boss));
        prepareLook(store, hitFlashLook(kBossBodySize), kHitFlashAnims, [] { return makeHitFlash(kBossBodySize); });
        prepareLook(store, underBodyLook(kBossBodySize), kUnderBodyAnims, [] { return makeUnderBody(kBossBodySize); });
    }
}

}  // namespace game
