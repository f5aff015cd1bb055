/*
 * Turns a soul index into a picture. A table of 19 looks, built once on first use, holds a
 * creature recipe, a glow, a trim and a tail count per soul; soulLook makes an icon recipe from an
 * entry, and soulPicture renders it and keeps it in the image store under a key made from the
 * index. prepareSoulPictures fills the same keys ahead of time, so both ways must go through
 * pictureKey. An index outside the table leads to one shared plain emblem.
 */
#include "game/panels/soul_looks.h"

#include <array>
#include <string>

namespace game {

namespace {

using art::BodyShape;
using art::Ears;
using art::Headgear;
using art::Horns;
using art::Marking;
using art::Tail;
using art::Weapon;
using art::Wings;
using eng::Color;

// One soul's look: the creature on its emblem, the glow colour and the trim (gold for the rare
// ones, silver for the common ones).
struct SoulLook {
    art::Recipe beast;
    Color glow;
    Color trim;
    // Copied into the icon recipe by soulLook; it is separate from the tail kind set in the
    // creature recipe.
    int tails = 0;  // shown fanned out behind the head
};

constexpr Color kSilver = Color::rgb(0xc9d3de);
constexpr Color kGold = Color::rgb(0xe8c35a);
// A third trim beside gold and silver, used for souls 9, 11, 16, 17 and 18. The trim does not
// decide which slots are animated: soulGlows has its own list, which also names the gold-trimmed 5
// and 7.
constexpr Color kViolet = Color::rgb(0xc58aff);

// Seven neighbouring numbers of the same type, so two swapped colours still compile; keep to the
// order body, accent, dark, eye, magic, skin, hair. The Mage and Warrior entries below pass all
// seven, while the other shapes stop at five and take the default skin and hair.
art::Palette palette(uint32_t body, uint32_t accent, uint32_t dark, uint32_t eye, uint32_t magic,
                     uint32_t skin = 0xf2c9a0, uint32_t hair = 0x3b2a22) {
    art::Palette p;
    p.body = Color::rgb(body);
    p.accent = Color::rgb(accent);
    p.dark = Color::rgb(dark);
    p.eye = Color::rgb(eye);
    p.magic = Color::rgb(magic);
    p.skin = Color::rgb(skin);
    p.hair = Color::rgb(hair);
    return p;
}

// Sets what the entries have in common and leaves the other fields at their defaults, so an entry
// below names just its own features. The seeds run with the index, from 11 for soul 0 to 29 for
// soul 18; another seed may change how a soul is drawn.
art::Recipe recipe(BodyShape shape, art::Palette p, uint32_t seed) {
    art::Recipe r;
    r.shape = shape;
    r.palette = p;
    // The same 128 that soulLook sets as the size of the finished icon.
    r.size = 128;
    r.seed = seed;
    return r;
}

// In soul-index order; each soul looks like what its name says.
std::array<SoulLook, 19> makeLooks() {
    // The subscript in l[n] is what ties a look to its soul, so an entry must not be moved to
    // another number. Each block has its own r, which keeps features of one creature from leaking
    // into the next. A new soul needs a larger array here, in looks() and in its table.
    std::array<SoulLook, 19> l{};
    {  // 0 白鹰: white eagle
        art::Recipe r = recipe(BodyShape::Bat, palette(0xf4f4f0, 0xf0c040, 0x9aa4b0, 0xf0a020, 0xffffff), 11);
        r.wings = Wings::Feather;
        r.tail = Tail::Thin;
        // The values follow the field order of SoulLook: creature, glow, trim. The tail count is
        // left out and stays 0.
        l[0] = {r, Color::rgb(0x8fc8ff), kSilver};
    }
    {  // 1 团团: a round, cuddly pet
        art::Recipe r = recipe(BodyShape::Slime, palette(0xf6f0e8, 0x303030, 0x202020, 0x202020, 0xffb0c8), 12);
        r.ears = Ears::Round;
        r.marking = Marking::Spots;
        r.bulk = 1.3f;
        l[1] = {r, Color::rgb(0xffa0c0), kSilver};
    }
    {  // 2 白羽空灵使: white-feather sky envoy
        art::Recipe r = recipe(BodyShape::Mage, palette(0xeef4ff, 0x9fd8ff, 0x8090b0, 0x60c0ff, 0xbfe8ff, 0xf6dcc4, 0xe8eef8), 13);
        r.wings = Wings::Feather;
        r.headgear = Headgear::Hood;
        r.weapon = Weapon::Staff;
        l[2] = {r, Color::rgb(0x9fd8ff), kGold};
    }
    {  // 3 灵蛇: spirit snake
        art::Recipe r = recipe(BodyShape::Serpent, palette(0x3fae5a, 0xd8f080, 0x1f5a30, 0xffe040, 0x80ffa0), 14);
        r.marking = Marking::Stripes;
        l[3] = {r, Color::rgb(0x60e080), kSilver};
    }
    {  // 4 暗鹰: dark eagle
        art::Recipe r = recipe(BodyShape::Bat, palette(0x3a3048, 0xa040d0, 0x1a1424, 0xff3040, 0xb060ff), 15);
        r.wings = Wings::Feather;
        r.tail = Tail::Spiked;
        r.spikes = true;
        l[4] = {r, Color::rgb(0x7a50c0), kGold};
    }
    {  // 5 冰火石灵: ice-fire stone spirit
        art::Recipe r = recipe(BodyShape::Golem, palette(0x5a8ab0, 0xff7a30, 0x30404a, 0xff5020, 0x80e0ff), 16);
        r.marking = Marking::Runes;
        r.spikes = true;
        l[5] = {r, Color::rgb(0x40b0ff), kGold};
    }
    {  // 6 钟韵裙仙: bell-chime skirt fairy
        art::Recipe r = recipe(BodyShape::Mage, palette(0xe890c0, 0xffe0a0, 0x904870, 0xc060a0, 0xffd0f0, 0xf8dcc8, 0x5a2a3a), 17);
        r.headgear = Headgear::Crown;
        r.ears = Ears::Pointed;
        l[6] = {r, Color::rgb(0xff90d0), kGold};
    }
    {  // 7 金属时髅: metal skeleton
        art::Recipe r = recipe(BodyShape::Warrior, palette(0xb8c0c8, 0xe0c060, 0x404850, 0x40ffd0, 0x60ffe0, 0xd8dcd0, 0x606870), 18);
        r.headgear = Headgear::Helmet;
        r.weapon = Weapon::Axe;
        r.marking = Marking::Runes;
        r.spikes = true;
        l[7] = {r, Color::rgb(0x40e0c0), kGold};
    }
    {  // 8 灰袍星使: grey-robed star envoy
        art::Recipe r = recipe(BodyShape::Mage, palette(0x70747c, 0xf0e080, 0x3a3c44, 0xf0e080, 0xfff0a0, 0xe8c8a8, 0xb0b0b8), 19);
        r.headgear = Headgear::Hat;
        r.weapon = Weapon::Staff;
        r.marking = Marking::Spots;
        l[8] = {r, Color::rgb(0xd8d070), kSilver};
    }
    {  // 9 火暗邪神: fire-and-dark evil god
        art::Recipe r = recipe(BodyShape::Warrior, palette(0x5a1a1a, 0xff6020, 0x200a10, 0xffa020, 0xff4010, 0xa05040, 0x101010), 20);
        r.horns = Horns::Long;
        r.cape = true;
        r.weapon = Weapon::Spear;
        // Set explicitly here and for souls 13 and 15; the others keep the recipe's own number of
        // eyes.
        r.eyes = 3;
        l[9] = {r, Color::rgb(0xff4020), kViolet};
    }
    {  // 10 黑金魔龙: black-gold demon dragon
        art::Recipe r = recipe(BodyShape::Dragon, palette(0x24202a, 0xe8b830, 0x100c14, 0xffd040, 0xffc040), 21);
        r.horns = Horns::Curled;
        r.wings = Wings::Bat;
        r.spikes = true;
        r.tail = Tail::Spiked;
        l[10] = {r, Color::rgb(0xe8b830), kGold};
    }
    {  // 11 翠剑仙子: jade-sword fairy
        art::Recipe r = recipe(BodyShape::Warrior, palette(0x3fb880, 0xd8fff0, 0x1f6048, 0x40ffb0, 0x80ffc8, 0xf8dcc8, 0x1a3a30), 22);
        r.weapon = Weapon::Sword;
        r.ears = Ears::Pointed;
        r.cape = true;
        l[11] = {r, Color::rgb(0x40e0a0), kViolet};
    }
    {  // 12 九尾灵狐: nine-tailed spirit fox
        art::Recipe r = recipe(BodyShape::Beast, palette(0xf09040, 0xfff0e0, 0x8a4a20, 0x40c0ff, 0xffb060), 23);
        r.ears = Ears::Pointed;
        r.tail = Tail::Bushy;
        r.mane = true;
        // The one entry with a fourth value: nine tails fanned out behind the head, on top of the
        // bushy tail of the creature itself.
        l[12] = {r, Color::rgb(0xff9a40), kGold, 9};
    }
    {  // 13 灵仙: spirit immortal
        art::Recipe r = recipe(BodyShape::Spirit, palette(0xb0f0ff, 0xffffff, 0x5aa0c0, 0x3080ff, 0xd0ffff), 24);
        r.eyes = 2;
        l[13] = {r, Color::rgb(0x90e8ff), kSilver};
    }
    {  // 14 天马使者: sky-horse envoy
        art::Recipe r = recipe(BodyShape::Beast, palette(0xfafaff, 0xa0c8ff, 0xb0b8d0, 0x3060c0, 0xc0e0ff), 25);
        r.wings = Wings::Feather;
        r.mane = true;
        r.horns = Horns::Small;
        r.tail = Tail::Bushy;
        l[14] = {r, Color::rgb(0xa0c8ff), kSilver};
    }
    {  // 15 白衣邪灵: white-robed evil spirit
        art::Recipe r = recipe(BodyShape::Spirit, palette(0xe8e8f0, 0x80ff80, 0x606070, 0xff2040, 0xa0ffa0), 26);
        r.eyes = 3;
        l[15] = {r, Color::rgb(0x90ff90), kSilver};
    }
    {  // 16 骸紫神女: bone-violet goddess
        art::Recipe r = recipe(BodyShape::Mage, palette(0x7a3ab0, 0xf0e8d8, 0x301848, 0xe080ff, 0xd090ff, 0xe8d8e8, 0x2a1040), 27);
        r.headgear = Headgear::Crown;
        r.horns = Horns::Curled;
        r.weapon = Weapon::Staff;
        r.marking = Marking::Runes;
        l[16] = {r, Color::rgb(0xb060ff), kViolet};
    }
    {  // 17 暗夜神王: dark-night god king
        art::Recipe r = recipe(BodyShape::Warrior, palette(0x1a1c3a, 0x8090ff, 0x0a0a18, 0x80c0ff, 0x6070ff, 0x9098b0, 0x080810), 28);
        r.headgear = Headgear::Crown;
        r.cape = true;
        r.wings = Wings::Bat;
        r.weapon = Weapon::Sword;
        l[17] = {r, Color::rgb(0x5060e0), kViolet};
    }
    {  // 18 粉翼雷刃使: pink-wing thunder-blade envoy
        art::Recipe r = recipe(BodyShape::Warrior, palette(0xff80b8, 0xfff060, 0x803060, 0xfff060, 0xfff080, 0xf8dcc8, 0xff5090), 29);
        r.wings = Wings::Feather;
        r.weapon = Weapon::Sword;
        r.marking = Marking::Stripes;
        l[18] = {r, Color::rgb(0xff70c0), kViolet};
    }
    return l;
}

// A function-local static is built at the first call, and the language guarantees that this
// happens once even if two threads arrive together. That matters because the jobs of
// prepareSoulPictures read the table on the store's helper thread. Handed out as const, it can
// then be read from both without a lock.
const std::array<SoulLook, 19>& looks() {
    static const std::array<SoulLook, 19> table = makeLooks();
    return table;
}

}  // namespace

art::IconRecipe soulLook(int soulIndex) {
    // The size is cast to int so that the comparison stays signed. Both ends are tested before the
    // table is read: -1 and 19 get the grey emblem, 0 and 18 are the first and last real entries.
    if (soulIndex < 0 || soulIndex >= int(looks().size())) {
        art::IconRecipe plain = art::soulIcon(art::Recipe{}, Color::rgb(0x707680));
        plain.frame = kSilver;
        plain.size = 128;
        return plain;
    }
    const SoulLook& l = looks()[size_t(soulIndex)];
    // soulIcon receives just the creature and the glow, so frame, size and tails have to be set on
    // its result afterwards.
    art::IconRecipe r = art::soulIcon(l.beast, l.glow);
    r.frame = l.trim;
    r.size = 128;
    r.tails = l.tails;
    return r;
}

namespace {
// The same range test as in soulLook; the two must agree, or a real soul could be stored under the
// shared key or a plain emblem under a numbered one.
bool known(int soulIndex) { return soulIndex >= 0 && soulIndex < int(looks().size()); }
// Soul 12 gives "soul_icon:12". Indices outside the table all give "soul_icon:none", so -1 and 40
// share one stored emblem instead of adding one each.
std::string pictureKey(int soulIndex) {
    return "soul_icon:" + (known(soulIndex) ? std::to_string(soulIndex) : std::string("none"));
}
}  // namespace

eng::ImagePtr soulPicture(eng::ImageStore& store, int soulIndex) {
    const std::string key = pictureKey(soulIndex);
    // Comes before the lookup, so that a picture queued for this key by prepareSoulPictures is
    // found by get rather than drawn a second time.
    store.finish(key);
    if (eng::ImagePtr img = store.get(key)) return img;
    // Reached when the store has no such picture yet. Unknown indices are folded into -1 to match
    // the shared key.
    return store.putNew(key, art::makeIcon(soulLook(known(soulIndex) ? soulIndex : -1)));
}

// Queues one job per table entry; the grey emblem is not among them and is made when first asked
// for. The jobs capture i by value, because they may run after the loop has ended, and take the
// store as their argument.
void prepareSoulPictures(eng::ImageStore& store) {
    for (int i = 0; i < int(looks().size()); ++i)
        store.prepare(pictureKey(i), [i](eng::ImageStore& s) {
            // The picture may have been made by soulPicture since the job was queued, so the key
            // is tested again before drawing.
            if (!s.has(pictureKey(i))) s.putNew(pictureKey(i), art::makeIcon(soulLook(i)));
        });
}

}  // namespace game
