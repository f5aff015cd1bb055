#include "game/stages/switch_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/gfx/renderer.h"
#include "game/state/game_state.h"
#include "game/ui/screen_layout.h"

namespace game {

namespace {
// On the left of 探索, clear of its caption in the middle and its arrow on the right.
constexpr eng::Rect kTag{kExploreMenuRect.x + 10, kExploreMenuRect.y + 26, 160, 36};
constexpr int kTagFont = 22;
}  // namespace

StageSwitchState::StageSwitchState(GameState& state) : eng::Node("切换状态"), state_(state) {}

const char* StageSwitchState::caption(Shown s) {
    switch (s) {
        case Shown::AfterWave: return "本波后切换";
        case Shown::Now: return "现在可切换";
        case Shown::None: break;
    }
    return "";
}

void StageSwitchState::describeFields() {
    auto& f = fields();
    f.add("状态", [this] { return eng::Json(caption(shown_)); });
    f.add("目标", [this] { return eng::Json(wanted_); });
}

void StageSwitchState::onEnter() {
    if (StageMenu* menu = 探索.get()) {
        showing_ = menu->item_text;
        menu->itemPicked.connect(life(), [this](int index) { picked_ = index; });
    }
}

void StageSwitchState::update(double) {
    StageMenu* menu = 探索.get();
    if (!menu) return;
    if (menu->item_text != showing_) {  // a choice was taken: whatever waited is done
        showing_ = menu->item_text;
        shown_ = Shown::None;
        wanted_.clear();
        switchedAt_ = tree()->gameTime();
        picked_ = -1;
        return;
    }
    const HeroGlobal& hero = state_.Hero;
    const bool fieldClear = !hero.战斗状态 && state_.EnemyState.敌人对象.empty();
    // The menu handles a tap at its next update, which runs before this one.
    if (picked_ >= 0 && menu->code == -1) {
        if (hero.战斗状态 && picked_ < static_cast<int>(menu->items.size())) {
            shown_ = Shown::AfterWave;
            wanted_ = menu->items[static_cast<size_t>(picked_)];
        }
        picked_ = -1;
    }
    if (shown_ == Shown::AfterWave && fieldClear) shown_ = Shown::Now;
    if (shown_ == Shown::Now && !fieldClear) {  // the next wave came first
        shown_ = Shown::None;
        wanted_.clear();
    }
}

void StageSwitchState::draw(eng::Renderer& r) {
    const double now = tree() ? tree()->gameTime() : 0;
    if (switchedAt_ >= 0 && now - switchedAt_ < kFieldFade) {
        const double k = 1 - (now - switchedAt_) / kFieldFade;
        r.fillRect(kFieldRect, eng::Color::rgb(0x05070c, static_cast<uint8_t>(std::lround(210 * k * k))));
    }
    if (shown_ == Shown::None) return;
    const bool now_ = shown_ == Shown::Now;
    // Waiting is amber and still; now is green and breathes, to be seen at a glance.
    const float pulse = now_ ? static_cast<float>(0.5 + 0.5 * std::sin(now * 8.0)) : 0;
    const eng::Color face = now_ ? eng::Color::rgb(0x2f8f4a) : eng::Color::rgb(0x8a5a12);
    const eng::Color edge = now_ ? eng::Color::rgb(0x9cf0b0) : eng::Color::rgb(0xf0c060);
    r.fillRect(kTag, face.withAlpha(static_cast<uint8_t>(225 + 30 * pulse)));
    r.strokeRect(kTag, edge, 2);
    const char* text = caption(shown_);
    const eng::Vec2 m = r.measureText(text, kTagFont);
    const eng::Vec2 at{std::round(kTag.x + (kTag.w - m.x) / 2), std::round(kTag.y + (kTag.h - m.y) / 2)};
    r.drawText(text, at + eng::Vec2{1, 1}, kTagFont, eng::Color::rgb(0x000000, 200));
    r.drawText(text, at, kTagFont, eng::Color::rgb(0xfff6e0));
}

std::unique_ptr<StageSwitchState> build切换状态(GameState& state, StageMenu* menu) {
    auto s = std::make_unique<StageSwitchState>(state);
    s->探索 = menu;
    return s;
}

}  // namespace game
