#pragma once
// Offline idling: the panel 下线挂机 stores the moment the player quits through it in
// gametimer.cfg; the payout element 下线挂机时间 of the main game scene counts the whole hours
// since that moment at every entry into the scene, pays 10 experience bottles per hour, shows the
// notice 上线提示 and stores the present moment instead.
//
// A stored time the game cannot use (a damaged file, a wrong type, a number no clock can show)
// pays nothing and is kept: the next write through the panel puts the damaged file aside first.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/controls.h"
#include "game/save/save_folder.h"
#include "game/state/game_state.h"

namespace game {

inline constexpr const char* kOfflineTimeFile = "gametimer.cfg";
inline constexpr int64_t kBottlesPerHour = 10;
inline constexpr int kExperienceBottle = 1;  // item index of 经验瓶

// 创建时间存档 / 清空时间: gametimer.cfg holds `now` (a real) under "game"/"timer". False when the
// write failed.
bool 创建时间存档(SaveFolder& folder, double now);
SaveFolder::Entry offlineTimeEntry(double now);  // the same file, for a commit of several
inline bool 清空时间(SaveFolder& folder, double now) { return 创建时间存档(folder, now); }

// The stored time as whole seconds, or nothing when the file is missing, damaged or holds no
// usable time (a wrong type, not finite, or beyond what whole seconds can hold).
std::optional<int64_t> readOfflineTime(SaveFolder& folder);

// Whole hours from `stored` to `now`, the fraction dropped, never negative.
int64_t get_offline_hours(int64_t stored, double now);

// "下线挂机了3小时获得经验瓶30".
std::string onlineNoticeText(int64_t hours, int64_t bottles);

// 上线提示: shows 提示内容 when it enters play; close removes it.
class OnlineNotice : public eng::Panel {
public:
    OnlineNotice();
    std::string 提示内容;
    eng::Label* label = nullptr;  // the node 提示内容
    eng::Button* close = nullptr;

    void _on_close_pressed() { queueFree(); }
    const char* typeName() const override { return "上线提示"; }
    void onEnter() override;
};
std::unique_ptr<OnlineNotice> build上线提示();

// 下线挂机时间: the payout, once, as it enters play.
class OfflinePayout : public eng::Node {
public:
    // log: where the three console lines go (nullptr: std::clog).
    OfflinePayout(GameState& state, SaveFolder& folder, std::ostream* log = nullptr);

    int64_t 下线多久了 = 0;
    std::function<std::unique_ptr<OnlineNotice>()> 上线提醒 = build上线提示;
    eng::Ref<OnlineNotice> node;

    void onEnter() override;
    // The notice waits here until the scene's UI root has registered as SceneUI.
    void update(double dt) override;
    void 创建上线提示(int64_t hours, int64_t bottles);

    const char* typeName() const override { return "下线挂机时间"; }

private:
    void place();

    GameState& state_;
    SaveFolder& folder_;
    std::ostream* log_;
    std::unique_ptr<OnlineNotice> pending_;
};

// 下线挂机: close removes it; 退出 stores the time and quits. Without a folder given, the one of
// Auto in the tree is used.
class OfflineIdlePanel : public eng::Panel {
public:
    explicit OfflineIdlePanel(SaveFolder* folder = nullptr);
    eng::Button* 退出 = nullptr;
    eng::Button* close = nullptr;

    void _on_退出_pressed();
    void _on_close_pressed() { queueFree(); }
    const char* typeName() const override { return "下线挂机"; }
    void onEnter() override;

private:
    SaveFolder* folder_;
};
std::unique_ptr<OfflineIdlePanel> build下线挂机(SaveFolder* folder = nullptr);

}  // namespace game
