// One frame (fixed step and frame update) of a tree of about a thousand nodes.
#include <benchmark/benchmark.h>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/ui/controls.h"

namespace {

// Each pass does one addition per node, so a Mover adds little work of its own to the cost of
// being visited.
struct Mover : eng::Node {
    using Node::Node;
    double t = 0;
    void fixedUpdate(double dt) override { position.x += float(dt); }
    void update(double dt) override { t += dt; }
};

void BM_Frame1000Nodes(benchmark::State& state) {
    eng::SceneTree tree;
    tree.registerScene("s", [] {
        auto s = std::make_unique<eng::Node>("s");
        for (int g = 0; g < 50; ++g) {
            auto* group = s->make<eng::Node>("g" + std::to_string(g));
            for (int i = 0; i < 16; ++i) group->make<Mover>("m" + std::to_string(i));
            group->make<eng::Label>("l", "标签");
            group->make<eng::Timer>("t", 0.5, false, true);
            group->make<eng::ProgressBar>("bar");
        }
        return s;
    });
    // The name must match the one registered above; building the scene here, before the loop,
    // keeps it out of the timing.
    tree.changeSceneNow("s");
    for (auto _ : state) tree.frame();
    // Written by hand, so change it with the loops above: a group node, 16 movers, label, timer
    // and bar make 20, times 50 groups is 1000; the scene node is left out.
    state.counters["nodes"] = 50 * 20;
}
BENCHMARK(BM_Frame1000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
