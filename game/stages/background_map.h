#pragma once
// 背景地图: the battle field's backdrop. One generated background per name the stage menu can
// hold, each named exactly like its menu entry; the one named by the menu's chosen entry shows,
// the rest hide, and every frame that name becomes 当前关卡.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/controls.h"
#include "game/art/background.h"

namespace game {

struct GameState;
class StageMenu;

// One backdrop. Its picture is made on the store's helper when its stage is chosen, or else the
// first time it is drawn, and kept in the tree's image store under "backgrounds/<name>", so a
// rebuilt scene reuses what was made.
class StageBackdrop : public eng::ImageRect {
public:
    StageBackdrop(std::string name, art::BackgroundRecipe recipe);
    const art::BackgroundRecipe& recipe() const { return recipe_; }
    const char* typeName() const override { return "Image"; }
    void draw(eng::Renderer& r) override;
    // Queues the picture's making on the store's helper thread.
    void prepare(eng::ImageStore& store) const;

private:
    std::string key() const;
    art::BackgroundRecipe recipe_;
};

class BackgroundMap : public eng::Control {
public:
    explicit BackgroundMap(GameState& state);

    std::vector<eng::Ref<eng::ImageRect>> SceneBackgrounds;  // the child backgrounds, in order
    eng::Ref<StageMenu> 探索;

    void 根据选择切换场景();

    const char* typeName() const override { return "背景地图"; }
    void update(double) override { 根据选择切换场景(); }

private:
    GameState& state_;
    std::string matchedFor_;  // the choice the backdrops were last shown, hidden and prepared for
    size_t matchedCount_ = 0;
    std::vector<eng::Ref<eng::ImageRect>> shown_;  // those named like it
    bool listOpen_ = false;  // the menu's list, as the last frame saw it
    void prepareListed(const StageMenu& menu);
};

// The look of each menu entry's background, sized to the field; an unknown name gets the home
// stage's look.
art::BackgroundRecipe backdropFor(std::string_view menuEntry);

// 720×520 at the top of the field, one backdrop per menu entry; the home stage's shows first.
std::unique_ptr<BackgroundMap> build背景地图(GameState& state);

}  // namespace game
