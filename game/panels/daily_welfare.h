#pragma once
// 每日福利: one random reward per claim, up to 10 a day, 20 for a member. A non-member watches a
// reward video for each claim (the reward comes only with its 203 result); a member claims at
// once. The reset element inside the panel sets the claim counter back to 0 when the day of the
// month has changed since it last ran; it enters play before the panel reads the counter.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/controls.h"
#include "game/save/save_folder.h"
#include "game/state/game_state.h"
#include "game/ui/state_tag.h"

namespace game {

class Store;

inline constexpr const char* kClaimsFile = "data_num.cfg";
inline constexpr const char* kResetDayFile = "timerfile.cfg";

// 以时间重置奖励次数: compares the day of the month (local date) with the one stored.
class DailyReset : public eng::Node {
public:
    explicit DailyReset(SaveFolder* folder = nullptr);  // nullptr: Auto's folder, when there is one

    int64_t timer = 0;  // the day of the month read from timerfile.cfg

    void read_data_timer(const eng::SettingsFile& file);
    void create_timer_and_save();  // writes today's day
    void reset_num();              // writes a counter of 0

    const char* typeName() const override { return "以时间重置奖励次数"; }
    void onEnter() override;

private:
    int today() const;
    SaveFolder* folder_;
};

class DailyWelfarePanel : public eng::Panel {
public:
    static constexpr int64_t kLimit = 10;
    static constexpr int64_t kMemberLimit = 20;
    static constexpr const char* kLimitToast = "获取福利已达上线";

    // folder nullptr: Auto's; store nullptr: the tree's store stand-in.
    explicit DailyWelfarePanel(GameState& state, SaveFolder* folder = nullptr, Store* store = nullptr);

    int64_t num = 0;  // claims made, as read from data_num.cfg
    eng::Label* 次数 = nullptr;
    eng::Button* 领取 = nullptr;
    eng::Button* close = nullptr;
    DailyReset* 以时间重置奖励次数 = nullptr;

    int64_t limit() const { return state_.HeroData.开通会员 ? kMemberLimit : kLimit; }

    void read_datanum(const eng::SettingsFile& file);
    void create_datanum();
    void _on_领取_pressed();
    void 广告回调(int code);
    void 每日福利();  // the grant step
    void _on_close_pressed();

    const char* typeName() const override { return "每日福利"; }
    void onEnter() override;
    void update(double dt) override;

private:
    void refresh();

    GameState& state_;
    SaveFolder* folder_;
    Store* store_;
    uint64_t seen_ = 0;   // the folder's generation when num was last read
    uint64_t asked_ = 0;  // the number of the advert call this panel waits for; 0: none
};

// The panel, laid out centred on the 720×1280 screen.
std::unique_ptr<DailyWelfarePanel> build每日福利(GameState& state, SaveFolder* folder = nullptr, Store* store = nullptr);

// The red dot of 菜单 and 每日福利: lit while a claim of the day is still to be made.
std::unique_ptr<BadgeDot> makeWelfareDot(GameState& state);

}  // namespace game
