#pragma once
// Named fields of game objects, as the script driver reads and writes them (dump, set, props).
// The engine knows no game types: each object enters its fields with a getter and a setter over
// JSON values.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

using Json = nlohmann::ordered_json;

struct Field {
    std::string name;
    std::function<Json()> get;
    // Returns false (and leaves the field alone) when the value does not fit the field.
    std::function<bool(const Json&)> set;
};

class FieldTable {
public:
    void add(std::string name, std::function<Json()> get, std::function<bool(const Json&)> set = {});

    // Plain fields bound by reference.
    void bind(std::string name, long long& v);
    void bind(std::string name, long& v);
    void bind(std::string name, int& v);
    void bind(std::string name, double& v);
    void bind(std::string name, bool& v);
    void bind(std::string name, std::string& v);

    const Field* find(const std::string& name) const;
    const std::vector<Field>& all() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    Json toJson() const;

private:
    std::vector<Field> fields_;
};

// Walks a dotted path inside a JSON value: object keys or array indices. Null when absent.
const Json* jsonAt(const Json& root, const std::vector<std::string>& path, size_t from = 0);
Json* jsonAt(Json& root, const std::vector<std::string>& path, size_t from = 0);
std::vector<std::string> splitPath(const std::string& s, char sep);

}  // namespace eng
