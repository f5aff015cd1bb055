#pragma once

// A settings file: named sections of named, typed values, stored as JSON.
//
//   {
//     "音量": {"背景音乐": 0.8, "静音": false},
//     "队伍": {"成员": [{"$icon": "hero:1"}, {"$icon": "hero:3"}]}
//   }
//
// Sections are the top-level objects; each member of a section is one key.
// Values follow the rules of toJson/fromJson in value.h, and section and key
// names follow the dictionary-key rule there (a leading '$' is doubled in the
// file).  Sections and keys keep the order they were first set in.
//
// None of the operations throws.  Any failure to load - missing, unreadable,
// empty or malformed file, a document that is not an object of objects,
// nesting deeper than kMaxValueDepth, a repeated name - is reported the same
// way, as false with the container left empty.  A number too large to hold
// (an integer literal beyond int64, a real beyond the double range) is no
// failure: the file loads and that one value reads as nil.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/settings/value.h"

namespace eng {

class SettingsFile {
public:
    // Larger files are refused rather than read into memory.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // Replaces the content with the file's; on failure leaves it empty.
    bool load(const std::filesystem::path& file) noexcept;
    bool loadFromString(std::string_view text) noexcept;

    // Replaces the whole file with this content (never merges).  Writes a
    // temporary beside the target, syncs it and renames it over the target;
    // on failure the old file is untouched, no temporary remains, and the
    // result is false.  Also false when the content cannot be written (see
    // toJson in value.h).
    bool save(const std::filesystem::path& file) const noexcept;
    // Same, calling beforeRename(temporary) once the temporary is synced and
    // just before the rename.  Returning false (or throwing) aborts the save
    // as a failed rename would.  Lets tests interrupt a save at that point.
    using BeforeRename = std::function<bool(const std::filesystem::path& temporary)>;
    bool save(const std::filesystem::path& file, const BeforeRename& beforeRename) const noexcept;
    // Replaces the file with text saveToString() gave, the same atomic way save() does; for
    // writers that serialise in one place and write in another.
    static bool writeText(const std::filesystem::path& file, std::string_view text,
                          const BeforeRename& beforeRename = nullptr) noexcept;
    // Writes the text (and the closing line break) to a new temporary beside file and syncs it;
    // its path is put in temporary. False, with nothing left behind, on failure. For writers
    // that rename several files into place together.
    static bool writeTemporary(const std::filesystem::path& file, std::string_view text,
                               std::filesystem::path& temporary) noexcept;
    // Syncs a directory's entries (renames and new files) to the disk.
    static bool syncDirectory(const std::filesystem::path& dir) noexcept;
    // Whether a name is one of the temporaries this class makes ("NAME.tmp.PID.N"), and the
    // file it was meant to replace.
    static bool isTemporaryName(std::string_view name, std::string* target = nullptr);
    // The text save would write; nullopt when the content cannot be written.
    std::optional<std::string> saveToString() const noexcept;

    // nullptr when the section or key is absent.
    const Value* read(std::string_view section, std::string_view key) const noexcept;
    // The stored value, or fallback when absent (whatever the stored type).
    Value read(std::string_view section, std::string_view key, Value fallback) const noexcept;
    // The value when present with exactly type T, else nullopt.  Types are
    // exact: an integer asked for as double is nullopt, like any other wrong
    // type.  To tell "absent" from "wrong type", check read() for nullptr.
    template <class T>
    std::optional<T> get(std::string_view section, std::string_view key) const noexcept;

    // Creates the section if needed; a new key goes last, an existing key's
    // value is replaced in place.  False only when out of memory.
    bool set(std::string_view section, std::string_view key, Value value) noexcept;

    void clear() noexcept;
    bool empty() const noexcept;
    // Section names in order.
    std::vector<std::string> sections() const;
    // A section's keys and values in order; nullptr when absent.
    const Dict* section(std::string_view name) const noexcept;

    bool operator==(const SettingsFile& other) const { return root_ == other.root_; }

private:
    bool adopt(std::optional<Value> parsed) noexcept;

    Value root_ = Dict{};  // always a Dict whose values are Dicts (the sections)
};

template <class T>
std::optional<T> SettingsFile::get(std::string_view section, std::string_view key) const noexcept {
    static_assert(std::is_same_v<T, int64_t> || std::is_same_v<T, double> || std::is_same_v<T, bool> ||
                      std::is_same_v<T, std::string> || std::is_same_v<T, Array> || std::is_same_v<T, Dict> ||
                      std::is_same_v<T, IconRef>,
                  "get<T> takes one of the stored types: int64_t, double, bool, std::string, Array, Dict, IconRef");
    try {
        if (const Value* v = read(section, key))
            if (const T* t = v->get_if<T>()) return *t;
    } catch (...) {  // copying a string or container can run out of memory
    }
    return std::nullopt;
}

}  // namespace eng
