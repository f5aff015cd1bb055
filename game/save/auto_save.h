#pragma once
// Auto: the autosave global object. When it enters play it loads its ten files over the global
// objects (creating each missing one from the current state), reads the membership flag, brings
// the loaded numbers to their fixed kinds, and from then on, every half second (and whenever the
// second set's own timer comes round), hands the changed files of both sets to the writer in one
// commit; in the game's own folder, at the end of the frame with everything else it committed. It
// stays in the tree across scene changes (an autoload), and it is where everything is saved at
// once: when a reward and its marker must land together, and whenever the process may end.
#include <array>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/timer.h"
#include "game/save/save_folder.h"
#include "game/save/save_set.h"
#include "game/state/game_state.h"

namespace game {

// The ten files of Auto in the order the save cycle writes them.
const std::array<SaveFile, 10>& autoSaveFiles();
// Looked up by name; nullptr for a file that is not one of the ten.
const SaveFile* autoSaveFile(std::string_view name);

// The number conversion after the start-up load: in the six records of the heroes that can be
// owned, Hp, MaxHp, SpellDamage, DefenseValue, Lv, MaxLV and ExpMaxValue become whole numbers
// (the fraction dropped) and AttackDamage, AttackSpeed and Critical_Strike reals; of the soul
// totals, damage and max-HP become whole numbers and the other three reals.
void 读取的数据转换(GameState& state);

class SecondSave;

class AutoSave : public eng::Node {
public:
    static constexpr double kInterval = 0.5;  // seconds between save cycles
    static constexpr double kBackupInterval = 600;  // seconds of play between backups

    // err: where a failing save is reported, once (nullptr: std::cerr).
    AutoSave(GameState& state, std::filesystem::path dataDir, std::ostream* err = nullptr, bool background = false);

    SaveFolder& folder() { return folder_; }
    eng::Timer* countdown() const { return countdown_; }

    // The start-up load, once, then the countdown starts.
    void onEnter() override;

    // The start-up steps in their order.
    void 初始化英雄数据();
    void 初始化物品数据();
    void 初始化兽魂数据();
    void 初始化关卡数据();
    void 初始化货币();
    void 读取会员档();  // read only: a missing membership file is not created
    void 初始化影王数据();
    void 初始化锁定洗练英雄属性();
    void 初始化幻灵剑主数据();
    void 初始化羁绊数据();
    void 初始化兽魂升星的数据();

    // The save cycle: every file rewritten from the state, in its own order.
    void 开始存档();

    // One commit of both save sets' changed files (the second set's while it is in play) and
    // `extra`: a reward and the marker that says it was given land together or not at all.
    void saveEverything(std::vector<SaveFolder::Entry> extra = {});
    // The process may end or be suspended: everything saved, and written before this returns.
    void persist();
    // The second save set in play registers itself here.
    void setSecondSet(SecondSave* s);
    // The second set's timer found its moment: both sets' changed files go out together now;
    // while the folder gathers, Auto's own countdown takes both at its frame's end instead.
    void stateChanged();
    // True once a run: the second set's first entry, when the folder holds what a last run left.
    bool firstEntryOfSecondSet() { return std::exchange(secondSetNew_, false); }
    // When a set's file was last written, as the start found it (before anything wrote it).
    std::optional<std::filesystem::file_time_type> foundAt(std::string_view file) const;

    const char* typeName() const override { return "Auto"; }

private:
    void initialise(std::string_view file);
    void endFrame();

    GameState& state_;
    SaveFolder folder_;
    eng::Timer* countdown_ = nullptr;
    eng::Timer* backupCountdown_ = nullptr;
    eng::Ref<eng::Node> secondSet_;
    bool loaded_ = false;
    bool due_ = false;  // a timer asked for both sets at this frame's end
    bool secondSetNew_ = true;
    std::vector<std::pair<std::string_view, std::filesystem::file_time_type>> found_;
};

// The Auto in the tree, or nullptr.
AutoSave* findAutoSave(eng::SceneTree& tree);

// Commits `files` into `folder` together with every changed file of both save sets, when the
// tree's Auto writes into that folder; otherwise `files` alone. For a reward and its marker.
void commitWithState(eng::SceneTree* tree, SaveFolder& folder, std::vector<SaveFolder::Entry> files);

}  // namespace game
