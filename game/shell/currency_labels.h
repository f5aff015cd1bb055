#pragma once
// The two currency labels of the top strip: num (rubies) and num_2 (gold stones), each beside
// its icon. They look at their figure every frame, so a change made anywhere shows on the next,
// and write the text only when the figure differs from the one shown.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/controls.h"
#include "game/state/game_state.h"

namespace game {

class CurrencyLabel : public eng::Label {
public:
    CurrencyLabel(std::string name, const int64_t& value);
    void onEnter() override { show(); }
    void update(double) override { show(); }

private:
    void show() {
        if (shown_ && *shown_ == value_) return;
        shown_ = value_;
        text = std::to_string(value_);
    }
    const int64_t& value_;
    std::optional<int64_t> shown_;
};

// The lower row of the top strip: the ruby pill with num and the gold-stone pill with num_2.
std::unique_ptr<eng::Control> build货币栏(GameState& state);
// Its pictures, made into the store ahead of it.
void prepareCurrencyArt(eng::ImageStore& store);

}  // namespace game
