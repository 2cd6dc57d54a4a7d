#pragma once
// RBTableHostWidget: holds a table's peer and gives it the widget's whole
// size; the table lays its rows out at that size. Main thread only.
#include <gtkmm/widget.h>

#include <memory>

#include "ui/TableView.h"

namespace lunvex::ui {

class RBTableHostWidget : public Gtk::Widget {
public:
    explicit RBTableHostWidget(std::shared_ptr<pf::ui::TableView> table);
    ~RBTableHostWidget() override;
    // Gives the peer back to the table.
    void release();

protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    std::shared_ptr<pf::ui::TableView> table_;
    GtkWidget* child_ = nullptr;
};

}  // namespace lunvex::ui
