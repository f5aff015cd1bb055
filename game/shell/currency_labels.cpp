#include "game/shell/currency_labels.h"

#include "game/art/ui.h"
#include "game/ui/currency_icon.h"
#include "game/ui/frame_art.h"

namespace game {

CurrencyLabel::CurrencyLabel(std::string name, const int64_t& value) : eng::Label(std::move(name)), value_(value) {
    show();
}

namespace {

// Wide enough for the largest figure a 64-bit count holds (19 digits) at a readable size.
constexpr eng::Vec2 kPillSize{340, 50};
constexpr float kPillGap = 12;
constexpr eng::Color kPillBase = eng::Color::rgb(0x1a2234);

constexpr const char* kPillKey = "frame/pill:340x50";
eng::ImagePtr makePill() { return art::makePanel(int(kPillSize.x), int(kPillSize.y), kPillBase, kGoldTrim); }

// One pill: a framed backdrop, the currency's icon at its left end, the figure beside it.
void addPill(eng::Control& bar, const char* pillName, float x, Currency currency, std::unique_ptr<CurrencyLabel> label) {
    auto* pill = bar.make<eng::Control>(pillName, kPillSize);
    pill->position = {x, 0};
    pill->mouse = eng::Control::Mouse::Ignore;
    pill->add(std::make_unique<ArtImage>("底框", kPillKey, makePill))->setRect({0, 0, kPillSize.x, kPillSize.y});
    pill->add(makeCurrencyIcon(currency, "图标"))->setRect({6, 5, 40, 40});
    label->setRect({54, 0, kPillSize.x - 66, kPillSize.y});
    label->align = eng::Align::Left;
    label->fontSize = 28;
    label->fit = true;  // the full figure, in smaller type when it is long
    label->minFontSize = 14;
    label->color = eng::Color::rgb(0xfff4d6);
    label->outline = eng::Color::rgb(0x000000, 150);
    pill->add(std::move(label));
}

}  // namespace

std::unique_ptr<eng::Control> build货币栏(GameState& state) {
    auto bar = std::make_unique<eng::Control>("货币栏", eng::Vec2{2 * kPillSize.x + kPillGap, kPillSize.y});
    bar->position = {14, 42};
    bar->mouse = eng::Control::Mouse::Ignore;
    addPill(*bar, "红宝石栏", 0, Currency::Rubies, std::make_unique<CurrencyLabel>("num", state.HeroData.红宝石数量));
    addPill(*bar, "金石栏", kPillSize.x + kPillGap, Currency::GoldStones, std::make_unique<CurrencyLabel>("num_2", state.HeroData.金石));
    return bar;
}

void prepareCurrencyArt(eng::ImageStore& store) {
    cachedArt(store, kPillKey, makePill);
    prepareCurrencyIcons(store);
}

}  // namespace game
