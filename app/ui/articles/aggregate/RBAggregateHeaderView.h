#pragma once
// RBAggregateHeaderView: the carousel above a folder's article list: its
// member feeds, most read first, then one "add" cell. It follows the
// folder's member list and the list's removal reports ("aggregate_delete_item"),
// tells its host about taps and long presses through one block, and keeps
// the carousel's reload pending until the header is on screen. The widget
// that draws it asks it for cells and hands it the taps. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/ui/sources/cells/RBRssSourceAdapter.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::ui {

class RBAggregateHeaderView;
using RBAggregateHeaderViewPtr = std::shared_ptr<RBAggregateHeaderView>;

class RBAggregateHeaderView : public std::enable_shared_from_this<RBAggregateHeaderView> {
public:
    static double DefaultHeight() { return 150; }
    static double CELLWith() { return 120; }
    static RBAggregateHeaderViewPtr make();
    ~RBAggregateHeaderView();
    RBAggregateHeaderView(const RBAggregateHeaderView&) = delete;
    RBAggregateHeaderView& operator=(const RBAggregateHeaderView&) = delete;

    void setAdpter(const RBRssPtr& aggregate);
    // The bound folder when it is exactly a folder item (not the in-app news).
    RBSourceAggregateItemPtr getAdpter() const;
    const std::vector<RBSourceItemPtr>& items() const { return items_; }
    long cellCount() const { return static_cast<long>(items_.size()) + 1; }
    // The feed of a cell; none for the add cell (and past it).
    RBSourceItemPtr itemAt(long index) const;

    // (header, feed or none, the add cell, a long press)
    using SelectItem = std::function<void(RBAggregateHeaderView&, const RBSourceItemPtr&, bool, bool)>;
    SelectItem selectItem;
    void cellTapped(long index);
    // A long press on the add cell arrives as a plain tap of it.
    void cellLongPressed(long index);

    // The carousel's reload, set by the widget.
    std::function<void()> reloadCarousel;
    void setInWindow(bool on);
    bool needReload() const { return needReload_; }
    void willDisplay() { safeReload(); }
    void safeReload();

    // The step buttons: shown only with two pages or more, each while a step that way exists.
    struct StepButtons {
        bool left = false, right = false;
    };
    static StepButtons updatePosButton(long pages, long current);

    // 0 none, 1 removing, 2 removed, 9 failed; above 0 member changes are not followed.
    std::int64_t optionFlag() const { return optionFlag_; }
    bool willDelete = false;

private:
    RBAggregateHeaderView() = default;
    void reloadItems();
    void deleteItemReported(const pf::Notification& n);

    RBRssSourceAdapterPtr rsAdpter_;
    std::vector<RBSourceItemPtr> items_;
    bool needReload_ = false;
    bool inWindow_ = false;
    std::int64_t optionFlag_ = 0;
    pf::NotificationCenter::Token token_ = 0;
};

}  // namespace lunvex::ui
