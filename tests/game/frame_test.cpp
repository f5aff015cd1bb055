// The main screen's frame on a small headless tree: the UI root, the currency labels, the tabs
// and their grids, drag to scroll, the bottom bar, and the menu's one-panel-at-a-time rule.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/panels/menu_panel.h"
#include "game/shell/bottom_bar.h"
#include "game/shell/currency_labels.h"
#include "game/shell/tab_frame.h"
#include "game/state/game_state.h"
#include "game/ui/ui_root.h"

using game::GameState;

namespace {

// A stand-in for a panel the menu or the bar opens: a box with its own close button.
std::unique_ptr<eng::Node> standInPanel(const std::string& name) {
    // The raw pointer stays valid after the return, because moving the unique_ptr does not move
    // the panel. Tying the connection to the panel's life ends it with the panel, and queueFree()
    // puts the deletion off to the end of the frame, so the button is not destroyed inside its own
    // press.
    auto panel = std::make_unique<eng::Panel>(name, eng::Vec2{400, 300});
    panel->position = {160, 400};
    eng::Panel* self = panel.get();
    auto* close = panel->make<eng::Button>("close", "×");
    close->pressed.connect(self->life(), [self] { self->queueFree(); });
    return panel;
}

// The name is captured by value because the factory outlives this call, and each call of the
// factory makes a new panel.
game::PanelFactory standIn(const std::string& name) {
    return [name] { return standInPanel(name); };
}

// A stand-in grid of `slots` 100×100 buttons, five to a row; each press is counted.
std::unique_ptr<eng::Node> slotGrid(const char* name, int slots, std::vector<std::string>* presses) {
    // At five to a row, 30 slots make six rows, which is what gives the tall grids something to
    // scroll. A null `presses` leaves the buttons without a counter; otherwise a press adds an
    // entry such as "兽魂/4".
    auto g = std::make_unique<eng::Grid>(name, 5);
    for (int i = 0; i < slots; ++i) {
        auto* b = g->make<eng::Button>(std::to_string(i));
        b->size = {100, 100};
        std::string what = std::string(name) + "/" + std::to_string(i);
        if (presses) b->pressed.connect([presses, what] { presses->push_back(what); });
    }
    return g;
}

class Frame : public ::testing::Test {
protected:
    // The scene hangs directly under the tree's root instead of being registered, so these tests
    // add just the parts they need to it. Only "panel" events are kept, in the order they come.
    void SetUp() override {
        tree.events.connect([this](const std::string& kind, const std::string& text) {
            if (kind == "panel") panels.push_back(text);
        });
        scene = tree.root().make<eng::Node>("主游戏场景");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.frame();
    }
    // The tab frame with stand-in grids: tall hero, item and soul grids, short views.
    game::TabFrame* addTabFrame() {
        game::FrameGrids g;
        g.英雄背包格子 = slotGrid("英雄背包格子", 30, &presses);
        g.物品背包格子 = slotGrid("物品背包格子", 30, &presses);
        g.兽魂 = slotGrid("兽魂", 30, &presses);
        g.查看阵容 = slotGrid("查看阵容", 3, &presses);
        g.查看兽魂 = slotGrid("查看兽魂", 0, &presses);
        auto* frame = scene->add(game::build背景(std::move(g)));
        frames(1);
        return frame;
    }
    game::GridScrollArea* grids() const { return scene->findAs<game::GridScrollArea>("background/scroll_container"); }
    game::ButtonRowScrollArea* tabRow() const {
        return scene->findAs<game::ButtonRowScrollArea>("background/按钮滚动条");
    }
    // The one button whose path ends with `tail`, as a script names it.
    eng::Button* button(const std::string& tail) const {
        // The tail has to begin at a "/" boundary, so "物品" does not match a button whose own name
        // merely ends in those characters. More than one match fails the test, which is why some
        // callers pass a longer tail. No match throws, as callers press the result without a check
        // for null.
        eng::Button* found = nullptr;
        int count = 0;
        eng::SceneTree::walk(scene, [&](eng::Node* n) {
            auto* b = dynamic_cast<eng::Button*>(n);
            std::string p = n->path();
            if (b && (p == tail || (p.size() > tail.size() && p.ends_with("/" + tail)))) {
                found = b;
                ++count;
            }
        });
        EXPECT_EQ(count, 1) << tail;
        if (!found) throw std::runtime_error("no button " + tail);
        return found;
    }
    // Names come in child order and repeat when two grids share a name, so a comparison checks
    // order and number as well.
    std::vector<std::string> shownGrids() const {
        std::vector<std::string> out;
        for (auto& c : grids()->children())
            if (c->visible) out.push_back(c->name());
        return out;
    }
    // The tabs sit in the row area's first child, not in the area itself; children that are not
    // tab buttons are passed over.
    std::vector<std::string> litTabs() const {
        std::vector<std::string> out;
        for (auto& c : tabRow()->children().front()->children())
            if (auto* t = dynamic_cast<game::TabButton*>(c.get()); t && t->active) out.push_back(t->name());
        return out;
    }
    // A finger pressed at the centre of `c`, moved by (dx, dy) in steps, lifted.
    void drag(const eng::Control& c, float dx, float dy, int steps = 10) {
        // The start point is read once, so the finger follows a fixed path even while the content
        // under it scrolls away. The last step lands exactly on the full offset: dy -120 in 10
        // steps moves -12 at a time, and the release repeats the end point.
        eng::Rect g = c.globalRect();
        eng::Vec2 from{g.x + g.w / 2, g.y + g.h / 2};
        tree.pointerDown(from);
        for (int i = 1; i <= steps; ++i) tree.pointerMove(from + eng::Vec2{dx, dy} * (float(i) / float(steps)));
        tree.pointerUp(from + eng::Vec2{dx, dy});
    }
    // A tap still sends one move of zero length between press and release, so it passes through
    // the same handlers as a drag.
    void tap(const eng::Control& c) { drag(c, 0, 0, 1); }

