#pragma once
// QXSliderStripView: the shown fast-scroll strip over QXSliderView's
// geometry. A transparent strip along one edge of its owner holds the thumb
// (QXSlider); the owner feeds it the content size and offset on every
// scroll, a drag on the thumb reports the new content offset through
// contentOffsetHandler (and sets the geometry's scroll view when there is
// one), and the strip fades out and leaves its superview after autoHideTimer
// seconds without use. Main thread only, except setMSliderPositon.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "app/ui/tables/QXSliderView.h"
#include "app/ui/views/QXSlider.h"
#include "foundation/archive/Coder.h"
#include "graphics/Color.h"
#include "ui/View.h"

namespace lunvex::ui {

class QXSliderStripView;

// What the owner hears of a drag; every operation is optional.
class QXSliderViewHitEvent {
public:
    virtual ~QXSliderViewHitEvent() = default;
    virtual void sliderViewHitEvent(QXSliderStripView&, pf::Point) {}
    virtual void sliderViewMoveEvent(QXSliderStripView&) {}
    virtual void sliderViewMoveEvent(QXSliderStripView&, bool) {}
    virtual void sliderViewEndMoveEvent(QXSliderStripView&) {}
};

// Archived under "QXSliderView": the timers, the visible height, alwayShow and
// the edge as numbers; a decoded strip is set up anew and so has the defaults.
class QXSliderStripView : public pf::ui::View, public pf::Coding {
public:
    // Made only by create (the thumb and the drag need the shared strip).
    static std::shared_ptr<QXSliderStripView> create(pf::Rect frame);
    explicit QXSliderStripView(pf::Rect frame);
    ~QXSliderStripView() override;
    std::string className() const override { return "QXSliderView"; }

    // The thumb geometry; its frame follows the strip's.
    QXSliderView& geometry() { return geometry_; }
    const QXSliderView& geometry() const { return geometry_; }
    const std::shared_ptr<QXSlider>& slider() const { return slider_; }
    const std::shared_ptr<pf::ui::PanGestureRecognizer>& pan() const { return pan_; }

    QXSliderViewHitEvent* mDelegate = nullptr;
    bool alwayShow = false;
    double autoHideTimer = 1.0;
    double hideAnimationTimer = 1.5;
    bool isTouch = false;
    bool touchDown() const { return touchDown_; }
    // Called with the new content offset whenever a drag moves the thumb.
    std::function<void(pf::Point)> contentOffsetHandler;

    void setContentSize(pf::Size size) { geometry_.setContentSize(size); }
    void setContentOffset(pf::Point offset) { geometry_.setContentOffset(offset); }
    void setOriginalHeight(double height) { geometry_.originalHeight = height; }
    void setScrollView(const std::shared_ptr<pf::ui::ScrollView>& scrollView) { geometry_.scrollView = scrollView; }

    // 0 left, 1 right, 2 centre; the thumb is placed on the main queue.
    unsigned long mSliderPositon() const;
    void setMSliderPositon(unsigned long edge);

    bool calcNeedShowSlider();
    void beginUpdateSlider() { calcNeedShowSlider(); }
    void updateDisplaySlider() { calcNeedShowSlider(); }
    // The drag's translation in the strip.
    void moveToPoint(pf::Point translation);
    void delay_hideSlider();
    void hideSlider();
    void destroySlider();
    void refreshSlider();
    // Cancels running fades and thumb moves (they stop where the model is).
    void removeAnimations();
    void setSliderColor(pf::graphics::Color color);
    void setGestureRecognizerToFailPan(const std::shared_ptr<pf::ui::GestureRecognizer>& recognizer);
    void setGestureRecognizerToFailPan1(const std::shared_ptr<pf::ui::GestureRecognizer>& recognizer);

    void encodeWithCoder(pf::Coder& coder) const override;
    std::vector<std::string> archiveSuperclasses() const override { return {"UIView", "UIResponder"}; }

protected:
    void didChangeSize() override;

private:
    void panGestureRecognize(pf::ui::GestureRecognizer& recognizer);
    bool handlePan(pf::Point location) const;
    void placeThumb();
    void applyThumb();
    void requireFailures();

    QXSliderView geometry_;
    std::shared_ptr<QXSlider> slider_;
    std::shared_ptr<pf::ui::PanGestureRecognizer> pan_;
    mutable std::mutex edgeLock_;
    unsigned long edge_ = 0;
    bool touchDown_ = false;
    bool panAccepted_ = false;
    bool panChecked_ = false;
    float firstYPostion_ = 0;
    std::uint64_t hideGeneration_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lunvex::ui
