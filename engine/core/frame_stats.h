#pragma once
// Per-frame timing for --stats: one line per frame, "FRAME WORK_US [DRAW_US]". The tree times its
// own frames and draws, so the headless loop, the script driver and the window all report alike.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace eng {

class FrameStats {
public:
    // A monotonic time in µs for the frame and draw timings. In the browser, performance.now()
    // itself (see web/clock_library.js): steady_clock gets there too, through clock_gettime and a
    // timespec, which only adds to every read, and half of two reads lands inside the timed frame.
    static double nowUs() {
#ifdef __EMSCRIPTEN__
        return emscripten_get_now() * 1000.0;
#else
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
    }

    // Opens (truncates) the file; none and a reason when it cannot be written.
    static std::unique_ptr<FrameStats> open(const std::string& path, std::string& error);
    // Writes to a stream the caller keeps open (tests).
    explicit FrameStats(std::FILE* out, bool owns = false);
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // A frame's line is written once the next frame starts (or at the end), so a draw that follows
    // the frame lands on its line.
    void frameDone(uint64_t frame, double workUs);
    void drawDone(double drawUs);
    void flush();

private:
    void writePending();
    void writeBuffer();

    // Lines are gathered here and handed to the stream a few hundred at a time.
    static constexpr size_t kLineMax = 700;  // a line with two figures of any size (%.2f of a double: 313)
    char buf_[8192];
    size_t used_ = 0;

    std::FILE* out_;
    bool owns_;
    bool pending_ = false;
    uint64_t frame_ = 0;
    double work_ = 0;
    double draw_ = -1;  // < 0: not drawn
};

}  // namespace eng
