#pragma once
// Script paths: node names joined by '/', naming every node whose path from the root ends with
// those names, name by name. "底部按钮/菜单" matches root/主游戏场景/底部按钮/菜单 but not a node
// named "x底部按钮/菜单" or one whose parent is called otherwise.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"

namespace eng {

// The names of a path; empty when the path is empty or has an empty name ("a//b", "/a", "a/").
std::vector<std::string_view> pathNames(std::string_view path);

bool pathEndsWith(const Node& node, const std::vector<std::string_view>& names);

// Every node under `root` (itself included), in tree order, that ends with `names` and passes `keep`.
std::vector<Node*> nodesAtPath(Node& root, const std::vector<std::string_view>& names,
                               const std::function<bool(Node&)>& keep);

}  // namespace eng
