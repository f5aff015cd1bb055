/*
 * Keeps named fields as getter and setter pairs over JSON, and finds values inside JSON by path.
 * Each bind overload wraps a variable in such a pair and hands it to add; find and toJson read the
 * same list. The pairs hold references, so a bound variable must stay alive and in place for as
 * long as they are called. splitPath cuts a string into keys of the form jsonAt takes.
 */
#include "engine/core/fields.h"

#include <charconv>

namespace eng {

// A name already present keeps its place and gets the new pair, so names stay unique and toJson
// lists them in the order they were first entered.
void FieldTable::add(std::string name, std::function<Json()> get, std::function<bool(const Json&)> set) {
    for (auto& f : fields_)
        if (f.name == name) {
            f.get = std::move(get);
            f.set = std::move(set);
            return;
        }
    // Most objects enter a handful of fields as they are made (enemies and damage figures every
    // second): one allocation for them, not one per doubling.
    if (fields_.capacity() == 0) fields_.reserve(8);
    fields_.push_back({std::move(name), std::move(get), std::move(set)});
}

void FieldTable::bind(std::string name, long long& v) {
    add(std::move(name), [&v] { return Json(v); }, [&v](const Json& j) {
        // The JSON type decides, not the value: 3 is accepted, 3.0 is refused and v stays as it
        // was.
        if (!j.is_number_integer()) return false;
        v = j.get<long long>();
        return true;
    });
}

void FieldTable::bind(std::string name, long& v) {
    add(std::move(name), [&v] { return Json(v); }, [&v](const Json& j) {
        if (!j.is_number_integer()) return false;
        v = j.get<long>();
        return true;
    });
}

void FieldTable::bind(std::string name, int& v) {
    add(std::move(name), [&v] { return Json(v); }, [&v](const Json& j) {
        if (!j.is_number_integer()) return false;
        v = j.get<int>();
        return true;
    });
}

void FieldTable::bind(std::string name, double& v) {
    add(std::move(name), [&v] { return Json(v); }, [&v](const Json& j) {
        // Integers pass here too, so 5 sets 5.0.
        if (!j.is_number()) return false;
        v = j.get<double>();
        return true;
    });
}

void FieldTable::bind(std::string name, bool& v) {
    add(std::move(name), [&v] { return Json(v); }, [&v](const Json& j) {
        if (!j.is_boolean()) return false;
        v = j.get<bool>();
        return true;
    });
}

void FieldTable::bind(std::string name, std::string& v) {
    add(std::move(name), [&v] { return Json(v); }, [&v](const Json& j) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    });
}

const Field* FieldTable::find(const std::string& name) const {
    // The pointer returned leads into the vector, so a later add that grows it leaves the pointer
    // dangling.
    for (auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

Json FieldTable::toJson() const {
    Json out = Json::object();
    // A field without a getter still appears, as null.
    for (auto& f : fields_) out[f.name] = f.get ? f.get() : Json();
    return out;
}

namespace {
template <class J>
J* walk(J* cur, const std::vector<std::string>& path, size_t from) {
    // A missing key makes cur null, which ends the loop and becomes the result; with no keys left
    // from the start, the root itself is returned.
    for (size_t i = from; cur && i < path.size(); ++i) {
        const std::string& key = path[i];
        if (cur->is_object()) {
            auto it = cur->find(key);
            cur = it == cur->end() ? nullptr : &*it;
        } else if (cur->is_array()) {
            size_t idx = 0;
            auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), idx);
            // The whole key must be a number within the array: "2x", "-1" and an empty key all
            // give null.
            if (ec != std::errc() || p != key.data() + key.size() || idx >= cur->size()) return nullptr;
            cur = &(*cur)[idx];
        } else {
            return nullptr;
        }
    }
    return cur;
}
}  // namespace

const Json* jsonAt(const Json& root, const std::vector<std::string>& path, size_t from) {
    return walk(&root, path, from);
}
Json* jsonAt(Json& root, const std::vector<std::string>& path, size_t from) { return walk(&root, path, from); }

std::vector<std::string> splitPath(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t pos = s.find(sep, start);
        // For the last piece pos is npos, and substr cuts the huge count to what is left. "a..b"
        // gives "a", "" and "b"; an empty string gives one empty piece.
        out.push_back(s.substr(start, pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return out;
}

}  // namespace eng
