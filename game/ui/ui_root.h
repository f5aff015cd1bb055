#pragma once
// ui_down: the main scene's UI root. Toasts and every panel are made on it; it tells Hero where
// it is (SceneUI) each time it enters play, so every entry into the scene registers afresh.
#include <memory>

#include "engine/ui/controls.h"
#include "game/state/game_state.h"

namespace game {

class UiRoot : public eng::OverlayLayer {
public:
    static constexpr int kLayer = 10;  // above the scene's other layers: panels sit on top

    explicit UiRoot(GameState& state) : eng::OverlayLayer("ui_down", kLayer), state_(state) {}
    void onEnter() override { state_.Hero.SceneUI = this; }
    // Every panel on the UI root is modal: one whose template did not shade the screen under it
    // gets its shade here, before the frame is drawn.
    void update(double) override {
        for (auto& c : children())
            if (auto* p = dynamic_cast<eng::Panel*>(c.get())) p->makeModal();
    }

private:
    GameState& state_;
};

// Where an element's panels go: the layer it was given, else the UI root (none before it is in
// play).
inline eng::Node* panelLayer(const GameState& state, const eng::Ref<eng::Node>& given) {
    return given ? given.get() : state.Hero.SceneUI.get();
}

inline std::unique_ptr<UiRoot> buildUiRoot(GameState& state) { return std::make_unique<UiRoot>(state); }

}  // namespace game
