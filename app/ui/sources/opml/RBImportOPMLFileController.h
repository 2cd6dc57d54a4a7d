#pragma once
// RBImportOPMLFileController: the candidates of one OPML file. The file is
// read through QXEOPMLDocument off the main thread, every top-level outline
// becoming an RBAOPMLOutLine (already subscribed feeds marked); the title
// view shows RBNavLoadingView while the file loads and RBNavLoadedResult
// after. A fold's screen lists the fold's candidates and has no file.
// Subscribing runs in the source manager off the main thread.
//
// Threads: main thread, except the document's outline block (the reading
// thread) and the subscribing; their results come back on the main queue to
// a controller held weakly.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/feeds/opml/QXEOPMLDocument.h"
#include "app/ui/sources/opml/RBAOPMLOutLine.h"
#include "app/ui/sources/preview/RBScreenFeedback.h"

namespace lunvex {
class RBSourceManager;
}

namespace lunvex::ui {

class RBNavLoadingView;
class RBNavLoadedResult;

class RBImportOPMLFileController : public std::enable_shared_from_this<RBImportOPMLFileController> {
public:
    // An empty manager is the shared one.
    static std::shared_ptr<RBImportOPMLFileController> NewImportOPMLFileController(
        const std::string& fileUrl, std::shared_ptr<RBSourceManager> manager = nullptr);
    // The screen of a fold: its candidates under its title.
    static std::shared_ptr<RBImportOPMLFileController> NewFoldController(const RBAOPMLOutLinePtr& fold,
                                                                        std::shared_ptr<RBSourceManager> manager);
    ~RBImportOPMLFileController();

    RBScreenFeedback feedback;
    // Called on the main queue after the list, the title view or the placeholder changed.
    std::function<void()> onChange;

    void setOpmlFileUrl(const std::string& url);
    const std::string& opmlFileUrl() const { return opmlFileUrl_; }
    bool opmlDocumentLoading() const { return opmlDocumentLoading_.load(); }
    // 0 not loaded yet, 1 loaded, -1 the open failed.
    std::int64_t state() const { return state_; }
    const std::string& title() const { return title_; }
    bool isFoldScreen() const { return isFold_; }

    // ---- the title view
    std::shared_ptr<RBNavLoadingView> navLoadingView();
    std::shared_ptr<RBNavLoadedResult> navLoadedResult();
    // The title view on show (none before the first display update and on a fold screen).
    std::shared_ptr<void> titleView() const { return titleView_; }
    // Its label's text.
    std::string titleViewText() const;
    std::int64_t sourceItemCount() const;

    // ---- the list
    std::vector<RBAOPMLOutLinePtr> dataSource() const { return dataSource_; }
    bool shouldEmptyData() const { return dataSource_.empty(); }
    bool emptyShown() const { return emptyShown_; }
    bool emptyFailed() const { return emptyFailed_; }
    std::string placeholderText() const;
    // The placeholder's button: leaves the screen.
    void emptyAction();

    // Subscribes the candidates (a fold stands for every feed below it) and
    // reports "Add %@ Feeds", "添加失败", "无效源" or "已经添加"; done gets the
    // number added. One subscribing at a time.
    void subscribeOptions(const std::vector<RBAOPMLOutLinePtr>& options,
                          std::function<void(std::int64_t added)> done = {});
    void subscribeAll(std::function<void(std::int64_t added)> done = {}) { subscribeOptions(dataSource_, std::move(done)); }
    bool subscribing() const { return subscribing_; }

    void updateLoadingDocState();

private:
    explicit RBImportOPMLFileController(std::shared_ptr<RBSourceManager> manager);
    void updateNavInfoView();
    void _private_auto_update_empty_Data();

    std::shared_ptr<RBSourceManager> manager_;
    std::string opmlFileUrl_;
    QXEOPMLDocumentPtr opmlDocument_;
    // The candidates the document's outline block made, in document order.
    struct Read {
        std::mutex lock;
        std::vector<RBAOPMLOutLinePtr> outlines;
    };
    std::shared_ptr<Read> read_;
    std::atomic<bool> opmlDocumentLoading_{false};
    std::int64_t state_ = 0;
    std::string title_;
    bool isFold_ = false;
    std::shared_ptr<RBNavLoadingView> navLoadingView_;
    std::shared_ptr<RBNavLoadedResult> navLoadedResult_;
    std::shared_ptr<void> titleView_;
    std::vector<RBAOPMLOutLinePtr> dataSource_;
    bool emptyShown_ = false;
    bool emptyFailed_ = false;
    bool subscribing_ = false;
};

// The file list: one row per file (its name without extension); a row
// opens the file's screen.
class RBImportFilesBaseController {
public:
    struct Row {
        std::string title;
        std::string url;
        std::string iconName;
    };
    explicit RBImportFilesBaseController(std::vector<std::string> inFileUrls);
    virtual ~RBImportFilesBaseController() = default;

    const std::vector<std::string>& inFileUrls() const { return inFileUrls_; }
    const std::vector<Row>& rows() const { return rows_; }
    virtual std::string filesTitleString() const = 0;
    // "%@" for no files, else "%@[%@]" with the number of rows.
    std::string refreshTitle() const;
    void select(std::size_t row);
    virtual void gotoOptionImportFileDetail(const Row& row) { (void)row; }

private:
    std::vector<std::string> inFileUrls_;
    std::vector<Row> rows_;
};

class RBImportOPMLFilesController : public RBImportFilesBaseController {
public:
    using RBImportFilesBaseController::RBImportFilesBaseController;
    std::string filesTitleString() const override;
    // Where a row's file opens; empty: the router's file screen.
    std::function<void(const std::string& url)> openFile;
    void gotoOptionImportFileDetail(const Row& row) override;
};

class RBImportRSSFilesController : public RBImportFilesBaseController {
public:
    using RBImportFilesBaseController::RBImportFilesBaseController;
    std::string filesTitleString() const override;
};

}  // namespace lunvex::ui
