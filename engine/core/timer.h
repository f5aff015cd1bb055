#pragma once
// A countdown timer node. Fixed-mode timers count in the fixed steps, frame-mode ones in the
// per-frame pass.
#include "engine/core/node.h"

namespace eng {

class Timer : public Node {
public:
    enum class Mode { Frame, Fixed };
    explicit Timer(std::string name = "Timer", double waitTime = 1.0, bool oneShot = false, bool autostart = false,
                   Mode mode = Mode::Frame);

    double waitTime;
    bool oneShot;
    bool autostart;
    const Mode mode;  // fixed for life: each pass walks only the running timers of its mode
    Signal<> timeout;

    void start(double time = -1);  // restarts; time > 0 replaces the wait time
    void stop();
    bool isStopped() const { return stopped_; }
    double timeLeft() const { return stopped_ ? 0.0 : left_; }

    const char* typeName() const override { return "Timer"; }
    void onEnter() override;
    void tickTimer(double dt, bool fixedPhase) override;

private:
    Work work() const { return timerWork(mode == Mode::Fixed); }
    double left_ = 0;
    bool stopped_ = true;
};

}  // namespace eng
