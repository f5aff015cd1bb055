#include "game/stages/positions.h"

#include <string>

#include "game/ui/screen_layout.h"

namespace game {

HeroPositions::HeroPositions(GameState& state) : eng::Node("角色位置"), state_(state) {
    fields().add("记录并且引用上架的英雄", [this] {
        eng::Json list = eng::Json::array();
        for (const auto& ref : 记录并且引用上架的英雄) {
            eng::Node* n = ref.get();
            list.push_back(n ? eng::Json(n->path()) : eng::Json());
        }
        return list;
    });
}

void HeroPositions::onEnter() {
    addConnection_ = state_.UpHero.AddScene.connect(life(), [this](int code) { _on_AddScene(code); });
    removeConnection_ = state_.UpHero.RemoveScene.connect(life(), [this] { _on_RemoveScene(); });
}

void HeroPositions::onExit() {
    // Out of play it must not place heroes, and back in play it must not place them twice.
    state_.UpHero.AddScene.disconnect(addConnection_);
    state_.UpHero.RemoveScene.disconnect(removeConnection_);
    addConnection_ = removeConnection_ = 0;
}

void HeroPositions::_on_AddScene(int code) {
    if (code < 0 || size_t(code) >= state_.HeroData.HeroScene.size()) return;
    const HeroTemplate& make = state_.HeroData.HeroScene[size_t(code)];
    // The slot count before this deployment picks the marker: 0, then 1, then 2.
    const int64_t slot = state_.UpHero.StateSize;
    if (!make || slot < 0 || uint64_t(slot) >= children().size()) return;
    std::unique_ptr<eng::Node> actor = make();
    if (!actor) return;
    eng::Node* placed = children()[size_t(slot)]->addChild(std::move(actor));
    记录并且引用上架的英雄.push_back(placed);
}

void HeroPositions::_on_RemoveScene() {
    for (const auto& ref : 记录并且引用上架的英雄)
        if (eng::Node* n = ref.get()) n->queueFree();
    记录并且引用上架的英雄.clear();
    for (const auto& ref : state_.Hero.已上阵的英雄)
        if (eng::Node* n = ref.node()) n->queueFree();
    state_.Hero.已上阵的英雄.clear();
    state_.Hero.英雄名字.clear();
}

std::unique_ptr<HeroPositions> build角色位置(GameState& state) {
    auto node = std::make_unique<HeroPositions>(state);
    // Feet positions on the left half of the field, in the lineup view's order: the first hero in
    // the centre and in front, the second behind it on the left, the third behind it on the right.
    // Each stands in a column of its own, so its floating numbers rise clear of its neighbours, and
    // neighbours stand at different depths, so their name labels do not meet.
    const eng::Vec2 markers[HeroPositions::kMarkers] = {kHeroMarkers[0], kHeroMarkers[1], kHeroMarkers[2]};
    for (int i = 0; i < HeroPositions::kMarkers; ++i) node->make<eng::Node>(std::to_string(i))->position = markers[i];
    return node;
}

}  // namespace game
