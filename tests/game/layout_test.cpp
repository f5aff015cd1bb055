// Every screen and panel as a player's thumb meets it: the real game, walked through the driver
// from the login screen to the last panel, and at each stop the controls a tap can reach are
// checked (88 px or more both ways, none overlapping another, all on the canvas), every label is
// measured with the game's font (its text fits its box), and the panels keep clear of the toast
// band. A battle with three heroes checks the floating texts against the field and the actors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "engine/gfx/renderer.h"
#include "engine/ui/controls.h"
#include "game/battle/enemy_actor.h"
#include "game/battle/hero_actor.h"
#include "game/panels/offline_idle.h"
#include "game/panels/soul_shop.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"
#include "game/ui/frame_art.h"
#include "game/ui/hint_plate.h"
#include "game/ui/screen_layout.h"
#include "game/ui/toast.h"
#include "platform/text.h"
#include "tests/game/support.h"

namespace {

using eng::Rect;
using eng::Vec2;

constexpr Rect kCanvas{0, 0, 720, 1280};

// Sizes of text as the game's font draws it; the rest of a renderer does nothing.
class Measure : public eng::Renderer {
public:
    explicit Measure(plat::Text& t) : text_(t) {}
    void fillRect(const Rect&, eng::Color) override {}
    void strokeRect(const Rect&, eng::Color, float) override {}
    void drawImage(const eng::Image&, const Rect&, eng::Color, bool) override {}
    void drawText(std::string_view, Vec2, int, eng::Color, float) override {}
    Vec2 measureText(std::string_view s, int size, float wrap) override { return text_.measure(s, size, wrap); }
    void pushClip(const Rect&) override {}
    void popClip() override {}

private:
    plat::Text& text_;
};

std::string show(const Rect& r) {
    std::ostringstream o;
    o << "[" << r.x << "," << r.y << "," << r.w << "," << r.h << "]";
    return o.str();
}

bool inside(const Rect& in, const Rect& box, float slack = 0.5f) {
    return in.x >= box.x - slack && in.y >= box.y - slack && in.x + in.w <= box.x + box.w + slack &&
           in.y + in.h <= box.y + box.h + slack;
}

bool overlap(const Rect& a, const Rect& b) {
    Rect i = a.intersection(b);
    return i.w > 0.5f && i.h > 0.5f;
}

// What a finger can aim at: presses, and the controls that take a drag or a tap of their own.
bool touchable(const eng::Control& c) {
    if (c.mouse == eng::Control::Mouse::Ignore) return false;
    return c.pressable() || dynamic_cast<const eng::Slider*>(&c) || dynamic_cast<const eng::SpinBox*>(&c) ||
           dynamic_cast<const eng::TextEntry*>(&c);
}

struct Hit {
    const eng::Control* control;
    Rect touch;  // its rectangle, cut by the clips above it
};

// The controls in the order taps meet them, topmost last, as the tree's hit test orders them:
// the scene in tree order, then the overlay layers by their number.
void collect(const eng::Node* n, Rect clip, std::vector<Hit>& out,
             std::vector<std::pair<int, std::pair<const eng::Node*, Rect>>>& layers, bool layerRoot) {
    if (!n->visible) return;
    if (!layerRoot && n->overlayLayer()) {
        layers.push_back({*n->overlayLayer(), {n, clip}});
        return;
    }
    if (const eng::Control* c = n->asControl()) out.push_back({c, c->globalRect().intersection(clip)});
    if (auto own = n->childClip()) clip = clip.intersection(*own);
    for (const auto& child : n->children()) collect(child.get(), clip, out, layers, false);
}

std::vector<Hit> hitOrder(const eng::Node& root) {
    std::vector<Hit> out;
    std::vector<std::pair<int, std::pair<const eng::Node*, Rect>>> layers;
    collect(&root, kCanvas, out, layers, true);
    while (!layers.empty()) {
        auto now = std::move(layers);
        layers.clear();
        std::stable_sort(now.begin(), now.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [layer, at] : now) collect(at.first, at.second, out, layers, true);
    }
    return out;
}

// The controls a tap can reach: those above the topmost control that takes every tap on the
// canvas (a modal panel's shade, the menu), which covers everything before it.
std::vector<Hit> reachable(const eng::Node& root) {
    std::vector<Hit> all = hitOrder(root);
    size_t from = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].control->mouse != eng::Control::Mouse::Ignore && inside(kCanvas, all[i].touch))
            from = i;
    std::vector<Hit> out;
    for (size_t i = from; i < all.size(); ++i)
        if (touchable(*all[i].control) && all[i].touch.w > 0 && all[i].touch.h > 0) out.push_back(all[i]);
    return out;
}

// --- What is checked at every stop ---------------------------------------------------------------

