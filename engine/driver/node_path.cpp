/*
 * Reads paths such as "a/b#1" into segments, finds the nodes they match, and writes the forms that
 * tell several matches apart. A path matches the tail of a node's ancestry, so it need not start
 * at the root. Both nodesAtPath and pickForms work from the first segment to the last, listing the
 * distinct nodes at a segment in tree order and keeping the matches under one of them. This shared
 * numbering is what lets a printed form be read back as a pick.
 */
#include "engine/driver/node_path.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <unordered_set>

#include "engine/core/scene_tree.h"

namespace eng {

namespace {

// "a#12" → {"a", 12}; anything else (no digits, no name before '#', a sign) is no pick.
std::optional<PathSegment> splitPick(std::string_view segment) {
    // The last '#' counts, so "a#b#2" is pick 2 of the name "a#b".
    size_t hash = segment.rfind('#');
    if (hash == std::string_view::npos || hash == 0 || hash + 1 == segment.size()) return std::nullopt;
    std::string_view digits = segment.substr(hash + 1);
    // Needed before from_chars, which stops at the first other character and would read "1x" as 1.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    size_t n = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // On overflow from_chars leaves n at 0, which would pick the first node.
    if (ec == std::errc::result_out_of_range) n = std::numeric_limits<size_t>::max();  // chooses nothing
    return PathSegment{segment.substr(0, hash), n};
}

// The node at segment `i` of a match of `count` segments: the match itself for the last one.
Node* nodeAtSegment(Node* match, size_t i, size_t count) {
    // With three segments, segment 0 lies two parents above the match. The parents exist because
    // the match has already fitted the whole path.
    for (size_t up = count - 1 - i; up > 0; --up) match = match->parent();
    return match;
}

// Child indices from the root: comparing them orders nodes as a walk of the tree visits them.
std::vector<size_t> treeKey(const Node* n) {
    // The root's key is empty, and a parent's key is a prefix of its child's, so parents sort
    // first.
    std::vector<size_t> key;
    for (; n->parent(); n = n->parent()) key.push_back(n->indexInParent());
    std::reverse(key.begin(), key.end());
    return key;
}

// The distinct nodes at segment `i` of `matches`, in tree order.
std::vector<Node*> nodesAtSegment(const std::vector<Node*>& matches, size_t i, size_t count) {
    std::vector<Node*> distinct;
    for (Node* m : matches) {
        Node* n = nodeAtSegment(m, i, count);
        if (std::find(distinct.begin(), distinct.end(), n) == distinct.end()) distinct.push_back(n);
    }
    // Matches in tree order can still meet their ancestors out of order. For "a/b", if an outer a
    // holds an inner a with a b, followed by a b of its own, the inner a is met first, yet the
    // outer one must be number 0.
    if (distinct.size() > 1) {
        std::vector<std::pair<std::vector<size_t>, Node*>> keyed;
        for (Node* n : distinct) keyed.push_back({treeKey(n), n});
        std::sort(keyed.begin(), keyed.end());
        for (size_t k = 0; k < keyed.size(); ++k) distinct[k] = keyed[k].second;
    }
    return distinct;
}

std::vector<Node*> under(const std::vector<Node*>& matches, Node* at, size_t i, size_t count) {
    std::vector<Node*> out;
    for (Node* m : matches)
        if (nodeAtSegment(m, i, count) == at) out.push_back(m);
    return out;
}

// Builds the forms segment by segment, adding a number only where more than one node remains. For
// "a/b" with one b in the first a and two in the second, it gives "a#0/b", "a#1/b#0" and
// "a#1/b#1".
void addForms(const std::vector<PathSegment>& path, size_t i, const std::vector<Node*>& matches,
              const std::string& prefix, std::vector<std::pair<Node*, std::string>>& out) {
    std::vector<Node*> here = nodesAtSegment(matches, i, path.size());
    for (size_t k = 0; k < here.size(); ++k) {
        std::string form = prefix + (i ? "/" : "") + std::string(path[i].name);
        // A pick already in the path is kept: once it has narrowed the matches to one node, k
        // would be 0 whatever the pick was.
        if (path[i].pick)
            form += "#" + std::to_string(*path[i].pick);
        else if (here.size() > 1)
            form += "#" + std::to_string(k);
        if (i + 1 == path.size())
            out.push_back({here[k], form});
        else
            addForms(path, i + 1, under(matches, here[k], i, path.size()), form, out);
    }
}

}  // namespace

std::vector<PathSegment> parsePath(std::string_view path, const std::function<bool(std::string_view)>& isName) {
    std::vector<PathSegment> segments;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        // An empty segment, as in "", "/a", "a//b" or "a/", voids the whole path, and nodesAtPath
        // finds nothing for it.
        if (part.empty()) return {};
        auto picked = splitPick(part);
        // A segment that is in full some node's name is taken literally, so a node really called
        // "a#1" can still be reached.
        segments.push_back(picked && !(isName && isName(part)) ? *picked : PathSegment{part, std::nullopt});
        if (slash == std::string_view::npos) return segments;
        start = slash + 1;
    }
}

