#pragma once
// Script paths: node names joined by '/', naming every node whose path from the root ends with
// those names, name by name. "底部按钮/菜单" matches root/主游戏场景/底部按钮/菜单 but not a node
// named "x底部按钮/菜单" or one whose parent is called otherwise.
//
// A name may end in "#N" (N decimal digits) to choose the N-th, 0-based in tree order, of the
// several nodes that match at that place: "每日福利#1/领取" is the 领取 inside the second 每日福利
// that has one. Counting is over the nodes that lead to a match of the whole path, so a menu button
// also named 每日福利 does not shift the count. A node whose own name is "X#N" is still found by
// that name: where a node under the root carries the whole segment as its name, it is a name.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"

namespace eng {

struct PathSegment {
    std::string_view name;
    std::optional<size_t> pick;  // from "#N"
};

// The segments of a path; empty when the path is empty or has an empty name ("a//b", "/a", "a/").
// `isName` tells whether a whole segment such as "a#1" is some node's name (then it is no pick).
std::vector<PathSegment> parsePath(std::string_view path, const std::function<bool(std::string_view)>& isName = {});
// The same, asking the nodes under `root`.
std::vector<PathSegment> parsePath(std::string_view path, Node& root);

bool pathEndsWith(const Node& node, const std::vector<PathSegment>& path);

// Every node under `root` (itself included), in tree order, that ends with the path's names and
// passes `keep`, narrowed by the segments' picks unless `usePicks` is false.
std::vector<Node*> nodesAtPath(Node& root, const std::vector<PathSegment>& path, const std::function<bool(Node&)>& keep,
                               bool usePicks = true);

// For nodes that all end with the path's names: the path written for each with the picks that set
// it apart from the others ("每日福利#0/领取", "每日福利#1/领取"), the picks the path had kept.
// Each form, resolved against the same nodes, names exactly its node.
std::vector<std::string> pickForms(const std::vector<PathSegment>& path, const std::vector<Node*>& nodes);

}  // namespace eng
