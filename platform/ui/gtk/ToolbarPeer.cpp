// Bar button items as GTK buttons: the toolbar's action bar, and the items of
// a navigation bar.
#include <gtk/gtk.h>

#include "ui/Toolbar.h"
#include "ui/gtk/FramePeer.h"
#include "ui/gtk/ToolbarPeer.h"

namespace pf::ui {

namespace gtk {

namespace toolbar_peer_detail {
void clicked(GtkButton*, gpointer data) { (*static_cast<BarButtonItemPtr*>(data))->sendAction(); }
void freeItem(gpointer data, GClosure*) { delete static_cast<BarButtonItemPtr*>(data); }
}  // namespace toolbar_peer_detail

GtkWidget* makeBarButton(const BarButtonItemPtr& item) {
    GtkWidget* w;
    switch (item->systemItem()) {
        case BarButtonSystemItem::FlexibleSpace:
            w = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
            gtk_widget_set_hexpand(w, TRUE);
            return w;
        case BarButtonSystemItem::FixedSpace:
            w = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
            gtk_widget_set_size_request(w, int(item->width > 0 ? item->width : 8), -1);
            return w;
        case BarButtonSystemItem::Done: w = gtk_button_new_with_label("Done"); break;
        case BarButtonSystemItem::Cancel: w = gtk_button_new_with_label("Cancel"); break;
        case BarButtonSystemItem::Save: w = gtk_button_new_with_label("Save"); break;
        case BarButtonSystemItem::None:
            w = item->imageName().empty() ? gtk_button_new_with_label(item->title().c_str())
                                          : gtk_button_new_from_icon_name(item->imageName().c_str());
            break;
        default: w = gtk_button_new_from_icon_name(iconNameFor(item->systemItem())); break;
    }
    if (!item->title().empty()) gtk_widget_set_tooltip_text(w, item->title().c_str());
    if (item->style == BarButtonItemStyle::Done) gtk_widget_add_css_class(w, "suggested-action");
    gtk_widget_set_sensitive(w, item->isEnabled());
    g_signal_connect_data(w, "clicked", G_CALLBACK(toolbar_peer_detail::clicked), new BarButtonItemPtr(item),
                          toolbar_peer_detail::freeItem, GConnectFlags(0));
    return w;
}

class ToolbarPeer : public ViewPeer {
public:
    explicit ToolbarPeer(Toolbar& toolbar) : toolbar_(toolbar) {
        bar_ = gtk_action_bar_new();
        g_object_ref_sink(bar_);
        sync();
    }
    ~ToolbarPeer() override {
        if (gtk_widget_get_parent(bar_)) gtk_widget_unparent(bar_);
        g_object_unref(bar_);
    }
    void* widget() override { return bar_; }
    void update(ViewChange change) override {
        if (change == ViewChange::Content) sync();
        else if (change != ViewChange::Frame) applyCommon(toolbar_, bar_);
    }
    void addChild(View&, std::size_t) override {}
    void removeChild(View&) override {}

private:
    void sync() {
        for (GtkWidget* w : buttons_) gtk_action_bar_remove(GTK_ACTION_BAR(bar_), w);
        buttons_.clear();
        for (const auto& item : toolbar_.items()) {
            GtkWidget* w = makeBarButton(item);
            gtk_action_bar_pack_start(GTK_ACTION_BAR(bar_), w);
            buttons_.push_back(w);
        }
        applyCommon(toolbar_, bar_);
    }
    Toolbar& toolbar_;
    GtkWidget* bar_;
    std::vector<GtkWidget*> buttons_;
};

}  // namespace gtk

std::unique_ptr<ViewPeer> Toolbar::makePeer() { return std::make_unique<gtk::ToolbarPeer>(*this); }

}  // namespace pf::ui
