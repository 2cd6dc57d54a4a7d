#pragma once
// pf::ui internal: the animations of view properties. Running an animation
// block inside record() notes each view whose frame, alpha, layer or
// background colour the block changes, with the value it showed before; the
// model keeps the new values, and apply(progress) shows the values between on
// the peers until finish() (or the group's end) shows the model's again.
#include <functional>
#include <memory>
#include <vector>

#include "ui/View.h"

namespace pf::ui {

class ViewAnimationGroup {
public:
    static std::shared_ptr<ViewAnimationGroup> record(const std::function<void()>& animations);
    ViewAnimationGroup() = default;
    ~ViewAnimationGroup();
    ViewAnimationGroup(const ViewAnimationGroup&) = delete;
    ViewAnimationGroup& operator=(const ViewAnimationGroup&) = delete;

    bool empty() const { return entries_.empty(); }
    // Progress along the curve, 0 (before) to 1 (the model's values).
    void apply(double progress);
    // The views show their model values again.
    void finish();
    // The model takes the values shown now (an animation stopped midway).
    void freeze();

    // From the animatable setters of View.
    static void willChange(View& view);
    static PresentationValues interpolate(const PresentationValues& from, const PresentationValues& to, double t);

private:
    struct Entry {
        std::weak_ptr<View> view;
        PresentationValues from, to;
    };
    std::vector<Entry> entries_;
};

}  // namespace pf::ui
