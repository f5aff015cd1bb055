#pragma once
// 探索: the stage menu. Its list holds the unlocked stage names of 关卡信息; choosing an entry
// starts that stage (title, background, music and the spawner follow), but only while no battle
// runs and a hero is deployed. A refused choice says why in a toast, at most once per press of
// the menu button.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/ui/controls.h"

namespace game {

struct GameState;
class EnemySpawner;
class MusicElement;

inline constexpr const char* kBattleRefusal = "战斗状态无法 切换地图";
inline constexpr const char* kNoHeroRefusal = "选择英雄上阵 在去探索";

class StageMenu : public eng::MenuButton {
public:
    explicit StageMenu(GameState& state);

    // --- Fields (also in fields() for the driver) ---
    eng::Ref<EnemySpawner> 敌人位置;
    eng::Ref<MusicElement> 音乐系统;
    eng::Signal<const std::string&> add_items;  // a beaten boss asks for the next stage
    std::string item_text;                      // the accepted entry; empty until the first
    int64_t code = -1;                          // the pending choice, -1 when none
    bool tis = true;                            // a refusal toast shown since the last press

    // Adds `name` as the last entry and to 关卡信息.
    void add_item(const std::string& name);
    void _on_menu_button_pressed() { tis = false; }
    // A tap on an entry: it becomes the pending choice, handled at the next frame.
    void _on_menu_item_selected(int64_t index) { code = index; }
    // Sets the spawner's counters to 0.
    void 重置敌人的数量和波次();

    const char* typeName() const override { return "探索"; }
    void onEnter() override;
    void update(double dt) override;
    void draw(eng::Renderer& r) override;

private:
    void handleChoice();
    void registerFields();

    GameState& state_;
    bool wasOpen_ = false;     // the list was open at the last frame
    int openFocus_ = -1;       // the entry focused when it opened
    bool focusMoved_ = false;  // the player has moved the focus since
};

std::unique_ptr<StageMenu> build探索(GameState& state);

}  // namespace game
