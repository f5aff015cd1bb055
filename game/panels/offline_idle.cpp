/*
 * Pays experience bottles for the whole hours since the player quit through the idle panel. That
 * panel writes the clock's time to a small settings file and quits; OfflinePayout reads it back on
 * entering the scene, turns the gap into hours, adds the bottles and writes the present time in
 * the same commit as the game state. The notice is built at once but may wait in `pending_` until
 * the UI root exists. Both sides build the file through offlineTimeEntry, so its format has one
 * source.
 */
#include "game/panels/offline_idle.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "engine/core/scene_tree.h"
#include "game/panels/settings_panels.h"
#include "game/save/auto_save.h"
#include "game/state/amount.h"
#include "game/state/number.h"

namespace game {

namespace {

// Whole seconds beyond this are no clock's reading; keeping them out also keeps the hour and
// bottle arithmetic far from overflow.
constexpr double kLatestTime = 1e15;

}  // namespace

// The time is written as a real; readOfflineTime accepts a whole number too.
SaveFolder::Entry offlineTimeEntry(double now) {
    eng::SettingsFile file;
    file.set("game", "timer", now);
    return {kOfflineTimeFile, std::move(file), {}};
}

bool 创建时间存档(SaveFolder& folder, double now) { return folder.commit({offlineTimeEntry(now)}); }

// A missing file, a failed load and an unusable value all give nothing, but only the unusable
// value is marked damaged here.
std::optional<int64_t> readOfflineTime(SaveFolder& folder) {
    eng::SettingsFile file;
    if (!folder.load(kOfflineTimeFile, file)) return std::nullopt;
    double t = 0;
    if (auto real = file.get<double>("game", "timer"))
        t = *real;
    else if (auto whole = file.get<int64_t>("game", "timer"))
        t = double(*whole);
    else
        t = std::numeric_limits<double>::quiet_NaN();
    // A wrong type arrives as NaN and fails the same test as an absurd number. The range test must
    // come before the cast below, since casting a double that int64_t cannot hold is undefined.
    if (!std::isfinite(t) || std::fabs(t) > kLatestTime) {
        folder.markDamaged(kOfflineTimeFile);  // kept aside when the panel next writes the file
        return std::nullopt;
    }
    return int64_t(t);  // the fraction dropped toward zero
}

// Example: stored 1000 and now 15340 are 14340 seconds apart, 3.98 hours, so the result is 3. A
// clock set back gives a negative gap and counts as 0. The cap of 1e15 leaves room to multiply by
// kBottlesPerHour without overflow.
int64_t get_offline_hours(int64_t stored, double now) {
    if (!std::isfinite(now)) return 0;
    const double hours = std::trunc((now - double(stored)) / 3600.0);
    if (!(hours > 0)) return 0;
    return hours > 1e15 ? int64_t(1e15) : int64_t(hours);
}

std::string onlineNoticeText(int64_t hours, int64_t bottles) {
    return "下线挂机了" + std::to_string(hours) + "小时" + "获得经验瓶" + std::to_string(bottles);
}

// --- 上线提示 ---------------------------------------------------------------------------------

OnlineNotice::OnlineNotice() : eng::Panel("上线提示") {
    fields().add("提示内容", [this] { return eng::Json(提示内容); });
}

// The text is copied to the label only here, so 提示内容 must be set before the notice is added to the
// tree.
void OnlineNotice::onEnter() {
    if (label) label->text = 提示内容;
    if (eng::SceneTree* t = tree()) t->report("panel", name());
}

std::unique_ptr<OnlineNotice> build上线提示() {
    auto notice = std::make_unique<OnlineNotice>();
    OnlineNotice& n = *notice;
    constexpr eng::Vec2 kSize{560, 340};
    n.close = dressSmallPanel(n, kSize, "欢迎回来");
    n.label = n.make<eng::Label>("提示内容");
    n.label->setRect({40, 110, kSize.x - 80, 180});
    n.label->fontSize = 32;
    n.label->wrap = true;
    n.label->keepWhole = {"经验瓶"};  // a name never breaks across lines
    n.label->align = eng::Align::Center;
    OnlineNotice* self = &n;
    n.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return notice;
}

// --- 下线挂机时间 -----------------------------------------------------------------------------

OfflinePayout::OfflinePayout(GameState& state, SaveFolder& folder, std::ostream* log)
    : eng::Node("下线挂机时间"), state_(state), folder_(folder), log_(log ? log : &std::clog) {
    fields().bind("下线多久了", 下线多久了);
    fields().add("node", [this] { return node ? eng::Json(node->path()) : eng::Json(nullptr); });
}

// Runs the whole payout in order: read, count, pay, announce, store. With no usable stored time it
// returns early and writes nothing.
void OfflinePayout::onEnter() {
    if (!tree()) return;
    const std::optional<int64_t> stored = readOfflineTime(folder_);
    if (!stored) return;
    const double now = tree()->clock().unixTime();
    下线多久了 = get_offline_hours(*stored, now);
    *log_ << "存档时间：" << *stored << "\n当前时间：" << format(Number(now)) << "\n转换为小时" << 下线多久了
          << std::endl;
    // Under one hour the stored time is left alone, so the wait goes on counting from the old
    // moment. After a payout the present time replaces it and the odd minutes are dropped: 3 h 59
    // min pays 30 bottles and starts again from zero.
    if (下线多久了 < 1) return;

    const int64_t bottles = 下线多久了 * kBottlesPerHour;
    WupGlobal& wup = state_.Wup;
    grant(wup.物品背包, wup.物品源文件[kExperienceBottle]);
    wup.物品数量[kExperienceBottle] = addAmount(wup.物品数量[kExperienceBottle], bottles);
    创建上线提示(下线多久了, bottles);
    // 清空时间 with the bottles, in one commit: a payout is never taken twice nor lost.
    std::vector<SaveFolder::Entry> files;
    files.push_back(offlineTimeEntry(now));
    commitWithState(tree(), folder_, std::move(files));
}

// An empty 上线提醒, or one that returns null, only skips the notice; the caller has already added the
// bottles.
void OfflinePayout::创建上线提示(int64_t hours, int64_t bottles) {
    if (node || pending_ || !上线提醒) return;  // one notice per entry
    pending_ = 上线提醒();
    if (!pending_) return;
    pending_->提示内容 = onlineNoticeText(hours, bottles);
    place();
}

// Tries again each frame until place() finds the UI root.
void OfflinePayout::update(double) {
    if (pending_) place();
}

void OfflinePayout::place() {
    // At entry the UI root further down the scene has not registered yet; the notice goes up on
    // the first frame it has.
    eng::Node* ui = state_.Hero.SceneUI.get();
    if (!ui) return;
    // The move empties `pending_`, which ends the retries in update(); from here the UI root owns
    // the notice and `node` refers to it.
    node = ui->add(std::move(pending_));
}

// --- 下线挂机 ---------------------------------------------------------------------------------

OfflineIdlePanel::OfflineIdlePanel(SaveFolder* folder) : eng::Panel("下线挂机"), folder_(folder) {}

void OfflineIdlePanel::onEnter() {
    if (eng::SceneTree* t = tree()) t->report("panel", name());
}

// The time is committed before quit() is asked for. If no folder was given and the tree has no
// AutoSave, the game still quits but no time is stored.
void OfflineIdlePanel::_on_退出_pressed() {
    eng::SceneTree* t = tree();
    if (!t) return;
    SaveFolder* folder = folder_;
    if (!folder)
        if (AutoSave* a = findAutoSave(*t)) folder = &a->folder();
    if (folder) {
        std::vector<SaveFolder::Entry> files;
        files.push_back(offlineTimeEntry(t->clock().unixTime()));
        commitWithState(t, *folder, std::move(files));
    }
    t->quit();  // the frame that quits writes everything else and waits for the disk
}

// The folder may be null, as it is from the menu; it is then looked up at the press. The 10
// bottles in the text below are typed by hand and must follow kBottlesPerHour.
std::unique_ptr<OfflineIdlePanel> build下线挂机(SaveFolder* folder) {
    auto panel = std::make_unique<OfflineIdlePanel>(folder);
    OfflineIdlePanel& p = *panel;
    constexpr eng::Vec2 kSize{580, 440};
    p.close = dressSmallPanel(p, kSize, "下线挂机");
    auto* text = p.make<eng::Label>("说明",
                                    "从这里退出游戏，英雄会继续挂机。下次上线时，每离开一整小时奖励10个经验瓶。");
    text->setRect({40, 110, kSize.x - 80, 160});
    text->fontSize = 30;
    text->wrap = true;
    p.退出 = p.add(std::make_unique<ArtButton>("退出", "退出游戏", eng::Vec2{240, 84}, eng::Color::rgb(0xa8402c)));
    p.退出->position = {(kSize.x - 240) / 2, 310};
    p.退出->fontSize = 32;
    OfflineIdlePanel* self = &p;
    p.退出->pressed.connect(self->life(), [self] { self->_on_退出_pressed(); });
    p.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return panel;
}

}  // namespace game
