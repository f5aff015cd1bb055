// Every screen of the gallery (the launches tools/screens.sh renders, run here the same way) as it
// is drawn: each shot is drawn through a renderer that records every text with its size, colour,
// wrap width and clip, and drawn again without any text, which is what lies under the texts. Then:
//   - no name (hero, soul, item, enemy, boss, stage) is split across lines;
//   - names and everything written on the field are at least 20 px, every other text 16 px;
//   - each opaque label's text stands at least 3:1 against the pixels under its ink (a button's
//     caption belongs to the button's look; what a modal panel's shade covers is not read);
//   - nothing of a hero or an enemy is drawn outside the field.
// 16 px for the rest: the canvas is 720 px across a phone of about 360 dp, so 16 px is 8 dp, the
// least a secondary line (a bar's caption, a hint's small print) keeps and still reads in CJK.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "engine/ui/controls.h"
#include "game/battle/boss_table.h"
#include "game/battle/enemy_actor.h"
#include "game/battle/enemy_table.h"
#include "game/battle/hero_actor.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"
#include "game/state/hero_catalogue.h"
#include "game/state/item_catalogue.h"
#include "game/state/soul_catalogue.h"
#include "game/state/stage_table.h"
#include "game/ui/screen_layout.h"
#include "platform/screenshot.h"
#include "platform/text.h"

#ifndef CANGLAN_SOURCE_DIR
#error "the tests need the source folder, for the gallery's scripts"
#endif

namespace {

namespace fs = std::filesystem;
using eng::Color;
using eng::Rect;
using eng::Vec2;

constexpr int kNameFloor = 20, kTextFloor = 16;
constexpr double kLeastContrast = 3.0;

struct DrawnText {
    std::string text;
    Vec2 at;
    int size;
    Color colour;
    float wrap;
    Rect clip;
    bool shaded = false;  // a modal panel's shade was drawn over it: it is not there to be read
};

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Passes every draw on to the offscreen renderer, keeping the texts; with `withoutText` the texts
// are kept but not drawn. Cached layers are painted through it, so their texts are seen too.
class Recorder : public eng::Renderer {
public:
    Recorder(eng::Renderer& inner, bool withoutText) : inner_(inner), withoutText_(withoutText) {}
    std::vector<DrawnText> texts;

    void fillRect(const Rect& r, Color c) override {
        if (c.a && r.x <= 0 && r.y <= 0 && r.x + r.w >= 720 && r.y + r.h >= 1280)
            for (DrawnText& t : texts) t.shaded = true;
        inner_.fillRect(r, c);
    }
    void strokeRect(const Rect& r, Color c, float w) override { inner_.strokeRect(r, c, w); }
    void drawImage(const eng::Image& img, const Rect& dst, Color tint, bool flipH) override {
        inner_.drawImage(img, dst, tint, flipH);
    }
    void drawText(std::string_view s, Vec2 at, int size, Color c, float wrap) override {
        texts.push_back({std::string(s), at, size, c, wrap, clips_.back()});
        if (!withoutText_) inner_.drawText(s, at, size, c, wrap);
    }
    Vec2 measureText(std::string_view s, int size, float wrap) override { return inner_.measureText(s, size, wrap); }
    void pushClip(const Rect& r) override {
        clips_.push_back(intersect(clips_.back(), r));
        inner_.pushClip(r);
    }
    void popClip() override {
        if (clips_.size() > 1) clips_.pop_back();
        inner_.popClip();
    }
    void drawCached(const eng::LayerId&, uint64_t, const Rect&, Color, const eng::PaintLayer& paint) override {
        paint(*this);
    }

private:
    eng::Renderer& inner_;
    bool withoutText_;
    std::vector<Rect> clips_{{0, 0, 720, 1280}};
};

// Where one actor's draws put visible pixels: a picture counts by its opaque part only.
class Bounds : public eng::Renderer {
public:
    explicit Bounds(plat::Text& t) : text_(t) {}
    std::vector<std::pair<std::string, Rect>> drawn;

