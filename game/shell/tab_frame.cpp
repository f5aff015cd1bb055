/*
 * Builds the tab row and the grids' area, and switches which grid is visible. A tab's press goes
 * through 切换分页, which scrolls to the top, and 显示表格, which flips visibility and then relights the
 * tabs. Grids are matched to tabs by node name, so a grid and its tab entry must keep the same
 * name. The list of grids is collected from parent_scroll on entry, so that reference has to be
 * set before the frame enters the tree.
 */
#include "game/shell/tab_frame.h"

#include "game/panels/hero_bag.h"
#include "game/panels/item_bag.h"
#include "game/panels/soul_grid.h"
#include "game/stages/lineup.h"
#include "game/ui/screen_layout.h"

namespace game {

namespace {

constexpr eng::Vec2 kFrameSize{720, kBottomBarTop - kTabFrameTop};
constexpr eng::Rect kRowArea{10, 2, 700, kTouch};  // the tab row's drag area
constexpr eng::Vec2 kTabSize{134, kTouch};
constexpr eng::Color kFrameBase = eng::Color::rgb(0x1b2336);
constexpr float kTabGap = 7.5f;
// The grids' area: two whole rows of 90 px slots; a longer grid shows its scroll bar.
constexpr eng::Rect kGridArea{10, kRowArea.y + kRowArea.h + 4, 700, kFrameSize.y - (kRowArea.y + kRowArea.h + 4)};

eng::Json pathOf(const eng::Node* n) { return n ? eng::Json(n->path()) : eng::Json(nullptr); }

}  // namespace

TabFrame::TabFrame(eng::Vec2 s) : eng::Control("background", s) {
    mouse = Mouse::Ignore;  // the frame itself is backdrop; its tabs and grids take the taps
    auto& f = fields();
    f.add("parent_scroll", [this] { return pathOf(parent_scroll.get()); });
    f.add("所有格子", [this] {
        eng::Json list = eng::Json::array();
        for (auto& g : 所有格子) list.push_back(pathOf(g.get()));
        return list;
    });
}

void TabFrame::显示表格(const std::string& gridName) {
    for (auto& g : 所有格子) {
        eng::Node* n = g.get();
        // Equal flags mean the node is already as wanted; past this test, flipping its visibility
        // gives the wanted state, and unchanged grids are not woken.
        if (!n || n->visible == (n->name() == gridName)) continue;
        n->visible = !n->visible;
        n->requestUpdate();  // a grid shown again catches up; one hidden stops what it ran
    }
    markActiveTab();
}

void TabFrame::切换分页(const std::string& gridName) {
    // Only the vertical offset goes back to 0; the horizontal one is kept.
    if (eng::ScrollArea* s = parent_scroll.get()) s->setScroll({s->scroll().x, 0});
    显示表格(gridName);
}

void TabFrame::addTab(TabButton& button, std::string gridName) {
    tabs_.push_back({&button, gridName});
    button.pressed.connect(life(), [this, gridName] { 切换分页(gridName); });
}

void TabFrame::onEnter() {
    // Cleared first so that entering again does not list the grids twice.
    所有格子.clear();
    if (eng::ScrollArea* s = parent_scroll.get())
        for (auto& c : s->children()) 所有格子.push_back(c.get());
    markActiveTab();
    back_ = framedPanelArt(tree(), int(size.x), int(size.y), kFrameBase);
}

// A tab is lit while a grid of its name is showing.
void TabFrame::markActiveTab() {
    for (auto& t : tabs_) {
        TabButton* b = t.button.get();
        if (!b) continue;
        b->active = false;
        for (auto& g : 所有格子)
            if (eng::Node* n = g.get(); n && n->visible && n->name() == t.grid) b->active = true;
    }
}

void TabFrame::draw(eng::Renderer& r) {
    const eng::Rect g = globalRect();
    // With a ground that is not fully opaque the back is painted directly on each draw; the kept
    // layer is used only on an opaque one.
    if (ground.a != 255) return paintBack(r, g);
    r.drawCached(layer_, back_ ? back_->version() : 0, g, ground, [this, g](eng::Renderer& to) { paintBack(to, g); });
}

void TabFrame::paintBack(eng::Renderer& r, eng::Rect g) const {
    if (back_)
        r.drawImage(*back_, g);
    else
        r.fillRect(g, kFrameBase);
    // The well reaches 2 px past the grids' area on both sides, starts 3 px above it and ends 3 px
    // above the frame's bottom edge.
    eng::Rect well{g.x + kGridArea.x - 2, g.y + kGridArea.y - 3, kGridArea.w + 4, g.h - kGridArea.y};
    r.fillRect(well, eng::Color::rgb(0x0c1019, 230));
    r.strokeRect(well, kGoldTrim.withAlpha(120), 1);
}

FrameGrids buildFrameGrids(GameState& state) {
    FrameGrids g;
    g.英雄背包格子 = build英雄背包格子(state);
    g.物品背包格子 = build物品背包格子(state);
    g.兽魂 = build兽魂(state);
    g.查看阵容 = build查看阵容(state);
    g.查看兽魂 = build查看兽魂(state);
    return g;
}

std::unique_ptr<TabFrame> build背景(GameState& state) { return build背景(buildFrameGrids(state)); }

void prepareTabFrameArt(eng::ImageStore& store) {
    // The same size and base colour that onEnter asks for when the frame has its built size.
    framedPanelArt(store, int(kFrameSize.x), int(kFrameSize.y), kFrameBase);
    prepareTabButtonArt(store, kTabSize);
    prepareHeroBagArt(store);
    prepareItemBagArt(store);
    prepareSoulGridArt(store);
    prepareLineupArt(store);
}

std::unique_ptr<TabFrame> build背景(FrameGrids grids) {
    auto frame = std::make_unique<TabFrame>(kFrameSize);
    frame->position = {0, kTabFrameTop};

    // The tab row, the first child of its drag area.
    auto* rowArea = frame->add(std::make_unique<ButtonRowScrollArea>(eng::Vec2{kRowArea.w, kRowArea.h}));
    rowArea->position = {kRowArea.x, kRowArea.y};
    auto* row = rowArea->make<eng::Control>("分页按钮");
    row->mouse = eng::Control::Mouse::Ignore;
    float x = 0;
    for (const TabEntry& t : kTabs) {
        auto* b = row->add(std::make_unique<TabButton>(t.button, t.button, kTabSize));
        b->position = {x, 0};
        frame->addTab(*b, t.grid);
        x += kTabSize.x + kTabGap;
    }
    // The loop adds one gap too many after the last tab: 5 x 141.5 = 707.5, less 7.5 gives 700,
    // the width of the drag area.
    row->size = {x - kTabGap, kRowArea.h};

    // The grids' area with its five grids; the hero bag shows at entry.
    auto* area = frame->add(std::make_unique<GridScrollArea>(eng::Vec2{kGridArea.w, kGridArea.h}));
    area->position = {kGridArea.x, kGridArea.y};
    area->barWidth = 8;
    area->barColor = kGoldTrim.withAlpha(220);
    area->barTrack = eng::Color::rgb(0x000000, 120);
    // Plain pointers are taken before the loop below moves the grids into the area and leaves
    // these unique_ptrs empty.
    eng::Node* soul = grids.兽魂.get();
    eng::Node* items = grids.物品背包格子.get();
    for (auto* g : {&grids.英雄背包格子, &grids.物品背包格子, &grids.兽魂, &grids.查看阵容, &grids.查看兽魂}) {
        // A grid that was not supplied is left out, and its page pointer below is then null.
        if (!*g) continue;
        (*g)->visible = (*g)->name() == "英雄背包格子";
        area->add(std::move(*g));
    }
    area->兽魂页面 = soul;
    area->物品背包页面 = items;
    frame->parent_scroll = area;
    return frame;
}

}  // namespace game
