/*
 * Lays out a modal view with one card for each of two bonds and colours the cards by the player's
 * state. build羁绊查看 creates the whole tree first, with every card showing the inactive text. Each
 * card then sets its status, border and portrait when it enters play, because pictures come from
 * the image store of the tree. A card holds a pointer to one bool member of HeroDataGlobal, so the
 * same class serves both bonds.
 */
#include "game/panels/bond_view.h"

#include "engine/core/scene_tree.h"
#include "game/battle/bonds.h"
#include "game/battle/hero_looks.h"
#include "game/panels/settings_panels.h"
#include "game/ui/frame_art.h"

namespace game {

namespace {

constexpr eng::Rect kBox{50, 250, 620, 780};
constexpr eng::Vec2 kCard{564, 300};
const eng::Color kOn = eng::Color::rgb(0x6ee07a);
const eng::Color kOff = eng::Color::rgb(0x9aa3b4);

struct CardText {
    const char* name;
    const Bond* bond;
    const char* heroName;
    const char* soulName;
    const char* effect;
};

eng::Label* label(eng::Node& parent, const char* name, const std::string& text, eng::Rect r, int size) {
    auto* l = parent.make<eng::Label>(name, text);
    l->setRect(r);
    l->fontSize = size;
    return l;
}

}  // namespace

BondCard::BondCard(GameState& state, std::string name, bool HeroDataGlobal::*flag)
    : eng::Panel(std::move(name), kCard), state_(state), flag_(flag) {}

void BondCard::onEnter() {
    // flag_ only names a member; the value is read here from the live HeroData, not when the card
    // was built.
    const bool active = state_.HeroData.*flag_;
    if (激活状态) {
        激活状态->text = active ? kBondActive : kBondInactive;
        激活状态->color = active ? kOn : kOff;
    }
    border = active ? kGoldTrim : eng::theme().frame.withAlpha(150);
    // The portrait is found by its node name, so the builder must keep calling it 头像. A heroCode
    // of -1 stops before the cast to size_t, and a code past the end of HeroIcon leaves the
    // picture empty.
    if (auto* portrait = findAs<eng::ImageRect>("头像");
        portrait && tree() && !portrait->image && heroCode >= 0 && size_t(heroCode) < state_.HeroData.HeroIcon.size())
        portrait->image = heroPicture(tree()->images(), state_.HeroData.HeroIcon[size_t(heroCode)]);
}

BondView::BondView() : eng::Panel("羁绊查看") {}

void BondView::onEnter() {
    if (!tree()) return;
    // A picture already set is kept, so entering play again does not ask for the frame a second
    // time.
    if (auto* back = findAs<eng::ImageRect>("背景"); back && !back->image)
        back->image = framedPanelArt(tree(), int(size.x), int(size.y), eng::Color::rgb(0x1e2740));
    tree()->report("panel", name());
}

std::unique_ptr<BondView> build羁绊查看(GameState& state) {
    auto view = std::make_unique<BondView>();
    BondView& v = *view;
    v.setRect(kBox);
    // The panel draws no fill or border of its own because 背景 supplies the painted frame.
    v.fill = {0, 0, 0, 0};
    v.borderWidth = 0;
    v.makeModal();
    auto* back = v.make<eng::ImageRect>("背景");
    back->setRect({0, 0, kBox.w, kBox.h});
    back->keepAspect = false;

    auto* title = label(v, "Title", "羁绊", {136, 16, kBox.w - 272, 72}, 42);
    title->align = eng::Align::Center;
    title->color = eng::theme().accent;
    title->outline = eng::Color::rgb(0x000000, 160);
    auto* close = addCloseButton(v, kBox.w);
    v.close = close;

    const CardText cards[] = {
        {"羁绊1", &kBond幻灵剑主, "幻灵剑主", "暗夜神王",
         "幻灵剑主上阵并附魔暗夜神王：战斗中暗夜神王定时施放暗夜神技，重创所有敌人；幻灵剑主的技能随之开启。"},
        {"羁绊2", &kBond光神, "光神", "粉翼雷刃使",
         "光神上阵并附魔粉翼雷刃使：战斗中粉翼雷刃使定时放出追踪雷刃，每道造成200点伤害；光神的技能随之开启。"},
    };
    float y = 100;
    for (const CardText& c : cards) {
        auto* card = v.add(std::make_unique<BondCard>(state, c.name, c.bond->flag));
        card->position = {(kBox.w - kCard.x) / 2, y};
        card->fill = eng::Color::rgb(0x141b2c, 230);
        card->heroCode = c.bond->heroCode;
        auto* portrait = card->make<eng::ImageRect>("头像");
        portrait->setRect({20, 20, 110, 110});
        label(*card, "名称", std::string(c.heroName) + " × " + c.soulName, {150, 24, 400, 44}, 32)->color =
            eng::theme().accent;
        card->激活状态 = label(*card, "激活状态", kBondInactive, {150, 76, 400, 44}, 28);
        auto* effect = label(*card, "效果", c.effect, {20, 146, kCard.x - 40, 136}, 24);
        effect->wrap = true;
        effect->vcenter = false;
        // The step is 300 of card and 24 of gap: the tops lie at 100 and 424, and the second card
        // ends at 724, inside the box's 780.
        y += kCard.y + 24;
    }

    // The object stays at the same address when the unique_ptr passes to the caller, so the
    // handler can keep this raw pointer; life() ties the connection to the view.
    BondView* self = view.get();
    close->pressed.connect(self->life(), [self] { self->_on_close_pressed(); });
    return view;
}

}  // namespace game
