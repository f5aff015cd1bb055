// Generated art: the rasteriser's coverage, every creature's animations, icons, backdrops and
// interface pieces, and that all of it is a pure function of its inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/art/background.h"
#include "game/art/icons.h"
#include "game/art/painter.h"
#include "game/art/sprite.h"
#include "game/art/ui.h"

using namespace game::art;
using eng::Color;
using eng::Image;

namespace {

// Here a pixel counts as soon as its alpha is above zero, so faint anti-aliased edges are
// included.
int opaquePixels(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.at(x, y).a > 0;
    return n;
}

// Share of pixels whose colour or alpha differs clearly between two same-sized images.
double differingShare(const Image& a, const Image& b) {
    // Images of different sizes count as wholly different, and returning here also keeps the loop
    // from reading b outside its bounds. A caller that asks for a large share has to check the
    // sizes separately.
    if (a.width() != b.width() || a.height() != b.height()) return 1.0;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color p = a.at(x, y), q = b.at(x, y);
            // The channel that differs most decides, so a pixel counts once however many channels
            // changed. A difference of 24 is still ignored as shading, 25 counts.
            int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            n += d > 24;
        }
    return double(n) / (a.width() * a.height());
}

// Pixels that differ at all between two same-sized images.
int changedPixels(const Image& a, const Image& b) {
    // Both images must have the same size: the loop bound comes from a alone and the same index is
    // used on b. A change of one step in one channel is enough to count.
    int n = 0;
    for (int i = 0; i < a.width() * a.height(); ++i) n += a.pixels()[i] != b.pixels()[i];
    return n;
}

// Exact equality with no tolerance, for the checks that drawing is repeatable. The sizes are
// compared first so that the shared flat index is valid in both images.
bool samePixels(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int i = 0; i < a.width() * a.height(); ++i)
        if (a.pixels()[i] != b.pixels()[i]) return false;
    return true;
}

// Measures drawn area in pixels: full alpha adds 1, alpha 51 adds 0.2. Partly covered edge pixels
// therefore add up to the shape's geometric area when the coverage is right.
double alphaSum(const Image& img) {
    double s = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) s += img.at(x, y).a / 255.0;
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
TEST(Painter, FilledShapesCoverTheirTrueArea) {
    // Anti-aliased coverage should add up to the geometric area: a wrong winding rule, a lost
    // sub-scanline or an off-by-half distance shows up as a few percent.
    struct Case {
        const char* name;
        // Area in image pixels, after any transform the drawing applies.
        double area;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*draw)(Painter&);
    };
    const Case cases[] = {
        {"circle", 3.14159265 * 30 * 30,
         [](Painter& p) {
             // The centre lies off the pixel grid on both axes, so the edge crosses pixels at
             // uneven fractions instead of in a symmetric pattern.
             p.circle({64.3f, 61.7f}, 30, Color{});
         }},
        {"ellipse", 3.14159265 * 40 * 18,
         [](Painter& p) {
             p.ellipse({64, 64}, 40, 18, Color{});
         }},
        {"rotated ellipse", 3.14159265 * 40 * 18,
         [](Painter& p) {
             // Turning a shape does not change its area, so the expected value is the same as for
             // the upright ellipse.
             p.ellipse({64, 64}, 40, 18, Color{}, 0.7f);
         }},
        {"concave L polygon", 20.0 * 80 + 40.0 * 20,
         [](Painter& p) {
             // A column 20 wide and 80 high plus a foot 40 by 20 gives 2400. Filling across the
             // inner corner would add a triangle of 1200. The .5 coordinates run every edge
             // through the middle of pixels, so the borders depend on half coverage.
             Vec2 l[] = {{20.5f, 20.5f}, {40.5f, 20.5f},  {40.5f, 80.5f},
                         {80.5f, 80.5f}, {80.5f, 100.5f}, {20.5f, 100.5f}};
             p.polygon(l, Color{});
         }},
        {"triangle", 0.5 * 80 * 60,
         [](Painter& p) {
             // The base is 80 long and the tip 60 above it, which gives 2400. The two slanted
             // sides have different slopes.
             p.triangle({10.2f, 100.7f}, {90.2f, 100.7f}, {37.9f, 40.7f}, Color{});
         }},
        {"rounded rect", 80.0 * 50 - (4 - 3.14159265) * 10 * 10,
         [](Painter& p) {
             // Four rounded corners together remove (4 - pi) * 10 * 10, about 86 of 4000 pixels.
             // That is 2.1%, so square corners would already fall outside the 1% tolerance.
             p.roundRect({20, 30, 80, 50}, 10, Color{});
         }},
        {"capsule", 60.0 * 12 + 3.14159265 * 6 * 6,
         [](Painter& p) {
             // The line has round ends: the two half discs of radius 6 add about 113 to the 720 of
             // the straight part. Flat ends would miss the expected area by over 13%.
             p.line({30, 40}, {90, 40}, 12, Color{});
         }},
        {"scaled and rotated circle", 3.14159265 * 40 * 40,
         [](Painter& p) {
             // The move comes first so that the later turn and scale act around (64, 64). The
             // radius of 20 becomes 40 and the circle spans 24 to 104, wholly inside the image; a
             // clipped circle would lose area.
             p.translate(64, 64);
             p.rotate(0.4f);
             p.scale(2, 2);
             p.circle({0, 0}, 20, Color{});
         }},
    };
    for (const Case& c : cases) {
        // A fresh image for every case, because the alpha sum covers the whole picture.
        Image img(128, 128);
        Painter p(img);
        c.draw(p);
        // One percent is tight enough to catch half a pixel: a circle of radius 30.5 instead of 30
        // is 3.4% too large.
        EXPECT_NEAR(alphaSum(img), c.area, c.area * 0.01) << c.name;
    }
}

