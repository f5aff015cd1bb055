#pragma once
// Icons are identities: a catalogue and an index into it. Owned, deployed, equipped and held sets
// are lists of icons; membership is a search of the list.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/tracked_list.h"

namespace game {

struct Icon {
    enum class Kind : uint8_t { Hero, Item, Soul };
    Kind kind = Kind::Hero;
    int index = 0;

    // Catalogue sizes: hero codes 0-13, item icons 0-8, soul icons 0-18.
    static constexpr int kHeroCount = 14;
    static constexpr int kItemCount = 9;
    static constexpr int kSoulCount = 19;
    static int countOf(Kind k);

    static constexpr Icon hero(int code) { return {Kind::Hero, code}; }
    static constexpr Icon item(int index) { return {Kind::Item, index}; }
    static constexpr Icon soul(int index) { return {Kind::Soul, index}; }

    // "hero:1", "item:3", "soul:12".
    std::string toString() const;
    // The inverse of toString; nothing for any other text or an index outside its catalogue.
    static std::optional<Icon> parse(std::string_view s);

    bool operator==(const Icon&) const = default;
};

const char* kindName(Icon::Kind k);  // "hero", "item", "soul"

// Position of the icon in the list, or -1 when absent.
int indexOf(const std::vector<Icon>& list, Icon icon);
inline bool contains(const std::vector<Icon>& list, Icon icon) { return indexOf(list, icon) >= 0; }
// The same on a tracked list, which looking at does not change.
inline int indexOf(const TrackedList<Icon>& list, Icon icon) { return indexOf(list.items(), icon); }
inline bool contains(const TrackedList<Icon>& list, Icon icon) { return indexOf(list.items(), icon) >= 0; }
// Appends only when absent, so owned lists never hold an icon twice.
void grant(std::vector<Icon>& list, Icon icon);
// A tracked list counts a change only when the icon is appended.
inline void grant(TrackedList<Icon>& list, Icon icon) {
    if (indexOf(list.items(), icon) == -1) list.push_back(icon);
}

}  // namespace game
