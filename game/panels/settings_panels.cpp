/*
 * Builds the auto-heal, volume and guide panels and the framed box they share. Each builder first
 * calls dressSmallPanel, which sizes the panel and adds the backdrop, title and close button, then
 * adds its own controls and connects them. On entry the two settings panels load the slider from
 * GameState; after that each slider move goes through the _on_滑块_value_changed handler, which
 * writes the setting at once and refreshes the label. There is no confirm step, so closing a panel
 * undoes nothing.
 */
#include "game/panels/settings_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/scene_tree.h"
#include "game/art/ui.h"
#include "game/state/number.h"

namespace game {

namespace {

constexpr eng::Color kBoxColour = eng::Color::rgb(0x1e2740);
constexpr eng::Color kCloseColour = eng::Color::rgb(0x3a4660);
constexpr eng::Vec2 kCloseFace{112, 64};

eng::Label* addLabel(eng::Node& parent, const char* name, eng::Rect r, int size, std::string text = "") {
    auto* l = parent.make<eng::Label>(name, std::move(text));
    l->setRect(r);
    l->fontSize = size;
    return l;
}

// A slider across the panel; the whole 88 px band takes the thumb.
eng::Slider* addSlider(eng::Panel& panel, double lo, double hi, double step, float y) {
    // The width comes from the panel, 40 px in from each side, so the panel must have its size
    // first: a 600 px panel gives a 520 px slider.
    auto* s = panel.make<eng::Slider>("滑块", eng::Vec2{panel.size.x - 80, kTouch});
    s->position = {40, y};
    s->minValue = lo;
    s->maxValue = hi;
    s->step = step;
    return s;
}

}  // namespace

// A 600×460 panel goes to x 60 and y 410. A tall one whose centred top would lie above kPanelTop
// is pushed down to it instead.
eng::Rect panelBox(eng::Vec2 size) {
    return {(720 - size.x) / 2, std::max(kPanelTop, (1280 - size.y) / 2), size.x, size.y};
}

// The offset uses the width the finished button reports, leaving 14 px to the right edge. The node
// is named "close" whatever the caption, so a second button made this way needs a new name.
ArtButton* addCloseButton(eng::Node& panel, float panelWidth, const std::string& caption) {
    auto* close = panel.add(std::make_unique<ArtButton>("close", caption, kCloseFace, kCloseColour));
    close->position = {panelWidth - close->size.x - 14, 12};
    close->fontSize = 28;
    return close;
}

// The panel's own fill and border are turned off because the backdrop image draws both. The
// backdrop is added before the title and button so that it lies under them. The title gives up 112
// + 24 = 136 px on both sides, not just the button's, which keeps it centred: on a 600 px panel it
// is 328 px wide.
ArtButton* dressSmallPanel(eng::Panel& panel, eng::Vec2 size, const std::string& title) {
    panel.setRect(panelBox(size));
    panel.fill = {0, 0, 0, 0};
    panel.borderWidth = 0;
    panel.makeModal();
    const int w = int(size.x), h = int(size.y);
    panel.add(std::make_unique<ArtImage>("底框", "frame/small-panel:" + std::to_string(w) + "x" + std::to_string(h),
                                         [w, h] { return art::makePanel(w, h, kBoxColour, kGoldTrim); }))
        ->setRect({0, 0, size.x, size.y});
    // The title keeps clear of the close button, shrinking if it has to.
    auto* t = addLabel(panel, "标题", {kCloseFace.x + 24, 18, size.x - 2 * (kCloseFace.x + 24), 72}, 40, title);
    t->align = eng::Align::Center;
    t->color = eng::theme().accent;
    t->outline = eng::Color::rgb(0x000000, 160);
    t->fit = true;
    return addCloseButton(panel, size.x);
}

// Rounds to one decimal before scaling: 0.34 prints as "0.3" and comes out as "30". NaN and
// infinity count as 0, since they would print as words and not as digits.
std::string healPercentText(double threshold) {
    if (!std::isfinite(threshold)) threshold = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0.1f", threshold);
    // The product keeps binary noise (0.3 × 100 is 30.000000000000004); the formatter's 15
    // significant digits drop it.
    return format(Number(std::strtod(buf, nullptr) * 100));
}

// --- 辅助功能 ---------------------------------------------------------------------------------

AssistPanel::AssistPanel(GameState& state) : eng::Panel("辅助功能"), state_(state) {}

// The slider is null unless the builder made it, hence the check.
void AssistPanel::onEnter() {
    if (eng::SceneTree* t = tree()) t->report("panel", name());
    if (!滑块) return;
    滑块->setValue(state_.AddHp.加血百分比);
    // Called directly so that the label is filled whether or not setValue announced a change. It
    // also writes the slider's reading back to the threshold.
    _on_滑块_value_changed(滑块->value());
}

// Twelve significant digits are few enough to drop the noise and far more than a tenth needs. The
// parsed value replaces the argument, so the threshold and the label come from the same number.
void AssistPanel::_on_滑块_value_changed(double value) {
    // The slider's step leaves binary noise (3 × 0.1 is 0.30000000000000004); the threshold and
    // its save hold the tenth the player picked.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.12g", value);
    value = std::strtod(buf, nullptr);
    state_.AddHp.加血百分比 = value;
    if (百分比) 百分比->text = healPercentText(value);
}

// The slider's range 0 to 1 is the threshold itself, not a percentage; with a step of 0.1 it has
// eleven stops, from 0% to 100%. `state` is kept by reference and must outlive the panel.
std::unique_ptr<AssistPanel> build辅助功能(GameState& state) {
    auto panel = std::make_unique<AssistPanel>(state);
    AssistPanel& p = *panel;
    constexpr eng::Vec2 kSize{600, 460};
    p.close = dressSmallPanel(p, kSize, "辅助功能");
    auto* hint = addLabel(p, "说明", {40, 104, kSize.x - 80, 100}, 26,
                          "英雄血量低于这个百分比时，自动喝血瓶回血，凝血瓶优先。设为0则不自动回血。");
    hint->wrap = true;
    hint->fit = true;
    addLabel(p, "自动回血", {60, 216, 200, 60}, 30, "自动回血：");
    p.百分比 = addLabel(p, "百分比", {250, 216, 120, 60}, 40);
    p.百分比->color = eng::theme().accent;
    p.百分比->align = eng::Align::Right;
    addLabel(p, "单位", {376, 216, 60, 60}, 30, "%");
    p.滑块 = addSlider(p, 0, 1, AssistPanel::kStep, 300);
    auto* none = addLabel(p, "最小", {60, 390, 120, 36}, 22, "0%");
    none->color = eng::theme().textDim;
    auto* full = addLabel(p, "最大", {kSize.x - 180, 390, 120, 36}, 22, "100%");
    full->align = eng::Align::Right;
    full->color = eng::theme().textDim;

    AssistPanel* self = &p;
    p.滑块->valueChanged.connect(self->life(), [self](double v) { self->_on_滑块_value_changed(v); });
    p.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return panel;
}

// --- 音效调节 ---------------------------------------------------------------------------------

VolumePanel::VolumePanel(GameState& state) : eng::Panel("音效调节"), state_(state) {}

void VolumePanel::onEnter() {
    if (eng::SceneTree* t = tree()) t->report("panel", name());
    // Decided at each entry, because openHostSettings is found through the tree, which the builder
    // does not have.
    if (存档) 存档->visible = tree() && tree()->openHostSettings;
    if (!滑块) return;
    // Only the slider: the bus keeps whatever it was set to until the player moves it.
    滑块->setValue(double(state_.HeroData.音效数值));
    // Calls show() and not the change handler, which would also write the bus and the saved
    // number.
    show(滑块->value());
}

// The bus takes the half-decibel steps, while the saved number is whole and cut toward zero: at
// -12.5 the bus gets -12.5 and 音效数值 becomes -12.
void VolumePanel::_on_滑块_value_changed(double value) {
    if (eng::SceneTree* t = tree()) t->audio().setMasterDb(value);
    state_.HeroData.音效数值 = int64_t(std::trunc(value));  // the slider keeps it within its range
    show(value);
}

// Linear in decibels: -10 gives (-10 + 40) / 40 = 0.75. The clamp keeps a value from outside the
// slider's range at 0 or 1.
double VolumePanel::travel(double db) {
    return std::clamp((db - kMinDb) / (kMaxDb - kMinDb), 0.0, 1.0);
}

// Rounds to a whole percent: -12.5 dB is 0.6875 of the way and shows 69%. One slider step is
// 1.25%, so the shown number moves by 1 or 2.
void VolumePanel::show(double value) {
    if (数值) 数值->text = "主音量：" + std::to_string(std::lround(travel(value) * 100)) + "%";
}

std::unique_ptr<VolumePanel> build音效调节(GameState& state) {
    auto panel = std::make_unique<VolumePanel>(state);
    VolumePanel& p = *panel;
    constexpr eng::Vec2 kSize{600, 400};
    p.close = dressSmallPanel(p, kSize, "音效调节");
    // Across the title from the close button, its size and place mirrored.
    p.存档 = addCloseButton(p, kSize.x, "存档");
    // addCloseButton named this one "close" as well; the new name tells the two apart.
    p.存档->setName("存档");
    // With the right-hand place at width - button - 14, the mirrored x works out to 14, the same
    // gap on the left.
    p.存档->position.x = kSize.x - p.存档->position.x - p.存档->size.x;
    p.数值 = addLabel(p, "数值", {40, 110, kSize.x - 80, 60}, 32);
    p.数值->align = eng::Align::Center;
    p.滑块 = addSlider(p, VolumePanel::kMinDb, VolumePanel::kMaxDb, VolumePanel::kStepDb, 190);
    auto* quiet = addLabel(p, "小", {60, 290, 100, 40}, 24, "轻");
    quiet->color = eng::theme().textDim;
    auto* loud = addLabel(p, "大", {kSize.x - 160, 290, 100, 40}, 24, "响");
    loud->align = eng::Align::Right;
    loud->color = eng::theme().textDim;

    VolumePanel* self = &p;
    p.滑块->valueChanged.connect(self->life(), [self](double v) { self->_on_滑块_value_changed(v); });
    p.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    p.存档->pressed.connect(self->life(), [self] {
        // Both are looked up again at the press, so a panel outside a tree or a host without a
        // settings sheet does nothing.
        if (eng::SceneTree* t = self->tree(); t && t->openHostSettings) t->openHostSettings();
    });
    return panel;
}

// --- 攻略 -------------------------------------------------------------------------------------

const std::string& guideText() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The figures in the text are typed by hand: the 10 bottles an hour must follow
    // kBottlesPerHour.
    static const std::string text =
        "【上阵】在「英雄」页点开一位英雄，按「上阵」把他派到起源之地，最多三位。\n\n"
        "【探索】点「探索」选一个关卡。敌人一波接一波地来，打完所有波次后首领登场；"
        "击败首领就会开放下一个关卡。英雄全部倒下会回到起源之地，想回去时按「停止探索」。\n\n"
        "【成长】击杀敌人获得经验、血瓶、经验瓶、红宝石、金石和兽魂书。在「物品」页使用血瓶回血，"
        "经验瓶给英雄加经验，兽魂书可以抽出兽魂。\n\n"
        "【兽魂】在「兽魂」页为兽魂升星、附魔，附魔的兽魂加成所有英雄，凑齐羁绊还有额外效果。\n\n"
        "【淬炼】英雄满级后可以花金石重新洗练属性，满意再确认；锁定淬炼可以防止误点。\n\n"
        "【菜单】商城购买物品、英雄和兽魂；每日福利每天可以领取奖励；兑换码可以换取礼包。"
        "「辅助」里设置自动回血的百分比。\n\n"
        "【下线挂机】从菜单的「下线挂机」退出游戏，下次上线时每离开一整小时奖励10个经验瓶。";
    return text;
}

GuidePanel::GuidePanel() : eng::Panel("攻略") {}

void GuidePanel::onEnter() {
    if (eng::SceneTree* t = tree()) t->report("panel", name());
}

std::unique_ptr<GuidePanel> build攻略() {
    auto panel = std::make_unique<GuidePanel>();
    GuidePanel& p = *panel;
    constexpr eng::Vec2 kSize{640, 900};
    p.close = dressSmallPanel(p, kSize, "攻略");
    // The text area runs from 110 to 870 in a box 900 tall, which leaves 30 px below it.
    p.内容 = addLabel(p, "内容", {40, 110, kSize.x - 80, kSize.y - 140}, 26, guideText());
    p.内容->wrap = true;
    // Starts the text at the top of its area; `fit` is there for a guide that outgrows it.
    p.内容->vcenter = false;
    p.内容->fit = true;

    GuidePanel* self = &p;
    p.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return panel;
}

}  // namespace game
