#pragma once
// RBArticleRows: what the row actions need of an article list's rows,
// whichever list shows them (a feed's groups, an aggregate's member blocks
// or its flat list): the article at a row of the list table or of the
// search results, an article's row found again later, the table that shows
// either, the removal of an article's row as one batch of the table, the
// opening of a row and the menu of a shown row. A row that holds no article
// (an aggregate's member header) may bring actions of its own. Main thread
// only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEModel.h"
#include "app/ui/articles/list/RBArticleListTable.h"
#include "app/ui/articles/model/RBListChanges.h"
#include "ui/TableView.h"

namespace lunvex::ui {

class RBModelCellAdapter;

// One of a row's actions (what were its swipe actions).
struct RBArticleRowAction {
    std::string identifier;  // "favor", "del", "mark"
    std::string title;       // localized
    bool destructive = false;
    std::string background;  // theme variable, empty for the default
};

class RBArticleRows {
public:
    virtual ~RBArticleRows() = default;

    // The article at a row of either table (none out of range or for a row
    // of another kind).
    virtual QXEModelPtr entryAt(bool searchTable, RBIndexPath indexPath) const = 0;
    virtual pf::ui::TableView* tableFor(bool searchTable) const = 0;
    // The row of an article now, none when it is gone.
    virtual std::optional<RBIndexPath> indexPathOf(bool searchTable, const QXEModelPtr& article) const = 0;
    // Takes an article's row out of the list's data and the list table in
    // one batch: 2 when its group went with it, 1 the row alone, 0 when
    // there is no such row.
    virtual int deleteArticleRow(RBIndexPath indexPath) = 0;
    virtual void setUserInteractionEnabled(bool on) = 0;
    // What choosing the row does.
    virtual void openRow(bool searchTable, RBIndexPath indexPath) = 0;
    // The menu of a shown row (null for a row that is not shown); its list
    // items come back through menuChosen.
    virtual std::shared_ptr<RBModelCellAdapter> menuAdapterForRow(pf::ui::TableView& table, RBIndexPath indexPath) = 0;
    // The rows of the list table that meet the viewport, top to bottom.
    virtual std::vector<RBIndexPath> visibleRows() const = 0;

    // ---- rows that hold no article
    virtual std::vector<RBArticleRowAction> otherRowActions(RBIndexPath indexPath) const {
        (void)indexPath;
        return {};
    }
    // Runs one of them; false when the row has no such action.
    virtual bool performOtherRowAction(const std::string& identifier, RBIndexPath indexPath,
                                       std::function<void(bool)> done) {
        (void)identifier, (void)indexPath, (void)done;
        return false;
    }

    std::function<bool(const std::string& identifier, RBIndexPath indexPath, bool searchTable)> menuChosen;
};

// The rows of a list shown in a table: the table's data source and
// delegate, the table the list hands its merges to and the rows of the row
// actions, with the 10-point band under each section.
class RBArticleRowsTable : public pf::ui::TableViewDataSource,
                           public pf::ui::TableViewDelegate,
                           public RBArticleListTable,
                           public RBArticleRows {
public:
    static constexpr double kFooterHeight = 10;
    // visibleRows answers for both sides.
    std::vector<RBIndexPath> visibleRows() const override = 0;
};

// A plain header or footer band of a table.
std::shared_ptr<pf::ui::TableViewHeaderFooterView> RBPlainBand(const std::string& identifier, double width,
                                                               double height);

// The menu adapter of a shown article row, whose list items go to the rows'
// menuChosen with the row the cell shows when one is chosen; null for a row
// that is not shown or holds no article.
std::shared_ptr<RBModelCellAdapter> RBArticleRowMenuAdapter(const std::weak_ptr<RBArticleRows>& rows,
                                                            pf::ui::TableView& table, RBIndexPath indexPath,
                                                            bool searchTable);

// Applies one merge to a table as one batch: deletions in the old layout,
// then insertions in the new; then the shown rows whose corners changed get them.
void RBApplyListChanges(pf::ui::TableView& table, const RBListChanges& changes);

// The bound rows of a table that meet its viewport, top to bottom.
std::vector<RBIndexPath> RBRowsInViewport(pf::ui::TableView& table);

}  // namespace lunvex::ui
