#pragma once
// What a window launch turned away from a held data folder shows before it closes: the message in
// the game's own font, a button that closes it, and a timeout for a player who walked away.
#include <memory>
#include <string>

#include "engine/core/node.h"

namespace app {

inline constexpr double kBusyNoticeSeconds = 8;

// The notice's scene; pressing `知道了` or the timeout quits the tree.
std::unique_ptr<eng::Node> buildBusyNotice(const std::string& message);

}  // namespace app
