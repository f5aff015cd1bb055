/*
 * Redeems typed gift codes against a saved list of unused ones and pays the reward of the matching
 * built-in slot. Opening the panel loads that list, or writes the built-in one when none can be
 * read. Typing and pressing only store the text and a pending flag; update then calls redeem once
 * both are there. redeem reads the list again, removes the code, changes the state through
 * grantReward and saves it all in one commit, so the order of those steps matters.
 */
#include "game/panels/gift_codes.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "game/art/ui.h"
#include "game/panels/settings_panels.h"
#include "game/save/auto_save.h"
#include "game/state/amount.h"
#include "game/state/build_settings.h"
#include "game/ui/frame_art.h"

namespace game {

namespace {

// Keeps the texts in their order and drops other values. skipped is only ever set to true, so the
// caller must start it at false.
std::vector<std::string> textsOf(const eng::Array& a, bool* skipped = nullptr) {
    std::vector<std::string> out;
    for (const eng::Value& v : a) {
        if (const std::string* s = v.get_if<std::string>())
            out.push_back(*s);
        else if (skipped)
            *skipped = true;
    }
    return out;
}

}  // namespace

std::vector<std::string> builtInGiftCodes() {
    const eng::SettingsFile s = buildSettings();
    if (auto codes = s.get<eng::Array>("gift_codes", "codes")) return textsOf(*codes);
    // With no list in the settings there are no built-in codes, and redeem then finds no slot to
    // reward.
    return {};
}

// Built on the first call and kept for the whole run, so pointers into the table stay valid. Each
// row lists slot, step, heroes, souls, items, gold, membership and toast; slot 0, for instance,
// grants hero 0, 10 of item 0 and 30 of item 1.
const std::vector<GiftReward>& giftRewards() {
    static const std::vector<GiftReward> table{
        {0, "新手福利", {0}, {}, {{0, 10}, {1, 30}}, 0, false, "兑换成功 获得英雄赛博夜影 血瓶*10 经验瓶*30"},
        {1, "新手福利3000金石500经验瓶", {}, {}, {{1, 500}}, 3000, false, "兑换成功 获得金石 *3000 经验瓶 *500"},
        {2, "新手福利200小药瓶100大药瓶", {}, {}, {{0, 200}, {5, 100}}, 0, false, "兑换成功 血瓶*200 凝血瓶*100"},
        {3, "兑换免广告会员", {}, {}, {}, 0, true, "兑换成功 永久会员*1"},
        {4, "九尾狐礼包", {}, {12}, {}, 200000, false, "兑换成功 金石 *200000 兽魂 九尾灵狐"},
        {5, "光神礼包", {12}, {}, {{1, 1000}}, 0, false, "兑换成功 光神礼包*1"},
        {7, "金石130万兑换码", {}, {}, {}, 1300000, false, "兑换成功 130万金石 *1"},
        {8, "神王礼包", {}, {17}, {}, 50000, false, "兑换成功 兽魂 暗夜神王*1"},
        {9, "影王兑换码", {2}, {}, {}, 50000, false, "兑换成功 影王 *1  50000金石 *1"},
        {10, "剑主礼包", {11}, {18}, {}, 50000, false, "兑换成功 获得幻灵剑主 粉翼雷刃使 金石*50000"},
        {11, "兽魂礼包88", {}, {9, 11, 5, 7, 16}, {}, 50000, false, "兑换成功 兽魂礼包 *1"},
        {14, "金石5000金石兑换码", {}, {}, {}, 5000, false, "兑换成功 5000金石*1"},
    };
    return table;
}

// Searches by slot number because the table has gaps: slot 6 has no row, so the row at index 6 is
// already slot 7.
const GiftReward* giftReward(int slot) {
    for (const GiftReward& r : giftRewards())
        if (r.slot == slot) return &r;
    return nullptr;
}

// 兑换码 is declared before builtIn_ and so is initialised first, which lets builtIn_ copy it.
// Swapping the two declarations would copy a list not yet constructed. From then on 兑换码 shrinks
// while builtIn_ keeps the slot order.
GiftCodePanel::GiftCodePanel(GameState& state, SaveFolder* folder)
    : eng::Panel("兑换码"), 兑换码(builtInGiftCodes()), state_(state), folder_(folder), builtIn_(兑换码) {
    eng::FieldTable& f = fields();
    f.add("兑换码", [this] {
        eng::Json j = eng::Json::array();
        for (const std::string& c : 兑换码) j.push_back(c);
        return j;
    });
    f.bind("is_pressed", is_pressed);
    f.bind("输入的兑换码", 输入的兑换码);
}

void GiftCodePanel::onEnter() {
    if (!folder_ && tree())
        if (AutoSave* a = findAutoSave(*tree())) folder_ = &a->folder();
    初始化礼包码存档();
    if (tree()) tree()->report("panel", name());
}

void GiftCodePanel::初始化礼包码存档() {
    eng::SettingsFile f;
    // The test is whether the list exists, not whether it has entries: an empty list means every
    // code is used and must not be replaced by the built-in ones.
    if (folder_ && folder_->load(kGiftCodesFile, f) && f.get<eng::Array>("duihuanm", "key")) {
        读取存档礼包码(f);
        return;
    }
    // Missing, or there but without a list we can read: a damaged file is kept aside, not lost.
    if (folder_ && std::filesystem::exists(folder_->pathOf(kGiftCodesFile))) folder_->markDamaged(kGiftCodesFile);
    // In a newly built panel 兑换码 still holds all the built-in codes, so that full list is what
    // gets saved.
    创建兑换码并且保存();
}

void GiftCodePanel::读取存档礼包码(const eng::SettingsFile& file) {
    bool skipped = false;
    // Without a readable list 兑换码 stays as it is. Entries that are not texts are left out, and the
    // file is then marked so that the next write does not lose them.
    if (auto list = file.get<eng::Array>("duihuanm", "key")) 兑换码 = textsOf(*list, &skipped);
    if (skipped && folder_) folder_->markDamaged(kGiftCodesFile);
}

SaveFolder::Entry GiftCodePanel::codesEntry() const {
    eng::Array list;
    for (const std::string& c : 兑换码) list.emplace_back(c);
    eng::SettingsFile f;
    f.set("duihuanm", "key", std::move(list));
    return {kGiftCodesFile, std::move(f), {}};
}

SaveFolder::Entry GiftCodePanel::membershipEntry() const {
    eng::SettingsFile f;
    // Reads the flag from the state, so it has to be called after grantReward has set the
    // membership.
    f.set("huiys", "datas", state_.HeroData.开通会员);
    return {kMembershipSaveFile, std::move(f), {}};
}

void GiftCodePanel::创建兑换码并且保存() {
    if (folder_) folder_->commit({codesEntry()});
}

void GiftCodePanel::创建会员存档() {
    if (folder_) folder_->commit({membershipEntry()});
}

void GiftCodePanel::_on_输入框_text_changed(const std::string& text) { 输入的兑换码 = text; }

void GiftCodePanel::_on_兑换_pressed() {
    // Only a notice: the flag set above stays on, and update acts on it.
    is_pressed = true;
    // The press stays pending until there is a code; say so rather than seem to ignore the tap.
    if (输入的兑换码.empty()) state_.CreateTips.创建提示框(parent(), kEmptyCodeToast);
}

void GiftCodePanel::_on_close_pressed() { queueFree(); }

void GiftCodePanel::update(double) {
    if (!输入的兑换码.empty() && is_pressed) redeem();
}

void GiftCodePanel::redeem() {
    // Cleared first, so one press leads to one attempt whichever way this method returns.
    is_pressed = false;
    // The list as it stands now: another panel may have used a code since this one opened.
    eng::SettingsFile current;
    if (folder_ && folder_->load(kGiftCodesFile, current) && current.get<eng::Array>("duihuanm", "key"))
        读取存档礼包码(current);
    // The text must match exactly; spaces and letter case are not adjusted here.
    auto at = std::find(兑换码.begin(), 兑换码.end(), 输入的兑换码);
    if (at == 兑换码.end()) {
        state_.CreateTips.创建提示框(parent(), kUnknownCodeToast);
        创建兑换码并且保存();
        return;
    }
    // The place in the remaining list shifts as codes are used, so the slot comes from builtIn_.
    // With A, B and C built in and A spent, B is first in 兑换码 but still gets slot 1.
    auto slot = std::find(builtIn_.begin(), builtIn_.end(), *at);
    const GiftReward* reward = slot == builtIn_.end() ? nullptr : giftReward(int(slot - builtIn_.begin()));
    // Either the saved code is no longer built in or its slot has no row. The code stays in the
    // list and nothing is granted.
    if (!reward) {
        创建兑换码并且保存();
        return;
    }
    // erase invalidates at, so the slot lookup that reads *at has to come before it. reward points
    // into the static table and is not affected.
    兑换码.erase(at);
    // The state must change before the commit below, which writes both the membership flag and the
    // game state as they are at that moment.
    grantReward(*reward);
    // The spent code, the membership and the reward land in one commit, in this frame.
    if (folder_) {
        std::vector<SaveFolder::Entry> files;
        files.push_back(codesEntry());
        if (reward->membership) files.push_back(membershipEntry());
        commitWithState(tree(), *folder_, std::move(files));
    }
    state_.CreateTips.创建提示框(parent(), reward->toast);
}

void GiftCodePanel::grantReward(const GiftReward& r) {
    for (int h : r.heroes) grant(state_.HeroLattice.GetHeroIcon, Icon::hero(h));
    for (int s : r.souls) grant(state_.Shouhundata.ImageIcon, Icon::soul(s));
    for (auto [index, n] : r.items) {
        grant(state_.Wup.物品背包, Icon::item(index));
        // The cast turns a negative index into a huge number, so this one comparison rejects both
        // ends of the range.
        if (size_t(index) < state_.Wup.物品数量.size())
            state_.Wup.物品数量[size_t(index)] = addAmount(state_.Wup.物品数量[size_t(index)], n);
    }
    // Rows without gold hold 0 and leave the amount as it was.
    state_.HeroData.金石 = addAmount(state_.HeroData.金石, r.gold);
    if (r.membership) state_.HeroData.开通会员 = true;  // written with the spent code
}

// --- The layout ---------------------------------------------------------------------------------

namespace {
constexpr eng::Rect kBox{90, 420, 540, 400};
}  // namespace

std::unique_ptr<GiftCodePanel> build兑换码(GameState& state, SaveFolder* folder) {
    auto panel = std::make_unique<GiftCodePanel>(state, folder);
    GiftCodePanel* self = panel.get();
    panel->setRect(kBox);
    panel->fill = {0, 0, 0, 0};
    panel->borderWidth = 0;
    panel->makeModal();

    panel->add(std::make_unique<ArtImage>("背景", "frame/gift-box", [] {
        return art::makePanel(int(kBox.w), int(kBox.h), eng::Color::rgb(0x1e2740), kGoldTrim);
    }))->setRect({0, 0, kBox.w, kBox.h});

    auto* title = panel->make<eng::Label>("标题", "兑换码");
    title->setRect({136, 16, kBox.w - 272, 72});
    title->align = eng::Align::Center;
    title->fontSize = 42;
    title->color = eng::theme().accent;
    title->outline = eng::Color::rgb(0x000000, 160);

    auto* entry = panel->make<eng::TextEntry>("输入框", eng::Vec2{kBox.w - 100, 88});
    // A margin of 50 on each side of the 440 wide entry fills the box's 540.
    entry->position = {50, 110};
    entry->placeholder = "请输入兑换码";
    // This connection is the only thing that fills 输入的兑换码; without it update would have no code to
    // redeem.
    entry->textChanged.connect(self->life(), [self](const std::string& t) { self->_on_输入框_text_changed(t); });
    self->输入框 = entry;

    auto* hint = panel->make<eng::Label>("说明", "每个兑换码仅可使用一次");
    hint->setRect({50, 204, kBox.w - 100, 44});
    hint->align = eng::Align::Center;
    hint->fontSize = 24;
    hint->color = eng::theme().textDim;

    auto* redeem = panel->add(std::make_unique<ArtButton>("兑换", "兑换", eng::Vec2{240, 88}, eng::Color::rgb(0xa8402c)));
    redeem->position = {(kBox.w - 240) / 2, 270};
    redeem->fontSize = 32;
    // The press only sets the flag through the panel; the redeeming itself happens in the panel's
    // next update.
    redeem->pressed.connect(self->life(), [self] { self->_on_兑换_pressed(); });
    self->兑换 = redeem;

    auto* close = addCloseButton(*panel, kBox.w);
    close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    self->close = close;
    return panel;
}

}  // namespace game
