#pragma once
// RBSelecteSourceController: the candidate selection screen without its
// views, in one of two layouts: one flat section of candidates, or titled
// sections (the recommended feeds by channel). Outside batch mode a row
// opens its candidate and its add button subscribes it; in batch mode rows
// are selected (kept in selection order) and the options sheet subscribes
// them, adds them to a folder or makes a new folder of them. The source
// manager's work runs on the user-initiated queue and its end (deselecting,
// touches back on) on the main queue. Main thread, except the toasts.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/sources/manager/RBAddOption.h"
#include "app/ui/sources/add/RBAddOptionSubscribe.h"
#include "app/ui/sources/add/RBAddPresenter.h"
#include "ui/IndexPath.h"

namespace pf {
class UserDefaults;
}

namespace lunvex {

class QXEgConfigure;
class RBSourceManager;

class RBSelecteSourceController : public std::enable_shared_from_this<RBSelecteSourceController> {
public:
    using Section = std::pair<std::string, std::vector<RBAddOptionPtr>>;
    struct Environment {
        std::shared_ptr<RBSourceManager> manager;
        QXEgConfigure* siteDB = nullptr;  // the shared one when null
        std::string iconFolderURL;
        // Whether switching batch mode says so (the setting "batchSubscribeRemind").
        std::function<bool()> batchSubscribeRemind;
    };
    static std::shared_ptr<RBSelecteSourceController> create(Environment environment);

    void setPresenter(std::weak_ptr<RBAddPresenter> presenter) { presenter_ = std::move(presenter); }
    // The rows or the selection changed (main thread).
    std::function<void()> rowsChanged;
    std::function<void()> selectionChanged;

    // Batch option ids.
    enum OptionId : long {
        kNewFolder = 1,
        kAddToFolder = 2,
        kSubscribeSelected = 3,
        kSelectAll = 4,
        kDeselect = 5,
        kRemoveForGood = 9
    };

    void setDataSource(std::vector<RBAddOptionPtr> rows);
    void setSections(std::vector<Section> sections);
    bool twoLevel() const { return twoLevel_; }
    long numberOfSections() const { return long(sections_.size()); }
    long numberOfRows(long section) const;
    const std::string& sectionTitle(long section) const;
    RBAddOptionPtr getDatasourceFromIndex(pf::ui::IndexPath indexPath) const;
    bool empty() const;

    // The fixed lists: 1 the recommended feeds (by channel), 2 the featured
    // ones, 0 the deleted feeds (each row bound to its stored source; batch
    // mode can remove them for good, after a confirmation).
    void loadFixedList(std::int64_t ops);
    std::int64_t ops() const { return ops_; }
    bool isDtLoading() const { return loading_; }

    // Batch mode.
    bool isEditing() const { return editing_; }
    // Switches batch mode; nothing while there are no rows.
    void rightNavButtonAction();
    const std::vector<pf::ui::IndexPath>& selectedList() const { return selected_; }
    bool isSelected(pf::ui::IndexPath indexPath) const;
    void didSelectRow(pf::ui::IndexPath indexPath);
    void didDeselectRow(pf::ui::IndexPath indexPath);
    void selectAllSelectedItemsFromTable();
    void deselectSelectedItemsFromTable();

    // The options sheet: (id, title) in order.
    std::vector<std::pair<long, std::string>> optionSheetEntries() const;
    void chooseOption(long id);

    // The batch operations; completion(success) after the toast.
    void setSectedItemToNewAggregateItem(const std::optional<std::string>& name, std::function<void(bool)> completion);
    void addSectedItemToAggregateItem(const std::shared_ptr<class RBSourceAggregateItem>& folder,
                                      std::function<void(bool)> completion);
    void subscriteAllSelectedItem(std::function<void(bool)> completion);

    // The first appearance of any selection screen in this installation
    // ("_add_source_ui_first") switches batch mode on when there are rows.
    void viewDidAppear(pf::UserDefaults& defaults);
    static constexpr const char* kFirstUseDefaultsKey = "_add_source_ui_first";
    // A group row tapped: the screen opens its members.
    std::function<void(const std::shared_ptr<class RBAddOptionFold>&)> foldChosen;

    // A tap outside batch mode; the add button of a row.
    void didTapRow(pf::ui::IndexPath indexPath);
    void addAction(const RBAddOptionPtr& option);

    static RBAddOutcome batchSubscribeOutcome(std::int64_t added, std::int64_t existed, std::int64_t invalid,
                                              std::int64_t failed);
    static RBAddOutcome batchFolderOutcome(bool success, std::int64_t added, std::int64_t existed, std::int64_t failed);
    // "Add %@ Feeds" filled with a count.
    static std::string addFeedsText(std::int64_t count);

private:
    explicit RBSelecteSourceController(Environment environment);
    std::vector<RBAddOptionPtr> selectedOptions() const;
    void runOption(long id);
    void removeSelectedForGood();
    // Runs a batch operation on the user-initiated queue with touches off;
    // success deselects the rows afterwards.
    void runBatch(std::function<void(std::function<void(bool)>)> work);
    void notifySelection();

    Environment env_;
    std::weak_ptr<RBAddPresenter> presenter_;
    std::vector<Section> sections_;
    bool twoLevel_ = false;
    bool editing_ = false;
    bool loading_ = false;
    std::int64_t ops_ = -1;
    std::vector<pf::ui::IndexPath> selected_;
};

}  // namespace lunvex
