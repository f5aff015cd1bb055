/*
 * Checks how text is opened, measured, wrapped, drawn and cached, with a real font from the
 * machine. The font tests open a Text directly and look at the error it leaves; the measuring and
 * wrapping tests take theirs from a Platform. Widths are compared with ranges or with other
 * measured widths, never with exact pixels, because the font differs between machines. The cache
 * test opens its own Text so that its counters start fresh and its limit can be small.
 */
#include "platform/text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "test_support.h"

namespace plat {
namespace {

TEST(Font, FontconfigFindsACjkFont) {
    FontChoice f = findCjkFont();
    ASSERT_FALSE(f.file.empty());
    std::string err;
    // An empty path leaves the choice to the search, so the opened file must be the one
    // findCjkFont names.
    auto text = Text::open("", err);
    ASSERT_TRUE(text) << err;
    EXPECT_EQ(text->fontFile(), f.file);
}

TEST(Font, AMissingFontFileIsAClearFailure) {
    std::string err;
    auto text = Text::open("/nonexistent/font.ttf", err);
    EXPECT_FALSE(text);
    EXPECT_NE(err.find("/nonexistent/font.ttf"), std::string::npos) << err;
    // The same bad path through the platform's options has to fail the whole creation as well.
    PlatformOptions o;
    o.fontFile = "/nonexistent/font.ttf";
    EXPECT_FALSE(Platform::create(o, err));
}

TEST(Font, AFontWithoutChineseIsRefused) {
    const char* latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Opened once just to see that it is there: a missing file would also be refused, but for
    // another reason than its lack of Chinese.
    if (SDL_RWops* rw = SDL_RWFromFile(latin, "rb")) {
        SDL_RWclose(rw);
    } else {
        GTEST_SKIP() << "no DejaVu font here";
    }
    std::string err;
    EXPECT_FALSE(Text::open(latin, err));
    EXPECT_NE(err.find("Chinese"), std::string::npos) << err;
}

TEST(Text, MeasuresWithTheFont) {
    auto p = testing::makePlatform();
    ASSERT_TRUE(p);
    Text& t = p->text();
    eng::Vec2 one = t.measure("苍岚盟誓", 26);
    // Four characters at size 26 may take 20 to 32 pixels each, so 80 to 128 in all.
    EXPECT_GT(one.x, 4 * 20);
    EXPECT_LT(one.x, 4 * 32);
    EXPECT_GE(one.y, 26);
    EXPECT_EQ(t.measure("", 26).x, 0);
    // Wider for more characters, taller for a bigger size.
    EXPECT_GT(t.measure("苍岚盟誓苍岚", 26).x, one.x);
    EXPECT_GT(t.measure("苍岚盟誓", 40).y, one.y);
    // The second time comes from the cache.
    auto before = t.stats().measureHits;
    t.measure("苍岚盟誓", 26);
    EXPECT_EQ(t.stats().measureHits, before + 1);
}

TEST(Text, WrapsChineseAtAnyCharacterAndLatinAtSpaces) {
    auto p = testing::makePlatform();
    ASSERT_TRUE(p);
    Text& t = p->text();
    // Room for four characters and 2 pixels of slack, too little for a fifth. Ten characters
    // therefore break as 4, 4 and 2.
    float w = t.measure("苍岚盟誓", 26).x + 2;
    auto lines = t.layout("苍岚盟誓苍岚盟誓苍岚", 26, w);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "苍岚盟誓");
    EXPECT_EQ(lines[2], "苍岚");
    // Closing punctuation stays at the end of a line.
    auto punct = t.layout("苍岚盟誓，苍岚", 26, w);
    ASSERT_GE(punct.size(), 2u);
    EXPECT_EQ(punct[0], "苍岚盟誓，");
    auto latin = t.layout("hello brave new world", 26, t.measure("hello brave", 26).x + 4);
    ASSERT_EQ(latin.size(), 2u);
    EXPECT_EQ(latin[0], "hello brave");
    EXPECT_EQ(latin[1], "new world");
    // Explicit line breaks, with or without a width.
    EXPECT_EQ(t.layout("a\nb\n\nc", 26).size(), 4u);
    eng::Vec2 two = t.measure("苍岚\n盟誓", 26);
    EXPECT_GT(two.y, 1.8f * t.measure("苍岚", 26).y);
    // The wrapped size is what gets drawn.
    eng::Vec2 m = t.measure("苍岚盟誓苍岚盟誓苍岚", 26, w);
    const TextBitmap* b = t.render("苍岚盟誓苍岚盟誓苍岚", 26, {255, 255, 255, 255}, w);
    ASSERT_TRUE(b && b->surface);
    EXPECT_NEAR(b->w, m.x, 2);
    EXPECT_NEAR(b->h, m.y, 2);
    EXPECT_LE(m.x, w);
}

TEST(Text, CacheIsKeyedBySizeColourAndWrapAndBounded) {
    std::string err;
    Text::Limits lim;
    lim.maxEntries = 8;
    auto t = Text::open("", err, lim);
    ASSERT_TRUE(t) << err;
    eng::Color white{255, 255, 255, 255}, red{255, 0, 0, 255};
    // The serial is copied out as a number, so it can still be compared after later renders change
    // the cache.
    auto s1 = t->render("标签", 26, white)->serial;
    EXPECT_EQ(t->render("标签", 26, white)->serial, s1);
    EXPECT_NE(t->render("标签", 27, white)->serial, s1);
    EXPECT_NE(t->render("标签", 26, red)->serial, s1);
    EXPECT_NE(t->render("标签", 26, white, 200)->serial, s1);
    // Four different keys were drawn: size 26, size 27, red, and wrap width 200. The one repeat of
    // the first is the single hit.
    EXPECT_EQ(t->stats().renders, 4u);
    EXPECT_EQ(t->stats().hits, 1u);
    // Fifty different texts against a limit of 8 force old entries out.
    for (int i = 0; i < 50; ++i) t->render("行" + std::to_string(i), 20, white);
    EXPECT_LE(t->stats().entries, 8u);
    EXPECT_GT(t->stats().evictions, 0u);
    EXPECT_EQ(t->render("", 26, white), nullptr);
}

}  // namespace
}  // namespace plat