void checkTouchTargets(const eng::SceneTree& tree, const std::string& where) {
    SCOPED_TRACE(where);
    std::vector<Hit> hits = reachable(const_cast<eng::SceneTree&>(tree).root());
    for (size_t i = 0; i < hits.size(); ++i) {
        const Hit& h = hits[i];
        const std::string name = h.control->path();
        EXPECT_GE(h.touch.w, game::kTouch) << name << " " << show(h.touch);
        EXPECT_GE(h.touch.h, game::kTouch) << name << " " << show(h.touch);
        EXPECT_TRUE(inside(h.control->globalRect(), kCanvas)) << name << " is off the screen";
        if (auto* spin = dynamic_cast<const eng::SpinBox*>(h.control)) {
            for (Rect end : {spin->minusRect(), spin->plusRect()}) {
                EXPECT_GE(end.w, game::kTouch) << name << " end " << show(end);
                EXPECT_GE(end.h, game::kTouch) << name << " end " << show(end);
            }
        }
        if (auto* slider = dynamic_cast<const eng::Slider*>(h.control)) {
            EXPECT_GE(slider->knobSize(), 56) << name;
        }
        for (size_t j = i + 1; j < hits.size(); ++j)
            EXPECT_FALSE(overlap(h.touch, hits[j].touch))
                << name << " " << show(h.touch) << " overlaps " << hits[j].control->path() << " "
                << show(hits[j].touch);
    }
    EXPECT_FALSE(hits.empty()) << "nothing to press";
}

// Every text that does not fit where it is drawn, a line each; empty when all fit.
std::string misfits(eng::SceneTree& tree, Measure& m, bool readable) {
    std::vector<std::string> out;
    auto fits = [&](const std::string& text, int size, Rect box, float wrap) {
        Vec2 s = m.measureText(text, size, wrap);
        return s.x <= box.w + 1 && s.y <= box.h + 1;
    };
    eng::SceneTree::walk(&tree.root(), [&](eng::Node* n) {
        if (!n->visibleInTree()) return;
        const std::string name = n->path();
        if (auto* toast = dynamic_cast<game::Toast*>(n)) {
            // The plate is as wide as the text and its padding.
            int at = toast->fittedFontSize(m);
            if (!fits(toast->text, at, {0, 0, toast->size.x, toast->size.y}, 0))
                out.push_back(name + " \"" + toast->text + "\"");
            return;
        }
        if (auto* ft = dynamic_cast<game::FloatingText*>(n)) {
            int at = ft->fittedFontSize(m);
            if (!fits(ft->text, at, ft->shownRect(), 0)) out.push_back(name + " \"" + ft->text + "\"");
            return;
        }
        if (auto* l = dynamic_cast<eng::Label*>(n)) {
            if (l->text.empty()) return;
            int at = l->fittedFontSize(m);
            Rect box = l->globalRect();
            const bool own = l->breaksOwnLines();
            if (!fits(l->shownLines(m, at), at, box, l->wrap && !own ? box.w : 0))
                out.push_back(name + " \"" + l->text + "\" at " + std::to_string(at) + " in " + show(box));
            else if (readable && l->fit && at < l->minFontSize)
                out.push_back(name + " \"" + l->text + "\" shrinks to " + std::to_string(at));
            return;
        }
        if (auto* h = dynamic_cast<game::HintPlate*>(n)) {
            Rect box = h->globalBox();
            if (!fits(h->text, h->fittedFontSize(m), {0, 0, box.w - 32, box.h}, 0)) out.push_back(name);
            return;
        }
        if (auto* b = dynamic_cast<eng::Button*>(n); b && !b->text.empty()) {
            Rect face = b->globalRect();
            if (auto* art = dynamic_cast<game::ArtButton*>(b)) face = art->faceRect();
            int size = b->fontSize > 0 ? b->fontSize : eng::theme().fontSize;
            if (!fits(b->text, size, {0, 0, face.w - 8, face.h}, 0)) out.push_back(name + " \"" + b->text + "\"");
        }
        if (auto* menu = dynamic_cast<eng::MenuButton*>(n)) {
            int size = menu->fontSize > 0 ? menu->fontSize : eng::theme().fontSize;
            for (size_t i = 0; i < menu->items.size(); ++i) {
                Rect row = menu->itemRect(int(i));
                if (!fits(menu->items[i], size, {0, 0, row.w - 28, row.h}, 0))
                    out.push_back(name + " entry \"" + menu->items[i] + "\"");
            }
        }
        if (auto* log = dynamic_cast<eng::RichTextLog*>(n)) {
            std::istringstream lines(log->text());
            for (std::string line; std::getline(lines, line);)
                if (!fits(line, log->fontSize, {0, 0, log->size.x - 6, log->lineHeight}, 0))
                    out.push_back(name + " line \"" + line + "\"");
        }
    });
    std::string all;
    for (const std::string& line : out) all += line + "\n";
    return all;
}

// --- The walk ------------------------------------------------------------------------------------

// Stops on the way through the game, each with the driver lines that lead to it from the last.
struct Stop {
    const char* name;
    const char* lines;
};

