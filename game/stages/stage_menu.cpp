#include "game/stages/stage_menu.h"

#include "engine/core/scene_tree.h"
#include "game/audio/music_element.h"
#include "game/stages/exploration.h"
#include "game/stages/spawner.h"
#include "game/state/game_state.h"
#include "game/ui/screen_layout.h"
#include "game/ui/state_tag.h"

namespace game {

namespace {
eng::Json pathOrNull(const eng::Node* n) { return n ? eng::Json(n->path()) : eng::Json(); }
}  // namespace

StageMenu::StageMenu(GameState& state) : eng::MenuButton("探索", "探索"), state_(state) {
    pressed.connect(life(), [this] { _on_menu_button_pressed(); });
    itemPicked.connect(life(), [this](int index) { _on_menu_item_selected(index); });
    registerFields();
}

void StageMenu::registerFields() {
    auto& f = fields();
    f.add("敌人位置", [this] { return pathOrNull(static_cast<eng::Node*>(敌人位置.get())); });
    f.add("音乐系统", [this] { return pathOrNull(static_cast<eng::Node*>(音乐系统.get())); });
    f.bind("item_text", item_text);
    f.bind("code", code);
    f.bind("tis", tis);
    f.add("items", [this] { return eng::Json(items); });
}

void StageMenu::onEnter() {
    add_items.connect(life(), [this](const std::string& name) { add_item(name); });
    for (const std::string& name : state_.EnemyState.关卡信息) addItem(name);
    // Stages held at the start of the session are not news.
    if (state_.seen.stages == 0) state_.seen.stages = items.size();
    if (!child("新关卡"))
        add(std::make_unique<BadgeDot>("新关卡", [this] { return items.size() > state_.seen.stages; }));
}

void StageMenu::add_item(const std::string& name) {
    addItem(name);
    state_.EnemyState.关卡信息.push_back(name);
}

void StageMenu::重置敌人的数量和波次() {
    if (EnemySpawner* s = 敌人位置.get()) {
        s->Enemy_State_Num = 0;
        s->当前波次 = 0;
    }
}

void StageMenu::update(double) {
    // The pending choice is the entry that had the focus last while the list was open. The list
    // opens with an entry already focused (for keys); that one counts only once the player has
    // moved the focus, so opening and closing the list chooses nothing.
    if (isOpen()) {
        state_.seen.stages = items.size();  // the list shows what is new
        const int focus = focusedIndex();
        if (!wasOpen_) {
            wasOpen_ = true;
            openFocus_ = focus;
            focusMoved_ = false;
        }
        focusMoved_ = focusMoved_ || focus != openFocus_;
        if (focusMoved_ && focus >= 0) code = focus;
        return;
    }
    wasOpen_ = false;
    if (code != -1) handleChoice();
}

void StageMenu::handleChoice() {
    HeroGlobal& hero = state_.Hero;
    if (!hero.战斗状态 && !hero.已上阵的英雄.empty() && state_.EnemyState.敌人对象.empty()) {
        if (code >= 0 && code < static_cast<int64_t>(items.size())) {
            item_text = items[static_cast<size_t>(code)];
            切换音乐(音乐系统.get(), code);
            重置敌人的数量和波次();
        }
        code = -1;
        return;
    }
    // One toast per press of the menu button, the battle's first. A choice refused for neither
    // reason (the flag not yet caught up with a live enemy) waits for the next frame.
    if (hero.战斗状态 && !tis) {
        state_.CreateTips.创建提示框(hero.SceneUI.get(), kBattleRefusal);
        tis = true;
        code = -1;
    }
    if (hero.已上阵的英雄.empty() && !tis) {
        state_.CreateTips.创建提示框(hero.SceneUI.get(), kNoHeroRefusal);
        tis = true;
        code = -1;
    }
}

void StageMenu::draw(eng::Renderer& r) {
    drawStageButtonFace(r, *this, kMenuFace);
    drawCaption(r);
    // The arrow tells it opens.
    const eng::Rect g = globalRect();
    const float ax = g.x + g.w - 34, ay = g.y + g.h / 2 - 4;
    for (int i = 0; i < 8; ++i)
        r.fillRect({ax - 8 + i, ay + i, static_cast<float>(16 - 2 * i), 1}, eng::theme().accent);
}

std::unique_ptr<StageMenu> build探索(GameState& state) {
    auto menu = std::make_unique<StageMenu>(state);
    menu->setRect(kExploreMenuRect);
    menu->fontSize = 30;
    menu->itemHeight = kTouch;  // each entry of the list is a thumb's target too
    return menu;
}

}  // namespace game
