#pragma once
// RMenuPopView: the balloon with an arrow pointing at a spot of its host,
// drawn with cairo behind a caller's content view. The layout keeps the tip
// 27 points from the host's sides, centres the box on it within 6-point
// margins and puts it above the tip when there is room. The balloon covers
// its host, pops in (0.2 s up to 1.05, 0.08 s back), re-places itself and
// shrinks away when dismissed, telling its delegate. Main thread only.
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/geometry/Geometry.h"
#include "graphics/Color.h"
#include "ui/GestureRecognizer.h"
#include "ui/View.h"

namespace lunvex::ui {

struct RMenuPopLayout {
    pf::Point arrowPoint;
    bool above = false;
    pf::Rect boxFrame;
    pf::Rect contentFrame;
    pf::Point anchorPoint;
};

class RMenuPopView;

class RMenuPopViewDelegate {
public:
    virtual ~RMenuPopViewDelegate() = default;
    // The balloon has been removed.
    virtual void rmenuPopViewDidDismiss(RMenuPopView& view) { (void)view; }
    // A show or re-place has finished.
    virtual void rmenuPopViewDidPop(RMenuPopView& view) { (void)view; }
};

class RMenuPopView : public pf::ui::View {
public:
    static constexpr double kArrowHeight = 12;
    static constexpr double kInnerMargin = 6;
    // The tip (in host coordinates), the host's bounds and the content's size.
    static RMenuPopLayout setupLayout(pf::Point tip, pf::Rect hostBounds, pf::Size content);
    // Draws the box, its arrow and gradient into a cairo context.
    static void draw(void* cairoContext, const RMenuPopLayout& layout);
    static void draw(void* cairoContext, const RMenuPopLayout& layout, pf::graphics::Color top,
                     pf::graphics::Color bottom);

    using Config = std::function<void(RMenuPopView& view)>;
    // A new balloon: the block first, then the show, then the delegate.
    static std::shared_ptr<RMenuPopView> showPopoverAtPoint(pf::Point point, const pf::ui::ViewPtr& host,
                                                            const pf::ui::ViewPtr& content, const Config& config,
                                                            RMenuPopViewDelegate* delegate);

    RMenuPopView() : pf::ui::View(pf::Rect{}) {}
    std::string className() const override { return "RMenuPopView"; }

    pf::ui::ViewPtr contentView;
    std::weak_ptr<pf::ui::View> parentView;
    RMenuPopViewDelegate* delegate = nullptr;
    pf::graphics::Color gradientTopColor = pf::graphics::Color::grey(0.27);
    pf::graphics::Color gradientBottomColor = pf::graphics::Color::grey(0.13);
    pf::Point showAtPoint() const;
    const RMenuPopLayout& currentLayout() const { return layout_; }

    void showAtPoint(pf::Point point, const pf::ui::ViewPtr& host, const pf::ui::ViewPtr& content);
    void layoutAtPoint(pf::Point point, const pf::ui::ViewPtr& host);
    void reshowAtPoint(pf::Point point);
    void reshowSetOffY(double distance);
    void dismiss(bool animated = true);
    void popComplete();
    void dismissComplete();
    // Dismisses when the touch lies outside the content (an owner attaches the recogniser).
    void tapped(pf::ui::GestureRecognizer& recognizer);

    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;

private:
    void setShowAtPoint(pf::Point point);
    void layoutIn(const pf::ui::ViewPtr& host);
    mutable std::mutex pointMutex_;
    pf::Point showAtPoint_;
    RMenuPopLayout layout_;
};

}  // namespace lunvex::ui
