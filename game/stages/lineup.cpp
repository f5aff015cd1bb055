/*
 * Shows the deployed heroes' pictures in a row of three slots and withdraws the whole lineup at
 * the press of a button. The view adds its pictures to the shared `all_image` list, and
 * `showLineup` pairs that list with `ImageIcon` by index. `update` compares both lists' versions
 * with those last shown and redraws only on a difference or after entering play. A withdrawal
 * clears the shared hero state and emits `RemoveScene`, on which the hero markers drop their
 * actors.
 */
#include "game/stages/lineup.h"

#include "engine/core/scene_tree.h"
#include "game/art/ui.h"
#include "game/battle/hero_looks.h"
#include "game/stages/deploy.h"
#include "game/ui/frame_art.h"
#include "game/ui/screen_layout.h"

namespace game {

namespace {

constexpr eng::Vec2 kDownSize{150, 96};

// The withdraw button's faces, from the picture store.
eng::ImagePtr downLook(eng::ImageStore& store, const char* key, art::ButtonState state) {
    return cachedArt(store, key, [state] { return art::makeButton(int(kDownSize.x), int(kDownSize.y), state); });
}

struct DownLook {
    const char* key;
    art::ButtonState state;
    eng::ImagePtr eng::ImageButton::*face;
};
constexpr DownLook kDownLooks[] = {{"ui/lineup-down", art::ButtonState::Normal, &eng::ImageButton::normal},
                                   {"ui/lineup-down-pressed", art::ButtonState::Pressed, &eng::ImageButton::pressedImage},
                                   {"ui/lineup-down-disabled", art::ButtonState::Disabled, &eng::ImageButton::disabledImage}};

constexpr float kSlotW = 150, kSlotH = 176, kPicture = 118;  // two rows of the well, clear of its corners

}  // namespace

void prepareLineupArt(eng::ImageStore& store) {
    for (const DownLook& l : kDownLooks) downLook(store, l.key, l.state);
    framedPanelArt(store, int(kSlotW), int(kSlotH), kCellBase);
}

LineupView::LineupView(GameState& state) : eng::Grid("查看阵容", 4), state_(state) {
    // Which hero each picture shows, for the driver's props.
    auto shown = [this](eng::ImageRect* LineupView::*picture) {
        // The member is read at each query, since it is still null when the constructor runs;
        // outside a tree there is no image store to ask, so the field reads null.
        return [this, picture]() -> eng::Json {
            eng::ImageRect* p = this->*picture;
            if (!p || !tree()) return nullptr;
            std::optional<Icon> icon = heroShownBy(tree()->images(), p->image);
            return icon ? eng::Json(icon->toString()) : eng::Json();
        };
    };
    fields().add("Center_image", shown(&LineupView::Center_image));
    fields().add("Left_image", shown(&LineupView::Left_image));
    fields().add("Right_image", shown(&LineupView::Right_image));
}

void LineupView::onEnter() {
    eng::Grid::onEnter();
    state_.UpHero.ImageIcon.wake(*this);
    state_.UpHero.all_image.wake(*this);
    // This order fixes the pairing with `ImageIcon`: from an empty list the centre gets index 0,
    // left 1 and right 2, though the row on screen runs left, centre, right.
    for (eng::ImageRect* picture : {Center_image, Left_image, Right_image})
        if (picture) state_.UpHero.all_image.push_back(picture);
    if (down) {
        downConnection_ = down->pressed.connect(life(), [this] { _on_down_pressed(); });
        if (auto* face = dynamic_cast<eng::ImageButton*>(down); face && !face->normal) {
            eng::ImageStore& store = tree()->images();
            for (const DownLook& l : kDownLooks) face->*l.face = downLook(store, l.key, l.state);
        }
    }
    // Forces one redraw even if both versions equal the remembered ones, and at once rather than
    // at the next walk.
    stale_ = true;
    update(0);
}

void LineupView::onExit() {
    // Back in play, a press must still withdraw once.
    if (down) down->pressed.disconnect(downConnection_);
    downConnection_ = 0;
}

void LineupView::update(double dt) {
    eng::Grid::update(dt);  // and out of the walk until a list or the tab frame wakes it
    const UpHeroGlobal& up = state_.UpHero;
    if (up.ImageIcon.version() == seenIcons_ && up.all_image.version() == seenPictures_ && !stale_) return;
    seenIcons_ = up.ImageIcon.version();
    seenPictures_ = up.all_image.version();
    stale_ = false;
    showLineup();
}

void LineupView::showLineup() {
    const UpHeroGlobal& up = state_.UpHero;
    const auto& pictures = up.all_image;
    const auto& icons = up.ImageIcon;
    if (shown_.size() < pictures.size()) shown_.resize(pictures.size());
    // Stops at the shorter list: with three pictures and one icon only picture 0 is set, and the
    // others keep the image they had.
    for (size_t i = 0; i < pictures.size() && i < icons.size(); ++i) {
        eng::ImageRect* picture = pictures[i].get();
        if (!picture || !tree()) continue;
        // The store is asked only when the slot's icon or the picture itself has changed.
        Shown& last = shown_[i];
        // After a withdrawal the picture is null while `last.image` is still held, so deploying
        // the same hero again gets here by the third condition.
        if (last.icon != icons[i] || !last.image || picture->image != last.image) {
            last.icon = icons[i];
            last.image = heroPicture(tree()->images(), icons[i]);
        }
        picture->image = last.image;
    }
}

void LineupView::_on_down_pressed() {
    eng::Node* ui = state_.Hero.SceneUI.get();
    if (state_.EnemyState.当前关卡 != kHomeStage) {
        state_.CreateTips.创建提示框(ui, "英雄战斗中，下阵失败");
        return;
    }
    state_.Hero.已上阵的英雄.clear();
    state_.UpHero.ImageIcon.clear();
    // With `ImageIcon` empty, the loop in `showLineup` has no turn, so the old pictures would stay
    // unless blanked here.
    for (eng::ImageRect* picture : {Center_image, Left_image, Right_image})
        if (picture) picture->image = nullptr;
    state_.UpHero.RemoveScene.emit();
    // HeroPositions takes this count as the index of the next marker: at 0 the next hero stands on
    // marker 0, while a count left at 3 would be past the three markers and place nobody.
    state_.UpHero.StateSize = 0;
    state_.CreateTips.创建提示框(ui, "下阵成功");
}

std::unique_ptr<eng::Node> build查看阵容(GameState& state) {
    auto view = std::make_unique<LineupView>(state);
    view->position = {21, kGridOrigin.y + 6};
    view->separation = {16, 0};
    // Child order is the row on screen: left, centre, right, then the button.
    struct Slot {
        const char* frame;
        const char* picture;
        const char* caption;
        eng::ImageRect* LineupView::*member;
    };
    const Slot slots[] = {{"左位", "Left_image", "左翼", &LineupView::Left_image},
                          {"中位", "Center_image", "主位", &LineupView::Center_image},
                          {"右位", "Right_image", "右翼", &LineupView::Right_image}};
    for (const Slot& s : slots) {
        auto* frame = view->make<FramedPanel>(s.frame, eng::Vec2{kSlotW, kSlotH}, kCellBase);
        auto* picture = frame->make<eng::ImageRect>(s.picture);
        picture->setRect({(kSlotW - kPicture) / 2, 12, kPicture, kPicture});
        auto* caption = frame->make<eng::Label>("caption", s.caption);
        // The picture covers y 12 to 130; the caption starts at 118 + 14 = 132 and is 176 - 118 -
        // 22 = 36 high, ending 8 px above the slot's bottom.
        caption->setRect({0, kPicture + 14, kSlotW, kSlotH - kPicture - 22});
        caption->align = eng::Align::Center;
        caption->fontSize = 26;
        caption->color = eng::theme().accent;
        view.get()->*s.member = picture;
    }
    auto* down = view->make<eng::ImageButton>("down");
    down->size = kDownSize;
    down->text = "下阵";
    down->fontSize = 32;
    view->down = down;
    return view;
}

}  // namespace game
