#pragma once
// pf::ui::GestureRecognizer and its tap, pan, long-press and swipe kinds, with
// the states possible, began, changed, ended, cancelled and failed. Touches
// come from the peer (GTK gestures) or from pf::ui::test. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "foundation/object/Object.h"
#include "ui/Forward.h"

namespace pf::ui {

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };
enum class TouchPhase { Began, Moved, Ended, Cancelled };

class GestureRecognizer : public pf::Object {
public:
    using Target = std::function<void(GestureRecognizer&)>;
    explicit GestureRecognizer(Target target = {});
    std::string className() const override { return "UIGestureRecognizer"; }

    void addTarget(Target target) { targets_.push_back(std::move(target)); }
    GestureState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    View* view() const { return view_; }
    void setView(View* view) { view_ = view; }
    // This recogniser begins only after other failed.
    void require(const std::shared_ptr<GestureRecognizer>& other) { requiredToFail_ = other; }
    // The touch location in view's coordinates (nullptr: the recogniser's view).
    Point location(const View* in = nullptr) const;

    // A touch in the recogniser's view's coordinates.
    void handleTouch(TouchPhase phase, Point location);
    void reset();

protected:
    virtual void touch(TouchPhase phase, Point location) = 0;
    void setState(GestureState state);
    Point start_;
    Point last_;

private:
    std::vector<Target> targets_;
    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    View* view_ = nullptr;
    std::weak_ptr<GestureRecognizer> requiredToFail_;
};

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired = 1;

protected:
    void touch(TouchPhase phase, Point location) override;

private:
    int taps_ = 0;
};

class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    Point translation() const { return {last_.x - start_.x, last_.y - start_.y}; }

protected:
    void touch(TouchPhase phase, Point location) override;
};

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    double minimumPressDuration = 0.5;

protected:
    void touch(TouchPhase phase, Point location) override;

private:
    std::uint64_t timer_ = 0;
};

enum class SwipeDirection { Right = 1, Left = 2, Up = 4, Down = 8 };

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    SwipeDirection direction = SwipeDirection::Right;

protected:
    void touch(TouchPhase phase, Point location) override;
};

}  // namespace pf::ui
