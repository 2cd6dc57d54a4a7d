#pragma once
// RBSourceListViewController: the feeds list. Every subscribed feed grouped
// by the first letter of its title (A to Z, "#"), under three header rows
// (new subscription, interest folder, account), with the letter index beside
// it and the feed count below. The controller holds the sections, index,
// count and flags and runs the row actions and deletions without a display;
// its peer (set while the screen is shown) mirrors each change: a rebuild is
// one reload, a deletion removes one row or one section. Rebuilds follow the
// source manager's add and delete notifications. A deletion acts on the
// source captured when it was asked for, after both confirmations, and calls
// the source manager without holding the data-source lock. Main thread,
// except the groupings built off it.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/sources/manager/RBFirstLetter.h"
#include "app/sources/manager/RBSourceProtocols.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/IndexPath.h"

namespace lunvex {
class RBSourceManager;
}

namespace lunvex::ui {

class BRBaseListEmpty;

// What the list's display does for the controller; every call is on the main thread.
class RBSourceListPeer {
public:
    virtual ~RBSourceListPeer() = default;
    virtual void reloadData() {}
    // Before the controller's sections changed: the row or section to take away.
    virtual void deleteRow(pf::ui::IndexPath indexPath) { (void)indexPath; }
    virtual void deleteSection(long section) { (void)section; }
    virtual void footerChanged() {}
    virtual void placeholderChanged() {}
    virtual void setInteractionEnabled(bool enabled) { (void)enabled; }
    virtual void showWait(const std::string& text) { (void)text; }
    virtual void hideWait() {}
    // An action sheet (Cancel and one destructive entry); true for the destructive one.
    virtual void confirmSheet(const std::string& title, const std::string& destructive,
                              std::function<void(bool)> answer) {
        (void)title, (void)destructive, (void)answer;
    }
    // A message with "Cancel" and one more entry; true for that entry.
    virtual void confirmMessage(const std::string& message, const std::string& confirm,
                                std::function<void(bool)> answer) {
        (void)message, (void)confirm, (void)answer;
    }
};

struct RBSourceListEnvironment {
    std::shared_ptr<RBSourceManager> manager;  // the shared manager when null
    pf::NotificationCenter* center = nullptr;  // the default centre when null
    // How long a deleted row stays on screen before it goes.
    std::chrono::milliseconds rowUpdateDelay{400};
};

class RBSourceListViewController : public std::enable_shared_from_this<RBSourceListViewController> {
public:
    using Row = RBFirstLetter::Row;
    using Section = RBFirstLetter::Section;
    using Completion = std::function<void(bool)>;

    using Environment = RBSourceListEnvironment;

    static std::shared_ptr<RBSourceListViewController> make(Environment environment = {});
    virtual ~RBSourceListViewController();

    void setPeer(std::weak_ptr<RBSourceListPeer> peer) { peer_ = std::move(peer); }
    std::shared_ptr<RBSourceListPeer> peer() const { return peer_.lock(); }
    // Runs work later on the main queue while the controller lives.
    void later(std::chrono::milliseconds delay, std::function<void(RBSourceListViewController&)> work);

    // ---- hooks a variant replaces
    virtual std::string firstLetterTitle() const;
    // A new grouping of every feed; callable from any thread.
    virtual std::shared_ptr<RBFirstLetter> firstLetterLoading();
    virtual std::shared_ptr<BRBaseListEmpty> loadEmptyObject();
    virtual void emptyAction() {}

    // ---- life cycle
    // Observes the notifications (once).
    void viewDidLoad();
    // The first load: the grouping off the main thread, then the rebuild.
    void viewWillAppear();
    bool inloading() const { return inloading_; }

