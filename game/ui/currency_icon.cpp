/*
 * Pairs a currency with a store key and an icon recipe in one place, so the widget made here and
 * the pictures prepared in advance ask the store for the same key.
 */
#include "game/ui/currency_icon.h"

#include "game/art/icons.h"

namespace game {

namespace {

struct CurrencyLook {
    const char* key;
    art::IconRecipe icon;
};

CurrencyLook look(Currency c) {
    // Any value other than Rubies takes the gold look, here and in the key below.
    art::IconRecipe icon = c == Currency::Rubies ? art::itemIcon(art::ItemShape::Gem, eng::Color::rgb(0xe0304a))
                                                 : art::itemIcon(art::ItemShape::Ingot, eng::Color::rgb(0xf0c040));
    icon.size = 96;
    icon.background = eng::Color::rgb(0x243050);
    return {c == Currency::Rubies ? "frame/icon/ruby" : "frame/icon/gold", icon};
}

}  // namespace

std::unique_ptr<ArtImage> makeCurrencyIcon(Currency c, std::string name) {
    const CurrencyLook l = look(c);
    // The recipe is captured by value because the maker runs later, in ArtImage::onEnter, when `l`
    // is gone.
    auto img = std::make_unique<ArtImage>(std::move(name), l.key, [icon = l.icon] { return art::makeIcon(icon); });
    img->mouse = eng::Control::Mouse::Ignore;
    return img;
}

void prepareCurrencyIcons(eng::ImageStore& store) {
    for (Currency c : {Currency::Rubies, Currency::GoldStones}) {
        const CurrencyLook l = look(c);
        cachedArt(store, l.key, [&] { return art::makeIcon(l.icon); });
    }
}

}  // namespace game