const Stop kWalk[] = {
    {"主界面", "frames 2\n"},
    {"物品", "press 物品\nframes 1\n"},
    {"兽魂", "press 兽魂\nframes 1\n"},
    {"阵容查看", "press 阵容查看\nframes 1\n"},
    {"兽魂查看", "press 兽魂查看\nframes 1\n"},
    {"英雄", "press 英雄\nframes 1\n"},
    {"物品面板", "press 物品\npress 物品背包格子/0\nframes 1\n"},
    {"兽魂面板", "press 物品面板/close\npress 兽魂\nframes 1\npress 兽魂/0\nframes 1\n"},
    {"英雄面板", "press 兽魂面板/close\npress 英雄\nframes 1\npress 英雄背包格子/0\nframes 1\n"},
    {"淬炼属性分页", "press 英雄面板/洗练属性\nframes 1\n"},
    {"英雄面板-第二位", "press 淬炼属性分页/close\npress 英雄面板/close\nframes 1\npress 英雄背包格子/1\nframes 1\n"},
    {"探索列表", "press 英雄面板/close\nframes 1\npress 探索\nframes 1\n"},
    {"菜单", "press 探索\nframes 1\npress 底部按钮/菜单\nframes 1\n"},
    {"下线挂机", "press 菜单面板/下线挂机\nframes 1\n"},
    {"每日福利", "press 下线挂机/close\nframes 1\npress 菜单面板/每日福利\nframes 1\n"},
    {"兽魂商城", "press 每日福利/close\nframes 1\npress 菜单面板/兽魂商城\nframes 1\n"},
    {"兽魂商城提示小面板", "press 兽魂商城/to_1\nframes 1\n"},
    {"辅助功能", "press 兽魂商城提示小面板/close\npress 兽魂商城/close\nframes 1\npress 菜单面板/辅助\nframes 1\n"},
    {"物品商城", "press 辅助功能/close\nframes 1\npress 菜单面板/物品商城\nframes 1\n"},
    {"购买物品第二页", "press 物品商城/表格容器/0\nframes 1\n"},
    {"羁绊查看", "press 购买物品第二页/close\npress 物品商城/close\nframes 1\npress 菜单面板/羁绊查看\nframes 1\n"},
    {"英雄商城", "press 羁绊查看/close\nframes 1\npress 菜单面板/英雄商城\nframes 1\n"},
    {"兑换码", "press 英雄商城/close\npress 菜单面板/close\nframes 1\npress 底部按钮/兑换码\nframes 1\n"},
    {"音效调节", "press 兑换码/close\nframes 1\npress 底部按钮/音效调节\nframes 1\n"},
    {"攻略", "press 音效调节/close\nframes 1\npress 底部按钮/攻略\nframes 1\n"},
    {"战斗", "press 攻略/close\nframes 1\npress 英雄背包格子/0\npress 英雄面板/up\nframes 1\n"
             "select 探索 1\nseconds 3\n"},
    {"停止探索面板", "press 停止探索\nframes 1\n"},
};

// The states the walk is made in: what a player has when the texts are longest.
struct Setting {
    const char* name;
    const char* lines;  // driver lines run on the main screen before the walk
    bool readable;      // every shrunk text stays at or above its label's least readable size
};

const char* const kStages =
    "set EnemyState.关卡信息 [\"起源之地\",\"无尽沙海（5级）\",\"无尽沙海（10级）\",\"灰岩疆域（15级）\","
    "\"灰岩疆域（20级）\",\"冰河石域（25级）\",\"冰河石域（30级）\",\"绿冥骸穴（35级）\",\"绿冥骸穴（40级）\","
    "\"荒骸废墟（45级）\",\"荒骸废墟（50级）\",\"火骸之地（55级）\",\"火骸之地（60级）\",\"焚骸残境（65级）\","
    "\"焚骸残境（70级）\",\"沙海遗秘（75级）\",\"沙海遗秘（80级）\"]\n";

