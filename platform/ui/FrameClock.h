#pragma once
// pf::ui::FrameClock: the clock animations, transitions and display links run
// on. With the GTK backend it ticks at 60 Hz on the main loop while anything
// waits on it; in headless tests it is manual and moves only by advance().
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>

namespace pf::ui {

class FrameClock {
public:
    using Tick = std::function<void(double now)>;
    static FrameClock& shared();

    // Inside a frame: that frame's time; outside, a running clock reads the time now.
    double now() const;
    bool isManual() const { return manual_; }
    void setManual(bool manual);
    // Moves a manual clock by seconds in frames of 1/60 s.
    void advance(double seconds);

    // Runs f once when the clock reaches now() + delay.
    std::uint64_t after(double delay, std::function<void()> f);
    // Runs tick on every frame until removed.
    std::uint64_t addTick(Tick tick);
    void remove(std::uint64_t id);
    bool hasPending() const { return !timers_.empty() || !ticks_.empty(); }
    // Runs everything due at once (finishes pending transitions).
    void flush();

private:
    FrameClock() = default;
    void frame(double now);
    void ensureRunning();

    bool manual_ = true;
    double now_ = 0;
    bool inFrame_ = false;
    std::uint64_t nextId_ = 1;
    std::multimap<double, std::pair<std::uint64_t, std::function<void()>>> timers_;
    std::map<std::uint64_t, Tick> ticks_;
    unsigned source_ = 0;
};

// Runs finish at once, or after duration on the frame clock when animated.
void runTransition(bool animated, double duration, std::function<void()> finish);

}  // namespace pf::ui
