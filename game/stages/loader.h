#pragma once
// 加载器: the scene loader. Whoever makes it sets `target` and places it on an overlay layer; when
// it enters play it switches to that scene (at the end of the frame, as every switch does).
#include <memory>
#include <string>

#include "engine/core/node.h"

namespace game {

class Loader : public eng::Node {
public:
    Loader();
    std::string target;  // the scene to switch to; empty: none

    void onEnter() override;
    const char* typeName() const override { return "加载器"; }
};

// The loader's template.
std::unique_ptr<Loader> make加载器(std::string target);

}  // namespace game