const Setting kSettings[] = {
    {"the longest names and large figures",
     // 冥狱紫影刃魔 has the longest hero name; twelve-digit counts, the full 19 digits in the purse.
     "set HeroLattice.GetHeroIcon [\"hero:11\",\"hero:5\",\"hero:0\",\"hero:12\",\"hero:1\"]\n"
     "set Hero.幻灵剑主.Lv 65\n"
     "set Hero.幻灵剑主.MaxHp 123456789012\n"
     "set Hero.幻灵剑主.Hp 123456789012\n"
     "set Hero.幻灵剑主.AttackDamage 123456789012.5\n"
     "set Hero.冥狱紫影刃魔.MaxHp 123456789012\n"
     "set Hero.冥狱紫影刃魔.SpellDamage 123456789012.5\n"
     "set HeroData.金石 1234567890123456789\n"
     "set HeroData.红宝石数量 9876543210\n"
     "set Wup.物品背包 [\"item:2\",\"item:0\",\"item:1\",\"item:3\",\"item:4\",\"item:5\"]\n"
     "set Wup.物品数量 [999999999999,999999999999,999999999999,999999999999,999999999999,999999999999,"
     "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]\n"
     "set Shouhundata.ImageIcon [\"soul:18\",\"soul:0\",\"soul:1\",\"soul:2\",\"soul:3\",\"soul:4\",\"soul:5\","
     "\"soul:6\",\"soul:7\",\"soul:8\",\"soul:9\",\"soul:10\",\"soul:11\",\"soul:12\",\"soul:13\",\"soul:14\","
     "\"soul:15\",\"soul:16\",\"soul:17\"]\n",
     true},
    {"every figure at the end of its range",
     "set HeroLattice.GetHeroIcon [\"hero:1\",\"hero:13\"]\n"
     "set Hero.托尔斯.Lv 15\n"
     "set HeroData.金石 9223372036854775807\n"
     "set HeroData.红宝石数量 9223372036854775807\n"
     "set Wup.物品背包 [\"item:0\",\"item:1\"]\n"
     "set Wup.物品数量 [9223372036854775807,9223372036854775807,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]\n"
     "set Shouhundata.ImageIcon [\"soul:12\"]\n",
     false},
};

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        text = plat::Text::open("", err);
        if (!text) GTEST_SKIP() << "no font to measure with: " << err;
        measure = std::make_unique<Measure>(*text);
    }
    // A fresh game on the main screen; the driver lines of `prelude` run first, before the scene
    // is entered (the stage list is read by the menu on entry).
    void start(const std::string& prelude) {
        TearDown();
        dir = game::test::freshDataDir("layout_test");
        tree = std::make_unique<eng::SceneTree>();
        g = std::make_unique<game::Game>(*tree, game::Options{dir});
        driver = std::make_unique<eng::ScriptDriver>(*tree, out, err);
        game::addStoreCommands(*g, *driver);
        tree->changeSceneNow(g->firstScene());
        drive(prelude + "frames 60\nlogin 200\nframes 2\n");
    }
    void drive(const std::string& lines) {
        std::istringstream in(lines);
        ASSERT_EQ(driver->run(in), eng::ScriptDriver::kExitOk) << lines << "\n" << err.str();
    }
    void TearDown() override {
        driver.reset();
        g.reset();
        tree.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
        dir.clear();
    }

    std::unique_ptr<plat::Text> text;
    std::unique_ptr<Measure> measure;
    std::filesystem::path dir;
    std::unique_ptr<eng::SceneTree> tree;
    std::unique_ptr<game::Game> g;
    std::unique_ptr<eng::ScriptDriver> driver;
    std::ostringstream out, err;
};

TEST_F(Layout, TheLoginScreenHasNothingToMissAndItsTextsFit) {
    dir = game::test::freshDataDir("layout_test");
    tree = std::make_unique<eng::SceneTree>();
    g = std::make_unique<game::Game>(*tree, game::Options{dir});
    tree->changeSceneNow(g->firstScene());
    tree->frame();
    EXPECT_TRUE(reachable(tree->root()).empty()) << "the login screen has no controls of its own";
    const std::string bad = misfits(*tree, *measure, true);
    EXPECT_TRUE(bad.empty()) << bad;
}

TEST_F(Layout, EveryScreenAndPanelFitsAThumbAndItsTexts) {
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.name);
        start(kStages);
        drive(s.lines);
        drive("frames 2\n");
        for (const Stop& stop : kWalk) {
            drive(stop.lines);
            checkTouchTargets(*tree, stop.name);
            const std::string bad = misfits(*tree, *measure, s.readable);
            EXPECT_TRUE(bad.empty()) << stop.name << ":\n" << bad;
            if (stop.name == std::string("探索列表")) {
                // The open list: every entry a thumb's height, on the screen, clear of the others.
                auto* menu = tree->root().findAs<eng::MenuButton>("主游戏场景/探索");
                ASSERT_NE(menu, nullptr);
                ASSERT_TRUE(menu->isOpen());
                ASSERT_EQ(menu->items.size(), 17u);
                for (int i = 0; i < int(menu->items.size()); ++i) {
                    Rect r = menu->itemRect(i);
                    EXPECT_GE(r.h, game::kTouch) << i;
                    EXPECT_GE(r.w, game::kTouch) << i;
                    EXPECT_TRUE(inside(r, kCanvas)) << i << " " << show(r);
                    for (int j = i + 1; j < int(menu->items.size()); ++j)
                        EXPECT_FALSE(overlap(r, menu->itemRect(j))) << i << " and " << j;
                }
            }
        }
    }
}

// The online notice comes at entry after a quit through 下线挂机; made here with the longest news
// a long absence can bring.
TEST_F(Layout, TheOnlineNoticeFitsItsLongestNews) {
    start("");
    auto notice = game::build上线提示();
    notice->提示内容 = game::onlineNoticeText(std::numeric_limits<int64_t>::max() / 10,
                                              std::numeric_limits<int64_t>::max());
    g->state().Hero.SceneUI->add(std::move(notice));
    drive("frames 1\n");
    checkTouchTargets(*tree, "上线提示");
    const std::string bad = misfits(*tree, *measure, false);
    EXPECT_TRUE(bad.empty()) << bad;
}

