/*
 * Converts icons to and from their "kind:index" text and keeps icon lists free of duplicates.
 * parse() takes the kind first, because countOf() needs it to bound the index.
 */
#include "game/state/icon.h"

#include <charconv>

namespace game {

int Icon::countOf(Kind k) {
    switch (k) {
        case Kind::Hero: return kHeroCount;
        case Kind::Item: return kItemCount;
        case Kind::Soul: return kSoulCount;
    }
    return 0;
}

const char* kindName(Icon::Kind k) {
    switch (k) {
        case Icon::Kind::Hero: return "hero";
        case Icon::Kind::Item: return "item";
        case Icon::Kind::Soul: return "soul";
    }
    return "";
}

std::string Icon::toString() const { return std::string(kindName(kind)) + ":" + std::to_string(index); }

// "hero:13" parses, but "hero:14" is past the last hero and gives nothing. Leading zeros pass, so
// "hero:007" becomes index 7 and toString() writes it back as "hero:7".
std::optional<Icon> Icon::parse(std::string_view s) {
    size_t colon = s.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view kind = s.substr(0, colon), digits = s.substr(colon + 1);
    Icon icon;
    if (kind == "hero") icon.kind = Kind::Hero;
    else if (kind == "item") icon.kind = Kind::Item;
    else if (kind == "soul") icon.kind = Kind::Soul;
    else return std::nullopt;
    // Plain decimal digits only: no sign, no spaces.
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // At most four digits get here, so the value is 9999 or less and from_chars cannot overflow.
    int idx = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), idx);
    if (idx >= countOf(icon.kind)) return std::nullopt;
    icon.index = idx;
    return icon;
}

int indexOf(const std::vector<Icon>& list, Icon icon) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == icon) return static_cast<int>(i);
    return -1;
}

// Granting an icon already held changes nothing, so the list keeps the order of first gain.
void grant(std::vector<Icon>& list, Icon icon) {
    if (indexOf(list, icon) == -1) list.push_back(icon);
}

}  // namespace game