TEST(Painter, PolygonsOverlappingThemselvesFillEachPointOnce) {
    // A pentagram drawn as one path: the non-zero rule fills the centre too, and coverage
    // never goes past full.
    Image img(100, 100);
    Painter p(img);
    std::vector<Vec2> star;
    for (int i = 0; i < 5; ++i) {
        float a = -1.5708f + i * 2 * 2.5133f;
        star.push_back({50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
    }
    p.polygon(star, Color::rgb(0xff0000));
    EXPECT_EQ(img.at(50, 50).a, 255);
    EXPECT_EQ(img.at(50, 50), Color::rgb(0xff0000));
    // This corner is more than 60 pixels from the centre while the path reaches out 40, so any
    // alpha here is a fill that leaked.
    EXPECT_EQ(img.at(2, 2).a, 0);
}

TEST(Painter, OutlineRingsTheOpaquePixelsAndGoesUnderThem) {
    Image img(40, 40);
    Painter p(img);
    p.rect({10, 10, 20, 20}, Color::rgb(0xffffff));
    // Has to follow the drawing, since the ring is worked out from the pixels already there. The
    // rectangle fills columns 10 to 29, so a width of 2 reaches columns 9 and 8 on the left.
    outline(img, Color::rgb(0x102030), 2);
    EXPECT_EQ(img.at(15, 15), Color::rgb(0xffffff));  // inside untouched
    EXPECT_EQ(img.at(9, 15), Color::rgb(0x102030));   // one pixel out
    EXPECT_EQ(img.at(8, 15), Color::rgb(0x102030));   // two pixels out
    EXPECT_EQ(img.at(7, 15).a, 0);                    // three pixels out: clear
    EXPECT_EQ(img.at(4, 4).a, 0);
}

// ---------------------------------------------------------------------------------------------
namespace {

struct Named {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores; googletest rejects spaces and dashes.
    std::string name;
    Recipe recipe;
};

// The order matters: other tests take entry 0 for the palette check and entry 7, the mage with the
// staff, for the soul icon. Adding entries at the end leaves those, and the existing seeds,
// unchanged.
std::vector<Named> recipeTable() {
    std::vector<Named> v;
    auto add = [&](std::string name, BodyShape s, Weapon w, int size = 128) {
        Recipe r;
        r.shape = s;
        r.weapon = w;
        r.size = size;
        // The seed follows from the position: 3 for the first entry, 4 for the second. Inserting
        // an entry in the middle changes the seed of all that come after it.
        r.seed = uint32_t(v.size() + 3);
        v.push_back({std::move(name), r});
        // The pointer lets the caller set one more field in the same statement. It must not be
        // kept, because the next add may reallocate the vector and leave it dangling.
        return &v.back().recipe;
    };
    add("WarriorSword", BodyShape::Warrior, Weapon::Sword)->headgear = Headgear::Helmet;
    add("WarriorAxe", BodyShape::Warrior, Weapon::Axe)->horns = Horns::Small;
    add("WarriorSpear", BodyShape::Warrior, Weapon::Spear)->headgear = Headgear::Crown;
    add("WarriorHammer", BodyShape::Warrior, Weapon::Hammer)->tail = Tail::Spiked;
    add("ArcherBow", BodyShape::Warrior, Weapon::Bow)->headgear = Headgear::Hood;
    add("BrawlerClaws", BodyShape::Warrior, Weapon::Claws)->ears = Ears::Pointed;
    add("Unarmed", BodyShape::Warrior, Weapon::None)->cape = true;
    add("MageStaff", BodyShape::Mage, Weapon::Staff)->headgear = Headgear::Hat;
    add("WingedMage", BodyShape::Mage, Weapon::Staff)->wings = Wings::Feather;
    add("Beast", BodyShape::Beast, Weapon::None)->tail = Tail::Bushy;
    add("Bat", BodyShape::Bat, Weapon::None);
    add("Slime", BodyShape::Slime, Weapon::None)->headgear = Headgear::Crown;
    add("Golem", BodyShape::Golem, Weapon::None)->spikes = true;
    add("Serpent", BodyShape::Serpent, Weapon::None)->headgear = Headgear::Hood;
    add("Spirit", BodyShape::Spirit, Weapon::None);
    add("Insect", BodyShape::Insect, Weapon::None)->tail = Tail::Thin;
    add("BeetleNoTail", BodyShape::Insect, Weapon::None)->wings = Wings::Bat;
    // The one entry that is not 128 pixels, so the size checks also run on a second frame size.
    add("DragonBoss", BodyShape::Dragon, Weapon::None, 192);
    return v;
}

// Uses at(), so a missing animation or a frame index past the end throws and fails the test
// instead of reading invalid memory. Keep the sprite alive as long as the returned reference is in
// use; a temporary sprite is enough within a single expression.
const Image& frame(const eng::SpriteFrames& s, const char* anim, size_t i) {
    return *s.animations.at(anim).frames.at(i);
}

}  // namespace

// Each TEST_P below runs once for every entry of recipeTable, with that entry as its parameter.
class SpriteRecipe : public ::testing::TestWithParam<Named> {};

TEST_P(SpriteRecipe, HasAllFiveAnimationsOfVisibleFramesAtTheRecipeSize) {
    const Recipe& r = GetParam().recipe;
    auto s = makeSprite(r);
    ASSERT_TRUE(s);
    struct Want {
        const char* name;
        // Smallest and largest allowed frame count, both included.
        size_t lo, hi;
        bool loop;
    };
    // Idle must have exactly four frames and is the one that loops; attacks and death play once.
    // The lower bound of four also guarantees the frame index 3 that the attack comparison uses.
    const Want wants[] = {{kIdle, 4, 4, true},
                          {kAttack1, 4, 6, false},
                          {kAttack2, 4, 6, false},
                          {kAttack3, 4, 6, false},
                          {kDeath, 5, 6, false}};
    for (const Want& w : wants) {
        // Asserted, not expected: the lookup on the next line throws when the animation is
        // missing.
        ASSERT_TRUE(s->has(w.name)) << w.name;
        const eng::Animation& a = s->animations.at(w.name);
        EXPECT_EQ(a.loop, w.loop) << w.name;
        EXPECT_GT(a.fps, 0) << w.name;
        ASSERT_GE(a.frames.size(), w.lo) << w.name;
        ASSERT_LE(a.frames.size(), w.hi) << w.name;
        // The visible minimum grows with the frame area and is rounded down: more than 81 pixels
        // at size 128, more than 184 at size 192.
        for (size_t i = 0; i < a.frames.size(); ++i) {
            ASSERT_TRUE(a.frames[i]) << w.name << " " << i;
            EXPECT_EQ(a.frames[i]->width(), r.size) << w.name << " " << i;
            EXPECT_EQ(a.frames[i]->height(), r.size) << w.name << " " << i;
            // Even the last, crumbling frame of the death still shows something.
            EXPECT_GT(opaquePixels(*a.frames[i]), r.size * r.size / 200) << w.name << " " << i;
        }
    }
    // The body fills a fair part of its frame when standing.
    EXPECT_GT(opaquePixels(frame(*s, kIdle, 0)), r.size * r.size / 12);
}

TEST_P(SpriteRecipe, TheThreeAttacksDifferFromEachOtherAndFromIdle) {
    auto s = makeSprite(GetParam().recipe);
    // The strike frame of each attack.
    const Image& idle = frame(*s, kIdle, 0);
    // The third attack strikes one frame later than the other two. The pointers refer to images
    // held by s, which lives to the end of the test.
    const Image* hit[] = {&frame(*s, kAttack1, 2), &frame(*s, kAttack2, 2), &frame(*s, kAttack3, 3)};
    for (int i = 0; i < 3; ++i) {
        // Two percent of a 128 by 128 frame means at least 328 clearly different pixels, so a few
        // stray ones do not pass for another pose.
        EXPECT_GT(differingShare(*hit[i], idle), 0.02) << "attack" << i + 1 << " vs idle";
        for (int j = i + 1; j < 3; ++j)
            EXPECT_GT(differingShare(*hit[i], *hit[j]), 0.02) << "attack" << i + 1 << " vs attack" << j + 1;
    }
    // Idle breathes: its frames are not all the same picture.
    EXPECT_FALSE(samePixels(frame(*s, kIdle, 0), frame(*s, kIdle, 1)));
}

TEST_P(SpriteRecipe, SameRecipeGivesTheSamePixels) {
    // Two separate calls with an equal recipe. The seed is part of the recipe, so any variation
    // has to come from it; drawing that depended on a clock or on shared random state would fail
    // here.
    auto a = makeSprite(GetParam().recipe), b = makeSprite(GetParam().recipe);
    for (const auto& [name, anim] : a->animations)
        for (size_t i = 0; i < anim.frames.size(); ++i)
            EXPECT_TRUE(samePixels(*anim.frames[i], *b->animations.at(name).frames[i])) << name << " " << i;
}

INSTANTIATE_TEST_SUITE_P(Recipes, SpriteRecipe, ::testing::ValuesIn(recipeTable()),
                         [](const ::testing::TestParamInfo<Named>& i) { return i.param.name; });

TEST(Sprite, DifferentRecipesLookDifferent) {
    auto table = recipeTable();
    // All sprites are made before comparing, so each recipe is drawn once although 18 entries give
    // 153 pairs.
    std::vector<eng::SpriteFramesPtr> sprites;
    for (const Named& n : table) sprites.push_back(makeSprite(n.recipe));
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j)
            EXPECT_GT(differingShare(frame(*sprites[i], kIdle, 0), frame(*sprites[j], kIdle, 0)), 0.03)
                << table[i].name << " vs " << table[j].name;
    // A palette alone is enough to tell two fighters apart.
    Recipe red = table[0].recipe, blue = table[0].recipe;
    // Both copies keep the same shape, weapon and seed, so the body colour is the one thing that
    // can make the difference.
    red.palette.body = Color::rgb(0xc03030);
    blue.palette.body = Color::rgb(0x3050c0);
    EXPECT_GT(differingShare(frame(*makeSprite(red), kIdle, 0), frame(*makeSprite(blue), kIdle, 0)), 0.03);
}

TEST(Sprite, WornFeaturesShowInEveryFrame) {
    // One feature added to a plain body must change every frame of every animation, so a shape
    // or an animation that forgets it (or hides it behind the body) shows up. The two crumbling
    // frames at the end of the death only have to differ at all.
    struct Case {
        const char* name;
        BodyShape shape;
        Weapon weapon;
        // Changes one field of a copy of the plain recipe.
        void (*add)(Recipe&);
    };
    const Case cases[] = {
        {"feathered warrior", BodyShape::Warrior, Weapon::Sword, [](Recipe& r) { r.wings = Wings::Feather; }},
        {"bat-winged warrior", BodyShape::Warrior, Weapon::Bow, [](Recipe& r) { r.wings = Wings::Bat; }},
        {"feathered mage", BodyShape::Mage, Weapon::Staff, [](Recipe& r) { r.wings = Wings::Feather; }},
        {"bat-winged mage", BodyShape::Mage, Weapon::None, [](Recipe& r) { r.wings = Wings::Bat; }},
        {"feathered serpent", BodyShape::Serpent, Weapon::None, [](Recipe& r) { r.wings = Wings::Feather; }},
        {"bat-winged serpent", BodyShape::Serpent, Weapon::None, [](Recipe& r) { r.wings = Wings::Bat; }},
        {"feathered slime", BodyShape::Slime, Weapon::None, [](Recipe& r) { r.wings = Wings::Feather; }},
        {"bat-winged slime", BodyShape::Slime, Weapon::None, [](Recipe& r) { r.wings = Wings::Bat; }},
        {"thin-tailed warrior", BodyShape::Warrior, Weapon::Axe, [](Recipe& r) { r.tail = Tail::Thin; }},
        {"bushy-tailed mage", BodyShape::Mage, Weapon::Staff, [](Recipe& r) { r.tail = Tail::Bushy; }},
        {"spike-tailed warrior", BodyShape::Warrior, Weapon::Spear, [](Recipe& r) { r.tail = Tail::Spiked; }},
        {"striped warrior", BodyShape::Warrior, Weapon::Sword, [](Recipe& r) { r.marking = Marking::Stripes; }},
        {"striped mage", BodyShape::Mage, Weapon::Staff, [](Recipe& r) { r.marking = Marking::Stripes; }},
        {"spotted warrior", BodyShape::Warrior, Weapon::Claws, [](Recipe& r) { r.marking = Marking::Spots; }},
        {"runed warrior", BodyShape::Warrior, Weapon::Axe, [](Recipe& r) { r.marking = Marking::Runes; }},
        {"runed mage", BodyShape::Mage, Weapon::Staff, [](Recipe& r) { r.marking = Marking::Runes; }},
        // Metal is only the weapon here, so recolouring it finds the hammer in every frame.
        {"hammer", BodyShape::Warrior, Weapon::Hammer, [](Recipe& r) { r.palette.metal = Color::rgb(0xff2020); }},
    };
    for (const Case& c : cases) {
        Recipe plain;
        plain.shape = c.shape;
        plain.weapon = c.weapon;
        // Copied after shape and weapon are set, so both recipes agree in everything, the seed
        // included, except what add changes.
        Recipe worn = plain;
        c.add(worn);
        auto a = makeSprite(plain), b = makeSprite(worn);
        for (const auto& [name, anim] : a->animations)
            for (size_t i = 0; i < anim.frames.size(); ++i) {
                // True for the last two death frames, for example 4 and 5 of six. Adding 2 to i
                // avoids subtracting from an unsigned size.
                bool crumbling = name == kDeath && i + 2 >= anim.frames.size();
                // Outside the crumbling frames the minimum scales with the area; a 128-pixel frame
                // would need 20 changed pixels.
                int least = crumbling ? 1 : plain.size * plain.size / 800;
                EXPECT_GE(changedPixels(*anim.frames[i], *b->animations.at(name).frames[i]), least)
                    << c.name << " " << name << " " << i;
            }
    }
}

TEST(Sprite, WingedPortraitsShowTheWings) {
    Recipe plain;
    plain.shape = BodyShape::Mage;
    Recipe winged = plain;
    winged.wings = Wings::Feather;
    // Separate blank images of the same size, so whatever differs comes from the two portraits.
    Image a(96, 96), b(96, 96);
    drawPortrait(a, plain, {0, 0, 96, 96});
    drawPortrait(b, winged, {0, 0, 96, 96});
    EXPECT_GT(differingShare(a, b), 0.05);
}

TEST(Sprite, UnknownFeatureValuesDrawAsNone) {
    // Values past the last kind (from a newer table or a corrupt save) draw nothing, as None does.
    Recipe plain;
    Recipe odd = plain;
    // Relies on Hammer being the last weapon. When a kind is added after it, this line must name
    // the new last one, or the value becomes a real weapon.
    odd.weapon = Weapon(int(Weapon::Hammer) + 1);
    odd.tail = Tail(40);
    odd.wings = Wings(40);
    odd.marking = Marking(40);
    odd.horns = Horns(40);
    odd.ears = Ears(40);
    // The plain recipe is left at its defaults, so the comparison depends on those being None for
    // every field set above.
    auto a = makeSprite(plain), b = makeSprite(odd);
    for (const char* anim : {kIdle, kAttack1, kAttack3})
        EXPECT_TRUE(samePixels(frame(*a, anim, 2), frame(*b, anim, 2))) << anim;
}

TEST(Sprite, OutOfRangeRecipeFieldsAreBroughtIntoRange) {
    Recipe r;
    r.shape = BodyShape(200);
    r.weapon = Weapon(99);
    r.headgear = Headgear(77);
    r.eyes = 1000;
    // NaN needs its own handling: every ordered comparison with it is false, so an ordinary clamp
    // lets it through.
    r.bulk = std::numeric_limits<float>::quiet_NaN();
    // A negative size is raised to the minimum of 32, and the oversized one further down is cut to
    // 512.
    r.size = -5;
    auto s = makeSprite(r);
    ASSERT_TRUE(s && s->has(kIdle));
    EXPECT_EQ(frame(*s, kIdle, 0).width(), 32);
    EXPECT_GT(opaquePixels(frame(*s, kIdle, 0)), 0);
    r.size = 100000;
    EXPECT_EQ(frame(*makeSprite(r), kIdle, 0).width(), 512);
}

TEST(Portrait, ShowsTheSpritesHeadInsideTheAreaOnly) {
    Recipe r;
    r.palette.body = Color::rgb(0x20c040);
    Image img(200, 200);
    drawPortrait(img, r, {50, 50, 96, 96});
    // At least a third of the area, more than 3072 pixels, must be drawn; otherwise an empty
    // portrait would pass the check for stray pixels below.
    EXPECT_GT(opaquePixels(img), 96 * 96 / 3);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // The area starts at 50 and is 96 wide, so 145 is the last column and row inside it.
            bool inside = x >= 50 && y >= 50 && x < 146 && y < 146;
            if (inside) continue;
            ASSERT_EQ(img.at(x, y).a, 0) << x << "," << y;
        }
}

