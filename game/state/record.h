#pragma once
// The string-keyed record the game keeps its figures in (hero stat records, bonus records, item
// information): keys in the order they were set, each holding a number or a text. Records are
// shared by pointer: a roster entry and the named field are the same object.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "game/state/number.h"

namespace game {

class Record {
public:
    using Value = std::variant<Number, std::string>;
    using Entry = std::pair<std::string, Value>;

    Record() = default;
    Record(std::initializer_list<Entry> entries);
    // Copies and assignments give the record a new layout (see layout()).
    Record(const Record& o) : entries_(o.entries_) {}
    Record(Record&& o) noexcept : entries_(std::move(o.entries_)) { o.layout_ = nextLayout(); }
    Record& operator=(const Record& o) {
        entries_ = o.entries_;
        layout_ = nextLayout();
        return *this;
    }
    Record& operator=(Record&& o) noexcept {
        entries_ = std::move(o.entries_);
        layout_ = nextLayout();
        o.layout_ = nextLayout();
        return *this;
    }

    // Names which keys stand where: a number no other record and no earlier layout of this one
    // has had. It changes whenever a key is added or taken out or the record is assigned, never
    // when a value changes, so a reader that found a key at an index may keep the index for as
    // long as the layout stays.
    uint64_t layout() const { return layout_; }

    bool has(std::string_view key) const { return find(key) != nullptr; }
    bool isNumber(std::string_view key) const;
    bool isText(std::string_view key) const;
    // A missing key or one of the other kind reads as 0 or the empty text.
    Number num(std::string_view key) const;
    std::string text(std::string_view key) const;
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);

    // Replaces the value of an existing key where it stands, or appends the key.
    void set(std::string_view key, Number v);
    // Texts; a literal 0 is the number 0, not a null text.
    template <class S>
        requires(std::convertible_to<const S&, std::string_view> && !std::integral<S>)
    void set(std::string_view key, const S& v) {
        setText(key, std::string(std::string_view(v)));
    }
    void setText(std::string_view key, std::string v);
    void setValue(std::string_view key, Value v);
    bool erase(std::string_view key);

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // Exact: same keys in the same order, same kinds, same values.
    bool operator==(const Record& o) const;

private:
    static uint64_t nextLayout();
    std::vector<Entry> entries_;
    uint64_t layout_ = nextLayout();
};

using RecordPtr = std::shared_ptr<Record>;
inline RecordPtr makeRecord(Record r = {}) { return std::make_shared<Record>(std::move(r)); }

// Writes a record's value the way labels do: a number by format(), a text as it is.
std::string format(const Record::Value& v);

}  // namespace game
