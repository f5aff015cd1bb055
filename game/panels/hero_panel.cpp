/*
 * Two stacked panels are built and driven here: one shows a hero's record and takes the presses,
 * the other previews a tempering roll. The builders lay out nodes and connect presses; pictures
 * wait for onEnter, as their store is reached through the tree. The hero panel rewrites its text
 * and button states at every fixed update, while the preview reads its values once, on entering.
 * Both share the scratch record 淬炼的零时数据, so a roll must be written there before the preview is
 * created. Accepting copies six values from it to the hero, and cancelling zeroes it.
 */
#include "game/panels/hero_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/scene_tree.h"
#include "game/art/ui.h"
#include "game/battle/hero_looks.h"
#include "game/panels/settings_panels.h"
#include "game/battle/bonds.h"
#include "game/stages/deploy.h"
#include "game/ui/screen_layout.h"

namespace game {

namespace {

eng::Json refJson(const eng::Node* n) { return n ? eng::Json(n->path()) : eng::Json(); }

// --- Looks, generated once per game and kept in the tree's picture store ---

eng::ImagePtr cachedPanel(eng::ImageStore& store, int w, int h) {
    // The size is the whole key, so panels of equal size share one picture: the hero panel's is
    // "ui/panel:620x880".
    const std::string key = "ui/panel:" + std::to_string(w) + "x" + std::to_string(h);
    if (!store.has(key)) store.put(key, art::makePanel(w, h));
    return store.get(key);
}

// The name goes into the store key in place of the colour, so two faces with different colours
// need different names; otherwise the second would get the first one's pictures.
struct Face {
    eng::Color colour;
    const char* name;
};
constexpr Face kRed{eng::Color::rgb(0xb8342c), "red"};
constexpr Face kBlue{eng::Color::rgb(0x2f5a9c), "blue"};
constexpr Face kGreen{eng::Color::rgb(0x2f8a4c), "green"};
constexpr Face kGrey{eng::Color::rgb(0x505868), "grey"};

// Fills in the three state pictures from the store, drawing each one only if its key is new. A
// null pointer, a button that is not an ImageButton, or one that already has a normal picture is
// left alone. The size must be set beforehand, as it decides both the key and the drawing.
void dressButton(eng::Button* b, eng::ImageStore& store, Face face) {
    auto* img = dynamic_cast<eng::ImageButton*>(b);
    if (!img || img->normal) return;
    const int w = int(img->size.x), h = int(img->size.y);
    auto look = [&](art::ButtonState s, const char* state) {
        const std::string key =
            std::string("ui/button:") + face.name + ":" + std::to_string(w) + "x" + std::to_string(h) + ":" + state;
        if (!store.has(key)) store.put(key, art::makeButton(w, h, s, face.colour));
        return store.get(key);
    };
    img->normal = look(art::ButtonState::Normal, "normal");
    img->pressedImage = look(art::ButtonState::Pressed, "pressed");
    img->disabledImage = look(art::ButtonState::Disabled, "disabled");
    img->disabledTextColor = kOnGreyFace;
}

// A full-panel picture drawn first, under everything the panel holds.
void dressBackdrop(eng::Panel& panel, eng::ImageStore& store) {
    // Finds the node that addBackdrop made by its name, so the two strings must stay equal.
    auto* back = dynamic_cast<eng::ImageRect*>(panel.child("背景"));
    if (!back || back->image) return;
    back->image = cachedPanel(store, int(panel.size.x), int(panel.size.y));
}

eng::Label* label(eng::Node& parent, const char* name, eng::Rect r, int size) {
    auto* l = parent.make<eng::Label>(name);
    l->setRect(r);
    l->fontSize = size;
    return l;
}

eng::ImageButton* button(eng::Node& parent, const char* name, const char* caption, eng::Rect r, int size) {
    auto* b = parent.make<eng::ImageButton>(name);
    b->setRect(r);
    b->text = caption;
    b->fontSize = size;
    return b;
}

// Call this after setRect, because the picture copies the panel's size, and before other children
// are made, so that it stays beneath them. The panel's own fill and border are switched off to
// leave the picture as the only background.
void addBackdrop(eng::Panel& panel) {
    panel.fill = {0, 0, 0, 0};
    panel.borderWidth = 0;
    auto* back = panel.make<eng::ImageRect>("背景");
    back->setRect({0, 0, panel.size.x, panel.size.y});
    back->keepAspect = false;
}

// A key the record lacks reads as a formatted zero, so a figure's line is never left without a
// value.
std::string text(const Record& r, const char* key) {
    const Record::Value* v = r.find(key);
    return v ? format(*v) : format(Number(0));
}
// The total stands beside the value and is not added to it: a value written 120 with a total
// written 15 reads "120(15)".
std::string withTotal(const Record& r, const char* key, Number total) { return text(r, key) + "(" + format(total) + ")"; }

// The hero records that accepting a roll writes, by code.
constexpr int kTemperable[] = {1, 0, 13, 12, 2, 11};

}  // namespace

// --- Tempering ----------------------------------------------------------------------------------

const std::vector<std::pair<std::string, std::string>>& temperPriceTable() {
    // These codes are the same six as in kTemperable. A code listed only here could be charged and
    // rolled, but its roll could not be accepted.
    static const std::vector<std::pair<std::string, std::string>> table{
        {"0", "2000"}, {"1", "300"}, {"2", "3500"}, {"13", "2000"}, {"12", "3500"}, {"11", "4000"}};
    return table;
}

double roundTenth(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0.1f", v);
    return std::strtod(buf, nullptr);
}

// The draws are finished before the first write, so the ranges are read intact even if a range
// record and the scratch were the same. The order of draws, maximum HP first and then the key
// table, decides what a given random sequence yields, so reordering the keys changes the results.
// Level and experience entries are not touched.
void rollTemper(eng::Random& random, const Record& min, const Record& max, Record& scratch) {
    const int64_t hp = random.range(min.num("MaxHp").toInteger(), max.num("MaxHp").toInteger());
    Number rolled[std::size(kTemperRealKeys)];
    for (size_t i = 0; i < std::size(kTemperRealKeys); ++i) {
        const char* key = kTemperRealKeys[i];
        rolled[i] = Number(roundTenth(random.real(min.num(key).toReal(), max.num(key).toReal())));
    }
    scratch.set("MaxHp", Number(double(hp)));
    for (size_t i = 0; i < std::size(kTemperRealKeys); ++i) scratch.set(kTemperRealKeys[i], rolled[i]);
}

// --- The hero panel -----------------------------------------------------------------------------

HeroPanel::HeroPanel(GameState& state) : eng::Panel("英雄面板"), state_(state) {
    eng::FieldTable& f = fields();
    f.bind("Code", Code);
    f.add("page", [this] { return refJson(page.get()); });
    f.add("价格", [this] {
        eng::Json j = eng::Json::object();
        for (const auto& [code, p] : 价格) j[code] = p;
        return j;
    });
}

// Null covers a negative code, a code past the roster's end and an empty roster entry, so callers
// need just one check.
const Record* HeroPanel::shownRecord() const {
    const auto& roster = state_.Hero.HeroDatas;
    if (Code < 0 || size_t(Code) >= roster.size()) return nullptr;
    return roster[size_t(Code)].get();
}

// The match is on the code's decimal text: Code 13 looks for "13" and gives 2000. No match means
// no price, which is different from a price of zero, and the tempering press refuses it.
std::optional<int64_t> HeroPanel::price() const {
    const std::string key = std::to_string(Code);
    for (const auto& [code, p] : 价格)
        if (code == key) return std::strtoll(p.c_str(), nullptr, 10);
    return std::nullopt;
}

void HeroPanel::onEnter() {
    // Pictures need the tree's store, but the figures below do not, so they are filled in either
    // way.
    if (tree()) {
        eng::ImageStore& store = tree()->images();
        dressBackdrop(*this, store);
        dressButton(洗练属性, store, kRed);
        dressButton(锁定淬炼, store, kBlue);
        dressButton(up, store, kGreen);
        dressButton(close, store, kGrey);
        // Code is checked against the icon list, which is separate from the roster that
        // shownRecord checks. A portrait that already has a picture keeps it.
        if (portrait && !portrait->image && Code >= 0 && size_t(Code) < state_.HeroData.HeroIcon.size())
            portrait->image = heroPicture(store, state_.HeroData.HeroIcon[size_t(Code)]);
        tree()->report("panel", name());
    }
    // Shown from the first frame on, not only from the first fixed update.
    显示按钮状态();
    显示属性();
}

void HeroPanel::fixedUpdate(double) {
    显示按钮状态();
    显示属性();
}

void HeroPanel::显示按钮状态() {
    // Dimming only changes the look here; the press stays connected and still calls 上阵英雄.
    if (up) up->dimmed = heroDeployed(state_, int(Code));
    const Record* r = shownRecord();
    // A missing record counts as not at the cap, which hides both tempering buttons.
    const bool atCap = r && r->num("Lv") == r->num("MaxLV");
    if (锁定淬炼) 锁定淬炼->visible = atCap;
    if (!atCap) {
        if (洗练属性) 洗练属性->visible = false;
        return;
    }
    // The lock is one flag for the whole game state, so switching it on one hero's panel shows on
    // every hero's.
    const bool locked = state_.HeroData.锁定淬炼;
    if (淬炼锁定Label) 淬炼锁定Label->text = locked ? "淬炼已锁定" : "淬炼已开启";
    if (洗练属性) 洗练属性->visible = !locked;
    if (锤炼Label) {
        std::string caption = "金石淬炼";
        const std::string key = std::to_string(Code);
        // The caption carries the price as text, so Code 1 reads "金石淬炼300".
        for (const auto& [code, p] : 价格)
            if (code == key) caption += p;
        锤炼Label->text = caption;
        // Grey while the purse is short: the press still says so.
        const std::optional<int64_t> p = price();
        // Having exactly the price is enough: for a price of 300, 299 stones dim the button and
        // 300 do not. A hero without a price is never dimmed.
        if (洗练属性) 洗练属性->dimmed = p && state_.HeroData.金石 < *p;
        锤炼Label->color = 洗练属性 && 洗练属性->dimmed ? kOnGreyFace : eng::theme().text;
    }
}

void HeroPanel::显示属性() {
    // Without a record the labels keep their last text.
    const Record* r = shownRecord();
    if (!r) return;
    const ShouhunGlobal& souls = state_.Shouhundata;
    auto show = [](eng::Label* l, std::string s) {
        if (l) l->text = std::move(s);
    };
    show(Title, r->text("Name"));
    show(血量, "当前血量：" + text(*r, "Hp"));
    show(最大血量, "最大血量：" + withTotal(*r, "MaxHp", souls.兽魂的最大血量加成总和));
    show(物理伤害, "物理伤害：" + withTotal(*r, "AttackDamage", souls.兽魂的伤害总和));
    show(法术伤害, "法术伤害：" + withTotal(*r, "SpellDamage", souls.兽魂的法术伤害加成总和));
    show(攻击速度, "攻击速度：" + text(*r, "AttackSpeed"));
    show(防御值, "防御值：" + withTotal(*r, "DefenseValue", souls.兽魂的防御值加成总和));
    show(等级, "等级：" + text(*r, "Lv"));
    show(最大等级, "最大等级：" + text(*r, "MaxLV"));
    show(最大经验值, "最大经验值：" + text(*r, "ExpMaxValue"));
    show(当前经验值, "当前经验值：" + text(*r, "ExpState"));
    show(暴击, "暴击：" + withTotal(*r, "Critical_Strike", souls.兽魂的暴击加成总和));
}

// The panel closes whatever 上阵英雄 does with the request.
void HeroPanel::_on_up_pressed() {
    上阵英雄(state_, Code);
    queueFree();
}

void HeroPanel::_on_金石淬炼_pressed() {
    if (page) return;  // one roll at a time: refused without a word
    const std::optional<int64_t> p = price();
    const std::optional<HeroGlobal::TemperRange> range = state_.Hero.temperRange(Code);
    // Everything the roll needs is checked before any stone is taken, so a press refused here
    // costs nothing. Either end of the range may be an empty record pointer, hence the separate
    // checks on both.
    if (!p || !range || !*range->min || !*range->max || !state_.Hero.淬炼的零时数据 || !tree()) return;
    eng::Node* ui = state_.Hero.SceneUI.get();
    if (state_.HeroData.金石 < *p) {
        state_.CreateTips.创建提示框(ui, "金石不足");
        return;
    }
    state_.CreateTips.创建提示框(ui, "淬炼 成功");
    // The stones are spent on the roll itself; neither button of the preview page gives them back.
    state_.HeroData.金石 -= *p;
    rollTemper(tree()->random(), **range->min, **range->max, *state_.Hero.淬炼的零时数据);
    淬炼属性分页创建();
}

void HeroPanel::_on_锁定淬炼_pressed() {
    // A reference, so the flip lands in the game state. Button visibility follows at the next
    // fixed update.
    bool& locked = state_.HeroData.锁定淬炼;
    locked = !locked;
    state_.CreateTips.创建提示框(parent(), locked ? "淬炼已锁定" : "淬炼已开启");
}

void HeroPanel::_on_close_pressed() { queueFree(); }

void HeroPanel::淬炼属性分页创建() {
    if (page || !淬炼属性父节点) return;
    auto made = buildTemperPage(state_, Code);
    // The pointer is taken before the move, since made is empty once the parent node owns the
    // page.
    page = made.get();
    淬炼属性父节点->add(std::move(made));
}

// The returned panel is complete but has no pictures or figures until it enters a tree. Code is
// set first because onEnter picks the portrait and record by it.
std::unique_ptr<HeroPanel> buildHeroPanel(GameState& state, int code) {
    auto panel = std::make_unique<HeroPanel>(state);
    HeroPanel& p = *panel;
    p.Code = code;
    p.setRect({50, kPanelTop, 620, 880});
    addBackdrop(p);
    p.makeModal();

    p.Title = label(p, "Title", {136, 16, 348, 72}, 42);
    p.Title->align = eng::Align::Center;
    p.Title->color = eng::theme().accent;
    p.Title->outline = eng::Color::rgb(0x000000, 160);
    p.Title->fit = true;
    p.close = addCloseButton(p, 620);

    p.portrait = p.make<eng::ImageRect>("头像");
    p.portrait->setRect({40, 100, 168, 168});
    p.等级 = label(p, "等级", {232, 102, 360, 40}, 28);
    p.最大等级 = label(p, "最大等级", {232, 144, 360, 40}, 28);
    p.当前经验值 = label(p, "当前经验值", {232, 186, 360, 40}, 28);
    p.最大经验值 = label(p, "最大经验值", {232, 228, 360, 40}, 28);
    for (eng::Label* l : {p.等级, p.最大等级, p.当前经验值, p.最大经验值}) l->fit = true;

    float y = 296;
    // Member pointers let one loop create the labels and store each in its field. Seven rows 48
    // apart start at 296, so the last begins at 584 and ends at 628, clear of the buttons at 656;
    // an eighth would overlap them.
    const std::pair<eng::Label* HeroPanel::*, const char*> figures[] = {
        {&HeroPanel::血量, "血量"},         {&HeroPanel::最大血量, "最大血量"}, {&HeroPanel::物理伤害, "物理伤害"},
        {&HeroPanel::法术伤害, "法术伤害"}, {&HeroPanel::攻击速度, "攻击速度"}, {&HeroPanel::防御值, "防御值"},
        {&HeroPanel::暴击, "暴击"}};
    for (const auto& [field, name] : figures) {
        p.*field = label(p, name, {56, y, 520, 44}, 30);
        (p.*field)->fit = true;
        y += 48;
    }

    // The button's own caption is empty because the label inside carries text that changes with
    // price and lock.
    p.洗练属性 = button(p, "洗练属性", "", {40, 656, 260, kTouch}, 28);
    p.锤炼Label = label(*p.洗练属性, "锤炼Label", {8, 0, 244, kTouch - 4}, 30);
    p.锤炼Label->align = eng::Align::Center;
    p.锤炼Label->fit = true;
    p.锁定淬炼 = button(p, "锁定淬炼", "", {320, 656, 260, kTouch}, 28);
    p.淬炼锁定Label = label(*p.锁定淬炼, "淬炼锁定Label", {8, 0, 244, kTouch - 4}, 30);
    p.淬炼锁定Label->align = eng::Align::Center;
    p.淬炼锁定Label->fit = true;
    p.up = button(p, "up", "上阵", {40, 764, 540, 92}, 36);

    // Last, so the preview page is drawn over the rest of the panel and takes the taps there.
    p.淬炼属性父节点 = p.make<eng::Node>("淬炼属性父节点");

    HeroPanel* self = panel.get();
    // Each connection is tied to the panel's life(), as the handlers hold a bare pointer to it.
    p.up->pressed.connect(self->life(), [self] { self->_on_up_pressed(); });
    p.洗练属性->pressed.connect(self->life(), [self] { self->_on_金石淬炼_pressed(); });
    p.锁定淬炼->pressed.connect(self->life(), [self] { self->_on_锁定淬炼_pressed(); });
    p.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return panel;
}

// --- The preview page ---------------------------------------------------------------------------

TemperPage::TemperPage(GameState& state) : eng::Panel("淬炼属性分页"), state_(state) { fields().bind("code", code); }

void TemperPage::onEnter() {
    if (tree()) {
        eng::ImageStore& store = tree()->images();
        dressBackdrop(*this, store);
        dressButton(up, store, kGreen);
        dressButton(close, store, kGrey);
        tree()->report("panel", name());
    }
    // This is a snapshot: a later change to the scratch record would not show on an open page.
    // Level and experience lines show what the record already held, as a roll does not write them.
    const Record* r = state_.Hero.淬炼的零时数据.get();
    if (!r) return;
    auto show = [](eng::Label* l, std::string s) {
        if (l) l->text = std::move(s);
    };
    show(最大血量, "最大血量：" + text(*r, "MaxHp"));
    show(物理伤害, "物理伤害：" + text(*r, "AttackDamage"));
    show(法术伤害, "法术伤害：" + text(*r, "SpellDamage"));
    show(攻击速度, "攻击速度：" + text(*r, "AttackSpeed"));
    show(防御值, "防御值：" + text(*r, "DefenseValue"));
    show(等级, "等级：" + text(*r, "Lv"));
    show(最大等级, "最大等级：" + text(*r, "MaxLV"));
    show(最大经验值, "最大经验值:" + text(*r, "ExpMaxValue"));
    show(当前经验值, "当前经验值：" + text(*r, "ExpState"));
    show(暴击, "暴击：" + text(*r, "Critical_Strike"));
}

// Copies the six rolled values and leaves the hero's level, experience and current HP as they
// were. If the roll or the hero's record is absent, or the code is not temperable, nothing is
// written, yet the page still closes.
void TemperPage::_on_up_pressed() {
    const Record* roll = state_.Hero.淬炼的零时数据.get();
    const bool temperable = std::find(std::begin(kTemperable), std::end(kTemperable), code) != std::end(kTemperable);
    RecordPtr* hero = state_.Hero.record(code);
    if (roll && temperable && hero && *hero)
        for (const char* key : {"MaxHp", "AttackDamage", "SpellDamage", "AttackSpeed", "DefenseValue", "Critical_Strike"})
            (*hero)->set(key, roll->num(key));
    queueFree();
}

// Clears the ten entries the page displays, so the rejected roll does not linger in the shared
// scratch record. The hero's own record is not touched.
void TemperPage::_on_close_pressed() {
    if (Record* roll = state_.Hero.淬炼的零时数据.get())
        for (const char* key : {"MaxHp", "AttackDamage", "SpellDamage", "AttackSpeed", "DefenseValue", "Lv", "MaxLV",
                                "ExpMaxValue", "ExpState", "Critical_Strike"})
            roll->set(key, Number(0));
    queueFree();
}

std::unique_ptr<TemperPage> buildTemperPage(GameState& state, int code) {
    auto page = std::make_unique<TemperPage>(state);
    TemperPage& p = *page;
    p.code = code;
    // Over the hero panel, inside its frame; its shade covers the panel's buttons.
    p.setRect({24, 8, 572, 776});
    addBackdrop(p);
    p.makeModal();

    auto* title = label(p, "标题", {0, 20, 572, 54}, 36);
    title->text = "淬炼属性";
    title->align = eng::Align::Center;
    title->color = eng::theme().accent;

    // Ten rows 50 apart from 92 put the last at 542 to 586, above the buttons at 656.
    const std::pair<eng::Label* TemperPage::*, const char*> lines[] = {
        {&TemperPage::最大血量, "最大血量"},     {&TemperPage::物理伤害, "物理伤害"},
        {&TemperPage::法术伤害, "法术伤害"},     {&TemperPage::攻击速度, "攻击速度"},
        {&TemperPage::防御值, "防御值"},         {&TemperPage::暴击, "暴击"},
        {&TemperPage::等级, "等级"},             {&TemperPage::最大等级, "最大等级"},
        {&TemperPage::最大经验值, "最大经验值"}, {&TemperPage::当前经验值, "当前经验值"}};
    float y = 92;
    for (const auto& [field, name] : lines) {
        p.*field = label(p, name, {56, y, 480, 44}, 30);
        (p.*field)->fit = true;
        y += 50;
    }

    p.up = button(p, "up", "保存", {40, 656, 230, 92}, 34);
    p.close = button(p, "close", "取消", {302, 656, 230, 92}, 34);
    TemperPage* self = page.get();
    p.up->pressed.connect(self->life(), [self] { self->_on_up_pressed(); });
    p.close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return page;
}

}  // namespace game
