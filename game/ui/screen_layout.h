#pragma once
// Where the main screen's bands lie on the 720×1280 canvas, top to bottom, and the sizes every
// screen keeps to. A phone's canvas is 720 px across for about 360 dp, so a thumb needs 88 px.
#include "engine/gfx/geometry.h"

namespace game {

// The least touch area of anything a player presses, in either direction.
inline constexpr float kTouch = 88;

// Top strip (caption, currencies, stage title), then the row of 探索 and 停止探索.
inline constexpr float kExploreRowTop = 100;
inline constexpr eng::Rect kExploreMenuRect{10, kExploreRowTop, 430, kTouch};
inline constexpr eng::Rect kStopButtonRect{450, kExploreRowTop, 260, kTouch};

// The battlefield, with the boss-approach row along its top edge. Floating texts keep below the
// row and inside the field.
inline constexpr eng::Rect kFieldRect{0, 192, 720, 520};
inline constexpr eng::Rect kWaveRowRect{10, 196, 700, 40};

// Where the actors' feet stand: heroes on the left, enemies on the right, the first enemy nearest
// the middle. The heroes stand as the lineup view shows them: the first in the centre and in front,
// the second on its left, the third on its right. The columns are far enough apart for each
// actor's floating texts, and the outer ones leave room for the longest name inside the field.
inline constexpr eng::Vec2 kHeroMarkers[3] = {{185, 662}, {80, 610}, {290, 610}};
inline constexpr eng::Vec2 kEnemyMarkers[3] = {{414, 690}, {528, 645}, {640, 690}};

// The battle log (whole lines only) and the status line under it.
inline constexpr float kLogTop = 716;
inline constexpr int kBattleLogLines = 4;
inline constexpr float kBattleLogLineHeight = 32;
inline constexpr int kBattleLogFontSize = 24;

// The tab frame (tabs, then the grids' well) and the bottom bar.
inline constexpr float kTabFrameTop = 884;
inline constexpr float kBottomBarTop = 1184;
// Where each grid sits in the well: two whole rows of 90 px slots show, and the scroll bar at the
// right edge clears the last column.
inline constexpr eng::Vec2 kGridOrigin{3, 8};
inline constexpr eng::Vec2 kGridSeparation{9, 10};  // seven 90 px columns leave the bar its room

// Toasts rise through this band at the top of the screen, where no panel ever lies.
inline constexpr float kToastTop = 146;
inline constexpr float kPanelTop = 212;  // every panel's box starts at or below this

}  // namespace game
