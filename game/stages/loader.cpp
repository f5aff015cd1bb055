/*
 * On entering play the node asks its tree for the scene in `target`, which must therefore be set
 * beforehand.
 */
#include "game/stages/loader.h"

#include "engine/core/scene_tree.h"

namespace game {

Loader::Loader() : eng::Node("加载器") { fields().bind("target", target); }

void Loader::onEnter() {
    if (!target.empty()) tree()->changeScene(target);
}

std::unique_ptr<Loader> make加载器(std::string target) {
    auto loader = std::make_unique<Loader>();
    loader->target = std::move(target);
    return loader;
}

}  // namespace game
