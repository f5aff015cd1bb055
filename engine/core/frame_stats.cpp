#include "engine/core/frame_stats.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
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
    writeBuffer();
    std::fflush(out_);
}

namespace {

// A time in µs as "%.2f" writes it, without printf: a line is written at every frame, and printf's
// long way round (the browser's above all) left the next frame's code and data colder. Rounded as
// printf rounds, from the exact value: the fraction's hundredths and the exact rest of that
// product (fma), so 0.005 (a little over, in binary) is 0.01 and 2.675 (a little under) is 2.67;
// an exact half goes to the even hundredth.
char* fixed2(char* p, char* end, double v) {
    if (!(v >= 0 && v < 1e15)) {  // never a frame's time: printf itself
        const int n = std::snprintf(p, size_t(end - p), "%.2f", v);
        return n > 0 ? p + std::min<ptrdiff_t>(n, end - p - 1) : p;
    }
    const double whole = std::floor(v);
    const double fraction = v - whole;                         // exact
    const double t = fraction * 100;                           // rounded
    const double rest = std::fma(fraction, 100.0, -t);         // fraction·100 = t + rest, exactly
    const double below = std::floor(t);
    const double overHalf = (t - below - 0.5) + rest;          // its sign is exact
    uint64_t cents100 = uint64_t(below);
    if (overHalf > 0 || (overHalf == 0 && (cents100 & 1))) ++cents100;
    const uint64_t hundredths = uint64_t(whole) * 100 + cents100;
    p = std::to_chars(p, end, hundredths / 100).ptr;
    const unsigned cents = unsigned(hundredths % 100);
    *p++ = '.';
    *p++ = char('0' + cents / 10);
    *p++ = char('0' + cents % 10);
    return p;
}

}  // namespace

void FrameStats::writePending() {
    if (!pending_) return;
    pending_ = false;
    if (sizeof buf_ - used_ < kLineMax) writeBuffer();
    char* p = buf_ + used_;
    char* const end = buf_ + sizeof buf_;
    p = std::to_chars(p, end, frame_).ptr;
    *p++ = ' ';
    p = fixed2(p, end, work_);
    if (draw_ >= 0) {
        *p++ = ' ';
        p = fixed2(p, end, draw_);
    }
    *p++ = '\n';
    used_ = size_t(p - buf_);
}

void FrameStats::writeBuffer() {
    if (used_ > 0) std::fwrite(buf_, 1, used_, out_);
    used_ = 0;
}

}  // namespace eng
