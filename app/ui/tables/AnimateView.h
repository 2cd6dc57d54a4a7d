#pragma once
// AnimateView: the placeholder shown in a list cell while a forum or book page
// loads: bars in the theme's highlight colour that grow from their left edge
// in a loop. The line form is one bar (30 high); the header form a dot, a
// picture block and three growing lines (100 high). Each run replaces what
// the view showed. The bars move only while the view is in a window. Main
// thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/View.h"

namespace lunvex::ui {

class AnimateView : public pf::ui::View {
public:
    using pf::ui::View::View;
    ~AnimateView() override;
    std::string className() const override { return "AnimateView"; }

    static constexpr double animatinLineHeight() { return 30; }
    static constexpr double animatinHeaderHeight() { return 100; }

    void animateWithLine();
    void animateWithHeader();

    struct Bar {
        pf::ui::ViewPtr view;
        pf::Rect frame;     // the full frame
        double period = 0;  // seconds to grow; 0: static
    };
    const std::vector<Bar>& bars() const { return bars_; }
    // A growing bar's width at a time: from 0 to its full width over its period, then again.
    static double barWidthAt(const Bar& bar, double elapsed);

    void didMoveToWindow() override;

private:
    void start(std::vector<Bar> bars);
    void tick(double now);
    void stopTicking();
    std::vector<Bar> bars_;
    std::uint64_t tick_ = 0;
    double start_ = 0;
};

}  // namespace lunvex::ui
