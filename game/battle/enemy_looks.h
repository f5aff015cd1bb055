#pragma once
// The generated looks of the enemies and bosses: one art Recipe per kind, drawn facing right and
// shown flipped (enemies stand on the right facing left). The frames are made once per game and
// kept in the tree's ImageStore under "looks/<name>/<animation>/<frame>", so every enemy of a kind
// shares them and a fresh game (a test's fresh tree) starts empty.
#include "engine/core/scene_tree.h"
#include "engine/scene/animated_sprite.h"
#include "game/art/recipe.h"
#include "game/battle/boss_table.h"
#include "game/battle/enemy_table.h"

namespace game {

art::Recipe enemyRecipe(const EnemyKind& kind);  // size 128
art::Recipe bossRecipe(const BossKind& kind);    // size 192

// Body animations: "idle" (looping), "attack1", "attack2", "over" (each once).
eng::SpriteFramesPtr enemyFrames(eng::SceneTree& tree, const EnemyKind& kind);
eng::SpriteFramesPtr bossFrames(eng::SceneTree& tree, const BossKind& kind);
// The hit flash ("0", once) for a body of `size` pixels.
eng::SpriteFramesPtr hitFlashFrames(eng::SceneTree& tree, int size);
// The boss's under-body glow ("idle", looping).
eng::SpriteFramesPtr underBodyFrames(eng::SceneTree& tree, int size);

}  // namespace game
