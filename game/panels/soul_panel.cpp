/*
 * Shows one soul in a modal panel and lets the player raise its stars or enchant it.
 * buildSoulPanel lays out the nodes and sets Code, the soul index, before the panel enters the
 * tree. The two refresh methods then rewrite captions, colours and bonuses from the state at entry
 * and at every fixed update, so the press handlers change the state alone and leave the display to
 * the next refresh. The handlers check the conditions again themselves, because a dimmed button
 * still takes presses.
 */
#include "game/panels/soul_panel.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_tree.h"
#include "game/art/ui.h"
#include "game/battle/bonds.h"
#include "game/panels/settings_panels.h"
#include "game/panels/soul_looks.h"
#include "game/state/amount.h"
#include "game/ui/currency_icon.h"
#include "game/ui/frame_art.h"
#include "game/ui/screen_layout.h"

namespace game {

namespace {

constexpr eng::Vec2 kSize{620, 820};

// A bonus missing from the record is shown as a formatted 0.
std::string bonus(const Record& r, const char* key) {
    const Record::Value* v = r.find(key);
    return v ? format(*v) : format(Number(0));
}

eng::Label* label(eng::Node& parent, const char* name, eng::Rect r, int size) {
    auto* l = parent.make<eng::Label>(name);
    l->setRect(r);
    l->fontSize = size;
    return l;
}

const char* currencyName(Currency c) { return c == Currency::Rubies ? "红宝石" : "金石"; }

}  // namespace

SoulPanel::SoulPanel(GameState& state) : eng::Panel("兽魂面板", kSize), state_(state) {
    fields().bind("Code", Code);
}

void SoulPanel::toast(const std::string& text) { state_.CreateTips.创建提示框(state_.Hero.SceneUI.get(), text); }

// Needs Code to be set already, as the portrait is chosen here and not in the refresh methods. A
// background or portrait that has an image is kept.
void SoulPanel::onEnter() {
    if (tree()) {
        if (auto* back = dynamic_cast<eng::ImageRect*>(child("背景")); back && !back->image)
            back->image = cachedArt(tree(), "ui/soul-panel", [] {
                return art::makePanel(int(kSize.x), int(kSize.y), eng::Color::rgb(0x221a36), kGoldTrim);
            });
        if (portrait && !portrait->image && validCode()) portrait->image = soulPicture(tree()->images(), Code);
        tree()->report("panel", name());
    }
    // Shown from the first frame on, not only from the first fixed update.
    显示兽魂升星的价格还有按钮();
    更新属性到面板();
}

void SoulPanel::fixedUpdate(double) {
    显示兽魂升星的价格还有按钮();
    更新属性到面板();
}

void SoulPanel::显示兽魂升星的价格还有按钮() {
    if (!validCode()) {
        if (升星) 升星->visible = false;
        return;
    }
    ShouhunGlobal& souls = state_.Shouhundata;
    // copyOperation gives a pointer to a member function, or null if the soul has none. It runs
    // before the stars and price are read below.
    if (ShouhunGlobal::CopyOperation copy = ShouhunGlobal::copyOperation(Code)) (souls.*copy)();
    if (升星) 升星->visible = true;
    const ShouhunGlobal::Soul& s = souls.souls[size_t(Code)];
    const std::optional<int64_t> price = souls.nextPrice(Code);
    // Full at the top star level, but also when there is no next price. A soul at 3 of 5 stars
    // with a price is not full; without a price it is. When full is false the price is known to
    // exist, so reading *price is valid.
    const bool full = !(s.星等 < s.最大星等 && price);
    if (升星的label) {
        升星的label->text = full ? "满星" : "升星" + std::to_string(*price);
    }
    // Grey when spent or while the purse is short; the press still says which.
    const bool short_ = !full && state_.HeroData.currency(ShouhunGlobal::currency(Code)) < *price;
    if (升星) 升星->dimmed = full || short_;
    if (eng::Node* icon = 升星 ? 升星->child("货币图标") : nullptr) icon->visible = !full;
    // With a price the text starts at 58, where the currency picture ends (18 + 40). When full the
    // picture is hidden and the text takes the middle of the 260 wide button.
    if (升星的label) 升星的label->setRect(full ? eng::Rect{8, 0, 244, 88} : eng::Rect{58, 0, 190, 88});
    if (升星的label) 升星的label->color = full || short_ ? kOnGreyFace : eng::theme().text;
    if (附魔) 附魔->dimmed = soulEnchanted(state_, int(Code));
    if (星级) {
        std::string stars;
        // One sign per possible star: 3 of 5 gives ★★★☆☆.
        for (int64_t i = 0; i < s.最大星等; ++i) stars += i < s.星等 ? "★" : "☆";
        星级->text = stars;
    }
}

void SoulPanel::更新属性到面板() {
    if (Code == -1) return;
    const RecordPtr r = state_.Shouhundata.currentRecord(Code);
    // Without a record the lines keep the text they had.
    if (!r) return;
    auto show = [](eng::Label* l, std::string s) {
        if (l) l->text = std::move(s);
    };
    show(Title, r->text("Name"));
    show(最大血量, "最大血量加成:" + bonus(*r, "最大血量加成"));
    show(物理伤害, "物理伤害加成：" + bonus(*r, "物理伤害加成"));
    show(法术伤害, "法术伤害加成：" + bonus(*r, "法术伤害加成"));
    show(防御值, "防御值加成：" + bonus(*r, "防御值加成"));
    show(暴击, "暴击加成：" + bonus(*r, "暴击加成"));
}

// The price is copied before the star is added, so the message names what was paid and not the
// price of the next star. A purse equal to the price is enough and ends at 0.
void SoulPanel::_on_升星_pressed() {
    if (!validCode()) return;
    ShouhunGlobal::Soul& s = state_.Shouhundata.souls[size_t(Code)];
    if (s.星等 >= s.最大星等) return;  // the caption already reads 满星
    const std::optional<int64_t> price = state_.Shouhundata.nextPrice(Code);
    if (!price) return;
    const Currency c = ShouhunGlobal::currency(Code);
    // A reference into the hero's data, so the subtraction below pays from the real purse.
    int64_t& purse = state_.HeroData.currency(c);
    if (purse < *price) {
        toast(c == Currency::Rubies ? "红宝石不足" : "金石不足");
        return;
    }
    purse -= *price;
    s.星等 += 1;
    toast("升星成功扣除" + std::to_string(*price) + currencyName(c));
}

void SoulPanel::_on_附魔_pressed() {
    if (!validCode()) return;
    const ShouhunGlobal& souls = state_.Shouhundata;
    // Tested before the duplicate check: with seven enchanted, pressing on one of them reports the
    // limit, not the duplicate.
    if (souls.可装备的兽魂数量 >= kEnchantLimit) {
        toast("兽魂附魔已满 附魔失败");
        return;
    }
    if (contains(souls.已上架的兽魂, souls.图标源文件[size_t(Code)])) {
        toast("当前兽魂已附魔 附魔失败");
        return;
    }
    附魔兽魂();
}

// Adds the soul's icon to the enchanted list, its five bonuses to the sums and 1 to the count.
// These belong together, as SoulView clears them together. The bonuses are those of the record at
// this moment; the limit and duplicate checks are the caller's.
void SoulPanel::附魔兽魂() {
    ShouhunGlobal& souls = state_.Shouhundata;
    const RecordPtr r = souls.currentRecord(Code);
    if (!validCode() || !r) return;
    souls.已上架的兽魂.push_back(souls.图标源文件[size_t(Code)]);
    souls.兽魂的伤害总和 += r->num("物理伤害加成").asReal();
    souls.兽魂的最大血量加成总和 += r->num("最大血量加成").asReal();
    souls.兽魂的法术伤害加成总和 += r->num("法术伤害加成").asReal();
    souls.兽魂的防御值加成总和 += r->num("防御值加成").asReal();
    souls.兽魂的暴击加成总和 += r->num("暴击加成").asReal();
    souls.可装备的兽魂数量 = addAmount(souls.可装备的兽魂数量, 1);
    toast("附魔成功");
    // Enchanting also closes the panel. This comes last, since the method is still running on the
    // object being given up.
    queueFree();
}

void SoulPanel::_on_close_pressed() { queueFree(); }

std::unique_ptr<SoulPanel> buildSoulPanel(GameState& state, int soulIndex) {
    auto panel = std::make_unique<SoulPanel>(state);
    SoulPanel& p = *panel;
    p.Code = soulIndex;
    // On a 720 by 1280 layout this gives x 50 and y 190, or kPanelTop if that is lower down the
    // screen.
    p.setRect({(720 - kSize.x) / 2, std::max(kPanelTop, (1280 - kSize.y) / 2 - 40), kSize.x, kSize.y});
    // The background picture brings the frame, so the panel's own fill and border are switched
    // off.
    p.fill = {0, 0, 0, 0};
    p.borderWidth = 0;
    p.makeModal();
    auto* back = p.make<eng::ImageRect>("背景");
    back->setRect({0, 0, kSize.x, kSize.y});
    back->keepAspect = false;

    p.Title = label(p, "Title", {136, 16, kSize.x - 272, 72}, 42);
    p.Title->align = eng::Align::Center;
    p.Title->color = eng::theme().accent;
    p.Title->outline = eng::Color::rgb(0x000000, 160);
    p.Title->fit = true;
    p.close = addCloseButton(p, kSize.x);

    p.portrait = p.make<eng::ImageRect>("头像");
    p.portrait->setRect({(kSize.x - 200) / 2, 96, 200, 200});
    p.星级 = label(p, "星级", {0, 300, kSize.x, 44}, 34);
    p.星级->align = eng::Align::Center;
    p.星级->color = eng::Color::rgb(0xffd860);

    float y = 356;
    // Pairs each label member with its node name, so one loop can make the label and store it in
    // the right field.
    const std::pair<eng::Label* SoulPanel::*, const char*> lines[] = {{&SoulPanel::最大血量, "最大血量"},
                                                                      {&SoulPanel::物理伤害, "物理伤害"},
                                                                      {&SoulPanel::法术伤害, "法术伤害"},
                                                                      {&SoulPanel::防御值, "防御值"},
                                                                      {&SoulPanel::暴击, "暴击"}};
    for (const auto& [field, name] : lines) {
        p.*field = label(p, name, {120, y, 440, 48}, 32);
        (p.*field)->fit = true;
        // The rows start at 356, 412, 468, 524 and 580; the last ends at 628, clear of the buttons
        // at 690.
        y += 56;
    }

    p.升星 = p.add(std::make_unique<ArtButton>("升星", "", eng::Vec2{260, 92}, eng::Color::rgb(0xb8342c)));
    // The two 260 wide buttons span 40 to 300 and 320 to 580, which leaves 40 at either side of
    // the 620 wide panel.
    p.升星->position = {40, 690};
    // The price names its currency by its picture, before the figure.
    if (soulIndex >= 0 && soulIndex < ShouhunGlobal::kSoulCount) p.升星->add(makeCurrencyIcon(ShouhunGlobal::currency(soulIndex)))->setRect({18, 26, 40, 40});
    p.升星的label = label(*p.升星, "升星的label", {58, 0, 190, 88}, 32);
    p.升星的label->align = eng::Align::Center;
    p.升星的label->fit = true;
    p.附魔 = p.add(std::make_unique<ArtButton>("附魔", "附魔", eng::Vec2{260, 92}, eng::Color::rgb(0x6a3a9c)));
    p.附魔->position = {320, 690};
    p.附魔->fontSize = 34;

    // Stays valid after the unique_ptr is returned, as the panel itself does not move; life() ends
    // the connections with it.
    SoulPanel* self = panel.get();
    p.升星->pressed.connect(self->life(), [self] { self->_on_升星_pressed(); });
    p.附魔->pressed.connect(self->life(), [self] { self->_on_附魔_pressed(); });
    p.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return panel;
}

}  // namespace game
