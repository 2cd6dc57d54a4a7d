#pragma once
// RBTableViewController and QXWTableViewController: the two table-screen
// variants beside RBTableCommonViewController, with its reload protocol.
// RBTableViewController is a table controller: its table is its root view,
// its rows are never locked, it registers the plain cell and forwards the
// table's scroll states, and its first appearance neither reloads nor
// refreshes the placeholder. QXWTableViewController (the browser's file,
// download and record lists) turns off the table's automatic insets, offers
// a row-height hook and a tap that ends editing. Main thread only, except the
// reload protocol, which moves itself to the main queue.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/framework/controllers/QXStoryboard.h"
#include "app/ui/tables/RBTableCommonViewController.h"

namespace lunvex::ui {

class RBTableViewController : public RBTableCommonViewController {
public:
    std::string className() const override { return "RBTableViewController"; }
    std::string defaultCasClass() const override { return "bgTView"; }

    void dataSourceLocker() override {}
    void dataSourceUnLocker() override {}
    // Nothing on the first appearance: subclasses refresh the placeholder themselves.
    virtual void autoLoadTableView() {}
    // The table's scroll states (1 drag began … 5 drag ended without motion; edge 0 top, 1 bottom).
    virtual void tableViewScrollFromState(pf::ui::TableView& table, std::int8_t from, std::int8_t to, bool changed,
                                          long edge) {
        (void)table, (void)from, (void)to, (void)changed, (void)edge;
    }

    void loadView() override;
    void viewDidLoad() override;

protected:
    void viewDidLoadConfigContentView();
};

class QXWTableViewController : public RBTableCommonViewController {
public:
    std::string className() const override { return "QXWTableViewController"; }

    // The storyboard a subclass's screens come from (none here).
    virtual std::optional<std::string> StoryboardWithName() const { return std::nullopt; }

    // Puts T's scene, named after T, into T's storyboard (a no-op when T names none).
    template <class T>
    static void registerScene() {
        T probe;
        if (auto storyboard = probe.StoryboardWithName())
            QXStoryboard::registerScene(*storyboard, probe.className(), [] { return std::make_shared<T>(); });
    }
    // A new T from the scene named after T in T's storyboard; nullptr (and a
    // console line) when T names no storyboard, the scene is missing or it
    // makes another class.
    template <class T>
    static std::shared_ptr<T> NewViewController() {
        T probe;
        return std::dynamic_pointer_cast<T>(newViewControllerLike(probe));
    }
    // Runs right after the background is set up.
    virtual void didLoadConfigTableRowHeight() {}
    // A tap on the table ends editing in the view; the tap still reaches the table.
    void addGestureRecognizerForHideKeyBoard();

    void viewDidLoad() override;
    void qxViewDidLoadConfig() override;

    // One section, a row per entry, each a new plain cell; choosing does nothing.
    long numberOfRows(pf::ui::TableView& table, long section) override;
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) override;

private:
    static pf::ui::ViewControllerPtr newViewControllerLike(const QXWTableViewController& probe);
};

}  // namespace lunvex::ui
