// Uniform collections on a GtkGridView over a flat lazy list of items that
// carry no index; bind asks the collection for the slot's view at the position.
#include <gtkmm.h>

#include <algorithm>
#include <map>

#include "ui/CollectionView.h"
#include "ui/gtk/FramePeer.h"
#include "ui/gtk/LazyListModel.h"

namespace pf::ui {

namespace gtk {

class CollectionGridPeer : public ViewPeer {
public:
    explicit CollectionGridPeer(CollectionView& view) : view_(view) {
        items_ = lazyListModelNew();
        factory_ = Gtk::SignalListItemFactory::create();
        factory_->signal_setup().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
            auto slot = std::make_unique<Slot>();
            slot->box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
            // Sized before the first bind: the grid counts rows from it.
            Size size = view_.layout().layoutAttributesForItem({0, 0}).frame.size;
            if (auto* flow = dynamic_cast<FlowLayout*>(&view_.layout())) size = flow->itemSize;
            slot->box->set_size_request(int(size.width), int(size.height));
            item->set_child(*slot->box);
            slots_[item->gobj()] = std::move(slot);
        });
        factory_->signal_bind().connect(sigc::mem_fun(*this, &CollectionGridPeer::bind));
        factory_->signal_unbind().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
            auto it = slots_.find(item->gobj());
            if (it != slots_.end()) view_.unbindSlot(it->second->model);
        });
        factory_->signal_teardown().connect([this](const Glib::RefPtr<Gtk::ListItem>& item) {
            auto it = slots_.find(item->gobj());
            if (it == slots_.end()) return;
            view_.unbindSlot(it->second->model);
            GtkWidget* shown = it->second->shownWidget;
            if (shown && gtk_widget_get_parent(shown)) gtk_widget_unparent(shown);
            slots_.erase(it);
        });
        grid_ = Gtk::make_managed<Gtk::GridView>(Glib::wrap(gtk_no_selection_new(G_LIST_MODEL(g_object_ref(items_)))),
                                                 factory_);
        grid_->set_single_click_activate(true);
        syncColumns();
        grid_->signal_activate().connect([this](guint position) { view_.selectItem(view_.indexPathForFlat(long(position))); });
        scroller_.set_child(*grid_);
        scroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
        view_.setPeerOwnsSlots(true);
        if (view_.numberOfSections() == 0) view_.reloadData();
        splice(0, 0, view_.flatItemCount());
        view_.setStoreSplice([this](long p, long r, long a) { splice(p, r, a); });
        applyCommon(view_, GTK_WIDGET(scroller_.gobj()));
    }
    ~CollectionGridPeer() override {
        view_.setStoreSplice({});
        if (gtk_widget_get_parent(GTK_WIDGET(scroller_.gobj()))) gtk_widget_unparent(GTK_WIDGET(scroller_.gobj()));
        scroller_.unset_child();
        slots_.clear();
        g_object_unref(items_);
        view_.setPeerOwnsSlots(false);
    }
    void* widget() override { return scroller_.gobj(); }
    void update(ViewChange change) override {
        if (change == ViewChange::Frame) syncColumns();
        if (change != ViewChange::Frame && change != ViewChange::Display && change != ViewChange::Content) {
            applyCommon(view_, GTK_WIDGET(scroller_.gobj()));
        }
    }
    void addChild(View&, std::size_t) override {}
    void removeChild(View&) override {}

private:
    struct Slot {
        CollectionSlot model;
        Gtk::Box* box = nullptr;
        GtkWidget* shownWidget = nullptr;
        View* shownView = nullptr;
    };

    // GTK 4.8 keeps a fixed number of rows of max-columns items alive: a
    // generous maximum binds hundreds of unseen cells. Use the columns that fit.
    void syncColumns() {
        Size item{50, 50};
        double spacing = 10;
        if (auto* flow = dynamic_cast<FlowLayout*>(&view_.layout())) item = flow->itemSize, spacing = flow->minimumInteritemSpacing;
        int columns = std::max(1, int((view_.frame().size.width + spacing) / std::max(1.0, item.width + spacing)));
        if (int(grid_->get_max_columns()) == columns) return;
        grid_->set_min_columns(guint(columns));
        grid_->set_max_columns(guint(columns));
    }

    void splice(long position, long removed, long added) {
        lazyListModelSplice(items_, guint(position), guint(removed), guint(added));
    }

    void bind(const Glib::RefPtr<Gtk::ListItem>& item) {
        auto it = slots_.find(item->gobj());
        if (it == slots_.end()) return;
        Slot& slot = *it->second;
        ViewPtr v = view_.bindSlot(slot.model, long(item->get_position()));
        if (slot.shownView != v.get()) {
            if (slot.shownWidget && gtk_widget_get_parent(slot.shownWidget)) gtk_widget_unparent(slot.shownWidget);
            slot.shownWidget = nullptr;
            slot.shownView = nullptr;
            v->attachPeers();
            if (v->peer()) {
                slot.shownWidget = static_cast<GtkWidget*>(v->peer()->widget());
                gtk_box_append(GTK_BOX(slot.box->gobj()), slot.shownWidget);
                slot.shownView = v.get();
            }
        }
        Size s = v->frame().size;
        slot.box->set_size_request(int(s.width), int(s.height));
    }

    CollectionView& view_;
    GListModel* items_ = nullptr;
    Glib::RefPtr<Gtk::SignalListItemFactory> factory_;
    Gtk::ScrolledWindow scroller_;
    Gtk::GridView* grid_ = nullptr;
    std::map<GtkListItem*, std::unique_ptr<Slot>> slots_;
};

}  // namespace gtk

std::unique_ptr<ViewPeer> makeCollectionGridPeer(CollectionView& view) {
    return std::make_unique<gtk::CollectionGridPeer>(view);
}

}  // namespace pf::ui
