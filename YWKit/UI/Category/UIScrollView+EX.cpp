#include "YWKit/UI/Category/UIScrollView+EX.h"

#include <cmath>

#include "foundation/dispatch/DispatchQueue.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "YWKit/UI/Category/UITextField+EX.h"
#include "YWKit/UI/Category/UIView+EX.h"

namespace yw {

namespace uiscrollview_ex_detail {

const char kTrackStateKey = 0;
const char kTrackBlockKey = 0;

class BlockHolder : public pf::Object {
public:
    explicit BlockHolder(QXScrollTrackBlock b) : block(std::move(b)) {}
    QXScrollTrackBlock block;
};

double floored(double v) { return std::floor(double(float(v))); }

bool insetsNever = false;

}  // namespace uiscrollview_ex_detail

std::int64_t scrollViewTrackState(const pf::ui::ScrollView& scrollView) {
    const pf::Value v = qx_ValueForKey(scrollView, &uiscrollview_ex_detail::kTrackStateKey);
    return v.isNumber() ? v.integerValue() : -1;
}

void setStateChangedBlock(pf::ui::ScrollView& scrollView, QXScrollTrackBlock block) {
    qx_SetValue(scrollView, pf::Value(std::make_shared<uiscrollview_ex_detail::BlockHolder>(std::move(block))),
                &uiscrollview_ex_detail::kTrackBlockKey);
}

QXScrollTrackBlock stateChangedBlock(const pf::ui::ScrollView& scrollView) {
    const pf::Value v = qx_ValueForKey(scrollView, &uiscrollview_ex_detail::kTrackBlockKey);
    auto holder = v.asObjectOf<uiscrollview_ex_detail::BlockHolder>();
    return holder ? holder->block : QXScrollTrackBlock{};
}

void setScrollViewTrackState(pf::ui::ScrollView& scrollView, std::int64_t state) {
    using uiscrollview_ex_detail::floored;
    const std::int64_t previous = scrollViewTrackState(scrollView);
    if (state != previous) qx_SetValue(scrollView, pf::Value(state), &uiscrollview_ex_detail::kTrackStateKey);
    long edge = -1;
    if (state == 5 && previous == 1) {
        const double offset = scrollView.contentOffset().y;
        const pf::EdgeInsets inset = scrollView.contentInset();
        if (floored(offset) == floored(-inset.top)) {
            edge = 0;
        } else {
            const double limit = scrollView.contentSize().height - scrollView.bounds().size.height + inset.bottom;
            edge = floored(offset) == floored(limit) ? 1 : -1;
        }
    }
    if (auto block = stateChangedBlock(scrollView))
        block(scrollView, std::int8_t(previous), std::int8_t(state), state != previous, edge);
}

void track_scrollViewWillBeginDragging(pf::ui::ScrollView& s) { setScrollViewTrackState(s, 1); }
void track_scrollViewDidScroll(pf::ui::ScrollView& s) { setScrollViewTrackState(s, 2); }
void track_scrollViewDidEndDraggingWillDecelerate(pf::ui::ScrollView& s, bool decelerate) {
    setScrollViewTrackState(s, decelerate ? 3 : 5);
}
void track_scrollViewDidEndDecelerating(pf::ui::ScrollView& s) { setScrollViewTrackState(s, 4); }

void QXScrollTrackingDelegate::scrollViewDidScroll(pf::ui::ScrollView& s) {
    track_scrollViewDidScroll(s);
    if (auto n = next_.lock()) n->scrollViewDidScroll(s);
}
void QXScrollTrackingDelegate::scrollViewWillBeginDragging(pf::ui::ScrollView& s) {
    track_scrollViewWillBeginDragging(s);
    if (auto n = next_.lock()) n->scrollViewWillBeginDragging(s);
}
void QXScrollTrackingDelegate::scrollViewDidEndDragging(pf::ui::ScrollView& s, bool decelerate) {
    track_scrollViewDidEndDraggingWillDecelerate(s, decelerate);
    if (auto n = next_.lock()) n->scrollViewDidEndDragging(s, decelerate);
}
void QXScrollTrackingDelegate::scrollViewDidEndDecelerating(pf::ui::ScrollView& s) {
    track_scrollViewDidEndDecelerating(s);
    if (auto n = next_.lock()) n->scrollViewDidEndDecelerating(s);
}

void SetAllScrollViewContentInsetAdjustmentBehavior() { uiscrollview_ex_detail::insetsNever = true; }
void setContentInsetAdjustmentBehaviorToViewController(pf::ui::ScrollView&) {}

void scrollToTop(pf::ui::TableView& table, bool animated) { table.setContentOffset({0, 0}, animated); }

void scrollToBottom(pf::ui::TableView& table, bool animated) {
    if (table.numberOfSections() == 0 || table.numberOfRows(0) == 0) return;
    table.scrollToRow(pf::ui::IndexPath{0, table.numberOfRows(0) - 1}, pf::ui::TableViewScrollPosition::Bottom,
                      animated);
}

void scrollToFirstRow(pf::ui::TableView& table, bool animated) {
    if (table.numberOfSections() == 0 || table.numberOfRows(0) == 0) return;
    table.scrollToRow(pf::ui::IndexPath{0, 0}, pf::ui::TableViewScrollPosition::Top, animated);
}

void scrollToLastRow(pf::ui::TableView& table, bool animated) {
    const long sections = table.numberOfSections();
    if (sections == 0) return;
    const long rows = table.numberOfRows(sections - 1);
    if (rows == 0) return;
    table.scrollToRow(pf::ui::IndexPath{sections - 1, rows - 1}, pf::ui::TableViewScrollPosition::Bottom, animated);
}

void touchRowAtIndexPath(pf::ui::TableView& table, pf::ui::IndexPath indexPath, bool animated,
                         pf::ui::TableViewDelegate* delegate) {
    if (!table.cellForRow(indexPath)) table.reloadData();
    table.selectRow(indexPath, animated, pf::ui::TableViewScrollPosition::Top);
    if (delegate) delegate->didSelectRow(table, indexPath);
}

void qxPerformBatchUpdates(pf::ui::TableView& table, const std::function<void()>& updates,
                           std::function<void(bool)> completion) {
    table.performBatchUpdates(updates, std::move(completion));
}

void qxAsynPerformBatchUpdates(const std::shared_ptr<pf::ui::TableView>& table, std::function<void()> updates,
                               std::function<void(bool)> completion) {
    pf::DispatchQueue::main()->async([table, updates, completion] {
        table->performBatchUpdates(updates, completion);
    });
}

void clearCells(pf::ui::TableView& table) {
    for (const auto& cell : table.visibleCells())
        if (auto* clear = dynamic_cast<QXTableViewReleaseClear*>(cell.get())) clear->tableViewReleaseClear();
}

double tableCellMargin(const pf::ui::TableView& table) {
    if (table.style() != pf::ui::TableViewStyle::Grouped) return 0;
    // The desktop idiom is not the tablet one.
    return pf::ui::Application::shared().traitCollection().userInterfaceIdiom == pf::ui::UserInterfaceIdiom::Pad ? 45
                                                                                                                 : 10;
}

void scrollFirstResponderIntoView(pf::ui::TableView& table) {
    pf::ui::Window* window = table.window();
    if (!window) return;
    auto responder = findFirstResponder(*window);
    if (!responder) return;
    auto cell = ancestorOrSelfWithClass<pf::ui::TableViewCell>(*responder);
    if (!cell) return;
    for (const auto& indexPath : table.indexPathsForVisibleRows()) {
        if (table.cellForRow(indexPath) == cell) {
            table.scrollToRow(indexPath, pf::ui::TableViewScrollPosition::Middle, true);
            return;
        }
    }
}

void setEstimatedToZero(pf::ui::TableView& table) {
    table.estimatedRowHeight = 0;
    table.estimatedSectionHeaderHeight = 0;
    table.estimatedSectionFooterHeight = 0;
}

}  // namespace yw
