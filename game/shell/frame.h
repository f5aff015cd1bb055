#pragma once
// The main screen's frame, as the main scene places it: the UI root ui_down, the currency labels,
// the tab frame with its grids and drag areas, and the bottom bar with the menu.
#include "game/panels/menu_panel.h"
#include "game/shell/bottom_bar.h"
#include "game/shell/currency_labels.h"
#include "game/shell/tab_frame.h"
#include "game/ui/ui_root.h"
