#pragma once
// Per-frame timing for --stats: one line per frame, "FRAME WORK_US [DRAW_US]". The tree times its
// own frames and draws, so the headless loop, the script driver and the window all report alike.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace eng {

class FrameStats {
public:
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

    std::FILE* out_;
    bool owns_;
    bool pending_ = false;
    uint64_t frame_ = 0;
    double work_ = 0;
    double draw_ = -1;  // < 0: not drawn
};

}  // namespace eng