    GameState state;
    eng::SceneTree tree;
    eng::Node* scene = nullptr;
    std::vector<std::string> panels, presses;
};

// --- UI root and currency labels ---

TEST_F(Frame, UiRootRegistersItselfAtEveryEntryAndToastsGoOnIt) {
    auto* first = scene->add(game::buildUiRoot(state));
    EXPECT_EQ(state.Hero.SceneUI.get(), first);
    EXPECT_EQ(first->name(), "ui_down");

    first->queueFree();  // leaving the scene
    // Deletion waits for the end of the frame, and only then does the reference in the state turn
    // empty.
    frames(1);
    EXPECT_FALSE(state.Hero.SceneUI) << "a removed root counts as none";
    state.CreateTips.创建提示框(state.Hero.SceneUI.get(), "上阵成功");  // nowhere to show it: nothing

    auto* again = scene->add(game::buildUiRoot(state));
    EXPECT_EQ(state.Hero.SceneUI.get(), again);
    state.CreateTips.创建提示框(state.Hero.SceneUI.get(), "上阵成功");
    ASSERT_EQ(again->children().size(), 1u);
    EXPECT_EQ(again->children()[0]->name(), "提示框");
}

struct CurrencyCase {
    const char* what;
    int64_t rubies, gold;
    const char* num;
    const char* num2;
};

TEST_F(Frame, CurrencyLabelsShowTheFiguresAsPlainNumbersOnTheNextFrame) {
    scene->add(game::build货币栏(state));
    auto* num = scene->findAs<eng::Label>("货币栏/红宝石栏/num");
    auto* num2 = scene->findAs<eng::Label>("货币栏/金石栏/num_2");
    ASSERT_TRUE(num && num2);
    EXPECT_EQ(num->text, "100") << "the figure shows at entry";
    EXPECT_EQ(num2->text, "100");

    // The second gold figure is 2^53 + 1, which a double cannot hold: a label that went through
    // floating point would show a last digit of 2 instead of 3.
    const CurrencyCase cases[] = {
        {"spent", 40, 0, "40", "0"},
        {"large, no separators or exponent", 500100, 9007199254740993, "500100", "9007199254740993"},
        {"a debt shows its sign", -3, -250, "-3", "-250"},
        {"each label reads its own figure", 7, 8, "7", "8"},
    };
    for (const auto& c : cases) {
        // The fields are written directly and nothing is signalled, so the labels have to read the
        // state again by themselves within the frame.
        state.HeroData.红宝石数量 = c.rubies;
        state.HeroData.金石 = c.gold;
        frames(1);
        EXPECT_EQ(num->text, c.num) << c.what;
        EXPECT_EQ(num2->text, c.num2) << c.what;
    }
}

// --- Tabs ---

TEST_F(Frame, EachTabShowsOnlyItsGridAndLightsOnlyItself) {
    game::TabFrame* frame = addTabFrame();
    EXPECT_EQ(shownGrids(), (std::vector<std::string>{"英雄背包格子"})) << "the hero bag shows at entry";
    EXPECT_EQ(litTabs(), (std::vector<std::string>{"英雄"}));
    ASSERT_EQ(frame->所有格子.size(), 5u);
    const char* order[] = {"英雄背包格子", "物品背包格子", "兽魂", "查看阵容", "查看兽魂"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(frame->所有格子[i]->name(), order[i]) << "child order";

    // Out of row order on purpose, and back to the first.
    for (const char* tab : {"兽魂查看", "物品", "阵容查看", "兽魂", "英雄", "英雄"}) {
        button("按钮滚动条/分页按钮/" + std::string(tab))->press();
        std::string grid;
        // A tab and its grid can have different names, as with 阵容查看 and 查看阵容, so the expected grid
        // is looked up in the table. The repeated 英雄 at the end shows that pressing the lit tab
        // keeps it lit instead of toggling it.
        for (const auto& t : game::kTabs)
            if (t.button == std::string(tab)) grid = t.grid;
        EXPECT_EQ(shownGrids(), (std::vector<std::string>{grid})) << tab;
        EXPECT_EQ(litTabs(), (std::vector<std::string>{tab}));
    }
}

TEST_F(Frame, ShowingAGridByNameMatchesNamesExactly) {
    game::TabFrame* frame = addTabFrame();
    // A second grid under a name already used shows together with its namesake.
    auto* twin = grids()->add(slotGrid("兽魂", 1, nullptr));
    frame->onEnter();  // collect again, as a fresh entry would
    ASSERT_EQ(frame->所有格子.size(), 6u);

    frame->显示表格("兽魂");
    EXPECT_EQ(shownGrids(), (std::vector<std::string>{"兽魂", "兽魂"}));
    EXPECT_TRUE(twin->visible);
    EXPECT_EQ(litTabs(), (std::vector<std::string>{"兽魂"}));

    // The near misses are an empty name, a prefix, a trailing space, a part shared by two grids,
    // and the name of a node that exists but is no grid.
    for (const char* none : {"", "兽", "兽魂 ", "查看", "background"}) {
        frame->显示表格(none);
        EXPECT_TRUE(shownGrids().empty()) << "'" << none << "' hides them all";
        EXPECT_TRUE(litTabs().empty()) << none;
    }
}

TEST_F(Frame, ATabPressBringsTheGridsAreaBackToTheTop) {
    addTabFrame();
    game::GridScrollArea* area = grids();
    // Reading the value back proves that 200 was not cut down by the scroll limit, else the return
    // to 0 below would show little.
    area->setScroll({0, 200});
    ASSERT_EQ(area->scroll().y, 200) << "the hero bag is tall enough to scroll";

    button("物品")->press();
    EXPECT_EQ(area->scroll().y, 0);
    EXPECT_EQ(shownGrids(), (std::vector<std::string>{"物品背包格子"}));
    // Scrolled to the top, the item grid's first slot is where the area begins.
    EXPECT_EQ(area->find("物品背包格子/0")->globalPosition().y, area->globalPosition().y);
    // Another frame makes sure that the old offset does not come back when the tree updates.
    frames(1);
    EXPECT_EQ(area->scroll().y, 0);
}

TEST_F(Frame, TabsWithoutAGridsAreaStillSwitchNothingAndDoNotFail) {
    auto frame = std::make_unique<game::TabFrame>(eng::Vec2{720, 310});
    auto* tab = frame->make<game::TabButton>("物品", "物品", eng::Vec2{136, 56});
    frame->addTab(*tab, "物品背包格子");
    auto* f = scene->add(std::move(frame));
    // The frame is put together by hand with one tab and no scroll area, so there is nothing to
    // collect. A tab lights only together with a grid it can show, so this one stays dark.
    EXPECT_TRUE(f->所有格子.empty());
    tab->press();
    EXPECT_FALSE(tab->active);
}

// --- Drag to scroll ---

struct DragCase {
    const char* what;
    const char* tab;        // the tab pressed first
    const char* slot;       // where the finger starts
    float startScroll;      // the grids' area before the drag
    float dy;
    // The result is startScroll minus dy, without its fraction and held between 0 and the maximum.
    // From 200 a dy of 90 gives 110, a dy of -10.75 from 0 gives 10, and 30 minus 400 is held at
    // 0.
    float wantScroll;
};

TEST_F(Frame, DragOnAnItemOrSoulSlotScrollsTheGridsAreaWithTheFinger) {
    addTabFrame();
    game::GridScrollArea* area = grids();
    const float max = area->maxScroll().y;
    ASSERT_GT(max, 300);
    const DragCase cases[] = {
        {"finger up, content up", "物品", "物品背包格子/2", 0, -120, 120},
        {"finger down from further in", "物品", "物品背包格子/12", 200, 90, 110},
        {"the fraction is dropped", "物品", "物品背包格子/0", 0, -10.75f, 10},
        {"soul grid too", "兽魂", "兽魂/4", 0, -250, 250},
        {"kept at the top", "兽魂", "兽魂/0", 30, 400, 0},
        {"kept at the bottom", "物品", "物品背包格子/1", 0, -5000, max},
        {"hero bag slots have no handler", "英雄", "英雄背包格子/3", 0, -120, 0},
        {"nor does the lineup view", "阵容查看", "查看阵容/0", 0, -120, 0},
    };
    for (const auto& c : cases) {
        // The press has to come before setScroll(), because switching tabs sends the area back to
        // the top.
        button(c.tab)->press();
        area->setScroll({0, c.startScroll});
        auto* slot = area->findAs<eng::Control>(c.slot);
        ASSERT_NE(slot, nullptr) << c.slot;
        drag(*slot, 0, c.dy);
        EXPECT_EQ(area->scroll().y, c.wantScroll) << c.what;
        EXPECT_FALSE(area->dragging) << c.what << ": the release ends the drag";
    }
}

TEST_F(Frame, DragStateFollowsPressMoveAndRelease) {
    addTabFrame();
    game::GridScrollArea* area = grids();
    button("物品")->press();
    area->setScroll({0, 50});
    auto* slot = area->findAs<eng::Control>("物品背包格子/6");
    eng::Rect g = slot->globalRect();
    eng::Vec2 at{g.x + 10, g.y + 10};

    // The handler is called directly, with no press before it, so no start values are recorded and
    // the move has to be ignored.
    area->拖动({eng::PointerEvent::Kind::Move, at, {}});
    EXPECT_EQ(area->scroll().y, 50) << "a move without a press is no drag";

    tree.pointerDown(at);
    EXPECT_TRUE(area->dragging);
    EXPECT_EQ(area->按下时指针, at.y);
    // The press records the finger's height and the scroll at that moment, and every move is
    // worked out from this pair. The second move is 70 above the press, so 50 + 70 = 120, whatever
    // the first move of 30 did. Small errors therefore cannot add up over a long drag.
    EXPECT_EQ(area->按下时滚动, 50);
    tree.pointerMove(at + eng::Vec2{0, -30});
    tree.pointerMove(at + eng::Vec2{40, -70});  // sideways travel does not scroll a vertical area
    EXPECT_EQ(area->scroll().y, 120) << "measured from the press, not from the last move";
    tree.pointerUp(at + eng::Vec2{40, -70});
    EXPECT_FALSE(area->dragging);
    tree.pointerMove(at + eng::Vec2{0, -200});
    EXPECT_EQ(area->scroll().y, 120) << "after the release the finger no longer scrolls";
}

TEST_F(Frame, ATapStillPressesTheSlotButADragDoesNot) {
    addTabFrame();
    button("物品")->press();
    auto* slot = grids()->findAs<eng::Control>("物品背包格子/3");
    tap(*slot);
    EXPECT_EQ(presses, (std::vector<std::string>{"物品背包格子/3"})) << "the handler only watches";

    presses.clear();
    // Half the slop stays below the distance at which a press turns into a drag, so the button
    // still gets its press.
    drag(*slot, 0, -game::DragScrollArea::kTapSlop / 2);
    EXPECT_EQ(presses.size(), 1u) << "a wobble within the slop is still a tap";

    presses.clear();
    drag(*slot, 0, -60);
    EXPECT_TRUE(presses.empty()) << "a finger that scrolled did not tap";
    // The whole tree is searched rather than the one slot, since the content moves under the
    // finger and another control may have come to lie there.
    eng::SceneTree::walk(&tree.root(), [](eng::Node* n) {
        if (auto* c = n->asControl()) EXPECT_FALSE(c->hovered) << n->path() << " stays lit after the scroll";
    });
    // The drag moved the content up by 60 while a slot's centre lies 50 below its top, so without
    // this the tap would land above the area.
    grids()->setScroll({0, 0});
    tap(*slot);
    EXPECT_EQ(presses.size(), 1u) << "the next tap counts again";
}

TEST_F(Frame, TabRowScrollsSidewaysWhenWiderThanItsArea) {
    addTabFrame();
    game::ButtonRowScrollArea* row = tabRow();
    EXPECT_EQ(row->maxScroll().x, 0) << "the five tabs fit the screen";

    // Wider than its area, as a longer row of tabs would be.
    auto* tabs = static_cast<eng::Control*>(row->children().front().get());
    // Only the container inside the area is widened. The scroll range is the content's width less
    // the area's, so it grows from 0 without touching the tabs.
    tabs->size.x = 1000;
    ASSERT_EQ(row->maxScroll().x, 1000 - row->size.x);

    auto* tab = button("按钮滚动条/分页按钮/阵容查看");
    // Sideways, the same rule applies on the other axis: 80 to the left gives a scroll of 80. The
    // drag of 5000 to the right below would lead far under zero and is held at 0.
    drag(*tab, -80, 15);
    EXPECT_EQ(row->scroll().x, 80);
    EXPECT_EQ(row->scroll().y, 0) << "vertical travel does not scroll a horizontal area";
    EXPECT_EQ(shownGrids(), (std::vector<std::string>{"英雄背包格子"})) << "dragging the row pressed no tab";
    drag(*tab, 5000, 0);
    EXPECT_EQ(row->scroll().x, 0);
}

// --- Bottom bar ---

TEST_F(Frame, BottomBarOpensAnotherPanelOnEveryPress) {
    auto* layer = scene->make<eng::OverlayLayer>("ui_down");
    // An empty factory marks a button that exists but has no panel to open. It has to be checked
    // before use, because calling an empty std::function throws.
    auto* bar = scene->add(game::build底部按钮(game::PanelFactories{
        {"菜单", standIn("菜单面板")}, {"兑换码", standIn("兑换码")}, {"音效调节", {}}, {"攻略", {}}}));
    bar->面板父节点 = layer;

    button("底部按钮/兑换码")->press();
    button("底部按钮/兑换码")->press();
    EXPECT_EQ(layer->children().size(), 2u) << "one more gift-code panel per press";
    button("底部按钮/音效调节")->press();
    button("底部按钮/攻略")->press();
    EXPECT_EQ(layer->children().size(), 2u) << "buttons without a panel yet do nothing";
    bar->打开("没有这个按钮");
    EXPECT_EQ(layer->children().size(), 2u);

    // The parent is a reference that may be empty. A press then must not build a panel, or at
    // least not place one.
    bar->面板父节点 = nullptr;
    button("底部按钮/兑换码")->press();
    EXPECT_EQ(layer->children().size(), 2u) << "nowhere to place it: nothing";
}

TEST_F(Frame, BottomBarMenuButtonOpensTheMenuOnTheLayer) {
    auto* layer = scene->add(game::buildUiRoot(state));
    // This overload fills in the game's own panels, so the test sees the names the real factories
    // give their nodes.
    auto* bar = scene->add(game::build底部按钮(state));
    bar->面板父节点 = layer;
    std::vector<std::string> names;
    for (auto& c : bar->children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"菜单", "兑换码", "音效调节", "攻略"}));
    for (const std::string& n : names) button("底部按钮/" + n)->press();
    // The bar keeps no record of what it opened: a second press opens a second panel.
    button("底部按钮/兑换码")->press();
    std::vector<std::string> opened;
    for (auto& c : layer->children()) opened.push_back(c->name());
    EXPECT_EQ(opened, (std::vector<std::string>{"菜单面板", "兑换码", "音效调节", "攻略", "兑换码"}));
    // Each of the game's panels announces itself once when it opens, so the events match the
    // layer's children one for one, the repeated gift-code panel included.
    EXPECT_EQ(panels, opened);
}

