#include "engine/core/frame_stats.h"

#include <cerrno>
#include <cstring>

namespace eng {

std::unique_ptr<FrameStats> FrameStats::open(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // An hour is ~200 000 lines: a big buffer keeps writes out of the frames' way.
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    return std::make_unique<FrameStats>(f, true);
}

FrameStats::FrameStats(std::FILE* out, bool owns) : out_(out), owns_(owns) {}

FrameStats::~FrameStats() {
    flush();
    if (owns_) std::fclose(out_);
}

void FrameStats::frameDone(uint64_t frame, double workUs) {
    writePending();
    pending_ = true;
    frame_ = frame;
    work_ = workUs;
    draw_ = -1;
}

void FrameStats::drawDone(double drawUs) {
    if (!pending_) return;  // a draw before any frame has no line to go on
    draw_ = draw_ < 0 ? drawUs : draw_ + drawUs;
}

void FrameStats::flush() {
    writePending();
    std::fflush(out_);
}

void FrameStats::writePending() {
    if (!pending_) return;
    pending_ = false;
    if (draw_ < 0)
        std::fprintf(out_, "%llu %.2f\n", (unsigned long long)frame_, work_);
    else
        std::fprintf(out_, "%llu %.2f %.2f\n", (unsigned long long)frame_, work_, draw_);
}

}  // namespace eng
