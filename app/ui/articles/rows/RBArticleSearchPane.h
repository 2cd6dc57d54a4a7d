#pragma once
// RBArticleSearchPane: the search results of an article list screen, shown
// in place of the list's rows while the search text is not blank. It holds
// the results table (laid out in the screen's window model), its host with
// the row keys of the results, and asks for the next page of results when
// the table is pulled at its bottom edge. Both article list screens search
// through one. Main thread only; made with the screen's widget.
#include <functional>
#include <memory>
#include <string>

#include "app/ui/articles/rows/RBSCListRowActions.h"
#include "ui/TableView.h"

namespace Gtk {
class Widget;
}

namespace pf::ui {
class Window;
}

namespace lunvex::ui {

class RBArticleSearchPane {
public:
    // The results table, laid out in window.
    void makeTable(pf::ui::Window& window);
    // The table's host (managed, hidden at first) with the row keys of
    // actions; loadNext runs when the table is pulled at its bottom.
    Gtk::Widget* makeHost(const RBSCListRowActionsPtr& actions, std::function<void()> loadNext);
    const std::shared_ptr<pf::ui::TableView>& table() const { return table_; }
    Gtk::Widget* host() const { return host_; }

    // Text that is not blank shows the results in place of list (which
    // comes back when it is); answers whether the results are shown.
    bool showFor(const std::string& text, Gtk::Widget* list, bool listShown = true);
    bool shown() const;
    static bool isBlank(const std::string& text);
    // Drops the host before the screen's widgets go.
    void release() { host_ = nullptr; }

private:
    std::shared_ptr<pf::ui::TableView> table_;
    Gtk::Widget* host_ = nullptr;
};

}  // namespace lunvex::ui
