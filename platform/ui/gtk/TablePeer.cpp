// The table's peer: a GtkListView over a flat Gio::ListStore of items that
// carry no index (GTK binds inside items-changed, before any renumbering we
// could do), one SignalListItemFactory whose bind asks the table for the
// slot's view at the item's position.
#include <gtkmm.h>

#include <map>

#include "ui/TableView.h"
#include "ui/gtk/FramePeer.h"

namespace pf::ui {

namespace gtk {

class TableItem : public Glib::Object {
public:
    static Glib::RefPtr<TableItem> create() { return Glib::make_refptr_for_instance(new TableItem()); }

protected:
    TableItem() : Glib::ObjectBase(typeid(TableItem)) {}
};

class TablePeer : public ViewPeer {
public:
    explicit TablePeer(TableView& table) : table_(table) {
        store_ = Gio::ListStore<TableItem>::create();
        auto selection = Gtk::NoSelection::create(store_);
        factory_ = Gtk::SignalListItemFactory::create();
        factory_->signal_setup().connect(sigc::mem_fun(*this, &TablePeer::setup));
        factory_->signal_bind().connect(sigc::mem_fun(*this, &TablePeer::bind));
        factory_->signal_unbind().connect(sigc::mem_fun(*this, &TablePeer::unbind));
        factory_->signal_teardown().connect(sigc::mem_fun(*this, &TablePeer::teardown));
        list_ = Gtk::make_managed<Gtk::ListView>(selection, factory_);
        list_->set_single_click_activate(true);
        list_->signal_activate().connect([this](guint position) { table_.activateItem(long(position)); });
        scroller_.set_child(*list_);
        scroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
        table_.setPeerOwnsSlots(true);
        if (table_.numberOfItems() == 0) table_.reloadData();
        splice(0, 0, table_.numberOfItems());
        table_.setStoreSplice([this](long position, long removed, long added) { splice(position, removed, added); });
        applyCommon(table_, GTK_WIDGET(scroller_.gobj()));
        reportDragPhases(table_, GTK_WIDGET(scroller_.gobj()));
        if (auto adj = scroller_.get_vadjustment()) {
            adj->signal_value_changed().connect([this] {
                table_.scrolledByPeer({0, scroller_.get_vadjustment()->get_value()});
            });
        }
    }
    ~TablePeer() override {
        table_.setStoreSplice({});
        if (GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(scroller_.gobj()))) {
            (void)parent;
            gtk_widget_unparent(GTK_WIDGET(scroller_.gobj()));
        }
        // The list goes before the slots it points at.
        scroller_.unset_child();
        slots_.clear();
        table_.setPeerOwnsSlots(false);
    }
    void* widget() override { return scroller_.gobj(); }
    void update(ViewChange change) override {
        if (change == ViewChange::Content) {
            // The model's offset moved (scrollToRow): follow it.
            auto adj = scroller_.get_vadjustment();
            if (adj && std::abs(adj->get_value() - table_.contentOffset().y) > 0.5) adj->set_value(table_.contentOffset().y);
        } else if (change != ViewChange::Frame && change != ViewChange::Display) {
            applyCommon(table_, GTK_WIDGET(scroller_.gobj()));
        }
    }
    void addChild(View&, std::size_t) override {}
    void removeChild(View&) override {}

private:
    struct Slot {
        TableSlot model;
        Gtk::Box* box = nullptr;
        GtkWidget* shownWidget = nullptr;
        View* shownView = nullptr;
    };

    void splice(long position, long removed, long added) {
        std::vector<Glib::RefPtr<TableItem>> items;
        items.reserve(std::size_t(added));
        for (long i = 0; i < added; ++i) items.push_back(TableItem::create());
        store_->splice(guint(position), guint(removed), items);
    }

    void setup(const Glib::RefPtr<Gtk::ListItem>& item) {
        auto slot = std::make_unique<Slot>();
        slot->box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
        slot->box->set_hexpand(true);
        item->set_child(*slot->box);
        slots_[item->gobj()] = std::move(slot);
    }

    void bind(const Glib::RefPtr<Gtk::ListItem>& item) {
        auto it = slots_.find(item->gobj());
        if (it == slots_.end()) return;
        Slot& slot = *it->second;
        ViewPtr view = table_.bindSlot(slot.model, long(item->get_position()));
        if (!view) return;
        if (slot.shownView != view.get()) {
            if (slot.shownWidget) slot.box->remove(*Glib::wrap(slot.shownWidget));
            slot.shownWidget = nullptr;
            slot.shownView = nullptr;
            view->attachPeers();
            if (view->peer()) {
                slot.shownWidget = static_cast<GtkWidget*>(view->peer()->widget());
                gtk_widget_set_hexpand(slot.shownWidget, TRUE);
                gtk_widget_set_vexpand(slot.shownWidget, TRUE);
                gtk_box_append(GTK_BOX(slot.box->gobj()), slot.shownWidget);
                slot.shownView = view.get();
            }
        }
        slot.box->set_size_request(-1, int(slot.model.height));
        item->set_activatable(slot.model.kind == TableSlot::Kind::Row);
    }

    void unbind(const Glib::RefPtr<Gtk::ListItem>& item) {
        auto it = slots_.find(item->gobj());
        if (it != slots_.end()) table_.unbindSlot(it->second->model);
    }

    void teardown(const Glib::RefPtr<Gtk::ListItem>& item) {
        auto it = slots_.find(item->gobj());
        if (it == slots_.end()) return;
        table_.unbindSlot(it->second->model);
        // The box may be gone already (the list is being disposed).
        GtkWidget* shown = it->second->shownWidget;
        if (shown && gtk_widget_get_parent(shown)) gtk_widget_unparent(shown);
        slots_.erase(it);
    }

    TableView& table_;
    Glib::RefPtr<Gio::ListStore<TableItem>> store_;
    Glib::RefPtr<Gtk::SignalListItemFactory> factory_;
    Gtk::ScrolledWindow scroller_;
    Gtk::ListView* list_ = nullptr;
    std::map<GtkListItem*, std::unique_ptr<Slot>> slots_;
};

}  // namespace gtk

std::unique_ptr<ViewPeer> makeTablePeer(TableView& table) { return std::make_unique<gtk::TablePeer>(table); }

}  // namespace pf::ui
