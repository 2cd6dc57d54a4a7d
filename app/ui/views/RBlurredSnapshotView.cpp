#include "app/ui/views/RBlurredSnapshotView.h"

#include "YWKit/UI/Category/UIImage+Effects.h"

namespace lunvex::ui {

namespace blurred_snapshot {

// A tap that ignores touches its view does not want.
class FilteredTap : public pf::ui::TapGestureRecognizer {
public:
    FilteredTap(RBlurredSnapshotView* owner, Target target) : TapGestureRecognizer(std::move(target)), owner_(owner) {}

protected:
    void touch(pf::ui::TouchPhase phase, pf::Point location) override {
        if (phase == pf::ui::TouchPhase::Began) accepted_ = owner_->shouldReceiveTouch(location);
        if (accepted_) TapGestureRecognizer::touch(phase, location);
    }

private:
    RBlurredSnapshotView* owner_;
    bool accepted_ = false;
};

}  // namespace blurred_snapshot

RBlurredSnapshotView::RBlurredSnapshotView(pf::Rect frame, std::shared_ptr<pf::ui::View> parentView)
    : pf::ui::View(frame), parent_(std::move(parentView)) {
    setBackgroundColor(pf::graphics::Color::clear());
    setAlpha(0);
}

std::shared_ptr<RBlurredSnapshotView> RBlurredSnapshotView::initWithFrame(pf::Rect frame,
                                                                          std::shared_ptr<pf::ui::View> parentView) {
    auto view = std::make_shared<RBlurredSnapshotView>(frame, std::move(parentView));
    view->setUp();
    return view;
}

void RBlurredSnapshotView::setUp() {
    imageView_ = std::make_shared<pf::ui::ImageView>(bounds());
    imageView_->setImage(blurredSnapshot());
    addSubview(imageView_);
    tap_ = std::make_shared<blurred_snapshot::FilteredTap>(this, [this](pf::ui::GestureRecognizer&) { hideDrawView(); });
    addGestureRecognizer(tap_);
}

pf::graphics::Image RBlurredSnapshotView::blurredSnapshot() const {
    if (!parent_) return {};
    auto shot = parent_->snapshotImage();
    if (shot.isNull()) return {};
    return yw::applyLightEffect(shot).value_or(pf::graphics::Image());
}

bool RBlurredSnapshotView::shouldReceiveTouch(pf::Point p) const {
    pf::Size s = frame().size;
    return p.x >= s.width * 3 / 4 && p.x <= s.width && p.y >= 0 && p.y <= s.height;
}

void RBlurredSnapshotView::layoutSubviews() { imageView_->setFrame(bounds()); }

}  // namespace lunvex::ui
