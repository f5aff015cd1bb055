/*
 * Reads the machine's time, shifted by an adjustable offset, and derives the local date and device
 * id.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <ctime>
#include <fstream>

namespace eng {

LocalDate Clock::localDate() const {
    std::time_t t = std::time_t(unixTime());
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

std::string Clock::deviceId() const {
    std::ifstream in("/etc/machine-id");
    std::string id;
    if (in >> id && !id.empty()) return id;
    return "unknown-device";
}

double SystemClock::unixTime() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() + offset_;
}

void SystemClock::set(double unixSeconds) {
    // Cleared first so that unixTime() gives the bare machine time: at 1000, set(1500) leaves an
    // offset of 500.
    offset_ = 0;
    offset_ = unixSeconds - unixTime();
}

}  // namespace eng