std::vector<PathSegment> parsePath(std::string_view path, Node& root) {
    // Without a '#' there is nothing to tell apart, which spares the walk of the tree.
    if (path.find('#') == std::string_view::npos) return parsePath(path, {});
    std::unordered_set<std::string_view> names;
    SceneTree::walk(&root, [&](Node* n) {
        if (n->name().find('#') != std::string::npos) names.insert(n->name());
    });
    return parsePath(path, [&](std::string_view s) { return names.count(s) != 0; });
}

// Climbs from the node as it goes back through the segments; n becomes null when the path is
// longer than the ancestry, hence the test before the name is read. An empty path would match any
// node, so nodesAtPath turns it away first.
bool pathEndsWith(const Node& node, const std::vector<PathSegment>& path) {
    const Node* n = &node;
    for (size_t i = path.size(); i-- > 0; n = n->parent())
        if (!n || n->name() != path[i].name) return false;
    return true;
}

std::vector<Node*> nodesAtPath(Node& root, const std::vector<PathSegment>& path, const std::function<bool(Node&)>& keep,
                               bool usePicks) {
    std::vector<Node*> found;
    if (path.empty()) return found;
    SceneTree::walk(&root, [&](Node* n) {
        // The last name is compared first to avoid a call for most nodes. Since keep is applied
        // here, picks number only the nodes it lets through.
        if (n->name() == path.back().name && pathEndsWith(*n, path) && (!keep || keep(*n))) found.push_back(n);
    });
    if (!usePicks) return found;
    // Each pick narrows what the picks before it left, so "a#1/b#0" is the first b in the second a.
    for (size_t i = 0; i < path.size() && !found.empty(); ++i) {
        if (!path[i].pick) continue;
        std::vector<Node*> here = nodesAtSegment(found, i, path.size());
        // A pick past the end empties the result, which also ends the loop: with two nodes here,
        // #2 finds nothing.
        found = *path[i].pick < here.size() ? under(found, here[*path[i].pick], i, path.size()) : std::vector<Node*>{};
    }
    return found;
}

std::vector<std::string> pickForms(const std::vector<PathSegment>& path, const std::vector<Node*>& nodes) {
    std::vector<std::string> forms(nodes.size());
    if (path.empty() || nodes.empty()) return forms;
    std::vector<std::pair<Node*, std::string>> made;
    addForms(path, 0, nodes, "", made);
    // The forms were made in tree order, so they are looked up by node to put forms[k] beside
    // nodes[k] in the caller's order.
    for (size_t k = 0; k < nodes.size(); ++k)
        for (auto& [n, form] : made)
            if (n == nodes[k]) forms[k] = form;
    return forms;
}

}  // namespace eng
