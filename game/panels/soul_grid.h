#pragma once
// 兽魂: the soul grid. Slot i shows owned soul i; slots showing one of the glowing souls play
// their frame animation; a press opens that soul's panel on the UI layer.
// 查看兽魂: the enchanted-soul view. Image i shows enchanted soul i; `clear` takes them all off.
// Both redraw only when the list they show changes (hidden or not, so a press right after the tab
// is shown finds them current); in between they are out of the per-frame walk, and a hidden
// grid's glows stand still.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/node.h"
#include "engine/scene/animated_sprite.h"
#include "engine/ui/controls.h"
#include "game/state/game_state.h"
#include "game/ui/hint_plate.h"
#include "game/ui/slot_grid.h"

namespace game {

// The souls whose slot plays its frame animation: 冰火石灵, 金属时髅, 火暗邪神, 翠剑仙子, 骸紫神女,
// 暗夜神王, 粉翼雷刃使.
bool soulGlows(int soulIndex);

class SoulGrid : public eng::Grid {
public:
    static constexpr int kSlots = 21;  // every soul fits, in three full rows

    explicit SoulGrid(GameState& state);

    // Where opened panels go; while unset they go on SceneUI of Hero.
    eng::Ref<eng::Node> Parent;

    // Opens the panel of owned soul `code` (a slot number); a slot past the owned list opens nothing.
    void Create_min_panel(int code);
    void 所有按钮按下的信号(int code) { Create_min_panel(code); }

    const std::vector<eng::ImageButton*>& slots() const { return slots_; }
    const std::vector<eng::ImageRect*>& icons() const { return icons_; }
    const std::vector<eng::AnimatedSprite*>& animations() const { return animations_; }

    const char* typeName() const override { return "兽魂"; }
    void onEnter() override;
    void update(double dt) override;

private:
    friend std::unique_ptr<eng::Node> build兽魂(GameState& state);
    void dress();
    void showOwned();
    void setAnimations();

    GameState& state_;
    HintPlate* emptyHint_ = nullptr;  // says so while no soul is owned
    std::vector<eng::ImageButton*> slots_;
    std::vector<eng::ImageRect*> icons_;
    std::vector<eng::AnimatedSprite*> animations_;
    std::vector<std::optional<Icon>> shown_;  // what each icon was last given
    SlotPresses presses_;
    uint64_t seen_ = 0;  // the owned list's version last shown
    bool stale_ = true;  // the glows do not follow the slots yet
};

class SoulView : public eng::Grid {
public:
    static constexpr int kImages = 7;  // the enchant limit

    explicit SoulView(GameState& state);

    std::vector<eng::ImageRect*> 所有图片;
    eng::Button* clear = nullptr;
    eng::Label* 附魔数量 = nullptr;  // how many of the seven sockets are filled

    // Takes every enchanted soul off: the five totals and the count to 0, the list emptied.
    void 清空兽魂附魔的属性();
    void _on_clear_pressed();

    const char* typeName() const override { return "查看兽魂"; }
    void onEnter() override;
    void update(double dt) override;
    void draw(eng::Renderer& r) override;  // a socket under each image, filled or not

private:
    void showEquipped();
    GameState& state_;
    uint64_t seen_ = 0;  // the enchanted list's version last shown
    int64_t seenCount_ = -1;
};

// The grids as the soul tabs of the main screen show them.
std::unique_ptr<eng::Node> build兽魂(GameState& state);
std::unique_ptr<eng::Node> build查看兽魂(GameState& state);
// The soul cells' pictures and the clear button's faces, made into the store ahead of them.
void prepareSoulGridArt(eng::ImageStore& store);

// What the tags of a soul cell read: its stars (★ and the count, once it has one) and 已附魔
// while it is enchanted; empty for a cell with no soul.
struct SoulCellTags {
    std::string stars, enchanted;
};
SoulCellTags soulCellTags(const GameState& state, size_t cell);

}  // namespace game
