#pragma once
// 阵容查看, shown as the grid "查看阵容": the three deployed slots as pictures (slot 1 in the
// centre, slot 2 on the left, slot 3 on the right) and the withdraw button `down`, which empties
// the lineup on the home stage. The pictures follow the deployed list when it (or the list of
// pictures) changes, hidden or not; in between the view is out of the per-frame walk.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/controls.h"
#include "game/state/game_state.h"

namespace game {

class LineupView : public eng::Grid {
public:
    explicit LineupView(GameState& state);

    eng::ImageRect* Center_image = nullptr;
    eng::ImageRect* Left_image = nullptr;
    eng::ImageRect* Right_image = nullptr;
    eng::Button* down = nullptr;

    void _on_down_pressed();

    const char* typeName() const override { return "阵容查看"; }
    void onEnter() override;
    void onExit() override;
    void update(double dt) override;

private:
    struct Shown {
        std::optional<Icon> icon;
        eng::ImagePtr image;
    };
    void showLineup();
    GameState& state_;
    std::vector<Shown> shown_;  // what was last put into each picture of all_image
    int downConnection_ = 0;
    uint64_t seenIcons_ = 0, seenPictures_ = 0;  // the lists' versions last shown
    bool stale_ = true;
};

// The view with its pictures and button, as the lineup tab of the main screen shows it.
std::unique_ptr<eng::Node> build查看阵容(GameState& state);
// The withdraw button's faces, made into the store ahead of it.
void prepareLineupArt(eng::ImageStore& store);

}  // namespace game
