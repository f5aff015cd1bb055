#pragma once
// State fields to and from settings-file values. Writing gives each field the file type it is kept
// in (icon lists as arrays of icon references, records as dictionaries, numbers as the kind they
// hold). Reading is forgiving: a key that is absent leaves its field as it is; a value that cannot
// be used leaves the field (or the part of it that cannot be used) as it is and marks the file
// damaged, so it is kept aside before it is rewritten. Nothing read can make a field unusable:
// a real that is not finite is never taken (no field could be saved again with one), and a
// number the file could not hold reads as nil, the wrong type for every field.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/settings_file.h"
#include "game/state/icon.h"
#include "game/state/number.h"
#include "game/state/record.h"

namespace game {

eng::Value toValue(Number n);
eng::Value toValue(const Record& r);
eng::Value toValue(const std::vector<Icon>& icons);
eng::Value toValue(const std::vector<int64_t>& counts);
eng::Value toValue(const std::vector<std::string>& texts);

// Star levels run from 0 to 5; a level read from a file is brought into that range.
inline constexpr int64_t kLowestStar = 0, kHighestStar = 5;

class FieldReader {
public:
    explicit FieldReader(const eng::SettingsFile& file) : file_(file) {}

    // True when some value present in the file could not be used as it stood.
    bool damaged() const { return damaged_; }

    void integer(std::string_view section, std::string_view key, int64_t& field);
    void boolean(std::string_view section, std::string_view key, bool& field);
    void real(std::string_view section, std::string_view key, double& field);
    void number(std::string_view section, std::string_view key, Number& field);
    void starLevel(std::string_view section, std::string_view key, int64_t& field);
    // Icons of one catalogue, for the owned lists; entries that are not such icons, and any
    // repeat of an icon already read, are left out.
    void icons(std::string_view section, std::string_view key, Icon::Kind kind, std::vector<Icon>& field);
    // Texts, for the stage lists; entries that are not texts are left out, and a list with no
    // text left (an empty one among them) leaves the field as it is.
    void texts(std::string_view section, std::string_view key, std::vector<std::string>& field);
    // Counts by position: the list keeps its length; an entry read replaces the one at its
    // position, an entry that is not a whole number (or lies past the end) leaves it alone.
    void counts(std::string_view section, std::string_view key, std::vector<int64_t>& field);
    // A record read replaces the field with a new record: the current record's keys in their
    // order, each with the value read where the file gives one of the same kind (number or
    // text), and after them any further keys the file holds.
    void record(std::string_view section, std::string_view key, RecordPtr& field);

private:
    const eng::Value* find(std::string_view section, std::string_view key) const { return file_.read(section, key); }
    void mark() { damaged_ = true; }

    const eng::SettingsFile& file_;
    bool damaged_ = false;
};

}  // namespace game