// ---------------------------------------------------------------------------------------------
TEST(Icons, EveryKindIsAFullSquareAndTheItemsDiffer) {
    std::vector<eng::ImagePtr> items;
    // All items share one red, so the shapes alone must tell them apart. The position in the list
    // is the ItemShape value, and the colour check below counts on Potion being 0.
    for (int i = 0; i < kItemShapeCount; ++i) items.push_back(makeIcon(itemIcon(ItemShape(i), Color::rgb(0xd04040))));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->width(), 96);
        EXPECT_EQ(items[i]->height(), 96);
        for (size_t j = i + 1; j < items.size(); ++j)
            EXPECT_GT(differingShare(*items[i], *items[j]), 0.03) << "item " << i << " vs " << j;
    }
    // The colour shows: a blue potion is not a red one.
    EXPECT_GT(differingShare(*items[0], *makeIcon(itemIcon(ItemShape::Potion, Color::rgb(0x3060e0)))), 0.05);

    Recipe hero;
    auto h = makeIcon(heroIcon(hero, Color::rgb(0x304060)));
    auto soul = makeIcon(soulIcon(recipeTable()[7].recipe, Color::rgb(0x60a0ff)));
    EXPECT_GT(opaquePixels(*h), 96 * 96 * 9 / 10);  // framed squares are solid
    // Asks for less than the hero icon, which must cover nine tenths: half of the square is enough
    // here.
    EXPECT_GT(opaquePixels(*soul), 96 * 96 / 2);
    // The recipe is built again from a new table, so equal values must be enough for equal pixels.
    EXPECT_TRUE(samePixels(*soul, *makeIcon(soulIcon(recipeTable()[7].recipe, Color::rgb(0x60a0ff)))));

    IconRecipe bad = itemIcon(ItemShape(250), Color{});
    // Shape and kind are both out of range and the size is zero. An icon must still come back, at
    // the minimum width of 16.
    bad.kind = IconKind(9);
    bad.size = 0;
    auto tiny = makeIcon(bad);
    EXPECT_EQ(tiny->width(), 16);
}