    void fillRect(const Rect& r, Color c) override {
        if (c.a) drawn.push_back({"fill", r});
    }
    void strokeRect(const Rect& r, Color c, float) override {
        if (c.a) drawn.push_back({"frame", r});
    }
    void drawImage(const eng::Image& img, const Rect& dst, Color tint, bool flipH) override {
        if (img.empty() || !tint.a) return;
        Rect o = opaque(img);
        if (o.w <= 0) return;
        const float sx = dst.w / img.width(), sy = dst.h / img.height();
        float x = flipH ? img.width() - (o.x + o.w) : o.x;
        drawn.push_back({"picture", {dst.x + x * sx, dst.y + o.y * sy, o.w * sx, o.h * sy}});
    }
    void drawText(std::string_view s, Vec2 at, int size, Color c, float wrap) override {
        Vec2 m = text_.measure(s, size, wrap);
        if (c.a) drawn.push_back({"\"" + std::string(s) + "\"", {at.x, at.y, m.x, m.y}});
    }
    Vec2 measureText(std::string_view s, int size, float wrap) override { return text_.measure(s, size, wrap); }
    void pushClip(const Rect&) override {}
    void popClip() override {}

private:
    Rect opaque(const eng::Image& img) {
        auto [it, fresh] = boxes_.try_emplace(&img);
        if (!fresh && it->second.version == img.version()) return it->second.box;
        int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.at(x, y).a > 8) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        Rect box = x1 < 0 ? Rect{} : Rect{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
        it->second = {img.version(), box};
        return box;
    }
    struct Box {
        uint64_t version;
        Rect box;
    };
    plat::Text& text_;
    std::map<const eng::Image*, Box> boxes_;
};

double luminance(Color c) {
    auto lin = [](uint8_t v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

Color pixel(SDL_Surface* s, int x, int y) {
    Uint32 v = static_cast<const Uint32*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)];
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

std::string show(const Rect& r) {
    std::ostringstream o;
    o << "[" << std::lround(r.x) << "," << std::lround(r.y) << "," << std::lround(r.w) << "," << std::lround(r.h) << "]";
    return o.str();
}

std::vector<std::string> catalogueNames() {
    std::vector<std::string> names;
    for (const auto& h : game::heroCatalogue()) names.push_back(h.name);
    for (const auto& s : game::soulCatalogue()) names.push_back(s.name);
    for (const auto& i : game::itemInfoTable()) names.push_back(i.name);
    for (const auto& e : game::enemyKinds()) names.push_back(e.name);
    for (const auto& b : game::bossKinds()) names.push_back(b.name);
    for (const std::string& stage : game::allMenuEntries()) names.push_back(stage);
    return names;
}

struct Launch {
    fs::path script;
    double clock = 0;
    std::string data;
};

// The launches and their "# clock=T data=D" lines, as tools/screens.sh reads them.
std::vector<Launch> galleryLaunches() {
    std::vector<Launch> out;
    for (const auto& e : fs::directory_iterator(fs::path(CANGLAN_SOURCE_DIR) / "tools" / "screens"))
        if (e.path().extension() == ".txt") out.push_back({e.path()});
    std::sort(out.begin(), out.end(), [](const Launch& a, const Launch& b) { return a.script < b.script; });
    const std::regex head("^# clock=([0-9]+) data=([a-z]+)");
    for (Launch& l : out) {
        std::ifstream in(l.script);
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, head)) {
                l.clock = std::stod(m[1]);
                l.data = m[2] == "main" ? "main" : l.script.stem().string();
                break;
            }
    }
    return out;
}

