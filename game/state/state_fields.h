#pragma once
// The global objects as the script driver sees them: one field per object, its value a JSON
// object of the object's fields under their design names. Integers are JSON integers, reals JSON
// reals, icons "hero:C" / "item:I" / "soul:S", records objects with their keys in order, node
// references paths from the root (or null).
//
// A setter takes the whole object back, as `set Hero.托尔斯.Lv 5` hands it over: only the fields
// whose value differs from the current one are written, records in place (the roster and the
// named fields stay one object). Any value of the wrong type refuses the whole write. Lists that
// are read by code (HeroDatas, Name, 物品数量, the star-record lists) keep their length; the
// catalogues (HeroIcon, 物品源文件, 图标源文件) and HeroScene (shown as whether each code has a
// template) cannot be written. A path in an actor list may name any node: one that is not such
// an actor reads as none through ActorRef::get().
#include "engine/core/fields.h"
#include "engine/core/scene_tree.h"
#include "game/state/game_state.h"

namespace game {

void registerStateFields(eng::FieldTable& table, GameState& state, eng::SceneTree& tree);

// Shared with whoever else writes these values as JSON.
eng::Json toJson(Number n);
eng::Json toJson(const Record& r);
std::optional<Number> numberFromJson(const eng::Json& j);
std::optional<Record> recordFromJson(const eng::Json& j);  // object of numbers and texts

}  // namespace game
