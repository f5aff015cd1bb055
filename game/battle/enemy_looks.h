#pragma once
// The generated looks of the enemies and bosses: one art Recipe per kind, drawn facing right and
// shown flipped (enemies stand on the right facing left). The frames are made once per game and
// kept in the tree's ImageStore under "looks/<name>/<animation>/<frame>", so every enemy of a kind
// shares them and a fresh game (a test's fresh tree) starts empty. Choosing a stage has them made
// on the store's helper thread before its first enemy comes.
#include "engine/core/scene_tree.h"
#include "engine/scene/animated_sprite.h"
#include "game/art/recipe.h"
#include "game/battle/boss_table.h"
#include "game/battle/enemy_table.h"
#include "game/state/stage_table.h"

namespace game {

inline constexpr int kEnemyBodySize = 128;
inline constexpr int kBossBodySize = 192;

art::Recipe enemyRecipe(const EnemyKind& kind);  // size kEnemyBodySize
art::Recipe bossRecipe(const BossKind& kind);    // size kBossBodySize

// Body animations: "idle" (looping), "attack1", "attack2", "over" (each once).
eng::SpriteFramesPtr enemyFrames(eng::SceneTree& tree, const EnemyKind& kind);
eng::SpriteFramesPtr bossFrames(eng::SceneTree& tree, const BossKind& kind);
// The hit flash ("0", once) for a body of `size` pixels.
eng::SpriteFramesPtr hitFlashFrames(eng::SceneTree& tree, int size);
// The boss's under-body glow ("idle", looping).
eng::SpriteFramesPtr underBodyFrames(eng::SceneTree& tree, int size);

// Has the helper thread make what the stage of `row` shows: its pool's kinds, its boss, and their
// hit flashes and the boss's glow. The frames asked for later are these, whether or not the helper
// has finished by then.
void prepareStageLooks(eng::ImageStore& store, const StageRow& row);

}  // namespace game