// Taps as a thumb makes them reach every part of the controls that take more than a press: each
// entry of the stage list (in its columns), both ends of a spin box, both ends of a slider.
TEST_F(Layout, TapsReachEveryEntryEndAndStop) {
    start(kStages);
    auto tap = [&](Vec2 at) {
        tree->pointerDown(at);
        tree->pointerUp(at);
    };
    auto centre = [](Rect r) { return Vec2{r.x + r.w / 2, r.y + r.h / 2}; };
    auto* menu = tree->root().findAs<eng::MenuButton>("主游戏场景/探索");
    ASSERT_NE(menu, nullptr);
    std::vector<int> picked;
    menu->itemPicked.connect([&](int i) { picked.push_back(i); });
    for (int i = 0; i < int(menu->items.size()); ++i) {
        tap(centre(menu->globalRect()));
        ASSERT_TRUE(menu->isOpen());
        tap(centre(menu->itemRect(i)));
        EXPECT_FALSE(menu->isOpen());
    }
    std::vector<int> all(menu->items.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    EXPECT_EQ(picked, all);

    drive("press 底部按钮/菜单\nframes 1\npress 菜单面板/物品商城\nframes 1\npress 物品商城/表格容器/0\nframes 1\n");
    auto* spin = tree->root().findAs<eng::SpinBox>("主游戏场景/ui_down/物品商城/购买物品第二页/数量");
    ASSERT_NE(spin, nullptr);
    const double start = spin->value();
    tap(centre(spin->plusRect()));
    tap(centre(spin->plusRect()));
    EXPECT_EQ(spin->value(), start + 2);
    tap(centre(spin->minusRect()));
    EXPECT_EQ(spin->value(), start + 1);

    drive("press 购买物品第二页/close\npress 物品商城/close\nframes 1\npress 菜单面板/辅助\nframes 1\n");
    auto* slider = tree->root().findAs<eng::Slider>("主游戏场景/ui_down/辅助功能/滑块");
    ASSERT_NE(slider, nullptr);
    const Rect band = slider->globalRect();
    tap({band.x + band.w - 2, band.y + 4});  // the far end, near the band's edge
    EXPECT_EQ(slider->value(), slider->maxValue);
    tap({band.x + 2, band.y + band.h - 4});
    EXPECT_EQ(slider->value(), slider->minValue);
    tap(centre(band));
    EXPECT_NEAR(slider->value(), (slider->minValue + slider->maxValue) / 2, slider->step);
}

// A flood of toasts, long ones among them, stays readable: every text inside its plate, no plate
// over another, and none over the row of 探索 and 停止探索, the currencies above it or the tabs
// below the field while it can be seen.
TEST_F(Layout, AFloodOfToastsStaysReadableAndOffTheControls) {
    start("");
    eng::Node* ui = g->state().Hero.SceneUI.get();
    ASSERT_NE(ui, nullptr);
    const std::string texts[] = {"上阵成功", "已经拥有 粉翼雷刃使兽魂 自动转换经验瓶 * 10",
                                 "获得物品：苍岚盟誓书 * 9223372036854775807" + std::string(24, '!')};
    const float top = game::kExploreRowTop + game::kTouch;
    int seen = 0;
    for (int f = 0; f < 400; ++f) {
        if (f < 60 && f % 4 == 0) g->state().CreateTips.创建提示框(ui, texts[f / 4 % 3]);
        tree->frame();
        std::vector<Rect> plates;
        for (const auto& c : ui->children()) {
            auto* t = dynamic_cast<const game::Toast*>(c.get());
            if (!t || t->isQueuedForRemoval() || t->shownAlpha() <= 0) continue;
            ++seen;
            const Rect plate = t->plateRect(*measure);
            const Vec2 m = measure->measureText(t->text, t->fittedFontSize(*measure), 0);
            ASSERT_LE(m.x, plate.w + 0.5f) << t->text;
            ASSERT_LE(m.y, plate.h + 0.5f) << t->text;
            ASSERT_TRUE(inside(plate, {0, top, 720, game::kTabFrameTop - top})) << t->text << " " << show(plate);
            for (const Rect& o : plates) ASSERT_FALSE(overlap(plate, o)) << t->text << " " << show(plate);
            plates.push_back(plate);
        }
    }
    EXPECT_GT(seen, 15 * 60);
}

// A menu's panel covers the menu: its box and its close button no longer draw or take taps, so
// one close button shows, and a tap beside the panel reaches nothing under it.
TEST_F(Layout, APanelFromTheMenuCoversTheMenuAndTakesTheTapsBesideIt) {
    start("");
    drive("press 底部按钮/菜单\nframes 1\npress 菜单面板/辅助\nframes 1\n");
    std::vector<std::string> closes;
    for (const Hit& h : reachable(tree->root()))
        if (h.control->name() == "close") closes.push_back(h.control->path());
    EXPECT_EQ(closes, std::vector<std::string>{"root/主游戏场景/ui_down/辅助功能/close"});
    // A tap on the hero bag beside the panel opens nothing.
    eng::Rect cell = tree->root().findAs<eng::Control>("主游戏场景/background/scroll_container/英雄背包格子/0")->globalRect();
    Vec2 at{cell.x + cell.w / 2, cell.y + cell.h / 2};
    EXPECT_EQ(tree->controlAt(at)->name(), eng::ModalShade::kName);
    tree->pointerDown(at);
    tree->pointerUp(at);
    tree->frame();
    EXPECT_EQ(tree->root().find("主游戏场景/ui_down/英雄面板"), nullptr);
    // Closed, the menu is whole again.
    drive("press 辅助功能/close\nframes 1\n");
    closes.clear();
    for (const Hit& h : reachable(tree->root()))
        if (h.control->name() == "close") closes.push_back(h.control->path());
    EXPECT_EQ(closes, std::vector<std::string>{"root/主游戏场景/ui_down/菜单面板/close"});
}

// --- Floating texts in battle ----------------------------------------------------------------------

// What belongs to one actor on the field, in canvas pixels.
struct ActorShape {
    const eng::Node* actor;
    const eng::Node* textLayer;  // where its floating texts go
    Rect body;                   // the sprite's frame
    std::vector<Rect> marks;     // name label (as drawn), bars
    Rect label;                  // its name label as drawn; empty for a boss
    float laneLeft = 0, laneRight = 720;
};

Rect drawnText(Measure& m, const eng::Label& l) {
    Rect box = l.globalRect();
    int at = l.fittedFontSize(m);
    Vec2 s = m.measureText(l.text, at, 0);
    float x = box.x;
    if (l.align == eng::Align::Center) x = box.x + (box.w - s.x) / 2;
    if (l.align == eng::Align::Right) x = box.x + box.w - s.x;
    return {x, box.y + (box.h - s.y) / 2, s.x, s.y};
}

Rect drawnText(Measure& m, const game::FloatingText& t) {
    Rect box = t.shownRect();
    Vec2 s = m.measureText(t.text, t.fittedFontSize(m), 0);
    return {box.x + (box.w - s.x) / 2, box.y + (box.h - s.y) / 2, s.x, s.y};
}

std::vector<ActorShape> actorsOnField(eng::SceneTree& tree, Measure& m) {
    std::vector<ActorShape> out;
    eng::SceneTree::walk(&tree.root(), [&](eng::Node* n) {
        ActorShape a{n, nullptr, {}, {}, {}};
        if (auto* h = dynamic_cast<game::HeroActor*>(n)) {
            a.textLayer = h->UI图层;
            a.body = h->身体动画->globalBounds();
            a.label = drawnText(m, *h->显示等级);
            a.marks = {a.label, h->血量条->globalRect(), h->经验条->globalRect()};
        } else if (auto* e = dynamic_cast<game::EnemyActor*>(n)) {
            a.textLayer = e->UILayer;
            a.body = e->Body->globalBounds();
            // A dying enemy's label and bar are gone; its last numbers still rise.
            if (e->NodeUI->visibleInTree()) {
                if (e->ShowLv) a.label = drawnText(m, *e->ShowLv);
                a.marks = {a.label, e->Hpbar->globalRect()};
            }
        } else {
            return;
        }
        out.push_back(a);
    });
    // Lanes: each side's columns, split halfway between neighbours.
    for (ActorShape& a : out) {
        float x = a.actor->globalPosition().x;
        bool hero = dynamic_cast<const game::HeroActor*>(a.actor) != nullptr;
        a.laneLeft = hero ? 0 : 360;
        a.laneRight = hero ? 360 : 720;
        for (const ActorShape& b : out) {
            if (&a == &b || (dynamic_cast<const game::HeroActor*>(b.actor) != nullptr) != hero) continue;
            float bx = b.actor->globalPosition().x;
            if (bx < x) a.laneLeft = std::max(a.laneLeft, (x + bx) / 2);
            if (bx > x) a.laneRight = std::min(a.laneRight, (x + bx) / 2);
        }
    }
    return out;
}

struct BattleCase {
    const char* what;
    int menuEntry;
    double seconds;
    const char* strength;  // hero stats that decide how fast the waves fall
};

TEST_F(Layout, FloatingTextsStayInTheFieldInTheirLanesAndClearOfTheActors) {
    const BattleCase cases[] = {
        {"stage 5", 1, 30, "20"},
        {"stage 80 to its boss", 16, 60, "10000000"},
    };
    const Rect field{game::kFieldRect.x, game::kWaveRowRect.y + game::kWaveRowRect.h, game::kFieldRect.w,
                     game::kFieldRect.y + game::kFieldRect.h - (game::kWaveRowRect.y + game::kWaveRowRect.h)};
    for (const BattleCase& c : cases) {
        SCOPED_TRACE(c.what);
        start(kStages);
        std::string heroes = "set HeroLattice.GetHeroIcon [\"hero:11\",\"hero:12\",\"hero:0\"]\nframes 1\n";
        for (int slot = 0; slot < 3; ++slot)
            heroes += "press 英雄背包格子/" + std::to_string(slot) + "\npress 英雄面板/up\nframes 1\n";
        for (const char* name : {"幻灵剑主", "光神", "赛博夜影"}) {
            heroes += std::string("set Hero.") + name + ".MaxHp 1000000000\n";
            heroes += std::string("set Hero.") + name + ".Hp 1000000000\n";
            heroes += std::string("set Hero.") + name + ".AttackDamage " + c.strength + "\n";
            heroes += std::string("set Hero.") + name + ".SpellDamage " + c.strength + "\n";
        }
        drive(heroes + "frames 1\nselect 探索 " + std::to_string(c.menuEntry) + "\n");
        ASSERT_EQ(g->state().Hero.已上阵的英雄.size(), 3u);

        // Each text's first fault, so one stray text reads as one line. A text is known by the
        // number it got when first seen (a freed text's address is soon another's).
        std::map<int, std::string> faults;
        std::map<const game::FloatingText*, int> alive, before;
        int texts = 0, bossTexts = 0;
        std::set<std::pair<int, int>> crowded;  // texts of one actor drawn over each other
        std::set<std::string> marksMeet;  // one actor's name label or bars on another's
        for (int f = 0; f < int(c.seconds * 60); ++f) {
            tree->frame();
            before = std::move(alive);
            alive.clear();
            std::vector<ActorShape> actors = actorsOnField(*tree, *measure);
            for (const ActorShape& a : actors)
                for (const ActorShape& b : actors)
                    if (a.actor < b.actor)
                        for (const Rect& m1 : a.marks)
                            for (const Rect& m2 : b.marks)
                                if (overlap(m1, m2)) marksMeet.insert(a.actor->name() + " and " + b.actor->name());
            for (const ActorShape& a : actors) {
                std::vector<std::pair<int, Rect>> own;
                for (const auto& child : a.textLayer->children()) {
                    auto* t = dynamic_cast<const game::FloatingText*>(child.get());
                    if (!t || t->isQueuedForRemoval() || t->text.empty()) continue;
                    Rect r = drawnText(*measure, *t);
                    const std::string what = a.actor->name() + " \"" + t->text + "\" " + show(r);
                    const bool born = !before.count(t);
                    const int id = born ? texts++ : before[t];
                    alive[t] = id;
                    auto fault = [&](const std::string& why) {
                        if (!faults.count(id)) faults[id] = what + " " + why;
                    };
                    if (born) {
                        if (auto* e = dynamic_cast<const game::EnemyActor*>(a.actor); e && e->isBoss()) ++bossTexts;
                        if (a.label.w > 0 && overlap(r, a.label)) fault("starts on its own label");
                    }
                    if (!inside(r, field)) fault("leaves the field");
                    if (r.x < a.laneLeft - 0.5f || r.x + r.w > a.laneRight + 0.5f) fault("leaves its lane");
                    for (const ActorShape& b : actors) {
                        if (b.actor == a.actor) continue;
                        if (overlap(r, b.body)) fault("reaches " + b.actor->name());
                        for (const Rect& mark : b.marks)
                            if (overlap(r, mark)) fault("runs over the marks of " + b.actor->name());
                    }
                    // The ink of the type, without the line's leading above and below.
                    const Rect ink{r.x, r.y + r.h * 0.15f, r.w, r.h * 0.7f};
                    for (const auto& [other, o] : own)
                        if (overlap(ink, o)) crowded.insert({other, id});
                    own.push_back({id, ink});
                }
            }
        }
        for (const std::string& pair : marksMeet) ADD_FAILURE() << "the labels or bars of " << pair << " meet";
        std::string all;
        for (const auto& [t, why] : faults) all += why + "\n";
        EXPECT_TRUE(faults.empty()) << faults.size() << " of " << texts << " texts:\n" << all;
        EXPECT_GT(texts, 20) << "the battle shows numbers";
        if (c.menuEntry == 16) {
            EXPECT_GT(bossTexts, 0) << "the boss came and was struck";
        }
        // Successive numbers on one actor start apart: overlaps are rare crowding, not the rule.
        EXPECT_LE(int(crowded.size()), texts / 20)
            << crowded.size() << " overlapping pairs among " << texts << " texts";
        const std::string bad = misfits(*tree, *measure, true);
        EXPECT_TRUE(bad.empty()) << bad;
    }
}

// The battle log keeps whole lines at a readable size, and the status line under it too.
TEST_F(Layout, TheBattleLogShowsWholeLinesOnly) {
    start("");
    auto* log = tree->root().findAs<eng::RichTextLog>("主游戏场景/rich_text_label");
    auto* status = tree->root().findAs<eng::Label>("主游戏场景/显示战斗状态");
    ASSERT_TRUE(log && status);
    EXPECT_GE(log->fontSize, 24);
    EXPECT_GE(status->fontSize > 0 ? status->fontSize : eng::theme().fontSize, 24);
    const float line = log->lineHeight;
    ASSERT_GT(line, 0);
    EXPECT_EQ(std::fmod(log->size.y, line), 0) << "the box holds whole lines";
    EXPECT_EQ(log->visibleLines(), game::kBattleLogLines);
    EXPECT_LE(measure->measureText("物理攻击对敌人造成57", log->fontSize, 0).y, line) << "a line fits its height";
    EXPECT_FALSE(overlap(log->globalRect(), status->globalRect()));
}

// The wave label reads its own bar, so the two agree in every state of a stage: the first wave,
// the boss fight (a full bar), the tick after the boss and the next cycle.
TEST_F(Layout, TheWaveLabelNeverContradictsItsBar) {
    start("");
    drive("set HeroLattice.GetHeroIcon [\"hero:1\"]\nframes 1\npress 英雄背包格子/0\npress 英雄面板/up\nframes 1\n"
          "set Hero.托尔斯.AttackDamage 100000\nset Hero.托尔斯.MaxHp 100000\nset Hero.托尔斯.Hp 100000\n"
          "select 探索 1\n");
    auto* bar = tree->root().findAs<eng::ProgressBar>("主游戏场景/敌人位置/遇到Boos的进度条/进度条");
    auto* label = tree->root().findAs<eng::Label>("主游戏场景/敌人位置/遇到Boos的进度条/波次");
    ASSERT_TRUE(bar && label);
    std::set<std::string> shown;
    for (int f = 0; f < 60 * 70; ++f) {
        tree->frame();
        const std::string want = "首领进度 " + std::to_string(int64_t(bar->value())) + "/" +
                                 std::to_string(int64_t(bar->maxValue));
        ASSERT_EQ(label->text, want) << "frame " << f;
        shown.insert(label->text);
    }
    for (const char* state : {"首领进度 0/11", "首领进度 10/11", "首领进度 11/11", "首领进度 1/11"})
        EXPECT_TRUE(shown.count(state)) << state;
}

// What a new player is told: on the home stage with nobody deployed, to tap a hero and then 上阵,
// then to go exploring; on an empty item bag or soul grid, that it is empty. Each hint goes once
// there is something.
TEST_F(Layout, NewPlayersAreToldTheFirstStepAndThatEmptyGridsAreEmpty) {
    start("");
    eng::Node& root = tree->root();
    auto* first = root.find("主游戏场景/新手提示");
    auto* bag = root.find("主游戏场景/background/scroll_container/物品背包格子/空背包提示");
    auto* souls = root.find("主游戏场景/background/scroll_container/兽魂/空兽魂提示");
    ASSERT_TRUE(first && bag && souls);
    EXPECT_NE(first->shownText()->find("上阵"), std::string::npos);
    drive("press 物品\nframes 1\n");
    EXPECT_TRUE(first->visibleInTree());
    EXPECT_TRUE(bag->visibleInTree());
    drive("press 兽魂\nframes 1\n");
    EXPECT_TRUE(souls->visibleInTree());

    drive("set Wup.物品背包 [\"item:0\"]\nset Wup.物品数量 [3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]\n"
          "set Shouhundata.ImageIcon [\"soul:0\"]\nframes 1\n");
    EXPECT_FALSE(souls->visibleInTree());
    drive("press 物品\nframes 1\n");
    EXPECT_FALSE(bag->visibleInTree());

    drive("press 英雄\nframes 1\npress 英雄背包格子/0\npress 英雄面板/up\nframes 1\n");
    EXPECT_EQ(first->shownText()->find("上阵"), std::string::npos) << "a hero stands on the field";
    drive("frames 6\n");
    EXPECT_NE(first->shownText()->find("「探索」"), std::string::npos) << "the next step follows";
    // Withdrawn at home, neither step is told again: the first has been taken, the next waits for a
    // hero on the field.
    drive("press 阵容查看\npress 查看阵容/down\nframes 6\n");
    ASSERT_TRUE(g->state().Hero.已上阵的英雄.empty());
    EXPECT_FALSE(first->visibleInTree());
    drive("press 英雄\nframes 1\npress 英雄背包格子/0\npress 英雄面板/up\nframes 6\n");
    EXPECT_NE(first->shownText()->find("「探索」"), std::string::npos);
    drive("set EnemyState.当前关卡 \"无尽沙海（5级）\"\nframes 1\n");
    EXPECT_FALSE(first->visibleInTree());
}

}  // namespace

