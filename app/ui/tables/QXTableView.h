#pragma once
// QXTableView: the table of long reading lists, with the fast-scroll slider
// at its left (0) or right (1) edge instead of the scroll indicator (2 or more:
// no slider). The slider follows the content size and offset, shows while
// the user drags and hides itself later. A reloadData from another thread
// hops to the main queue asynchronously and never waits. Main thread
// otherwise.
#include <functional>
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
    // Kept open between the two; a reload meanwhile is logged and still runs.
    void beginUpdates();
    void endUpdates();
    bool isBeginUpdating() const { return beginUpdating_; }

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
    bool beginUpdating_ = false;
};

// Batch updates of any table: at once on the calling (main) thread, or always
// later on the main queue, holding the table and the blocks until then (from
// any thread; on the main thread it returns before the updates run).
void qx_performBatchUpdates(pf::ui::TableView& table, const std::function<void()>& updates,
                            std::function<void(bool)> completion = {});
void qx_asynPerformBatchUpdates(const std::shared_ptr<pf::ui::TableView>& table, std::function<void()> updates,
                                std::function<void(bool)> completion = {});

}  // namespace lunvex::ui
