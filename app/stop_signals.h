#pragma once
// SIGTERM and SIGINT end the run the way quitting does: the next frame quits and saves. A script
// read from standard input is cut short by them too, even while it waits for its next line.
#include <istream>
#include <memory>

namespace app {

void installStopSignals();

// Standard input, read through a wait that a stop signal ends: a signal that lands just before
// the read would block is not lost in the gap between checking for it and reading.
std::unique_ptr<std::istream> stopAwareStdin();

}  // namespace app
