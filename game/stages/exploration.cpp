/*
 * Takes the player out of a stage, by choice or by defeat, and builds the scene's stage elements.
 * Both exits write kHomeStage into 当前关卡 and lead to a fresh main scene: the confirm panel asks the
 * tree to switch, while the defeat watch polls GameState each frame and adds a loader aimed at
 * that scene. Button and panel faces come from pictures kept in the tree's store under keys that
 * spell out their size, and for buttons also colour and state. The builder creates the elements
 * first and links them afterwards, because the menu and the spawner point at each other.
 */
#include "game/stages/exploration.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "game/art/ui.h"
#include "game/audio/music_element.h"
#include "game/stages/background_map.h"
#include "game/stages/scene_names.h"
#include "game/stages/spawner.h"
#include "game/stages/stage_menu.h"
#include "game/state/game_state.h"
#include "game/state/stage_table.h"
#include "game/ui/frame_art.h"
#include "game/ui/scene_veil.h"
#include "game/ui/screen_layout.h"

namespace game {

namespace {
eng::Json pathOrNull(const eng::Node* n) { return n ? eng::Json(n->path()) : eng::Json(); }

// Where a panel or the loader goes: the element's own layer, else the UI root, else beside it.
eng::Node* layerFor(const eng::Ref<eng::Node>& own, GameState& state, eng::Node& fallback) {
    // Looked up anew at each call, so a layer that has gone is passed over for the next one.
    // buildStageElements leaves UI and Ui unset, which sends the panel and the loader to SceneUI
    // of Hero while that exists.
    if (eng::Node* n = own.get()) return n;
    if (eng::Node* n = state.Hero.SceneUI.get()) return n;
    return &fallback;
}

// A picture kept in the tree's store under `key`, made the first time it is asked for.
eng::ImagePtr stored(eng::SceneTree* tree, const std::string& key, const std::function<eng::ImagePtr()>& make) {
    // Without a tree there is nowhere to keep a picture, so none is made and callers must cope
    // with null: the button face draws nothing, the confirm panel falls back to the plain Panel
    // drawing.
    if (!tree) return nullptr;
    eng::ImagePtr img = tree->images().get(key);
    if (!img) {
        img = make();
        tree->images().put(key, img);
    }
    return img;
}

// A panel button in the stage buttons' look.
class FaceButton : public eng::Button {
public:
    FaceButton(std::string name, std::string text, eng::Color face)
        : eng::Button(std::move(name), std::move(text)), face_(face) {}
    void draw(eng::Renderer& r) override;

private:
    eng::Color face_;
};
}  // namespace

void drawStageButtonFace(eng::Renderer& r, const eng::Button& b, eng::Color face) {
    const eng::Rect g = b.globalRect();
    const art::ButtonState state =
        b.looksDisabled() ? art::ButtonState::Disabled : (b.held ? art::ButtonState::Pressed : art::ButtonState::Normal);
    // The size is cut to whole pixels before it enters both the key and the picture, so widths of
    // 190.2 and 190.7 share one entry under 190. Anything new that changes the face must join the
    // key too, or the first picture made would be served for every variant.
    const int w = static_cast<int>(g.w), h = static_cast<int>(g.h);
    const std::string key = "stages/button/" + std::to_string(w) + "x" + std::to_string(h) + "/" +
                            std::to_string(face.r) + "," + std::to_string(face.g) + "," + std::to_string(face.b) + "/" +
                            std::to_string(static_cast<int>(state));
    eng::ImagePtr img = stored(b.tree(), key, [&] { return art::makeButton(w, h, state, face); });
    if (!img) return;
    r.drawImage(*img, g);
    // Tests disabled rather than looksDisabled, so a button that merely looks disabled but still
    // takes presses lights up under the pointer.
    if (b.hovered && !b.disabled) r.strokeRect(g, eng::theme().accent, 2);
}

void FaceButton::draw(eng::Renderer& r) {
    drawStageButtonFace(r, *this, face_);
    drawCaption(r);
}

void 切换音乐(MusicElement* music, int64_t index) {
    // The clamp is done in 64 bits before the cast, so an index of 4294967296 ends as kTrackCount
    // instead of wrapping to track 0, and -7 ends as -1.
    if (music) music->play(static_cast<int>(std::clamp<int64_t>(index, -1, MusicElement::kTrackCount)));
}

// --- Title ---

StageTitle::StageTitle() : eng::Label("显示标题", kHomeStage) {
    fields().add("探索", [this] { return pathOrNull(static_cast<eng::Node*>(探索.get())); });
}

void StageTitle::update(double) {
    // An empty choice leaves the title alone, so the home stage's name from the constructor stays
    // until the menu has an entry. The text is assigned only when it differs.
    if (StageMenu* menu = 探索.get(); menu && !menu->item_text.empty() && text != menu->item_text) text = menu->item_text;
}

// --- Stop exploring ---

StopExploringPanel::StopExploringPanel(GameState& state) : eng::Panel("停止探索面板"), state_(state) {
    using namespace eng;
    setRect({90, 470, 540, 340});
    fill = Color::rgb(0x1E2740);
    border = theme().frame;
    borderWidth = 3;
    makeModal();

    auto* title = make<Label>("标题", "停止探索");
    title->setRect({0, 22, 540, 50});
    title->align = Align::Center;
    title->fontSize = 36;
    title->color = theme().accent;
    auto* message = make<Label>("提示内容", "确定停止探索，返回起源之地吗？\n上阵的英雄将全部下阵。");
    message->setRect({40, 90, 460, 120});
    message->align = Align::Center;
    message->wrap = true;
    message->fontSize = 28;

    确定 = make<FaceButton>("确定", "确定", kStopFace);
    确定->setRect({60, 226, 190, kTouch});
    确定->fontSize = 30;
    确定->pressed.connect(life(), [this] { _on_确定_pressed(); });
    close = make<FaceButton>("close", "取消", kMenuFace);
    close->setRect({290, 226, 190, kTouch});
    close->fontSize = 30;
    close->pressed.connect(life(), [this] { _on_close_pressed(); });
}

void StopExploringPanel::onEnter() { tree()->report("panel", name()); }

void StopExploringPanel::draw(eng::Renderer& r) {
    const eng::Rect g = globalRect();
    const int w = static_cast<int>(g.w), h = static_cast<int>(g.h);
    eng::ImagePtr img = stored(tree(), "stages/panel/" + std::to_string(w) + "x" + std::to_string(h),
                               [&] { return art::makePanel(w, h); });
    if (!img) return eng::Panel::draw(r);
    drawShade(r);
    r.drawImage(*img, g);
}

void StopExploringPanel::_on_确定_pressed() {
    state_.EnemyState.当前关卡 = kHomeStage;
    // onExit also runs when the panel is merely closed, and then 当前关卡 must stay as it is. This
    // flag tells the two exits apart.
    confirmed_ = true;
    if (SceneVeil* veil = SceneVeil::of(tree())) veil->cover(SceneVeil::Cut::Stop);
    // The fresh scene's set-up empties the lineup and the live list.
    tree()->changeScene(kMainScene);
}

void StopExploringPanel::onExit() {
    // The switch comes at the end of the frame, after the old background map has once more
    // written the stage it shows; the home stage is written again as the old scene goes.
    if (confirmed_) state_.EnemyState.当前关卡 = kHomeStage;
}

std::unique_ptr<StopExploringPanel> make停止探索面板(GameState& state) {
    return std::make_unique<StopExploringPanel>(state);
}

StopExploringButton::StopExploringButton(GameState& state) : eng::Button("停止探索", "停止探索"), state_(state) {
    停止探索面板 = [&state] { return make停止探索面板(state); };
    pressed.connect(life(), [this] { _on_pressed(); });
    disabledTextColor = kOnGreyFace;
    fields().add("UI", [this] { return pathOrNull(layerFor(UI, state_, *this)); });  // where its panel lands
    fields().add("Nodes", [this] { return pathOrNull(Nodes.get()); });
}

void StopExploringButton::update(double) {
    // Grey at home, where there is nothing to stop; the press still asks, as it always has.
    dimmed = state_.EnemyState.当前关卡 == kHomeStage;
}

void StopExploringButton::draw(eng::Renderer& r) {
    drawStageButtonFace(r, *this, kStopFace);
    drawCaption(r);
}

void StopExploringButton::CreatePanel() {
    // Nothing here resets Nodes, so another panel can open only once the Ref itself reads empty
    // after the old panel is gone. An empty template, or one that returns null, leaves the button
    // without effect.
    if (Nodes || !停止探索面板) return;  // one panel at a time
    auto panel = 停止探索面板();
    if (!panel) return;
    Nodes = layerFor(UI, state_, *this)->addChild(std::move(panel));
}

// --- Defeat ---

DefeatWatch::DefeatWatch(GameState& state) : eng::Node("战斗失败"), state_(state) {
    加载器 = [] { return make加载器(kMainScene); };
    fields().add("Ui", [this] { return pathOrNull(layerFor(Ui, state_, *this)); });  // where the loader lands
}

void DefeatWatch::update(double) {
    if (!watching_) return;
    HeroGlobal& hero = state_.Hero;
    // An empty lineup alone is no defeat: there must also be an enemy on the live list and 战斗状态
    // must be set. With no heroes and two enemies in battle the watch fires; with no heroes and no
    // enemies it keeps waiting.
    if (!hero.已上阵的英雄.empty() || state_.EnemyState.敌人对象.empty() || !hero.战斗状态) return;
    // ImageIcon and StateSize are reset together because 上阵英雄 raises them together and refuses
    // once StateSize reaches 3.
    state_.UpHero.ImageIcon.clear();
    state_.UpHero.StateSize = 0;
    state_.UpHero.all_image.clear();
    state_.EnemyState.敌人对象.clear();
    hero.战斗状态 = false;
    state_.EnemyState.当前关卡 = kHomeStage;
    if (SceneVeil* veil = SceneVeil::of(tree())) veil->cover(SceneVeil::Cut::Defeat);  // says so
    if (加载器)
        if (auto loader = 加载器()) layerFor(Ui, state_, *this)->addChild(std::move(loader));
    // Set even if the template gave no loader, and never turned back on, so one watch handles a
    // single defeat.
    watching_ = false;
}

// --- The scene's stage elements ---

StageElements buildStageElements(GameState& state, MusicElement* music) {
    StageElements e;
    e.背景地图 = build背景地图(state);
    e.敌人位置 = build敌人位置(state);
    e.探索 = build探索(state);

    e.显示标题 = std::make_unique<StageTitle>();
    e.显示标题->setRect({200, 2, 506, 40});
    e.显示标题->align = eng::Align::Right;
    e.显示标题->fontSize = 32;
    e.显示标题->fit = true;
    e.显示标题->color = eng::theme().accent;
    e.显示标题->outline = eng::Color::rgb(0x000000, 170);

    e.停止探索 = std::make_unique<StopExploringButton>(state);
    e.停止探索->setRect(kStopButtonRect);
    e.停止探索->fontSize = 30;

    e.战斗失败 = std::make_unique<DefeatWatch>(state);

    // These links point at the objects, not at the unique_ptrs, so they stay good when the caller
    // moves the elements into the tree. Both ends of a link must exist by now.
    e.探索->敌人位置 = e.敌人位置.get();
    e.探索->音乐系统 = music;
    e.敌人位置->探索 = e.探索.get();
    e.背景地图->探索 = e.探索.get();
    e.显示标题->探索 = e.探索.get();
    return e;
}

}  // namespace game
