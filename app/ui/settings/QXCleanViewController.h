#pragma once
// QXCleanViewController: the screen that clears stored data. Ticked kinds of
// data (check boxes) are cleared in the order they were ticked, one after
// another on a background queue behind a progress overlay; the clean-up
// operations are reached through QXCleanTargets. Main thread; the clearing
// itself runs off it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/ui/settings/QXSetTableViewController.h"
#include "app/ui/settings/QXCleanTargets.h"

namespace lunvex::ui {

// Posted with a message for the toast layer (user information "object": the text).
inline constexpr const char* kAppStatuesBarMessageNotification = "APP_STATUES_BAR_MESSAGENOTIFICATION";

class QXCleanViewController : public QXSetTableViewController {
public:
    std::string className() const override { return "QXCleanViewController"; }
    static constexpr const char* kStoryboardName = "Settings";
    static std::shared_ptr<QXCleanViewController> NewViewController();

    // The kinds of data in screen order: {"id", "t", "s"} dictionaries.
    static std::vector<pf::Dictionary> Items();
    // The clean-ups of the ids, in order, on the calling thread (ids 4 and 5
    // post their browser parts to the main queue).
    static void RunClean(const std::vector<std::int64_t>& ids, const std::shared_ptr<QXCleanTargets>& targets);
    // The ids of the ticked rows, in the order they were ticked.
    std::vector<std::int64_t> selectedIds();
    // Clears the ticked kinds (nothing but the completion when none is ticked).
    void StartClearAllItem(pf::ui::View* view, std::function<void()> completion);
    static void StartClear(QXCleanViewController& controller, pf::ui::ViewPtr view, std::vector<std::int64_t> ids,
                           std::function<void()> completion);

    void reloadDataSourceUpdate();
    bool autoPrefersLargeTitle() const override { return true; }
    void viewDidLoad() override;

protected:
    void loadDataSource() override;
};

}  // namespace lunvex::ui
