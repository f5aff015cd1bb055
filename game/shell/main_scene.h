#pragma once
// 主游戏场景: the main game scene, built afresh at every entry. Its elements enter play in child
// order, and that order matters: the set-up empties the deployed and live lists first, the second
// save set loads before anything grants at entry, then music, then what the player sees.
#include <memory>

#include "engine/core/node.h"
#include "game/audio/music_element.h"
#include "game/save/save_folder.h"
#include "game/state/game_state.h"

namespace game {

#ifdef CANGLAN_CLOSED_BETA
inline constexpr bool kClosedBetaBuild = true;
#else
inline constexpr bool kClosedBetaBuild = false;
#endif

struct MainSceneOptions {
    bool closedBetaGrant = kClosedBetaBuild;  // place 内测节点 (closed-beta builds only)
};

std::unique_ptr<eng::Node> build主游戏场景(GameState& state, SaveFolder& folder, MusicLibrary* music,
                                         MainSceneOptions options = {});

// The pictures the main screen shows as it opens (its frame, bars, tabs and cells), made into the
// store: the sign-in screen has its store's helper make them (kMainScreenArtJob) while the player
// signs in, so entering the main screen paints none in a frame.
void prepareMainScreenArt(eng::ImageStore& store);

}  // namespace game
