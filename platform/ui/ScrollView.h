#pragma once
// pf::ui::ScrollView: a view that shows part of a larger content, with offset,
// size and insets, and the delegate callbacks of a drag (will begin dragging,
// did scroll, did end dragging with or without deceleration, did end
// decelerating). On GTK the peer is a GtkScrolledWindow. Main thread only.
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
};

class ScrollView : public View {
public:
    explicit ScrollView(Rect frame = {}) : View(frame) {}
    std::string className() const override { return "UIScrollView"; }

    Point contentOffset() const { return offset_; }
    void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    EdgeInsets contentInset() const { return inset_; }
    void setContentInset(EdgeInsets inset);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    // The largest offset the content allows.
    Point maximumContentOffset() const;
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { scrollDelegate_ = std::move(delegate); }

    // A drag from the peer or from tests: begin, moves by a delta, end with a
    // velocity in points per second (deceleration runs on the frame clock).
    void beginDragging();
    void dragBy(Point delta);
    void endDragging(Point velocity);

    // The peer scrolled (GTK owns the range there): no clamping, no echo.
    void scrolledByPeer(Point offset);

protected:
    virtual void didScroll() {}

private:
    void applyOffset(Point offset);
    Point clampOffset(Point offset) const;

    Point offset_;
    Size contentSize_;
    EdgeInsets inset_;
    bool scrollEnabled_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    std::uint64_t decelerationTick_ = 0;
    std::weak_ptr<ScrollViewDelegate> scrollDelegate_;
};

}  // namespace pf::ui
