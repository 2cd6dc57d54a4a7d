#pragma once
// QXEFPSLabel: a small label showing the display's frames per second,
// coloured from red to green, ticked by the frame clock and refreshed at most
// once a second. Debug builds only; QXEFPSCounter, the measuring part, is in
// every build. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/attributed/AttributedString.h"
#include "graphics/Font.h"
#include "ui/Animator.h"
#include "ui/Label.h"

namespace lunvex::ui {

// Counts frames between ticks; answers the rate once a second has passed.
class QXEFPSCounter {
public:
    std::optional<float> tick(double timestamp);

private:
    std::uint64_t count_ = 0;
    double lastTime_ = 0;
};

// The label's text: qxeFPSText in the text font, the gap before "FPS" in the small one.
pf::AttributedString qxeFPSLabelText(float fps, const pf::graphics::Font& font, const pf::graphics::Font& smallFont);

#ifndef NDEBUG
class QXEFPSLabel : public pf::ui::Label {
public:
    static constexpr pf::Size kDefaultSize{55, 20};
    // A zero frame becomes 55 x 20 at the same origin.
    explicit QXEFPSLabel(pf::Rect frame = {});
    ~QXEFPSLabel() override;
    std::string className() const override { return "QXEFPSLabel"; }
    pf::Size sizeThatFits(pf::Size) const override { return kDefaultSize; }
    void tick(double timestamp);
    const pf::graphics::Font& textFont() const { return font_; }

private:
    // Invalidated before the label goes, so its ticks never outlive it.
    std::unique_ptr<pf::ui::DisplayLink> link_;
    QXEFPSCounter counter_;
    pf::graphics::Font font_, smallFont_;
};
#endif

}  // namespace lunvex::ui
