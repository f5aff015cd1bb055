#pragma once
// The way into and out of the stages on the main game scene: the stage title, the stop-exploring
// button with its confirm panel, the defeat watch, the music switch, and the builder that makes
// every stage element of the scene wired to the others.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/controls.h"
#include "game/stages/background_map.h"
#include "game/stages/loader.h"
#include "game/stages/spawner.h"
#include "game/stages/stage_menu.h"

namespace game {

struct GameState;
class MusicElement;

// Every track of the music element stops, then track `index` plays from its start.
void 切换音乐(MusicElement* music, int64_t index);

// The framed face of the stage buttons (normal, pressed, disabled, lit under the pointer), made
// at the first draw and kept in the tree's picture store.
void drawStageButtonFace(eng::Renderer& r, const eng::Button& b, eng::Color face);
inline constexpr eng::Color kMenuFace = eng::Color::rgb(0x2f5a8a);
inline constexpr eng::Color kStopFace = eng::Color::rgb(0xa8342c);

// 显示标题: shows the menu's chosen entry once there is one.
class StageTitle : public eng::Label {
public:
    StageTitle();
    eng::Ref<StageMenu> 探索;
    const char* typeName() const override { return "显示标题"; }
    void update(double) override;
};

// 停止探索面板: asks before leaving the stage. 确定 goes home by rebuilding the main game scene,
// at any time, in battle or not; close only closes.
class StopExploringPanel : public eng::Panel {
public:
    explicit StopExploringPanel(GameState& state);
    eng::Button* 确定 = nullptr;
    eng::Button* close = nullptr;

    void _on_close_pressed() { queueFree(); }
    void _on_确定_pressed();

    const char* typeName() const override { return "停止探索面板"; }
    void onEnter() override;
    void onExit() override;
    void draw(eng::Renderer& r) override;

private:
    GameState& state_;
    bool confirmed_ = false;
};

// 停止探索: opens its confirm panel on the overlay layer, one at a time.
class StopExploringButton : public eng::Button {
public:
    explicit StopExploringButton(GameState& state);

    eng::Ref<eng::Node> UI;                                  // where the panel goes
    std::function<std::unique_ptr<eng::Node>()> 停止探索面板;  // the panel's template
    eng::Ref<eng::Node> Nodes;                               // the panel it opened, or none

    void _on_pressed() { CreatePanel(); }
    void CreatePanel();

    const char* typeName() const override { return "停止探索"; }
    void update(double) override;
    void draw(eng::Renderer& r) override;

private:
    GameState& state_;
};

// 战斗失败: once every deployed hero has fallen while enemies live, empties the lineup and the
// live list and loads a fresh main game scene at the home stage. Once per scene.
class DefeatWatch : public eng::Node {
public:
    explicit DefeatWatch(GameState& state);

    eng::Ref<eng::Node> Ui;                              // where the loader goes
    std::function<std::unique_ptr<Loader>()> 加载器;     // the loader's template, aimed at the main scene
    bool watching() const { return watching_; }

    const char* typeName() const override { return "战斗失败"; }
    void update(double) override;

private:
    GameState& state_;
    bool watching_ = true;
};

std::unique_ptr<StopExploringPanel> make停止探索面板(GameState& state);

// The stage elements of the main game scene, wired to one another: the backdrop and the spawner
// go on the field, the title, menu and stop button along the top, the defeat watch with the
// scene's logic. Toasts and panels go to SceneUI of Hero, the UI root layer.
struct StageElements {
    std::unique_ptr<BackgroundMap> 背景地图;
    std::unique_ptr<EnemySpawner> 敌人位置;
    std::unique_ptr<StageTitle> 显示标题;
    std::unique_ptr<StageMenu> 探索;
    std::unique_ptr<StopExploringButton> 停止探索;
    std::unique_ptr<DefeatWatch> 战斗失败;
};
StageElements buildStageElements(GameState& state, MusicElement* music);

}  // namespace game
