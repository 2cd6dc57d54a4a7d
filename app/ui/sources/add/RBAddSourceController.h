#pragma once
// RBAddSourceController: the add-subscription screen without its views. It
// holds the fixed menu of ways to add and the candidates for the search
// text: the text as an http and as an https address, the site database's
// matching feeds and the in-app news channel. Each search runs on the
// user-initiated queue and its answer is shown only while its text is still
// the current one; taps route through the presenter and the menu handler.
// Main thread, except searchSiteKeyword, which runs on a worker.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/sources/manager/RBAddOption.h"
#include "app/ui/sources/add/RBAddOptionFactories.h"
#include "app/ui/sources/add/RBAddOptionSubscribe.h"
#include "app/ui/sources/add/RBAddPresenter.h"

namespace lunvex {

class QXEgConfigure;
class RBSourceManager;

// Which cell a row shows.
enum class RBAddCellKind { Menu, Keyword, Add };

class RBAddSourceController : public std::enable_shared_from_this<RBAddSourceController> {
public:
    struct Environment {
        std::shared_ptr<RBSourceManager> manager;
        QXEgConfigure* siteDB = nullptr;  // the shared one when null
        std::string iconFolderURL;        // where site-database icon names live
    };
    static std::shared_ptr<RBAddSourceController> create(Environment environment);

    void setPresenter(std::weak_ptr<RBAddPresenter> presenter) { presenter_ = std::move(presenter); }
    // Hears each change of the result list (main thread).
    std::function<void()> resultsChanged;
    // A menu entry chosen: (type, entry); types 0 and 2 open the featured and
    // recommended lists (sourceOptionOps gives their list code).
    std::function<void(const std::shared_ptr<RBAddSelectOption>&)> menuEntryChosen;
    static std::optional<std::int64_t> sourceOptionOps(std::int64_t type);

    const std::vector<std::shared_ptr<RBAddSelectOption>>& menuRows() const { return menu_; }
    std::vector<RBAddOptionPtr> results() const;
    const std::optional<std::string>& key() const { return key_; }
    // How many searches were started (a retyped text starts none).
    long searchesStarted() const { return searchesStarted_; }

    // The search text changed.
    void updateSearchText(const std::string& text);
    // The candidates for a text; none when cancel answered true. Worker thread.
    std::optional<std::vector<RBAddOptionPtr>> searchSiteKeyword(const std::string& text,
                                                                 const std::function<bool(const std::string&)>& cancel);

    static RBAddCellKind cellKind(const RBAddOption& option);
    // The cell class's height, raised to the next whole point.
    static double rowHeight(RBAddCellKind kind);
    // Menu cells and candidate cells add; keyword cells do not.
    static bool hasAddAction(RBAddCellKind kind) { return kind != RBAddCellKind::Keyword; }

    void didSelectMenuRow(long row);
    void didSelectResult(long row);
    // The add button of a row's cell: subscribes a candidate not yet
    // subscribed; shown (when given) hears how it ended, so the row can show it.
    void addAction(const RBAddOptionPtr& option, RBAddOptionCompletion shown = {});

private:
    explicit RBAddSourceController(Environment environment);
    QXEgConfigure& siteDB() const;

    Environment env_;
    std::weak_ptr<RBAddPresenter> presenter_;
    std::vector<std::shared_ptr<RBAddSelectOption>> menu_;
    std::optional<std::string> key_;
    // The key as the worker sees it (the cancel test reads it off the main thread).
    mutable std::mutex keyLock_;
    std::optional<std::string> workerKey_;
    mutable std::mutex locker_;
    std::vector<RBAddOptionPtr> results_;
    long searchesStarted_ = 0;
};

}  // namespace lunvex
