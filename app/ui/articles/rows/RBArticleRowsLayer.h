#pragma once
// RBArticleRowsLayer: what an article list shows over its table on the
// desktop in place of the rows' swipe actions: the hover buttons (star,
// read, delete) over the row under the pointer, the row's context menu on a
// right click, and the row keys (s, m, Delete, Return, j, k) of the table
// with focus. Both article list screens put their list table in one. Main
// thread only; made with the screen's widget.
#include <memory>
#include <optional>

#include "app/ui/articles/rows/RBSCListRowActions.h"

namespace Gtk {
class Box;
class Overlay;
class Popover;
class Widget;
}  // namespace Gtk

namespace lunvex::ui {

class RBArticleRowsLayer {
public:
    RBArticleRowsLayer(std::shared_ptr<RBArticleRows> rows, RBSCListRowActionsPtr actions);
    ~RBArticleRowsLayer();
    RBArticleRowsLayer(const RBArticleRowsLayer&) = delete;
    RBArticleRowsLayer& operator=(const RBArticleRowsLayer&) = delete;

    // The table's host under the hover buttons (a managed widget).
    Gtk::Widget* make(std::shared_ptr<pf::ui::TableView> table);
    Gtk::Widget* widget() const;
    // The widget holding the table's peer.
    Gtk::Widget* host() const { return host_; }
    // Drops the widgets' ties to this layer before they go.
    void release();

    void showHoverButtons(std::optional<RBIndexPath> row);
    std::optional<RBIndexPath> hoverRow() const { return hoverRow_; }
    bool showRowMenu(RBIndexPath row, double x, double y);
    std::optional<RBIndexPath> rowAt(double y) const;

    // The list's pulls at the top and bottom edges of its table.
    static void followEdges(pf::ui::TableView& table, std::weak_ptr<class RBBaseRefreshTVController> list);
    // The row keys of a table's host, acting on that table's selected row.
    static void addRowKeys(Gtk::Widget& host, const RBSCListRowActionsPtr& actions, bool searchTable);

private:
    std::shared_ptr<RBArticleRows> rows_;
    RBSCListRowActionsPtr actions_;
    std::shared_ptr<pf::ui::TableView> table_;
    Gtk::Widget* host_ = nullptr;
    Gtk::Overlay* layer_ = nullptr;
    Gtk::Box* hoverBox_ = nullptr;
    Gtk::Popover* rowMenu_ = nullptr;
    std::optional<RBIndexPath> hoverRow_;
};

}  // namespace lunvex::ui
