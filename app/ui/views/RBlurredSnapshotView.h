#pragma once
// RBlurredSnapshotView: an overlay showing a blurred, lightened snapshot of
// a parent view. It starts transparent (alpha 0) and takes taps only on its
// right quarter; the tap itself does nothing. Main thread.
#include <memory>

#include "graphics/Image.h"
#include "ui/Controls.h"
#include "ui/GestureRecognizer.h"

namespace lunvex::ui {

class RBlurredSnapshotView : public pf::ui::View {
public:
    // The overlay over parentView, its snapshot shown and its tap in place.
    static std::shared_ptr<RBlurredSnapshotView> initWithFrame(pf::Rect frame, std::shared_ptr<pf::ui::View> parentView);
    RBlurredSnapshotView(pf::Rect frame, std::shared_ptr<pf::ui::View> parentView);
    std::string className() const override { return "RBlurredSnapshotView"; }

    const std::shared_ptr<pf::ui::View>& parent() const { return parent_; }
    // The parent as shown now, blurred and lightened (null while it is not shown).
    pf::graphics::Image blurredSnapshot() const;
    const std::shared_ptr<pf::ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<pf::ui::TapGestureRecognizer>& tap() const { return tap_; }
    // Only touches from three quarters of the width to the right edge count.
    bool shouldReceiveTouch(pf::Point location) const;
    void hideDrawView() {}
    void layoutSubviews() override;

private:
    void setUp();
    std::shared_ptr<pf::ui::View> parent_;
    std::shared_ptr<pf::ui::ImageView> imageView_;
    std::shared_ptr<pf::ui::TapGestureRecognizer> tap_;
};

}  // namespace lunvex::ui
