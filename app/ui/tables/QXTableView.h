#pragma once
// QXTableView: the table of long reading lists, with the fast-scroll slider
// at its left (0) or right (1) edge instead of the scroll indicator (2 or more:
// no slider). The slider follows the content size and offset, shows while
// the user drags and hides itself later. A reloadData from another thread
// hops to the main queue asynchronously and never waits. Main thread
// otherwise.
#include <memory>
#include <mutex>

#include "app/ui/tables/QXSliderView.h"
#include "ui/TableView.h"

namespace lunvex::ui {

class QXTableView : public pf::ui::TableView {
public:
    explicit QXTableView(pf::Rect frame = {}, pf::ui::TableViewStyle style = pf::ui::TableViewStyle::Plain);
    std::string className() const override { return "QXTableView"; }

    long sliderDirection() const { return sliderDirection_; }
    void setSliderDirection(long direction);
    QXSliderView* slider() const { return slider_.get(); }
    // The slider's place beside the table (40 wide, the table's height).
    pf::Rect sliderFrame() const;
    bool isHiddenOfSlider() const { return !slider_ || !sliderShown_; }
    double sliderAlpha() const { return sliderAlpha_; }
    void cscrollViewDidScroll();
    // Any thread.
    void reloadData();
    bool isReloading() const { return reloading_; }

protected:
    void didScroll() override;

private:
    void updateScrollBar();
    std::mutex directionMutex_;
    long sliderDirection_ = 0;
    std::unique_ptr<QXSliderView> slider_;
    bool sliderShown_ = false;
    double sliderAlpha_ = 0;
    bool reloading_ = false;
};

}  // namespace lunvex::ui
