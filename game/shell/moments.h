#pragma once
// 时刻: the moments of a fight, each with a short effect and sound: a boss going down bursts where
// it stood, a stage opening lays a ribbon across the field and lights 探索, a new hero or soul pops
// up as a card with its picture over everything. It watches the state and the stage elements and
// only draws: what it watches is as it would be without it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/gfx/geometry.h"
#include "game/state/icon.h"

namespace eng {
class ImageStore;
}

namespace game {

struct GameState;
class EnemySpawner;
class StageMenu;
class BossActor;

class Moments : public eng::Node {
public:
    enum class Kind { BossDown, Unlock, NewHero, NewSoul };
    struct Moment {
        Kind kind;
        double at;         // game time it began
        eng::Vec2 where;   // canvas px (the boss's body)
        std::string text;  // the stage's or the newcomer's name
        Icon icon;
    };
    static double lasts(Kind k);

    Moments(GameState& state, EnemySpawner* spawner, StageMenu* menu);

    const std::vector<Moment>& moments() const { return moments_; }  // the ones still showing

    const char* typeName() const override { return "时刻"; }
    void onEnter() override;
    void update(double) override;
    void draw(eng::Renderer& r) override;  // the field's moments
    void drawCards(eng::Renderer& r);      // the newcomers' cards, above the panels

protected:
    void describeFields() override;

private:
    void begin(Kind kind, eng::Vec2 where, std::string text, Icon icon, const char* sound);
    void drawBossDown(eng::Renderer& r, const Moment& m, double t, bool banner);
    void drawUnlock(eng::Renderer& r, const Moment& m, double t);
    void drawCard(eng::Renderer& r, const Moment& m, double t);

    GameState& state_;
    eng::Ref<EnemySpawner> spawner_;
    eng::Ref<StageMenu> menu_;
    eng::Ref<BossActor> fallen_;  // the boss whose fall was shown
    size_t heroes_ = 0, souls_ = 0;
    std::vector<Moment> moments_;
};

// Paints the moments' pictures ahead, so the first boss to fall costs its frame nothing extra.
void prepareMomentArt(eng::ImageStore& store);

std::unique_ptr<Moments> build时刻(GameState& state, EnemySpawner* spawner, StageMenu* menu);

}  // namespace game
