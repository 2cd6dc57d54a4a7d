#pragma once
// RBFlagTableViewController: the favourites (0), deleted (1) and history (2)
// lists across all sources, newest flag time first, paged through the
// source manager: the first and every newer page hold 10 articles, every
// older page 20. It answers the swipe actions, the clear button and the
// reader's steps through the list. No widget: the screen shows it through
// an RBArticleListTable (one section).
//
// Threads: main thread, except the reader navigation, which the reader calls
// from its own queue; it reads rows only under locker() and queues scrolling
// and row changes on the main queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEModel.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/articles/list/RBBaseRefreshTVController.h"
#include "app/ui/sources/home/RBReaderNavigation.h"

namespace lunvex::ui {

class RBFlagTableViewController : public RBBaseRefreshTVController {
public:
    // Without a manager the shared one is used.
    static std::shared_ptr<RBFlagTableViewController> make(std::int64_t flagType,
                                                           std::shared_ptr<RBSourceManager> manager = nullptr);

    ~RBFlagTableViewController() override;

    std::int64_t flagType() const { return flagType_; }
    bool isFavorTypeMode() const { return flagType_ == 0; }
    bool isDelteTypeMode() const { return flagType_ == 1; }
    bool isHistoryTypeMode() const { return flagType_ == 2; }
    // The list's title and its clear button; empty for an unknown type.
    std::string title() const;
    std::string clearButtonTitle() const;

    // Paging.
    void viewDidLoad() override;
    long loadNextPageSize() const override { return 2 * RBBaseRefreshTVController::loadNextPageSize(); }
    bool shouldSkipToEnd() const override { return false; }
    void _loadSkipToEndAction() override {}
    void _loadSetAction();
    void _loadPreMoreAction() override;
    void _loadNextMoreAction() override;
    using LoadCompletion = std::function<void(bool loaded)>;
    // option 1 first page, 2 newer than the anchor, 3 older; refused (NO at
    // once) while another load runs. Callable from any thread.
    void asynLoadMode(const QXEModelPtr& anchor, std::int64_t option, LoadCompletion completion);
    std::int64_t loadingOption() const;
    bool isloadingOption() const { return loadingOption() > 0; }

    // Rows (under locker).
    std::vector<QXEModelPtr> rows();
    long rowCount();
    QXEModelPtr rowAt(long row);
    std::optional<long> rowOfModel(const QXEModelPtr& model);
    // 1 first row, 2 last row, 3 alone.
    static int cornerTypeFor(long row, long count);
    void _deleteTableViewRow(long row);
    // Articles destroyed elsewhere leave the list.
    void shouldCheckDataSourceDestroyModels();

    // Swipe actions: (article, row, succeeded), on the main queue. The row
    // is found again by its article when the answer comes.
    using RowCompletion = std::function<void(const QXEModelPtr&, long, bool)>;
    void _cellSwipFavorTableViewIndexPath(long row, RowCompletion completion);
    void _cellSwipMarkTableViewIndexPath(long row, RowCompletion completion);
    void _cellSwipDeleteTableViewIndexPath(long row, RowCompletion completion);
    void _cellSwipCancelDeleteTableViewIndexPath(long row, RowCompletion completion);
    // The swipe titles of a row's article.
    std::string leadingSwipeTitle(const QXEModelPtr& model) const;
    std::vector<std::string> trailingSwipeTitles(const QXEModelPtr& model) const;

    // The clear button: nothing on an empty list; otherwise confirm asks the
    // user (the action sheet) and answers whether to go on; done gets the
    // success once the batch ran.
    using Confirm = std::function<void(std::function<void(bool)> answer)>;
    void rightNavButtonAction(Confirm confirm, std::function<void(bool)> done = nullptr);

    // Reading.
    using ReadModelFactory = std::function<shell::RBReadModelPtr(const QXEModelPtr&)>;
    // The program sets the reader's read model here.
    static void setReadModelFactory(ReadModelFactory factory);
    shell::RBReadModelPtr buildReadMode(const QXEModelPtr& model) const;
    std::optional<long> indexPathForModel(const shell::RBReadModelPtr& model);
    shell::RBReadModelPtr getReadMode(const shell::RBReadModelPtr& model, bool previous, bool scrollToRow);
    // The block the reader steps with.
    RBReaderNavigationBlock readerNavigation();
    // Opens the article in the reader; false (and the failure message) when
    // it has nothing to show.
    bool _gotoShowMode(const QXEModelPtr& model);

    // The screen hears these: a row to refresh, the view's touch handling,
    // a failure message.
    std::function<void(long row)> onRowChanged;
    std::function<void(bool enabled)> onInteraction;
    std::function<void(const std::string&)> onFailMessage;
    std::function<void(long row)> onScrollToRow;

protected:
    RBFlagTableViewController(std::int64_t flagType, std::shared_ptr<RBSourceManager> manager);

private:
    void mergePage(const std::vector<QXEModelPtr>& page, bool newer, bool hadOffset, std::int64_t before,
                   std::int64_t after, LoadCompletion completion);
    void finishLoad(bool loaded, const LoadCompletion& completion);
    void setLoadingOption(std::int64_t option);
    void interaction(bool on);
    void removeRowOf(const QXEModelPtr& model);
    void refreshRowOf(const QXEModelPtr& model);
    long findRow(const QXEModelPtr& model);
    std::optional<double> flagTime(const QXEModelPtr& model) const;
    std::shared_ptr<RBSourceManager> manager();

    std::int64_t flagType_;
    std::mutex managerMutex_;
    std::shared_ptr<RBSourceManager> manager_;
    mutable std::mutex loadingMutex_;
    std::int64_t loadingOption_ = 0;
    std::vector<QXEModelPtr> dataSource_;
    int busy_ = 0;
    std::uint64_t destroyToken_ = 0;
};

using RBFlagTableViewControllerPtr = std::shared_ptr<RBFlagTableViewController>;

}  // namespace lunvex::ui
