#pragma once
// pf::ui::ScrollView: a view that shows part of a larger content, with offset,
// size and insets, and the delegate callbacks of a drag (will begin dragging,
// did scroll, did end dragging with or without deceleration, did end
// decelerating). Subviews are placed in content coordinates: the visible
// part starts at the content offset. The model owns the offset (drags,
// deceleration and animated scrolls run on the frame clock); on GTK the peer
// is a GtkScrolledWindow whose adjustments mirror it, and whose scroll events
// become the model's drags. Main thread only.
#include <functional>
#include <memory>

#include "ui/View.h"

namespace pf::ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool decelerate) { (void)scrollView, (void)decelerate; }
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) { (void)scrollView; }
    // An animated setContentOffset reached its target.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) { (void)scrollView; }
};

// When the content inset grows by the safe area (the desktop has none, so
// the adjusted inset is the content inset whatever the choice).
enum class ContentInsetAdjustmentBehavior { Automatic, ScrollableAxes, Never, Always };
enum class ScrollEdge { Top, Bottom, Left, Right };

class ScrollView : public View {
public:
    explicit ScrollView(Rect frame = {}) : View(frame) {}
    std::string className() const override { return "UIScrollView"; }

    Point contentOffset() const { return offset_; }
    // Animated: the offset moves along an ease-in-out curve on the frame clock
    // (did scroll every frame, then did end scrolling animation).
    void setContentOffset(Point offset, bool animated = false);
    bool isScrollAnimating() const { return animationTick_ != 0; }
    static constexpr double kScrollAnimationDuration = 0.3;
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    EdgeInsets contentInset() const { return inset_; }
    void setContentInset(EdgeInsets inset);
    ContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior = ContentInsetAdjustmentBehavior::Automatic;
    EdgeInsets adjustedContentInset() const { return inset_; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    // The largest offset the content allows.
    Point maximumContentOffset() const;
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { scrollDelegate_ = std::move(delegate); }
    // The vertical edges: reached when the offset arrives at one, overshot
    // when a drag (or GTK's own scrolling of a list) pushes past it.
    using EdgeHandler = std::function<void(ScrollView& scrollView, ScrollEdge edge, bool overshot)>;
    void setEdgeHandler(EdgeHandler handler) { edgeHandler_ = std::move(handler); }
    void peerReachedEdge(ScrollEdge edge, bool overshot) {
        if (edgeHandler_) edgeHandler_(*this, edge, overshot);
    }

    // A drag from the peer or from tests: begin, moves by a delta, end with a
    // velocity in points per second (deceleration runs on the frame clock).
    void beginDragging();
    void dragBy(Point delta);
    void endDragging(Point velocity);

    // The peer scrolled (GTK owns the range there): no clamping, no echo.
    void scrolledByPeer(Point offset);
    // Peers that scroll by themselves (lists) report the phases of a drag.
    void peerBeganDragging();
    void peerEndedDragging(bool decelerate);
    void peerEndedDecelerating();

    Point subviewOrigin() const override { return placesSubviewsInContent() ? offset_ : Point{}; }

protected:
    virtual void didScroll() {}
    // False for subclasses that place their subviews in the visible rectangle themselves.
    virtual bool placesSubviewsInContent() const { return true; }
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    void applyOffset(Point offset);
    Point clampOffset(Point offset) const;
    void stopMotion();

    Point offset_;
    Size contentSize_;
    EdgeInsets inset_;
    bool scrollEnabled_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    std::uint64_t decelerationTick_ = 0;
    std::uint64_t animationTick_ = 0;
    std::weak_ptr<ScrollViewDelegate> scrollDelegate_;
    EdgeHandler edgeHandler_;
    void reportReachedEdges(Point previous);
};

}  // namespace pf::ui
