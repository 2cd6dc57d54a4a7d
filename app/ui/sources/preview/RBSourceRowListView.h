#pragma once
// RBSourceRowListView: the GTK side of the preview, picker and OPML import
// lists: a Gtk::ListView over a Gio::ListStore of header and row items (one
// factory; header items drawn as section titles), replaced in one splice,
// with an overlay for toasts and a status page for an empty list. The
// controllers keep every row; this only draws what they give. Main thread only.
#include <gtkmm.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/sources/preview/RBScreenFeedback.h"

typedef struct _AdwToastOverlay AdwToastOverlay;

namespace lunvex::ui {

struct RBSourceListRow {
    bool header = false;
    std::string title;
    std::string subtitle;
    bool checked = false;
    // What the controller knows the row by.
    std::size_t section = 0, row = 0;
};

class RBSourceRowListView : public Gtk::Box {
public:
    enum class Selection { Single, Multiple };
    explicit RBSourceRowListView(Selection selection = Selection::Single);
    ~RBSourceRowListView() override;

    // A click on a row (never a header).
    std::function<void(const RBSourceListRow& row)> onActivate;
    void setTitle(const std::string& title);
    void setRows(const std::vector<RBSourceListRow>& rows);
    // The placeholder instead of the list; an empty title shows the list.
    void setPlaceholder(const std::string& title, const std::string& buttonTitle, std::function<void()> action);
    // Toasts, messages, sheets and prompts over this widget's window.
    RBScreenFeedback feedback();
    // The buttons beside the title (Done, Subscribe ...).
    Gtk::Box& toolbar() { return toolbar_; }
    Gtk::ListView& listView() { return *list_; }
    std::size_t rowCount() const;
    // Rows chosen in the multiple-selection model, mirrored from the controller.
    void setChecked(const std::vector<std::size_t>& positions);
    // The row at the top edge after a scroll (none when nothing is shown there).
    std::function<void(const std::optional<RBSourceListRow>& row)> onTopRow;
    // Draws the header of the section as the current one (none: no header).
    void setMarkedSection(std::optional<std::size_t> section);
    std::optional<std::size_t> markedSection() const { return markedSection_; }
    // Reports the row at the top edge now.
    void checkTopRow();

private:
    class Item;
    void showToast(const std::string& text);

    Gtk::Box header_{Gtk::Orientation::HORIZONTAL};
    Gtk::Label title_;
    Gtk::Box toolbar_{Gtk::Orientation::HORIZONTAL};
    Gtk::Stack stack_;
    Gtk::ScrolledWindow scroller_;
    Gtk::ListView* list_ = nullptr;
    Glib::RefPtr<Gio::ListStore<Glib::Object>> store_;
    Glib::RefPtr<Gtk::SelectionModel> selection_;
    std::vector<RBSourceListRow> rows_;
    std::map<Gtk::Widget*, guint> bound_;  // row widgets shown, by their position
    std::optional<std::size_t> markedSection_;
    GtkWidget* status_ = nullptr;
    GtkWidget* statusButton_ = nullptr;
    std::function<void()> placeholderAction_;
    AdwToastOverlay* overlay_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lunvex::ui
