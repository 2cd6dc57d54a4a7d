#pragma once
// RBAggregateMemberRemoval: takes a member feed out of an aggregate's
// article list (its header row's delete, its menu, the carousel's long
// press). After the user confirms, the member list changes through the
// source manager off the main thread, the removal's state goes out with
// "aggregate_delete_item" (flag 1 removing, 2 removed or 9 failed, each with
// the feed as "del", and 0 at the end without it), and on the main queue the
// list drops the feed's section (section 0 by reloading). The caller hears
// the real outcome: whether the feed was taken out.
//
// The list's part is given as blocks; they run on the main thread, the
// delayed ones only while the removal lives. Main thread, except optionFlag.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"

namespace lunvex {
class RBSourceManager;
}

namespace lunvex::ui {

inline constexpr const char* kRBAggregateDeleteItemNotification = "aggregate_delete_item";

class RBAggregateMemberRemoval : public std::enable_shared_from_this<RBAggregateMemberRemoval> {
public:
    static std::shared_ptr<RBAggregateMemberRemoval> make(RBSourceAggregateItemPtr aggregate,
                                                          std::shared_ptr<RBSourceManager> manager = nullptr);

    // 1 removing, 2 removed, 9 failed, 0 idle. While above 0 the list does
    // not rebuild its sections on member-list changes.
    std::int64_t optionFlag() const { return optionFlag_.load(); }

    // Asks the question and answers whether the user confirmed.
    std::function<void(const std::string& message, std::function<void(bool)> answer)> confirm;
    // Drops the feed's section from the list's data; answers its section, -1 when none.
    std::function<long(const RBSourceItemPtr& feed)> removeSection;
    // Deletes a section (above 0) from the table with its rows.
    std::function<void(long section)> deleteTableSection;
    std::function<void()> reloadTable;
    std::function<void(bool)> setUserInteractionEnabled;

    // Takes feed out; completion (on the main queue) hears whether it was.
    void remove(const RBSourceItemPtr& feed, std::function<void(bool removed)> completion);

private:
    RBAggregateMemberRemoval(RBSourceAggregateItemPtr aggregate, std::shared_ptr<RBSourceManager> manager)
        : aggregate_(std::move(aggregate)), manager_(std::move(manager)) {}
    std::shared_ptr<RBSourceManager> manager() const;
    void post(std::int64_t flag, const RBSourceItemPtr& feed) const;
    void interaction(bool on) const {
        if (setUserInteractionEnabled) setUserInteractionEnabled(on);
    }
    void finish();

    RBSourceAggregateItemPtr aggregate_;
    std::shared_ptr<RBSourceManager> manager_;
    std::atomic<std::int64_t> optionFlag_{0};
};

}  // namespace lunvex::ui