namespace {

// A wrapped text never breaks a name: each soul shop confirmation keeps 兽魂 and the soul's name
// on one line, and the online notice keeps 经验瓶 whole, whatever its figures.
TEST_F(Layout, WrappedTextsKeepEveryNameOnOneLine) {
    start("");
    // The lines as the label has them drawn: broken by itself, or by the font's wrap.
    auto lineHolding = [&](const eng::Label& l, const std::string& name) {
        const int at = l.fittedFontSize(*measure);
        const bool own = l.breaksOwnLines();
        for (const std::string& line : text->layout(l.shownLines(*measure, at), at, own ? 0 : l.size.x))
            if (line.find(name) != std::string::npos) return true;
        return false;
    };
    drive("press 底部按钮/菜单\nframes 1\n");
    for (const game::SoulOffer& o : game::soulOffers()) {
        SCOPED_TRACE(o.name);
        drive(std::string("press 菜单面板/兽魂商城\nframes 1\npress 兽魂商城/") + o.button +
              "\nframes 1\n");
        auto* text = tree->root().findAs<eng::Label>("主游戏场景/ui_down/兽魂商城提示小面板/物品功效");
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(lineHolding(*text, std::string("兽魂") + o.name)) << text->shownLines(*measure, text->fittedFontSize(*measure));
        drive("press 兽魂商城提示小面板/close\npress 兽魂商城/close\nframes 1\n");
    }
    const std::pair<int64_t, int64_t> news[] = {{3, 30}, {12, 120}, {9999, 99990}, {123456789, 1234567890}};
    for (const auto& [hours, bottles] : news) {
        auto notice = game::build上线提示();
        notice->提示内容 = game::onlineNoticeText(hours, bottles);
        auto* shown = g->state().Hero.SceneUI->add(std::move(notice));
        drive("frames 1\n");
        auto* text = shown->findAs<eng::Label>("提示内容");
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(lineHolding(*text, "经验瓶")) << text->shownLines(*measure, text->fittedFontSize(*measure));
        shown->queueFree();
        drive("frames 1\n");
    }
}

}  // namespace
