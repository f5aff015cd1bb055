// The platform tests run headless whatever the environment says: SDL's dummy video and audio
// drivers unless the caller chose others. Set before main, so before any SDL call.
#include <cstdlib>

namespace {
const bool kHeadless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
