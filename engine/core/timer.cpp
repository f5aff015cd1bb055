#include "engine/core/timer.h"

namespace eng {

Timer::Timer(std::string name, double wait, bool one, bool autos, Mode m)
    : Node(std::move(name)), waitTime(wait), oneShot(one), autostart(autos), mode(m) {
    setHasWork(kFrameTimerWork, false);  // counts only while running, in its mode's pass
    setHasWork(kFixedTimerWork, false);
}

void Timer::onEnter() {
    if (autostart && stopped_) start();
}

void Timer::start(double time) {
    if (time > 0) waitTime = time;
    left_ = waitTime;
    stopped_ = false;
    setHasWork(work(), true);
}

void Timer::stop() {
    stopped_ = true;
    left_ = 0;
    setHasWork(work(), false);
}

void Timer::tickTimer(double dt, bool fixedPhase) {
    if (stopped_ || fixedPhase != (mode == Mode::Fixed)) return;
    left_ -= dt;
    // A tiny tolerance keeps 0.5 s at 1/60 s steps from slipping a frame to float error.
    if (left_ > 1e-9) return;
    if (oneShot) {
        stopped_ = true;
        left_ = 0;
        setHasWork(work(), false);
    } else {
        left_ += waitTime;
        if (left_ <= 0) left_ = waitTime;  // at most one timeout per tick
    }
    timeout.emit();
}

}  // namespace eng