    // ---- data
    void updateFirstLetterObject(const std::shared_ptr<RBFirstLetter>& grouping);
    const std::shared_ptr<RBFirstLetter>& firstLetter() const { return firstLetter_; }
    // A copy of the sections, taken under the lock.
    std::vector<Section> dataSource() const;
    long numberOfSections() const;
    long numberOfRows(long section) const;
    Row _objectFromDataSource(pf::ui::IndexPath indexPath) const;
    // Where a row is now; none when it left the list.
    std::optional<pf::ui::IndexPath> indexPathOf(const Row& row) const;
    const std::vector<std::string>& rightLetters() const { return rightLetters_; }
    // The section an index title leads to.
    std::optional<long> sectionForIndexTitle(const std::string& title) const;
    std::optional<long> itemTotoal() const { return itemTotoal_; }
    void setItemTotoal(std::optional<long> total);
    // The footer's text ("%@个订阅源"), empty without feeds.
    std::string footerText() const;
    bool fistSectionNotShow() const;
    int swipeOption() const { return swipeOption_; }
    bool shouldShowPlaceholder() const;
    std::shared_ptr<BRBaseListEmpty> placeholder() const { return placeholder_; }

    // ---- row actions
    // A tap: header rows by id, sources open their settings.
    virtual void didSelectRow(pf::ui::IndexPath indexPath);
    // The badge of a source row: its article list.
    void tapBadge(pf::ui::IndexPath indexPath);
    // Whether the row offers "会话" (add to the home list) / "查看" and "删除".
    virtual bool canAddToSession(pf::ui::IndexPath indexPath) const;
    virtual bool canViewAndDelete(pf::ui::IndexPath indexPath) const;
    void _makeSessionTableViewIndexPath(pf::ui::IndexPath indexPath, Completion completion);
    void _gotoSessionTableViewIndexPath(pf::ui::IndexPath indexPath, Completion completion);
    // The delete action: the sheet, then the message, then the deletion of
    // the row's source as it was when asked.
    void swipeDelete(pf::ui::IndexPath indexPath, Completion completion);
    // The second question and the deletion of source.
    void _deleteTableViewIndexPath(const Row& source, bool shouldDelRow, Completion completion);
    void pv_deleteTableViewIndexPath(const Row& source, bool shouldDelRow, Completion completion);

    // ---- search (where a variant shows the search bar)
    // A new query (trimmed): the walk runs off the main thread; a newer or
    // emptied query drops the answer of an older one.
    void updateSearchText(const std::string& text);
    const std::string& key() const { return key_; }
    std::vector<Row> searchResultDataSource() const;
    // Feeds of the list that match key, in list order; stops once cancelled.
    std::vector<Row> _searchSiteKeyword(const std::string& key, const std::function<bool()>& cancelled) const;
    // Called when the results changed.
    std::function<void()> searchResultsChanged;

    // ---- navigation (the router by default)
    virtual void gotoAddController();
    virtual void gotoAddInterestClipNavController();
    virtual void gotoAccountListController() {}
    virtual void openSourceSettings(const RBRssPtr& source);
    virtual void openArticleList(const RBRssPtr& source);

protected:
    explicit RBSourceListViewController(Environment environment);
    std::shared_ptr<RBSourceManager> manager() const;
    pf::NotificationCenter& center() const;
    void addItemNotification(const pf::Notification& notification);
    void delItemNotification(const pf::Notification& notification);
    void _private_auto_update_empty_Data();

private:
    Environment env_;
    std::weak_ptr<RBSourceListPeer> peer_;
    mutable std::mutex locker_;
    std::vector<Section> dataSource_;  // guarded by locker_
    std::shared_ptr<RBFirstLetter> firstLetter_;
    std::vector<std::string> rightLetters_;
    std::optional<long> itemTotoal_;
    std::shared_ptr<BRBaseListEmpty> placeholder_;
    bool inloading_ = false;
    bool loaded_ = false;
    int swipeOption_ = 0;
    // Counts replacements of the sections: a delayed row deletion is dropped
    // when the list was reloaded since.
    std::uint64_t generation_ = 0;
    std::vector<pf::NotificationCenter::Token> tokens_;
    std::string key_;
    std::vector<Row> searchResults_;  // guarded by locker_
    // Bumped by every query: a walk of an older one stops.
    std::shared_ptr<std::atomic<std::uint64_t>> searchGeneration_ = std::make_shared<std::atomic<std::uint64_t>>(0);
};

}  // namespace lunvex::ui
