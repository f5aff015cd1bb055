#pragma once
// 敌人位置: the enemy spawner of the main game scene. At every tick of its spawn timer it reads
// the stage from the menu's chosen entry and makes one step of that stage: an enemy of the stage's
// pool on the next free marker, the next wave once a wave has been placed and killed, the boss
// after the last wave, and once the boss is gone the unlock of the next stage through the menu.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/timer.h"
#include "engine/ui/controls.h"
#include "game/state/stage_table.h"

namespace game {

struct GameState;
class StageMenu;
class BossActor;

class EnemySpawner : public eng::Node {
public:
    static constexpr double kSpawnPeriod = 1.0;  // one spawn step a second, from the start
    static constexpr int64_t kMaxWave = 10;

    explicit EnemySpawner(GameState& state);

    // --- Fields (also in fields() for the driver) ---
    eng::Ref<StageMenu> 探索;                // the stage menu: its item_text and add_items
    std::vector<eng::Ref<eng::Node>> All_Pos;  // spawn markers, scene-set
    eng::Timer* 创建敌人的时间 = nullptr;       // spawn timer, repeating
    eng::ProgressBar* 进度条 = nullptr;        // wave bar
    eng::Node* 遇到Boos的进度条 = nullptr;     // boss-approach row holding the wave bar
    int64_t Enemy_Max_Num = 0;                 // wave size: the markers, counted on entry
    int64_t Enemy_State_Num = 0;               // spawned in this wave; the next free marker
    int64_t 当前波次 = 0;                      // wave counter
    int64_t 最大波次 = kMaxWave;
    eng::Ref<BossActor> 当前Boos;              // the boss made last; none once it has gone
    std::vector<std::string> 全部关卡;         // names to unlock, by stage index
    std::vector<std::string> Boos;             // boss kinds by boss index

    // One spawn step (the timer's run-out).
    void 创建敌人();
    void _on_创建敌人的时间_timeout() { 创建敌人(); }
    // One step of the stage of `row` (the sixteen stage operations differ only by their row).
    void 运行关卡(const StageRow& row);
    // The boss of kind `kind`, or, when one exists or the waves are not done, the reset of the
    // wave counter and the unlock of the next stage.
    void 创建Boos(const std::string& kind);

    const char* typeName() const override { return "敌人位置"; }
    void onEnter() override;
    void onExit() override;

private:
    friend std::unique_ptr<EnemySpawner> build敌人位置(GameState& state);
    void registerFields();
    void showWave();

    GameState& state_;
    eng::Label* waveText_ = nullptr;
    std::optional<std::pair<int64_t, int64_t>> shownWave_;  // the figures waveText_ was made from
    std::string shownText_;
};

// The spawner as the main scene places it: three markers on the right half of the field, the
// boss-approach row along the top of the field.
std::unique_ptr<EnemySpawner> build敌人位置(GameState& state);

}  // namespace game
