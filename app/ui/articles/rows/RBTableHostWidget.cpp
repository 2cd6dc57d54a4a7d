#include "app/ui/articles/rows/RBTableHostWidget.h"

#include <gtkmm/snapshot.h>

#include "ui/ViewPeer.h"

namespace lunvex::ui {

RBTableHostWidget::RBTableHostWidget(std::shared_ptr<pf::ui::TableView> table) : table_(std::move(table)) {
    set_hexpand(true);
    set_vexpand(true);
    set_focusable(true);
    table_->attachPeers();
    if (auto* peer = table_->peer()) {
        child_ = static_cast<GtkWidget*>(peer->widget());
        gtk_widget_set_parent(child_, gobj());
    }
    // The child goes before GTK finalizes this widget.
    signal_destroy().connect([this] { release(); });
}

RBTableHostWidget::~RBTableHostWidget() { release(); }

void RBTableHostWidget::release() {
    if (child_) gtk_widget_unparent(child_);
    child_ = nullptr;
    table_->detachPeers();
}

void RBTableHostWidget::measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimumBaseline,
                                      int& naturalBaseline) const {
    minimum = 0;
    natural = 400;
    minimumBaseline = naturalBaseline = -1;
}

void RBTableHostWidget::size_allocate_vfunc(int width, int height, int baseline) {
    table_->setFrame(pf::makeRect(0, 0, width, height));
    table_->layoutIfNeeded();
    if (child_) gtk_widget_allocate(child_, width, height, baseline, nullptr);
}

void RBTableHostWidget::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (child_) gtk_widget_snapshot_child(gobj(), child_, snapshot->gobj());
}

}  // namespace lunvex::ui
