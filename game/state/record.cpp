/*
 * Keeps a record's entries in a vector that is searched from the front, so the order of setting
 * survives and a lookup costs time in proportion to the number of keys. The setters all end in
 * setValue, and adding or erasing a key renews the layout number that lets readers keep an index.
 */
#include "game/state/record.h"

#include <atomic>

namespace game {

uint64_t Record::nextLayout() {
    // Any thread may copy a record.
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough: fetch_add alone gives each caller a different number, and no other
    // data is published through it.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Record::Record(std::initializer_list<Entry> entries) {
    for (auto& e : entries) setValue(e.first, e.second);
}

const Record::Value* Record::find(std::string_view key) const {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

Record::Value* Record::find(std::string_view key) {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

bool Record::isNumber(std::string_view key) const {
    const Value* v = find(key);
    return v && std::holds_alternative<Number>(*v);
}

bool Record::isText(std::string_view key) const {
    const Value* v = find(key);
    return v && std::holds_alternative<std::string>(*v);
}

Number Record::num(std::string_view key) const {
    const Value* v = find(key);
    if (auto* n = v ? std::get_if<Number>(v) : nullptr) return *n;
    return Number(0);
}

std::string Record::text(std::string_view key) const {
    const Value* v = find(key);
    if (auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return {};
}

void Record::setValue(std::string_view key, Value v) {
    // An existing key keeps its index and the layout stays, even when the value turns from a
    // number into a text.
    if (Value* cur = find(key)) {
        *cur = std::move(v);
        return;
    }
    entries_.emplace_back(std::string(key), std::move(v));
    layout_ = nextLayout();
}

void Record::set(std::string_view key, Number v) { setValue(key, Value(v)); }
void Record::setText(std::string_view key, std::string v) { setValue(key, Value(std::move(v))); }

bool Record::erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->first == key) {
            // Later entries move down one place, so indices kept for them are out of date; the new
            // layout number tells their holders.
            entries_.erase(it);
            layout_ = nextLayout();
            return true;
        }
    return false;
}

bool Record::operator==(const Record& o) const {
    if (entries_.size() != o.entries_.size()) return false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const auto& [ka, va] = entries_[i];
        const auto& [kb, vb] = o.entries_[i];
        // The same keys in another order are unequal. Equal variant indices also make the std::get
        // calls below valid.
        if (ka != kb || va.index() != vb.index()) return false;
        if (auto* na = std::get_if<Number>(&va)) {
            if (!na->sameAs(std::get<Number>(vb))) return false;
        } else if (std::get<std::string>(va) != std::get<std::string>(vb)) {
            return false;
        }
    }
    return true;
}

std::string format(const Record::Value& v) {
    if (auto* n = std::get_if<Number>(&v)) return format(*n);
    return std::get<std::string>(v);
}

}  // namespace game
