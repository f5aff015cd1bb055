/*
 * Turns state fields into settings-file values and takes them back. The toValue() overloads build
 * the value for one field; a FieldReader looks each key up in its file, checks the type of what it
 * finds, and either assigns the field or calls mark(). Icon lists, text lists and records are
 * built apart and moved in at the end, while counts() changes its list in place. The damage flag
 * is shared by all reads of one FieldReader and is never cleared, so one bad value marks the whole
 * file.
 */
#include "game/save/save_values.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace game {

eng::Value toValue(Number n) {
    if (n.isInteger()) return eng::Value(n.toInteger());
    return eng::Value(n.toReal());
}

eng::Value toValue(const Record& r) {
    eng::Dict d;
    d.reserve(r.size());
    for (const auto& [key, v] : r) {
        if (const Number* n = std::get_if<Number>(&v))
            d.emplace_back(key, toValue(*n));
        else
            d.emplace_back(key, eng::Value(std::get<std::string>(v)));
    }
    return eng::Value(std::move(d));
}

eng::Value toValue(const std::vector<Icon>& icons) {
    eng::Array a;
    a.reserve(icons.size());
    // Each icon is stored by its text form, which FieldReader::icons() hands to Icon::parse(), so
    // toString() and parse() must stay each other's inverse.
    for (const Icon& i : icons) a.emplace_back(eng::IconRef{i.toString()});
    return eng::Value(std::move(a));
}

eng::Value toValue(const std::vector<int64_t>& counts) {
    eng::Array a(counts.begin(), counts.end());
    return eng::Value(std::move(a));
}

eng::Value toValue(const std::vector<std::string>& texts) {
    eng::Array a;
    a.reserve(texts.size());
    for (const std::string& t : texts) a.emplace_back(t);
    return eng::Value(std::move(a));
}

namespace {

// A real that is not finite is no number a field may hold (it could never be saved again).
const double* finiteReal(const eng::Value& v) {
    const double* d = v.get_if<double>();
    return d && std::isfinite(*d) ? d : nullptr;
}

// Gives nothing for any type a record cannot hold, such as a bool, an array or a nested
// dictionary; record() then marks the file and skips that key.
std::optional<Record::Value> recordValue(const eng::Value& v) {
    if (const int64_t* i = v.get_if<int64_t>()) return Record::Value(Number(*i));
    if (const double* d = finiteReal(v)) return Record::Value(Number(*d));
    if (const std::string* s = v.get_if<std::string>()) return Record::Value(*s);
    return std::nullopt;
}

}  // namespace

void FieldReader::integer(std::string_view section, std::string_view key, int64_t& field) {
    const eng::Value* v = find(section, key);
    if (!v) return;
    if (const int64_t* i = v->get_if<int64_t>())
        field = *i;
    else
        mark();
}

void FieldReader::boolean(std::string_view section, std::string_view key, bool& field) {
    const eng::Value* v = find(section, key);
    if (!v) return;
    if (const bool* b = v->get_if<bool>())
        field = *b;
    else
        mark();
}

void FieldReader::real(std::string_view section, std::string_view key, double& field) {
    const eng::Value* v = find(section, key);
    if (!v) return;
    // A value held as an int64_t is not converted here: it counts as the wrong type. number() is
    // the reader that accepts both kinds.
    if (const double* d = finiteReal(*v))
        field = *d;
    else
        mark();
}

void FieldReader::number(std::string_view section, std::string_view key, Number& field) {
    const eng::Value* v = find(section, key);
    if (!v) return;
    if (const int64_t* i = v->get_if<int64_t>())
        field = Number(*i);
    else if (const double* d = finiteReal(*v))
        field = Number(*d);
    else
        mark();
}

void FieldReader::starLevel(std::string_view section, std::string_view key, int64_t& field) {
    // Starts from the current level, so an absent or mistyped key still ends in the clamp below
    // with the field's own value. A file value of 7 marks the file and gives 5; -1 marks it and
    // gives 0.
    int64_t level = field;
    integer(section, key, level);
    if (level < kLowestStar || level > kHighestStar) mark();
    field = std::clamp(level, kLowestStar, kHighestStar);
}

void FieldReader::icons(std::string_view section, std::string_view key, Icon::Kind kind, std::vector<Icon>& field) {
    const eng::Value* v = find(section, key);
    if (!v) return;
    const eng::Array* a = v->get_if<eng::Array>();
    if (!a) return mark();
    std::vector<Icon> read;
    read.reserve(a->size());
    for (const eng::Value& e : *a) {
        const eng::IconRef* ref = e.get_if<eng::IconRef>();
        std::optional<Icon> icon = ref ? Icon::parse(ref->id) : std::nullopt;
        // Owned lists never hold an icon twice: a repeat is damage, and the first one stands.
        if (icon && icon->kind == kind && std::find(read.begin(), read.end(), *icon) == read.end())
            read.push_back(*icon);
        else
            mark();
    }
    // Unlike texts(), this replaces the field even when nothing was accepted, so an empty array in
    // the file empties the list.
    field = std::move(read);
}

void FieldReader::texts(std::string_view section, std::string_view key, std::vector<std::string>& field) {
    const eng::Value* v = find(section, key);
    if (!v) return;
    const eng::Array* a = v->get_if<eng::Array>();
    if (!a) return mark();
    std::vector<std::string> read;
    read.reserve(a->size());
    for (const eng::Value& e : *a) {
        if (const std::string* s = e.get_if<std::string>())
            read.push_back(*s);
        else
            mark();
    }
    // The stage lists always hold the home stage at least; an empty one would leave no stage
    // to choose, so it is damage and the list as it stands is kept.
    if (read.empty()) return mark();
    field = std::move(read);
}

void FieldReader::counts(std::string_view section, std::string_view key, std::vector<int64_t>& field) {
    const eng::Value* v = find(section, key);
    if (!v) return;
    const eng::Array* a = v->get_if<eng::Array>();
    if (!a) return mark();
    if (a->size() != field.size()) mark();
    // Stops at the shorter of the two lists. With three counts in the field, a file of five fills
    // all three and drops two, and a file of two leaves the third as it was; both cases were
    // marked above.
    for (size_t i = 0; i < a->size() && i < field.size(); ++i) {
        if (const int64_t* n = (*a)[i].get_if<int64_t>())
            field[i] = *n;
        else
            mark();
    }
}

void FieldReader::record(std::string_view section, std::string_view key, RecordPtr& field) {
    const eng::Value* v = find(section, key);
    if (!v) return;
    const eng::Dict* d = v->get_if<eng::Dict>();
    if (!d) return mark();
    // Works on a copy, so a failed entry leaves that key at its current value. With a null field
    // it starts from an empty record, and every key of a usable type is taken.
    Record read = field ? *field : Record{};
    for (const auto& [k, value] : *d) {
        std::optional<Record::Value> rv = recordValue(value);
        if (!rv) {
            mark();
            continue;
        }
        // index() tells only number from text. Integer and real are both a Number, so a 3 may be
        // replaced by 2.5, but not by the text "3". A key the record lacks has no kind to match
        // and passes.
        if (const Record::Value* current = read.find(k); current && current->index() != rv->index()) {
            mark();  // a number where a text belongs, or the other way round
            continue;
        }
        read.setValue(k, std::move(*rv));
    }
    field = makeRecord(std::move(read));
}

}  // namespace game