TEST(Backgrounds, TheSeventeenPresetsAreOpaqueAndPairwiseDifferent) {
    std::vector<eng::ImagePtr> bgs;
    for (int i = 0; i < kBackgroundPresetCount; ++i) bgs.push_back(makeBackground(backgroundPreset(i)));
    for (size_t i = 0; i < bgs.size(); ++i) {
        EXPECT_EQ(bgs[i]->width(), 720);
        EXPECT_EQ(bgs[i]->height(), 600);
        EXPECT_EQ(opaquePixels(*bgs[i]), 720 * 600) << i;
        // Every preset is compared with each later one. A quarter of the picture, 108000 of 432000
        // pixels, has to differ clearly, so a small change of detail is not enough.
        for (size_t j = i + 1; j < bgs.size(); ++j)
            EXPECT_GT(differingShare(*bgs[i], *bgs[j]), 0.25) << "preset " << i << " vs " << j;
    }
    EXPECT_TRUE(samePixels(*bgs[5], *makeBackground(backgroundPreset(5))));
    // Indices wrap around rather than failing.
    EXPECT_TRUE(samePixels(*bgs[0], *makeBackground(backgroundPreset(kBackgroundPresetCount))));
    // Index -1 means the last preset. In C++ -1 % 17 is -1, so a bare remainder would not wrap
    // negative indices.
    EXPECT_TRUE(samePixels(*bgs[16], *makeBackground(backgroundPreset(-1))));
}

