#pragma once
// RBSCListRowActions: what the user can do to a row of an article list (a
// feed's, or an aggregate's through its rows) besides opening it: star or
// unstar, mark read or unread, delete or restore (removing the row, or the
// group with its last row); a row without an article offers what its rows
// give it (an aggregate's member header: mark the feed read, take it out). The flags are
// stored through the source manager off the main thread; the row is redrawn
// or removed when it answers. What the platform showed as swipe actions is
// offered as the row's actions (context-menu items and hover buttons) and as
// the list keys: s star, m read or unread, Delete, Return open, j and k the
// next and previous row.
//
// Every step that runs later (the store's answer, the 0.4 s after a delete,
// the menu's delays) holds the actions weakly, keeps the article it acts on
// and finds that article's row again when it runs: a row that is gone meanwhile
// is skipped. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/articles/rows/RBArticleRows.h"

namespace lunvex {
class RBSourceManager;
}

namespace lunvex::ui {

class RBSCListRowActions;
using RBSCListRowActionsPtr = std::shared_ptr<RBSCListRowActions>;

class RBSCListRowActions : public std::enable_shared_from_this<RBSCListRowActions> {
public:
    // The delays of the context menu's delete and open.
    static constexpr double kMenuDeleteDelay = 0.8;
    static constexpr double kMenuOpenDelay = 0.5;

    // The manager's shared one when null.
    static RBSCListRowActionsPtr make(std::shared_ptr<RBArticleRows> rows,
                                      std::shared_ptr<RBSourceManager> manager = nullptr);

    const std::shared_ptr<RBArticleRows>& rows() const { return rows_; }
    // The context menu's delete waits this long (the feed list's by default).
    void setMenuDeleteDelay(double seconds) { menuDeleteDelay_ = seconds; }

    // The row of an article now (list table: by its group and place; search
    // table: its place in the results), none when it is gone.
    std::optional<RBIndexPath> indexPathOf(bool searchTable, const QXEModelPtr& article) const;

    // ---- marks: completion (article, its row when asked, done)
    using MarkCompletion = std::function<void(const QXEModelPtr&, RBIndexPath, bool)>;
    void _marksFavorTableView(bool searchTable, RBIndexPath indexPath, MarkCompletion completion);
    void _marksReadmarkTableView(bool searchTable, RBIndexPath indexPath, MarkCompletion completion);

    // ---- removal
    // removeDB: (article, row, false, done) right after the store changed;
    // completion: (article, row, group removed, done) once the row is handled.
    using RemoveDBBlock = std::function<void(const QXEModelPtr&, RBIndexPath, bool, bool)>;
    using RemoveCompletion = std::function<void(const QXEModelPtr&, RBIndexPath, bool, bool)>;
    void _removeTableView(bool searchTable, RBIndexPath indexPath, bool checkBurn, RemoveDBBlock removeDB,
                          RemoveCompletion completion);
    // Takes a row out of the list table: 2 when its group went with it, 1 the
    // row alone, 0 when there is no such row.
    int _deleteTableViewRow(RBIndexPath indexPath);

    // ---- the row's actions (what were its swipe actions)
    // A row without an article offers what its rows give it.
    using RowAction = RBArticleRowAction;
    std::vector<RowAction> leadingActions(bool searchTable, RBIndexPath indexPath) const;
    std::vector<RowAction> trailingActions(bool searchTable, RBIndexPath indexPath) const;
    // Runs one of them at once (the hover buttons); done reaches the caller.
    bool performRowAction(const std::string& identifier, bool searchTable, RBIndexPath indexPath,
                          std::function<void(bool)> done = {});

    // ---- the context menu's choice: "mark", "favor", "del" (0.8 s later),
    // "open" (0.5 s later); any other does nothing. Always true.
    bool contextMenu(const std::string& identifier, RBIndexPath indexPath, bool searchTable);
    // The handler a list installs on its rows' menu adapters.
    std::function<bool(const std::string& identifier, RBIndexPath indexPath, bool searchTable)> menuHandler();

    // ---- keys of the list with focus (GTK key names): s, m, Delete, Return
    // act on the selected row, j and k select the next and previous row.
    // False for another key or when no row is selected.
    bool keyPressed(const std::string& key, bool searchTable);

private:
    RBSCListRowActions(std::shared_ptr<RBArticleRows> rows, std::shared_ptr<RBSourceManager> manager)
        : rows_(std::move(rows)), manager_(std::move(manager)) {}
    std::shared_ptr<RBSourceManager> manager() const;
    void mark(bool favor, bool searchTable, RBIndexPath indexPath, MarkCompletion completion);
    void redraw(bool searchTable, const QXEModelPtr& article);
    // The row's article, found again later on.
    void later(double seconds, bool searchTable, const QXEModelPtr& article,
               std::function<void(RBSCListRowActions&, RBIndexPath)> step);

    std::shared_ptr<RBArticleRows> rows_;
    std::shared_ptr<RBSourceManager> manager_;
    double menuDeleteDelay_ = kMenuDeleteDelay;
};

}  // namespace lunvex::ui
