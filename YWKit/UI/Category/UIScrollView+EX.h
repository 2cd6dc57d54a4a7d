#pragma once
// Scroll view and table extensions: a drag-tracking state kept on each scroll
// view with a change block that tells its owner when a drag ended against the
// top or the bottom edge without moving the content; table scrolling,
// tap-like selection, batch updates now or on the next main-queue turn, the
// visible cells' release hook and the grouped-cell margin. "At the top"
// compares the offset with minus the top inset (the real top). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace yw {

// previous and new state (-1…5), whether they differ, edge 0 top, 1 bottom, -1 neither.
using QXScrollTrackBlock =
    std::function<void(pf::ui::ScrollView& scrollView, std::int8_t previous, std::int8_t state, bool changed, long edge)>;

std::int64_t scrollViewTrackState(const pf::ui::ScrollView& scrollView);
void setScrollViewTrackState(pf::ui::ScrollView& scrollView, std::int64_t state);
void setStateChangedBlock(pf::ui::ScrollView& scrollView, QXScrollTrackBlock block);
QXScrollTrackBlock stateChangedBlock(const pf::ui::ScrollView& scrollView);
void track_scrollViewWillBeginDragging(pf::ui::ScrollView& scrollView);
void track_scrollViewDidScroll(pf::ui::ScrollView& scrollView);
void track_scrollViewDidEndDraggingWillDecelerate(pf::ui::ScrollView& scrollView, bool decelerate);
void track_scrollViewDidEndDecelerating(pf::ui::ScrollView& scrollView);

// Forwards pf::ui's scroll callbacks to the four track operations (and on to
// an optional delegate of the owner's).
class QXScrollTrackingDelegate : public pf::ui::ScrollViewDelegate {
public:
    explicit QXScrollTrackingDelegate(std::weak_ptr<pf::ui::ScrollViewDelegate> next = {}) : next_(std::move(next)) {}
    void scrollViewDidScroll(pf::ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(pf::ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(pf::ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(pf::ui::ScrollView& scrollView) override;

private:
    std::weak_ptr<pf::ui::ScrollViewDelegate> next_;
};

// The desktop adjusts no insets by itself: both switches only record "never".
void SetAllScrollViewContentInsetAdjustmentBehavior();
void setContentInsetAdjustmentBehaviorToViewController(pf::ui::ScrollView& scrollView);

// Tables.
void scrollToTop(pf::ui::TableView& table, bool animated);
void scrollToBottom(pf::ui::TableView& table, bool animated);
void scrollToFirstRow(pf::ui::TableView& table, bool animated);
void scrollToLastRow(pf::ui::TableView& table, bool animated);
// pf::ui keeps a table's delegate private, so the caller passes it.
void touchRowAtIndexPath(pf::ui::TableView& table, pf::ui::IndexPath indexPath, bool animated,
                         pf::ui::TableViewDelegate* delegate);
void qxPerformBatchUpdates(pf::ui::TableView& table, const std::function<void()>& updates,
                           std::function<void(bool)> completion);
void qxAsynPerformBatchUpdates(const std::shared_ptr<pf::ui::TableView>& table, std::function<void()> updates,
                               std::function<void(bool)> completion);
// Cells that want to let go of their table data implement this.
class QXTableViewReleaseClear {
public:
    virtual ~QXTableViewReleaseClear() = default;
    virtual void tableViewReleaseClear() {}
};
void clearCells(pf::ui::TableView& table);
double tableCellMargin(const pf::ui::TableView& table);
// The row of the cell holding the window's first responder scrolled to the
// middle, animated; nothing when any step finds nothing.
void scrollFirstResponderIntoView(pf::ui::TableView& table);
void setEstimatedToZero(pf::ui::TableView& table);
inline void ios15_FixedSectionHeader(pf::ui::TableView&) {}

}  // namespace yw