TEST(Backgrounds, TheSeedChangesTheScene) {
    BackgroundRecipe a = backgroundPreset(0), b = a;
    // Nothing but the seed differs, so layout details must depend on it; 2% is 8640 pixels.
    b.seed += 1;
    EXPECT_GT(differingShare(*makeBackground(a), *makeBackground(b)), 0.02);
}

TEST(UiPieces, ButtonStatesLookDifferentAndSizesAreKeptInRange) {
    auto normal = makeButton(200, 64, ButtonState::Normal);
    auto pressed = makeButton(200, 64, ButtonState::Pressed);
    auto off = makeButton(200, 64, ButtonState::Disabled);
    EXPECT_EQ(normal->width(), 200);
    EXPECT_EQ(normal->height(), 64);
    EXPECT_GT(differingShare(*normal, *pressed), 0.1);
    EXPECT_GT(differingShare(*normal, *off), 0.3);
    // A disabled button carries no colour.
    Color mid = off->at(100, 30);
    // In a grey, red and blue are close together; the 12 steps leave room for a slight tint.
    EXPECT_LE(std::abs(mid.r - mid.b), 12);

    auto panel = makePanel(300, 200);
    // The remaining 5% leaves room for see-through corners.
    EXPECT_GT(opaquePixels(*panel), 300 * 200 * 95 / 100);
    auto ring = makeGlowRing(100);
    EXPECT_EQ(ring->at(50, 50).a, 0);  // hollow: the cell shows through
    // This point is 38 pixels straight above the centre, where the ring itself must be nearly
    // solid.
    EXPECT_GT(ring->at(50, 12).a, 200);

    // Zero and negative sizes are raised to the minimum, 8 for the width.
    EXPECT_EQ(makePanel(0, -3)->width(), 8);
    // The width of 1048576 is cut to 2048, and the unknown state must still give a button.
    EXPECT_EQ(makeButton(1 << 20, 10, ButtonState(9))->width(), 2048);
}
