#pragma once
// background: the tab frame under the battle log. A row of five tabs in a horizontal drag area
// (按钮滚动条) switches which of the five grids shows in the grids' area (scroll_container).
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/controls.h"
#include "game/state/game_state.h"
#include "game/ui/drag_scroll.h"
#include "game/ui/frame_art.h"

namespace game {

class TabFrame : public eng::Control {
public:
    explicit TabFrame(eng::Vec2 size);

    eng::Ref<eng::ScrollArea> parent_scroll;  // the grids' area, set by the scene
    std::vector<eng::Ref<eng::Node>> 所有格子;  // its child grids, collected on entry

    // Shows every grid of that name and hides every other; a name that matches none hides all.
    // A grid whose visibility changes is woken, as grids sleep between changes of what they show.
    void 显示表格(const std::string& gridName);
    // What a tab's press does: the grids' area back to the top, then its grid.
    void 切换分页(const std::string& gridName);
    // Makes `button` a tab of this frame, showing `gridName`.
    void addTab(TabButton& button, std::string gridName);

    // The opaque colour the frame stands on, when the scene knows it: with it, the frame's own
    // picture (its back and the grids' well) is drawn once and kept.
    eng::Color ground{0, 0, 0, 0};

    void onEnter() override;
    void draw(eng::Renderer& r) override;

private:
    void markActiveTab();
    void paintBack(eng::Renderer& r, eng::Rect g) const;
    struct Tab {
        eng::Ref<TabButton> button;
        std::string grid;
    };
    std::vector<Tab> tabs_;
    eng::ImagePtr back_;
    eng::LayerId layer_;
};

// The tabs in their row order: button name, then the grid it shows.
struct TabEntry {
    const char* button;
    const char* grid;
};
inline constexpr TabEntry kTabs[] = {{"英雄", "英雄背包格子"},
                                    {"物品", "物品背包格子"},
                                    {"兽魂", "兽魂"},
                                    {"阵容查看", "查看阵容"},
                                    {"兽魂查看", "查看兽魂"}};

// The five grids in the grids' area, in child order.
struct FrameGrids {
    std::unique_ptr<eng::Node> 英雄背包格子, 物品背包格子, 兽魂, 查看阵容, 查看兽魂;
};
FrameGrids buildFrameGrids(GameState& state);

// The frame as the main scene places it (between the log and the bottom bar), with the hero bag
// showing.
std::unique_ptr<TabFrame> build背景(GameState& state);
// Its pictures (the back, the tabs' faces, its grids' cells), made into the store ahead of it.
void prepareTabFrameArt(eng::ImageStore& store);
std::unique_ptr<TabFrame> build背景(FrameGrids grids);

}  // namespace game
