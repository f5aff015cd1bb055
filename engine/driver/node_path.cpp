#include "engine/driver/node_path.h"

#include "engine/core/scene_tree.h"

namespace eng {

std::vector<std::string_view> pathNames(std::string_view path) {
    std::vector<std::string_view> names;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part.empty()) return {};
        names.push_back(part);
        if (slash == std::string_view::npos) return names;
        start = slash + 1;
    }
}

bool pathEndsWith(const Node& node, const std::vector<std::string_view>& names) {
    const Node* n = &node;
    for (size_t i = names.size(); i-- > 0; n = n->parent())
        if (!n || n->name() != names[i]) return false;
    return true;
}

std::vector<Node*> nodesAtPath(Node& root, const std::vector<std::string_view>& names,
                               const std::function<bool(Node&)>& keep) {
    std::vector<Node*> found;
    if (names.empty()) return found;
    SceneTree::walk(&root, [&](Node* n) {
        if (n->name() == names.back() && pathEndsWith(*n, names) && (!keep || keep(*n))) found.push_back(n);
    });
    return found;
}

}  // namespace eng