class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        text = plat::Text::open("", err);
        if (!text) GTEST_SKIP() << "no font to draw with: " << err;
        off = plat::Offscreen::create(*text, err);
        ASSERT_TRUE(off) << err;
        names = catalogueNames();
        root = fs::temp_directory_path() / ("canglan_gallery_" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Draws the tree twice, with and without its texts, and checks what was drawn.
    void look(eng::SceneTree& tree, const std::string& shot) {
        plat::CanvasRenderer& r = off->renderer();
        Recorder full(r, false);
        r.beginFrame();
        r.clear({0, 0, 0, 255});
        tree.draw(full);
        r.flush();
        Recorder bare(r, true);
        r.beginFrame();
        r.clear({0, 0, 0, 255});
        tree.draw(bare);
        r.flush();
        SDL_Surface* under = off->surface();
        ++shots;

        std::vector<std::string> actorTexts = textsOfActors(tree, shot);
        // Labels are what the contrast is asked of: a button's caption is the button's look.
        std::vector<std::string> labels;
        eng::SceneTree::walk(&tree.root(), [&](eng::Node* n) {
            if ((dynamic_cast<eng::Label*>(n) || std::string(n->typeName()) == "HintPlate") && n->visibleInTree())
                if (auto shown = n->shownText()) labels.push_back(*shown);
        });
        const auto& texts = full.texts;
        for (size_t i = 0; i < texts.size(); ++i) {
            const DrawnText& t = texts[i];
            if (t.text.empty()) continue;
            // A shadow is the same text drawn just before it, a pixel or two away.
            if (i + 1 < texts.size() && texts[i + 1].text == t.text && texts[i + 1].size == t.size &&
                std::abs(texts[i + 1].at.x - t.at.x) <= 3 && std::abs(texts[i + 1].at.y - t.at.y) <= 3)
                continue;
            Vec2 m = text->measure(t.text, t.size, t.wrap);
            Rect ink = intersect(intersect({t.at.x, t.at.y, m.x, m.y}, t.clip), {0, 0, 720, 1280});
            if (ink.w < 1 || ink.h < 1) continue;  // scrolled away or clipped out
            const std::string what = shot + " \"" + t.text + "\" " + show(ink);

            const bool onField = std::find(actorTexts.begin(), actorTexts.end(), t.text) != actorTexts.end();
            bool named = onField;
            for (const std::string& n : names) named = named || t.text.find(n) != std::string::npos;
            const int floor = named ? kNameFloor : kTextFloor;
            if (t.size < floor) faults.push_back(what + " is " + std::to_string(t.size) + " px, under " + std::to_string(floor));

            checkSplit(t, what);
            const bool label = std::find(labels.begin(), labels.end(), t.text) != labels.end();
            if (label && !t.shaded && t.colour.a == 255) checkContrast(t, ink, under, what);
        }
    }

    void checkSplit(const DrawnText& t, const std::string& what) {
        std::vector<std::string> lines = text->layout(t.text, t.size, t.wrap);
        if (lines.size() < 2) return;
        std::string joined;
        std::vector<size_t> ends;
        for (const std::string& l : lines) ends.push_back((joined += l).size());
        for (const std::string& n : names)
            for (size_t at = joined.find(n); at != std::string::npos; at = joined.find(n, at + 1))
                for (size_t e : ends)
                    if (e > at && e < at + n.size()) faults.push_back(what + " splits " + n);
    }

    // Nine in ten of the pixels under the ink must stand 3:1 against the text's colour.
    void checkContrast(const DrawnText& t, const Rect& ink, SDL_Surface* under, const std::string& what) {
        const double l = luminance(t.colour);
        std::vector<double> ratios;
        for (int y = int(ink.y); y < int(ink.y + ink.h); ++y)
            for (int x = int(ink.x); x < int(ink.x + ink.w); ++x) ratios.push_back(contrast(l, luminance(pixel(under, x, y))));
        if (ratios.empty()) return;
        auto tenth = ratios.begin() + ptrdiff_t(ratios.size() / 10);
        std::nth_element(ratios.begin(), tenth, ratios.end());
        if (*tenth < kLeastContrast) {
            std::ostringstream o;
            o.precision(2);
            o << what << " stands " << std::fixed << *tenth << ":1 against what is under it";
            faults.push_back(o.str());
        }
    }

    // The texts every hero and enemy draws; and a fault for whatever of one lies outside the field.
    std::vector<std::string> textsOfActors(eng::SceneTree& tree, const std::string& shot) {
        std::vector<std::string> out;
        eng::SceneTree::walk(&tree.root(), [&](eng::Node* n) {
            if (!dynamic_cast<game::HeroActor*>(n) && !dynamic_cast<game::EnemyActor*>(n)) return;
            if (!n->visibleInTree()) return;
            Bounds b(*text);
            drawSubtree(n, b);
            for (const auto& [what, r] : b.drawn) {
                if (what.front() == '"') out.push_back(what.substr(1, what.size() - 2));
                const Rect f = game::kFieldRect;
                if (r.x < f.x - 0.5f || r.y < f.y - 0.5f || r.x + r.w > f.x + f.w + 0.5f || r.y + r.h > f.y + f.h + 0.5f)
                    faults.push_back(shot + " " + n->name() + "'s " + what + " " + show(r) + " leaves the field");
            }
        });
        return out;
    }

    static void drawSubtree(eng::Node* n, eng::Renderer& r) {
        if (!n->visible) return;
        n->draw(r);
        for (const auto& c : n->children()) drawSubtree(c.get(), r);
    }

    void run(const Launch& l) {
        SCOPED_TRACE(l.script.filename().string());
        fs::path dir = root / l.data;
        fs::create_directories(dir);
        eng::SceneTree tree;
        tree.random().reseed(1);
        tree.setClock(std::make_unique<eng::ManualClock>(l.clock));
        game::Game g(tree, {dir});
        std::ostringstream out, err;
        eng::ScriptDriver driver(tree, out, err);
        game::addStoreCommands(g, driver);
        driver.shot = [&](const std::string& file, std::string&) {
            look(tree, fs::path(file).stem().string());
            return true;
        };
        tree.changeSceneNow(g.firstScene());
        std::ifstream script(l.script);
        ASSERT_EQ(driver.run(script), eng::ScriptDriver::kExitOk) << err.str();
    }

    std::unique_ptr<plat::Text> text;
    std::unique_ptr<plat::Offscreen> off;
    std::vector<std::string> names;
    fs::path root;
    int shots = 0;
    std::vector<std::string> faults;
};

TEST_F(Gallery, EveryScreenKeepsNamesWholeTextsLargeAndReadableAndActorsInTheField) {
    std::vector<Launch> launches = galleryLaunches();
    ASSERT_GE(launches.size(), 3u);
    for (const Launch& l : launches) {
        ASSERT_GT(l.clock, 0) << l.script << " names no clock";
        run(l);
    }
    EXPECT_GE(shots, 40);
    const std::vector<std::string>& open = faults;
    std::ostringstream all;
    for (const std::string& f : open) all << "\n  " << f;
    EXPECT_TRUE(open.empty()) << open.size() << " faults:" << all.str();
}

}  // namespace
