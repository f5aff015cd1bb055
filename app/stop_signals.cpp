/*
 * Turns SIGTERM and SIGINT into a quit request that also ends a blocked read of standard input.
 * The handler sets the scene tree's flag and writes a byte to a pipe, and the stream's buffer
 * polls that pipe beside descriptor 0. Handlers should be installed before the stream is read, or
 * there is no pipe to wake it.
 */
#include "app/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <streambuf>

#include "engine/core/scene_tree.h"

namespace app {

namespace {

// Written to by the handler, waited on beside standard input.
int gWake[2] = {-1, -1};

void onStop(int) {
    // The interrupted code may be about to read `errno`, which `write` can change.
    const int saved = errno;
    eng::SceneTree::requestQuitFromSignal();
    if (gWake[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] ssize_t n = ::write(gWake[1], &c, 1);
    }
    errno = saved;
}

class StopAwareBuf : public std::streambuf {
protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        for (;;) {
            if (eng::SceneTree::quitSignalled()) return traits_type::eof();
            pollfd fds[2] = {{0, POLLIN, 0}, {gWake[0], POLLIN, 0}};
            // A signal landing between the flag check and this call has already filled the pipe,
            // so the poll returns at once. The byte is never drained.
            const int ready = ::poll(fds, gWake[0] >= 0 ? 2 : 1, -1);
            if (ready < 0) {
                if (errno == EINTR) continue;
                return traits_type::eof();
            }
            if (fds[1].revents) return traits_type::eof();
            if (!fds[0].revents) continue;
            const ssize_t n = ::read(0, buf_, sizeof buf_);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return traits_type::eof();
            setg(buf_, buf_, buf_ + n);
            return traits_type::to_int_type(*gptr());
        }
    }

private:
    char buf_[4096];
};

class StopAwareStream : public std::istream {
public:
    StopAwareStream() : std::istream(&buf_) {}

private:
    StopAwareBuf buf_;
};

}  // namespace

void installStopSignals() {
    // Non-blocking, so a full pipe cannot hang the handler.
    if (gWake[0] < 0 && ::pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) gWake[0] = gWake[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = onStop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

std::unique_ptr<std::istream> stopAwareStdin() {
    auto in = std::make_unique<StopAwareStream>();
    in->tie(&std::cout);  // what the last line printed is out before the next one is waited for
    return in;
}

}  // namespace app
