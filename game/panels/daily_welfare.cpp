/*
 * Hands out a limited number of random rewards a day and keeps the count in a save file. build每日福利
 * makes DailyReset the first child, so an outdated counter is emptied on disk before the panel
 * reads it. A press on 领取 leads straight to 每日福利 for a member, and through the store's reward
 * video and 广告回调 for others. Panels and the badge dot agree on the count through the files: they
 * remember the folder's generation and read again when it has moved.
 */
#include "game/panels/daily_welfare.h"

#include "engine/core/scene_tree.h"
#include "game/art/ui.h"
#include "game/panels/settings_panels.h"
#include "game/save/auto_save.h"
#include "game/state/amount.h"
#include "game/store/advert_account.h"
#include "game/store/store.h"
#include "game/ui/frame_art.h"

namespace game {

namespace {

// A folder passed in wins over the one of the tree's AutoSave. The result is null outside a tree
// or without an AutoSave, and the callers then go on without saving.
SaveFolder* folderOf(eng::Node& n, SaveFolder* given) {
    if (given) return given;
    if (!n.tree()) return nullptr;
    AutoSave* a = findAutoSave(*n.tree());
    return a ? &a->folder() : nullptr;
}

bool loadFile(SaveFolder* folder, const char* name, eng::SettingsFile& f) { return folder && folder->load(name, f); }

// A whole number read from a file; a real counts by its whole part, anything else is unreadable.
std::optional<int64_t> wholeNumber(const eng::SettingsFile& f, const char* section, const char* key) {
    if (auto i = f.get<int64_t>(section, key)) return *i;
    // The bounds keep the cast within int64_t, and a NaN fails both comparisons. So 7.9 gives 7,
    // -2.5 gives -2, and 1e18 itself counts as unreadable.
    if (auto d = f.get<double>(section, key); d && *d > -1e18 && *d < 1e18) return int64_t(*d);
    return std::nullopt;
}

SaveFolder::Entry claimsEntry(int64_t num) {
    eng::SettingsFile f;
    f.set("datanum", "num", num);
    return {kClaimsFile, std::move(f), {}};
}

SaveFolder::Entry dayEntry(int64_t day) {
    eng::SettingsFile f;
    f.set("timerfile", "timer", day);
    return {kResetDayFile, std::move(f), {}};
}

// All entries of one call go into a single commit. Callers that need two files to change together
// must pass them together, not call this twice.
void commitFiles(SaveFolder* folder, std::initializer_list<SaveFolder::Entry> files) {
    if (folder) folder->commit(std::vector<SaveFolder::Entry>(files));
}

void giveItem(WupGlobal& wup, int index, int64_t n) {
    grant(wup.物品背包, Icon::item(index));
    // The range check covers only the count; the icon has already been granted to the backpack by
    // then.
    if (index >= 0 && size_t(index) < wup.物品数量.size()) wup.物品数量[size_t(index)] = addAmount(wup.物品数量[size_t(index)], n);
}

}  // namespace

// --- The reset element --------------------------------------------------------------------------

DailyReset::DailyReset(SaveFolder* folder) : eng::Node("以时间重置奖励次数"), folder_(folder) {
    fields().bind("timer", timer);
}

int DailyReset::today() const { return tree() ? tree()->clock().localDate().day : 0; }

// Leaves the files alone when the stored day is today's. A missing or unreadable day is replaced
// by today's without touching the counter; a different day is rewritten along with a counter of 0.
void DailyReset::onEnter() {
    folder_ = folderOf(*this, folder_);
    eng::SettingsFile f;
    if (!loadFile(folder_, kResetDayFile, f)) return create_timer_and_save();
    // folder_ cannot be null from here on, since loadFile succeeds only with a folder.
    if (!wholeNumber(f, "timerfile", "timer")) {
        // A day we cannot read is treated as a missing file: today's day, no reset.
        folder_->markDamaged(kResetDayFile);
        return create_timer_and_save();
    }
    read_data_timer(f);
    // With 14 stored and the clock on the 15th, the files become 15 and 0; entering again on the
    // 15th writes nothing.
    if (timer != today()) {
        timer = today();
        // The new day and the emptied counter land together: a stop between them would cost the
        // player a day's claims.
        commitFiles(folder_, {dayEntry(timer), claimsEntry(0)});
    }
}

void DailyReset::read_data_timer(const eng::SettingsFile& file) {
    timer = wholeNumber(file, "timerfile", "timer").value_or(0);
}

void DailyReset::create_timer_and_save() { commitFiles(folder_, {dayEntry(today())}); }

void DailyReset::reset_num() { commitFiles(folder_, {claimsEntry(0)}); }

// --- The dot of an open claim ------------------------------------------------------------------

std::unique_ptr<BadgeDot> makeWelfareDot(GameState& state) {
    // The last answer and what it was based on. The dot's callback can run often, and this spares
    // it from loading two files each time.
    struct Watch {
        uint64_t seen = ~uint64_t(0);
        // No calendar day is -1, so the first call with an AutoSave always reads the files.
        int day = -1;
        bool open = false;
    };
    // Shared ownership lets copies of the callback work on the same cache.
    auto watch = std::make_shared<Watch>();
    auto dot = std::make_unique<BadgeDot>("福利可领", nullptr);
    BadgeDot* self = dot.get();
    // state is captured by reference and must outlive the dot.
    dot->lit = [self, watch, &state] {
        eng::SceneTree* t = self->tree();
        AutoSave* a = t ? findAutoSave(*t) : nullptr;
        // Without an AutoSave the dot stays dark and the cache is left as it was, so the files are
        // read once a folder appears.
        if (!a) return false;
        SaveFolder& folder = a->folder();
        const int day = t->clock().localDate().day;
        // The files are read again only when a commit or a new day may have changed the answer.
        if (folder.generation() == watch->seen && day == watch->day) return watch->open;
        watch->seen = folder.generation();
        watch->day = day;
        eng::SettingsFile f;
        // A day file that is missing or unreadable counts as another day, because an empty
        // optional is equal to no number.
        const bool sameDay = folder.load(kResetDayFile, f) && wholeNumber(f, "timerfile", "timer") == int64_t(day);
        eng::SettingsFile c;
        const int64_t num = folder.load(kClaimsFile, c) ? wholeNumber(c, "datanum", "num").value_or(0) : 0;
        const int64_t limit = state.HeroData.开通会员 ? DailyWelfarePanel::kMemberLimit : DailyWelfarePanel::kLimit;
        // A new day's counter starts again when the panel opens.
        watch->open = !sameDay || num < limit;
        return watch->open;
    };
    return dot;
}

// --- The panel ----------------------------------------------------------------------------------

DailyWelfarePanel::DailyWelfarePanel(GameState& state, SaveFolder* folder, Store* store)
    : eng::Panel("每日福利"), state_(state), folder_(folder), store_(store) {
    fields().bind("num", num);
}

void DailyWelfarePanel::onEnter() {
    if (!tree()) return;
    // DailyReset has resolved its own folder separately; both end up with the same one, as the
    // builder passes them the same argument.
    folder_ = folderOf(*this, folder_);
    if (!store_) store_ = findStore(*tree());
    if (!state_.HeroData.开通会员 && store_) {
        const AdvertAccount account = advertAccount();
        store_->setupAdvert(account.mediaId, account.mediaName, account.mediaKey);
        store_->setupRewardVideo(account.rewardSlotId, "每日奖励", "", tree()->clock().deviceId());
        // Tied to this panel: a result arriving after it closed grants nothing.
        store_->advertCall.result.connect(life(), [this](int code, const std::string&) { 广告回调(code); });
    }
    eng::SettingsFile f;
    if (loadFile(folder_, kClaimsFile, f)) {
        read_datanum(f);
    } else {
        create_datanum();
    }
    // Taken after the read or the first write, so refresh does not treat this panel's own commit
    // as a change.
    seen_ = folder_ ? folder_->generation() : 0;
    tree()->report("panel", name());
}

void DailyWelfarePanel::read_datanum(const eng::SettingsFile& file) {
    std::optional<int64_t> n = wholeNumber(file, "datanum", "num");
    if (!n && folder_) folder_->markDamaged(kClaimsFile);  // kept aside when the next claim writes
    // A negative count becomes 0, so a stored -3 cannot give extra claims beyond the limit.
    num = n && *n > 0 ? *n : 0;
}

void DailyWelfarePanel::create_datanum() { commitFiles(folder_, {claimsEntry(num)}); }

// Cheap enough to run on every frame, as the file is loaded only after the generation has moved.
// If that load fails, num keeps its last value.
void DailyWelfarePanel::refresh() {
    // The counter is shared by every open panel: the file's current value, never a copy of our own.
    if (!folder_ || folder_->generation() == seen_) return;
    seen_ = folder_->generation();
    eng::SettingsFile f;
    if (folder_->load(kClaimsFile, f)) read_datanum(f);
}

void DailyWelfarePanel::update(double) {
    refresh();
    // limit() is asked on each update, so a membership gained while the panel is open turns 10/10
    // into 10/20 and lifts the dimming.
    if (次数) 次数->text = "每日福利 " + std::to_string(num) + "/" + std::to_string(limit());
    if (领取) 领取->dimmed = num >= limit();
}

void DailyWelfarePanel::_on_领取_pressed() {
    refresh();
    // The count was refreshed just above, so a claim saved by another panel is included before an
    // advert is shown or a reward given.
    if (num >= limit()) return state_.CreateTips.创建提示框(parent(), kLimitToast);
    if (state_.HeroData.开通会员) return 每日福利();
    if (!store_) return;
    store_->showRewardVideo();
    asked_ = store_->advertCall.made;  // the result of this call, and of no other, is ours
}

void DailyWelfarePanel::广告回调(int code) {
    // Another panel's advert, or one this panel asked for before a later call replaced it.
    if (!store_ || asked_ == 0 || asked_ != store_->advertCall.made) return;
    // Cleared before the code is checked, so a second result for the same call grants nothing, and
    // a failed video needs a new press.
    asked_ = 0;
    if (code == Store::kRewardEarned) 每日福利();
}

// The one place where a claim is counted and paid, reached from both the member's press and the
// earned advert. Callers check the limit; this step does not.
void DailyWelfarePanel::每日福利() {
    // Start from the saved count, since another panel may have claimed while the video was
    // playing; adding 1 to an old value would lose that claim.
    refresh();
    ++num;
    // The random source belongs to the tree, so outside one the count is written and no reward is
    // drawn.
    if (!tree()) return create_datanum();
    eng::Random& rnd = tree()->random();
    WupGlobal& wup = state_.Wup;
    std::string text;
    if (rnd.range(0, 100) < 50) {
        const int64_t k = rnd.range(0, 4);
        if (k == 0) {
            const int64_t n = rnd.range(1, 2);
            giveItem(wup, 2, n);
            text = "获得" + std::to_string(n) + "个 苍岚盟誓书";
        } else if (k == 2) {
            giveItem(wup, 4, 2);
            text = "获得2个 混沌归血契";
        } else {
            const int64_t n = rnd.range(1, 2);
            giveItem(wup, 3, n);
            text = "获得" + std::to_string(n) + "个 魂契秘典";
        }
    } else {
        const int64_t j = rnd.range(0, 2);
        if (j == 0) {
            giveItem(wup, 0, 20);
            text = "获得20个血瓶";
        } else if (j == 1) {
            const int64_t n = rnd.range(50, 100);
            state_.HeroData.金石 = addAmount(state_.HeroData.金石, n);
            text = "获得" + std::to_string(n) + "个金石";
        } else {
            const int64_t n = rnd.range(3, 5);
            giveItem(wup, 1, n);
            text = "获得" + std::to_string(n) + "个经验瓶";
        }
    }
    // The counter and the reward land together, in this frame.
    if (folder_) {
        std::vector<SaveFolder::Entry> files;
        files.push_back(claimsEntry(num));
        commitWithState(tree(), *folder_, std::move(files));
        // The commit moved the generation; num already holds the value just written, so refresh
        // need not load it again.
        seen_ = folder_->generation();
    }
    state_.CreateTips.创建提示框(parent(), text);
}

void DailyWelfarePanel::_on_close_pressed() { queueFree(); }

// --- The layout ---------------------------------------------------------------------------------

namespace {
constexpr eng::Rect kBox{100, 400, 520, 440};
}  // namespace

std::unique_ptr<DailyWelfarePanel> build每日福利(GameState& state, SaveFolder* folder, Store* store) {
    auto panel = std::make_unique<DailyWelfarePanel>(state, folder, store);
    DailyWelfarePanel* self = panel.get();
    panel->setRect(kBox);
    panel->fill = {0, 0, 0, 0};
    panel->borderWidth = 0;
    panel->makeModal();
    // First child: it enters play before the panel reads the counter.
    self->以时间重置奖励次数 = panel->add(std::make_unique<DailyReset>(folder));

    panel->add(std::make_unique<ArtImage>("背景", "frame/welfare-box", [] {
        return art::makePanel(int(kBox.w), int(kBox.h), eng::Color::rgb(0x1e2740), kGoldTrim);
    }))->setRect({0, 0, kBox.w, kBox.h});

    auto* title = panel->make<eng::Label>("标题", "每日福利");
    // Equal margins of 136 leave 248 of the 520 width, which keeps the title centred and clear of
    // the corners.
    title->setRect({136, 16, kBox.w - 272, 72});
    title->align = eng::Align::Center;
    title->fontSize = 42;
    title->color = eng::theme().accent;
    title->outline = eng::Color::rgb(0x000000, 160);

    auto* about = panel->make<eng::Label>("说明", "每次领取随机获得一份奖励：兽魂书、血瓶、金石或经验瓶");
    about->setRect({40, 100, kBox.w - 80, 100});
    about->align = eng::Align::Center;
    about->wrap = true;
    about->fontSize = 26;
    about->fit = true;

    self->次数 = panel->make<eng::Label>("次数");
    self->次数->setRect({0, 226, kBox.w, 60});
    self->次数->align = eng::Align::Center;
    self->次数->fontSize = 34;
    self->次数->color = eng::Color::rgb(0xfff2c8);
    // Fills in the count text before the first frame. It has to follow the creation of 次数; 领取 is
    // still null here, which update checks for.
    self->update(0);

    auto* claim = panel->add(std::make_unique<ArtButton>("领取", "领取", eng::Vec2{240, 88}, eng::Color::rgb(0x2f8a4c)));
    claim->position = {(kBox.w - 240) / 2, 310};
    claim->fontSize = 32;
    // The handler holds a raw pointer to the panel, and life() ties the connection to that panel.
    claim->pressed.connect(self->life(), [self] { self->_on_领取_pressed(); });
    self->领取 = claim;

    auto* close = addCloseButton(*panel, kBox.w);
    close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    self->close = close;
    return panel;
}

}  // namespace game
