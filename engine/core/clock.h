#pragma once
// Wall time, the local date and the device's identifier, from one place that tests can move.
#include <cstdint>
#include <string>

namespace eng {

// Seconds either side of 1970 that a clock may be set to: far beyond any real date, and well
// inside what the local-date code converts to whole seconds.
inline constexpr double kClockRange = 1e12;

struct LocalDate {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, weekday = 4;  // 0 = Sunday
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual double unixTime() const = 0;
    virtual void advance(double seconds) {}  // game time passing (headless clocks follow it)
    virtual void set(double unixSeconds) {}
    virtual void shift(double seconds) {}
    LocalDate localDate() const;  // in the TZ of the process
    virtual std::string deviceId() const;
};

// The machine's clock.
class SystemClock : public Clock {
public:
    double unixTime() const override;
    void set(double unixSeconds) override;
    void shift(double seconds) override { offset_ += seconds; }

private:
    double offset_ = 0;
};

// Starts at a given time and moves only with game time or when told.
class ManualClock : public Clock {
public:
    explicit ManualClock(double start) : now_(start) {}
    double unixTime() const override { return now_; }
    void advance(double s) override { now_ += s; }
    void set(double unixSeconds) override { now_ = unixSeconds; }
    void shift(double s) override { now_ += s; }

private:
    double now_;
};

}  // namespace eng