// --- Menu panel ---

class Menu : public Frame {
protected:
    // The base set-up comes first, as it creates the scene that the UI root is added to.
    void SetUp() override {
        Frame::SetUp();
        layer = scene->add(game::buildUiRoot(state));
    }
    game::MenuPanel* openMenu() {
        // The menu is placed on the same layer its panels go to. Two entries have empty factories,
        // so both kinds of button can be tried on one menu.
        return layer->add(game::build菜单面板(state, game::PanelFactories{
                                                         {"下线挂机", {}},
                                                         {"每日福利", standIn("每日福利")},
                                                         {"兽魂商城", standIn("兽魂商城")},
                                                         {"物品商城", standIn("物品商城")},
                                                         {"好评支持", {}},
                                                     }));
    }
    // Panels already queued for removal are left out, so a closed panel vanishes from this list
    // before the tree deletes it.
    std::vector<std::string> onLayer() const {
        std::vector<std::string> out;
        for (auto& c : layer->children())
            if (!c->isQueuedForRemoval()) out.push_back(c->name());
        return out;
    }
    eng::Node* layer = nullptr;
};

TEST_F(Menu, OnePanelAtATimeUntilItIsClosed) {
    game::MenuPanel* menu = openMenu();
    EXPECT_FALSE(menu->ui);
    static_cast<eng::Button*>(menu->find("物品商城"))->press();
    EXPECT_EQ(onLayer(), (std::vector<std::string>{"菜单面板", "物品商城"})) << "on SceneUI, not inside the menu";
    // `ui` points at the panel the menu opened last. While it refers to a living node, every other
    // button is refused.
    EXPECT_EQ(menu->ui.get(), layer->children().back().get());

    static_cast<eng::Button*>(menu->find("兽魂商城"))->press();
    static_cast<eng::Button*>(menu->find("物品商城"))->press();
    EXPECT_EQ(onLayer(), (std::vector<std::string>{"菜单面板", "物品商城"})) << "refused while the shop is open";

    // This raw pointer is good only until the end of the frame in which the shop is closed.
    eng::Node* shop = menu->ui.get();
    static_cast<eng::Button*>(shop->find("close"))->press();
    // The shop is queued but not yet deleted, so the menu's reference still counts it as open and
    // this press is refused. After the next frame the same press works.
    static_cast<eng::Button*>(menu->find("兽魂商城"))->press();
    EXPECT_EQ(onLayer(), (std::vector<std::string>{"菜单面板"})) << "closed, but still there until the frame ends";
    frames(1);
    EXPECT_FALSE(menu->ui) << "the closed shop counts as none";
    static_cast<eng::Button*>(menu->find("兽魂商城"))->press();
    EXPECT_EQ(onLayer(), (std::vector<std::string>{"菜单面板", "兽魂商城"}));
}

