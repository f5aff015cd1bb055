#pragma once
// 保存对象数据: the main game scene's second save set. Each time the scene is entered it loads its
// nine files over the global objects (creating each missing one from the current state), then
// rewrites all nine on its own repeating countdown (only the changed ones reach the writer) and
// once more as the scene ends. It must stand before
// every element of the scene that grants something at entry, or its load replaces the grant.
#include <array>

#include "engine/core/node.h"
#include "engine/core/timer.h"
#include "game/save/save_folder.h"
#include "game/save/save_set.h"
#include "game/state/game_state.h"

namespace game {

// The nine files in the order the countdown writes them.
const std::array<SaveFile, 9>& secondSaveFiles();
const SaveFile* secondSaveFile(std::string_view name);

class SecondSave : public eng::Node {
public:
    static constexpr double kInterval = 0.5;  // seconds between save cycles

    SecondSave(GameState& state, SaveFolder& folder);

    eng::Timer* countdown() const { return countdown_; }

    // The load in its order, then the countdown starts.
    void onEnter() override;
    // Leaving the scene (stop, defeat, any rebuild, quitting) writes the nine files, so the load
    // at the next entry reads what was in memory a frame earlier.
    void onExit() override;

    // Load steps.
    void 保存背包里的英雄();
    void 保存所有物品数量();  // negative counts become 0
    void 保存所有物品();
    void 保存所有的兽魂();
    void 保存所有的货币();
    void 保存关卡信息();
    void 已经上阵的兽魂();
    void 保存兽的升级数据();  // rebuilds 所有兽魂的属性 around the records read
    void 保存新的加血百分比();

    // Writers, in the order of a countdown tick.
    void create_herolattice_data();
    void create_wup_data();
    void create_wup();
    void create_shouh();
    void create_baos();
    void create_gq();
    void 保存并且创建兽魂数据();
    void 创建并保存升级的数据();
    void 创建加血百分比();

    // One countdown tick: all nine writers.
    void saveAll();
    // The countdown's moment: with the tree's Auto on this folder, both sets together.
    void tick();

    const char* typeName() const override { return "保存对象数据"; }

private:
    void keepTheNewerSet(const class AutoSave& a);  // the first entry of a run: see second_save.cpp
    void load(std::string_view file);
    void write(std::string_view file);

    GameState& state_;
    SaveFolder& folder_;
    eng::Timer* countdown_ = nullptr;
};

}  // namespace game
