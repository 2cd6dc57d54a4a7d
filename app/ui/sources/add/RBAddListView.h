#pragma once
// RBAddListView: the list of the add screens on GTK: a Gtk::ListView over a
// Gio::ListStore of header and row items. Each row kind (section header,
// menu entry, keyword candidate, candidate) has its own factory that makes
// the row's widget when the row is first shown in a slot; a row's widget
// draws what its add cell (RBNSAddMenuCell, RBNSAddKeywordCell, RBNSAddCell)
// shows, and its add button runs the cell's add action. Replacing the rows
// is one splice; a row's state (subscribed, editing, selected) is re-read
// when the row is refreshed. Main thread only.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/sources/manager/RBAddOption.h"

namespace Gtk {
class Widget;
}

namespace lunvex::ui {

struct RBAddListRow {
    enum class Kind { Header, Menu, Keyword, Add };
    Kind kind = Kind::Add;
    std::string header;
    RBAddOptionPtr option;
    bool end = false;  // the last row of its section
    long section = 0, row = 0;
};

class RBAddListView {
public:
    RBAddListView();
    ~RBAddListView();
    RBAddListView(const RBAddListView&) = delete;
    RBAddListView& operator=(const RBAddListView&) = delete;

    Gtk::Widget& widget();
    void setRows(std::vector<RBAddListRow> rows);
    const std::vector<RBAddListRow>& rows() const;
    // Rebinds every shown row (their subscribed marks and editing state).
    void refreshRows();
    // Editing hides the add buttons; selected rows are checked.
    void setEditing(bool editing);
    void setSelected(std::set<long> positions);

    std::function<void(const RBAddListRow&)> activated;
    std::function<void(const RBAddListRow&)> addTapped;
    // The asset's icon name when the icon theme has it, else the stock fallback.
    static std::string shownIcon(const std::string& asset, const char* fallback);
    // How many row widgets each kind's factory made (the slots in use).
    long widgetsMade(RBAddListRow::Kind kind) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lunvex::ui