TEST_F(Menu, ButtonsWithoutAPanelDoNothingAndDoNotBlock) {
    game::MenuPanel* menu = openMenu();
    // A button with an empty factory must leave `ui` unset; otherwise it would block the other
    // buttons with a panel that was never made.
    for (const char* b : {"好评支持", "下线挂机"}) {
        static_cast<eng::Button*>(menu->find(b))->press();
        EXPECT_EQ(onLayer(), (std::vector<std::string>{"菜单面板"})) << b;
        EXPECT_FALSE(menu->ui) << b << " leaves the rule free";
    }
    menu->打开("没有这个按钮");
    static_cast<eng::Button*>(menu->find("每日福利"))->press();
    EXPECT_EQ(onLayer(), (std::vector<std::string>{"菜单面板", "每日福利"}));
}

TEST_F(Menu, ClosingTheMenuKeepsItsPanelAndANewMenuStartsAfresh) {
    game::MenuPanel* first = openMenu();
    static_cast<eng::Button*>(first->find("每日福利"))->press();
    static_cast<eng::Button*>(first->find("close"))->press();
    frames(1);
    EXPECT_EQ(onLayer(), (std::vector<std::string>{"每日福利"})) << "the menu went, its panel stayed";

    game::MenuPanel* second = openMenu();
    // The rule is kept per menu object, not in the shared state, so a panel left over from the
    // first menu does not hold back the second.
    EXPECT_FALSE(second->ui);
    static_cast<eng::Button*>(second->find("兽魂商城"))->press();
    EXPECT_EQ(onLayer(), (std::vector<std::string>{"每日福利", "菜单面板", "兽魂商城"}));
    EXPECT_EQ(panels, (std::vector<std::string>{"菜单面板", "菜单面板"}));
}

