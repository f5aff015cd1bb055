#pragma once
// What a death pays after its experience. Each roll is a pure function of the generator (and, for
// the hero rolls, of the owned heroes) that returns the steps it gives; applying the steps writes
// the bag, the counts, the currencies and the owned heroes and logs each one on 战斗信息. The
// actors roll and apply in one go; the drop-table tests roll alone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/battle/boss_table.h"
#include "game/battle/enemy_table.h"
#include "game/state/icon.h"
#include "game/state/services.h"

namespace game {

struct GameState;

// Item indices the drops use.
inline constexpr int kItem血瓶 = 0;
inline constexpr int kItem苍岚盟誓书 = 2;
inline constexpr int kItem魂契秘典 = 3;  // mid-grade soul book
inline constexpr int kItem混沌归血契 = 4;  // high-grade soul book
inline constexpr int kItem凝血瓶 = 5;
// Hero codes the boss drops can give.
inline constexpr int kHero影王 = 2;
inline constexpr int kHero光神 = 12;
inline constexpr int kHero虎圣 = 13;

struct DropStep {
    enum class Kind : uint8_t { Item, Rubies, Gold, Hero };
    Kind kind;
    int index = 0;      // item index or hero code
    int64_t n = 0;      // how many (items, rubies, gold stones); 0 for a hero
    const char* text;   // the battle-log text; the value is n, or empty for a hero
    bool operator==(const DropStep&) const = default;
};
using DropPlan = std::vector<DropStep>;

// An ordinary enemy's death roll by its kind's form: r from 0 to 100, nothing from 50 up.
DropPlan rollDeath(const EnemyKind& kind, eng::Random& rng);
// A boss routine. `owned` is GetHeroIcon as it stands: an owned hero is never given twice.
DropPlan rollBossDrop(DropRoutine routine, eng::Random& rng, const std::vector<Icon>& owned);

// Gives the steps in order: an item's icon joins the bag only if absent and its count rises, the
// rubies or gold stones rise, a hero's icon joins GetHeroIcon only if absent; each step logs its
// text with n (or with the empty value for a hero).
void applyDrop(GameState& state, const DropPlan& plan);

}  // namespace game
