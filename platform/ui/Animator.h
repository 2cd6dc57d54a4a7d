#pragma once
// pf::ui::Animator and DisplayLink on the frame clock (60 Hz on GTK, manual in
// headless tests). An animator runs its animation blocks at start (the model
// takes its final values at once, the peers show the views' frame, alpha,
// layer and background moving along the curve every frame), reports progress
// along its curve every frame, and its completions after duration. Stopped
// midway, the views keep the values shown then. A display link calls its
// callback every frame until invalidated. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pf::ui {

class ViewAnimationGroup;

enum class AnimationCurve { Linear, EaseInOut, EaseIn, EaseOut };
enum class AnimatingPosition { End, Start, Current };

class Animator : public std::enable_shared_from_this<Animator> {
public:
    static std::shared_ptr<Animator> create(double duration, AnimationCurve curve = AnimationCurve::EaseInOut);
    ~Animator();

    void addAnimations(std::function<void()> animations) { animations_.push_back(std::move(animations)); }
    // Called every frame with the curved progress 0…1.
    void addProgress(std::function<void(double)> progress) { progress_.push_back(std::move(progress)); }
    void addCompletion(std::function<void(AnimatingPosition)> completion) { completions_.push_back(std::move(completion)); }
    void startAnimation(double delay = 0);
    // Stops where it is; with finish, completions run with Current.
    void stopAnimation(bool finish);
    bool isRunning() const { return running_; }
    double fractionComplete() const { return fraction_; }
    double duration() const { return duration_; }
    static double curved(AnimationCurve curve, double t);

private:
    Animator(double duration, AnimationCurve curve) : duration_(duration), curve_(curve) {}
    void frame(double now);
    void finish(AnimatingPosition position);

    double duration_;
    AnimationCurve curve_;
    std::vector<std::function<void()>> animations_;
    std::vector<std::function<void(double)>> progress_;
    std::vector<std::function<void(AnimatingPosition)>> completions_;
    bool running_ = false;
    double start_ = 0;
    double fraction_ = 0;
    std::uint64_t tick_ = 0;
    std::shared_ptr<ViewAnimationGroup> group_;
};

class DisplayLink {
public:
    using Callback = std::function<void(double timestamp)>;
    explicit DisplayLink(Callback callback) : callback_(std::move(callback)) {}
    ~DisplayLink() { invalidate(); }
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    void start();
    void invalidate();
    bool isPaused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    double timestamp() const { return timestamp_; }

private:
    Callback callback_;
    std::uint64_t tick_ = 0;
    bool paused_ = false;
    double timestamp_ = 0;
};

}  // namespace pf::ui