TEST_F(Menu, WithoutAUiRootNothingOpensUntilThereIsOne) {
    game::MenuPanel* menu = openMenu();
    // The menu looks up the layer in the state at each press instead of using its own parent. With
    // the reference empty it opens nothing and records nothing, so the same menu works again once
    // the reference is set.
    state.Hero.SceneUI.reset();
    static_cast<eng::Button*>(menu->find("物品商城"))->press();
    EXPECT_FALSE(menu->ui);
    EXPECT_EQ(onLayer(), (std::vector<std::string>{"菜单面板"}));

    state.Hero.SceneUI = layer;
    static_cast<eng::Button*>(menu->find("物品商城"))->press();
    EXPECT_EQ(onLayer(), (std::vector<std::string>{"菜单面板", "物品商城"}));
}

TEST_F(Menu, TheGamesMenuHasItsEightButtonsAndAClose) {
    auto* menu = layer->add(game::build菜单面板(state));
    // The cast drops children that are not buttons, and child order fixes the order compared
    // below. Adding or moving a button means changing this list.
    std::vector<std::string> buttons;
    for (auto& c : menu->children())
        if (auto* b = dynamic_cast<eng::Button*>(c.get())) buttons.push_back(b->name());
    EXPECT_EQ(buttons, (std::vector<std::string>{"下线挂机", "每日福利", "兽魂商城", "辅助", "物品商城", "羁绊查看",
                                                 "英雄商城", "好评支持", "close"}));
    // The box sits inside the screen, centred across it.
    auto* box = menu->findAs<eng::Control>("底框");
    eng::Rect r = box->globalRect();
    // The expected centre of 360 is half of a 720 wide screen, and the box has to fit within a
    // height of 1280.
    EXPECT_EQ(r.x + r.w / 2, 360);
    EXPECT_TRUE(r.y >= 0 && r.y + r.h <= 1280);
}

}  // namespace
