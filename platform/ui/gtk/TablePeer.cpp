// The table's peer: a GtkListView over a flat lazy list of items that
// carry no index (GTK binds inside items-changed, before any renumbering we
// could do), one SignalListItemFactory whose bind asks the table for the
// slot's view at the item's position. Each slot is a row box: the editing
// control, the cell, the reorder handle. The list lies in an overlay over the
// background view (the list is then transparent).
#include <gtkmm.h>

#include <algorithm>
#include <map>
#include <optional>

#include "ui/TableView.h"
#include "ui/gtk/FramePeer.h"
#include "ui/gtk/LazyListModel.h"

namespace pf::ui {

namespace gtk {

class TablePeer : public ViewPeer {
public:
    explicit TablePeer(TableView& table) : table_(table) {
        // Items are made only for the rows GTK shows.
        items_ = lazyListModelNew();
        auto selection = Glib::wrap(gtk_no_selection_new(G_LIST_MODEL(g_object_ref(items_))));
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
        root_ = gtk_overlay_new();
        g_object_ref_sink(root_);
        background_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_widget_set_hexpand(background_, TRUE);
        gtk_widget_set_vexpand(background_, TRUE);
        gtk_overlay_set_child(GTK_OVERLAY(root_), background_);
        gtk_overlay_add_overlay(GTK_OVERLAY(root_), GTK_WIDGET(scroller_.gobj()));
        gtk_overlay_set_measure_overlay(GTK_OVERLAY(root_), GTK_WIDGET(scroller_.gobj()), TRUE);
        editingSeen_ = table_.editingGeneration();
        table_.setPeerOwnsSlots(true);
        if (table_.numberOfItems() == 0) table_.reloadData();
        splice(0, 0, table_.numberOfItems());
        table_.setStoreSplice([this](long position, long removed, long added) { splice(position, removed, added); });
        applyCommon(table_, root_);
        reportDragPhases(table_, GTK_WIDGET(scroller_.gobj()));
        if (auto adj = scroller_.get_vadjustment()) {
            adj->signal_value_changed().connect([this] {
                // Scrolled before the deferred rows were made: make them now.
                if (!deferred_.empty()) bindDeferred(deferred_.size());
                table_.scrolledByPeer({0, scroller_.get_vadjustment()->get_value()});
            });
        }
    }
    ~TablePeer() override {
        table_.setStoreSplice({});
        if (gtk_widget_get_parent(root_)) gtk_widget_unparent(root_);
        if (backgroundWidget_) gtk_box_remove(GTK_BOX(background_), backgroundWidget_);
        gtk_overlay_remove_overlay(GTK_OVERLAY(root_), GTK_WIDGET(scroller_.gobj()));
        if (flushIdle_) g_source_remove(flushIdle_);
        if (deferIdle_) g_source_remove(deferIdle_);
        deferred_.clear();
        // The list goes before the slots it points at.
        scroller_.unset_child();
        for (auto& [item, slot] : slots_) {
            if (slot->binding) release(std::move(slot->binding));
        }
        for (auto& [item, binding] : pending_) release(std::move(binding));
        slots_.clear();
        pending_.clear();
        free_.clear();
        g_object_unref(root_);
        g_object_unref(items_);
        table_.setPeerOwnsSlots(false);
    }
    void* widget() override { return root_; }
    void update(ViewChange change) override {
        if (change == ViewChange::Content) {
            // The model's offset moved (scrollToRow): follow it.
            auto adj = scroller_.get_vadjustment();
            if (adj && std::abs(adj->get_value() - table_.contentOffset().y) > 0.5) adj->set_value(table_.contentOffset().y);
            // Editing switched: the bound rows' controls only.
            if (editingSeen_ != table_.editingGeneration()) {
                editingSeen_ = table_.editingGeneration();
                for (auto& [item, slot] : slots_) syncControls(*slot);
            }
        } else if (change != ViewChange::Frame && change != ViewChange::Display) {
            applyCommon(table_, root_);
        }
    }
    void addChild(View& child, std::size_t) override {
        if (&child != table_.backgroundView().get() || !child.peer() || backgroundWidget_) return;
        backgroundWidget_ = static_cast<GtkWidget*>(child.peer()->widget());
        gtk_widget_set_hexpand(backgroundWidget_, TRUE);
        gtk_widget_set_vexpand(backgroundWidget_, TRUE);
        gtk_box_append(GTK_BOX(background_), backgroundWidget_);
        backgroundView_ = &child;
        // The rows' background would hide it.
        list_->add_css_class("pf-table-clear");
        scroller_.add_css_class("pf-table-clear");
    }
    void removeChild(View& child) override {
        if (&child != backgroundView_ || !backgroundWidget_) return;
        gtk_box_remove(GTK_BOX(background_), backgroundWidget_);
        backgroundWidget_ = nullptr;
        backgroundView_ = nullptr;
        list_->remove_css_class("pf-table-clear");
        scroller_.remove_css_class("pf-table-clear");
    }

private:
    // What a list item shows: the table's slot and the shown view's widget.
    // It moves with its item when GTK hands the item to another list item
    // (GTK 4.8 rebinds every row after an insert or delete by position), so
    // rows the change did not touch are not asked for again.
    struct Binding {
        TableSlot model;
        GtkWidget* widget = nullptr;
        View* view = nullptr;
    };
    struct Slot {
        TablePeer* peer = nullptr;
        Gtk::Box* box = nullptr;
        GtkWidget* boxWidget = nullptr;
        GtkWidget* editControl = nullptr;
        GtkWidget* reorderHandle = nullptr;
        std::unique_ptr<Binding> binding;
        GObject* item = nullptr;     // the store item bound here
        GtkWidget* placed = nullptr;  // the cell widget in the box
        double dragX = 0, dragY = 0;
        const TableSlot& model() const {
            static const TableSlot none;
            return binding ? binding->model : none;
        }
    };

    void syncControls(Slot& slot) {
        auto style = slot.model().editingControl;
        // Made the first time a row needs them: no extra widgets before editing.
        if (!slot.editControl) {
            if (style == TableViewCellEditingStyle::None && !slot.model().reorderControl) return;
            makeControls(slot);
        }
        gtk_widget_set_visible(slot.editControl, style != TableViewCellEditingStyle::None);
        bool insert = style == TableViewCellEditingStyle::Insert;
        gtk_button_set_icon_name(GTK_BUTTON(slot.editControl), insert ? "list-add-symbolic" : "list-remove-symbolic");
        gtk_widget_set_tooltip_text(slot.editControl, insert ? "Insert" : "Delete");
        if (insert) {
            gtk_widget_remove_css_class(slot.editControl, "destructive-action");
            gtk_widget_add_css_class(slot.editControl, "suggested-action");
        } else {
            gtk_widget_remove_css_class(slot.editControl, "suggested-action");
            gtk_widget_add_css_class(slot.editControl, "destructive-action");
        }
        gtk_widget_set_visible(slot.reorderHandle, slot.model().reorderControl);
    }

    // The index path a dropped handle points at: the row under it, or the
    // first (after a header) or last (before a footer) place of a section.
    std::optional<IndexPath> dropTarget(GtkWidget* handle, double x, double y) {
        double lx = 0, ly = 0;
        GtkWidget* list = GTK_WIDGET(list_->gobj());
        if (!gtk_widget_translate_coordinates(handle, list, x, y, &lx, &ly)) return std::nullopt;
        for (GtkWidget* w = gtk_widget_pick(list, lx, ly, GTK_PICK_DEFAULT); w && w != list; w = gtk_widget_get_parent(w)) {
            auto it = boxes_.find(w);
            if (it == boxes_.end()) continue;
            const TableSlot& m = it->second->model();
            if (m.position < 0) return std::nullopt;
            if (m.kind == TableSlot::Kind::Row) return m.indexPath;
            if (m.kind == TableSlot::Kind::Header) return IndexPath{m.indexPath.section, 0};
            return IndexPath{m.indexPath.section, table_.numberOfRows(m.indexPath.section)};
        }
        return std::nullopt;
    }

    void makeControls(Slot& slot) {
        slot.editControl = gtk_button_new_from_icon_name("list-remove-symbolic");
        gtk_widget_add_css_class(slot.editControl, "circular");
        gtk_widget_set_valign(slot.editControl, GTK_ALIGN_CENTER);
        gtk_widget_set_margin_start(slot.editControl, 6);
        gtk_widget_set_name(slot.editControl, "pf-table-edit-control");
        gtk_widget_set_visible(slot.editControl, FALSE);
        g_signal_connect(slot.editControl, "clicked", G_CALLBACK(+[](GtkButton*, gpointer data) {
                             auto* s = static_cast<Slot*>(data);
                             if (s->model().position >= 0) s->peer->table_.commitEditingControl(s->model().indexPath);
                         }),
                         &slot);
        slot.reorderHandle = gtk_image_new_from_icon_name("list-drag-handle-symbolic");
        gtk_widget_set_name(slot.reorderHandle, "pf-table-reorder-handle");
        gtk_widget_set_margin_end(slot.reorderHandle, 8);
        gtk_widget_set_margin_start(slot.reorderHandle, 8);
        gtk_widget_set_visible(slot.reorderHandle, FALSE);
        GtkGesture* drag = gtk_gesture_drag_new();
        g_signal_connect(drag, "drag-begin", G_CALLBACK(+[](GtkGestureDrag*, double x, double y, gpointer data) {
                             auto* s = static_cast<Slot*>(data);
                             s->dragX = x;
                             s->dragY = y;
                         }),
                         &slot);
        g_signal_connect(drag, "drag-end", G_CALLBACK(+[](GtkGestureDrag*, double dx, double dy, gpointer data) {
                             auto* s = static_cast<Slot*>(data);
                             if (s->model().position < 0 || s->model().kind != TableSlot::Kind::Row) return;
                             IndexPath from = s->model().indexPath;
                             auto to = s->peer->dropTarget(s->reorderHandle, s->dragX + dx, s->dragY + dy);
                             if (to) s->peer->table_.userMovedRow(from, *to);
                         }),
                         &slot);
        gtk_widget_add_controller(slot.reorderHandle, GTK_EVENT_CONTROLLER(drag));
        gtk_box_prepend(GTK_BOX(slot.box->gobj()), slot.editControl);
        gtk_box_append(GTK_BOX(slot.box->gobj()), slot.reorderHandle);
    }


    void splice(long position, long removed, long added) {
        lazyListModelSplice(items_, guint(position), guint(removed), guint(added));
    }

    void setup(const Glib::RefPtr<Gtk::ListItem>& item) {
        auto slot = std::make_unique<Slot>();
        slot->peer = this;
        slot->box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL);
        slot->box->set_hexpand(true);
        item->set_child(*slot->box);
        slot->boxWidget = GTK_WIDGET(slot->box->gobj());
        boxes_[slot->boxWidget] = slot.get();
        slots_[item->gobj()] = std::move(slot);
    }

    // Puts the binding's widget into the slot's box (taking it from another box).
    void place(Slot& slot) {
        GtkWidget* w = slot.binding ? slot.binding->widget : nullptr;
        if (slot.placed && slot.placed != w && gtk_widget_get_parent(slot.placed) == slot.boxWidget) {
            gtk_box_remove(GTK_BOX(slot.boxWidget), slot.placed);
        }
        slot.placed = w;
        if (!w || gtk_widget_get_parent(w) == slot.boxWidget) return;
        if (GtkWidget* parent = gtk_widget_get_parent(w)) {
            auto owner = boxes_.find(parent);
            if (owner != boxes_.end() && owner->second->placed == w) owner->second->placed = nullptr;
            gtk_widget_unparent(w);
        }
        if (slot.editControl) {
            gtk_box_insert_child_after(GTK_BOX(slot.boxWidget), w, slot.editControl);
        } else {
            gtk_box_prepend(GTK_BOX(slot.boxWidget), w);
        }
    }

    // The binding is done with: the table unbinds it, its widget leaves its box.
    void release(std::unique_ptr<Binding> binding) {
        if (!binding) return;
        table_.unbindSlot(binding->model);
        if (GtkWidget* w = binding->widget; w && gtk_widget_get_parent(w)) {
            auto owner = boxes_.find(gtk_widget_get_parent(w));
            if (owner != boxes_.end() && owner->second->placed == w) owner->second->placed = nullptr;
            gtk_widget_unparent(w);
        }
        free_.push_back(std::move(binding));
    }

    // Unbound items nobody claimed within the change are released afterwards.
    void scheduleFlush() {
        if (flushIdle_) return;
        flushIdle_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, +[](gpointer self) -> gboolean {
            auto* peer = static_cast<TablePeer*>(self);
            peer->flushIdle_ = 0;
            auto pending = std::move(peer->pending_);
            peer->pending_.clear();
            for (auto& [item, binding] : pending) peer->release(std::move(binding));
            return G_SOURCE_REMOVE;
        }, this, nullptr);
    }

    // GTK binds about 200 list items whatever the viewport. On the first
    // show, the rows beyond the first screenful get their cells after the
    // first frame (in idle chunks), so it waits only for the rows it shows.
    bool deferable(long position) {
        if (!deferring_) return false;
        double unit = std::max(20.0, std::min(table_.rowHeight, table_.sectionHeaderHeight > 0 ? table_.sectionHeaderHeight
                                                                                             : table_.rowHeight));
        double top = table_.contentOffset().y, height = std::max(table_.frame().size.height, 1.0);
        long first = long(top / unit) - 2, last = long((top + height) / unit) + 2;
        return position < first || position > last;
    }

    void bindDeferred(std::size_t count) {
        deferring_ = false;
        while (count-- > 0 && !deferred_.empty()) {
            auto item = deferred_.begin()->second;
            deferred_.erase(deferred_.begin());
            if (slots_.count(item->gobj()) && gtk_list_item_get_item(item->gobj())) bind(item);
        }
    }

    void bind(const Glib::RefPtr<Gtk::ListItem>& item) {
        auto it = slots_.find(item->gobj());
        if (it == slots_.end()) return;
        Slot& slot = *it->second;
        long position = long(item->get_position());
        GObject* object = G_OBJECT(gtk_list_item_get_item(item->gobj()));  // C: gtkmm cannot wrap plain GObjects
        if (slot.binding) release(std::move(slot.binding));
        deferred_.erase(item->gobj());
        if (deferable(position)) {
            deferred_[item->gobj()] = item;
            slot.box->set_size_request(-1, int(table_.heightOfItem(position)));
            auto kind = table_.itemAt(position);
            item->set_activatable(kind && kind->first == TableSlot::Kind::Row);
            if (!deferIdle_) {
                deferIdle_ = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, +[](gpointer self) -> gboolean {
                    auto* peer = static_cast<TablePeer*>(self);
                    peer->bindDeferred(24);
                    if (!peer->deferred_.empty()) return G_SOURCE_CONTINUE;
                    peer->deferIdle_ = 0;
                    return G_SOURCE_REMOVE;
                }, this, nullptr);
            }
            return;
        }
        // The same item, still valid at this position (the table moved its slot), shown elsewhere.
        auto moved = [position](const std::unique_ptr<Binding>& b) { return b && b->model.position == position; };
        if (auto other = shownBy_.find(object); object && other != shownBy_.end() && other->second != &slot &&
                                                 moved(other->second->binding)) {
            slot.binding = std::move(other->second->binding);
            other->second->item = nullptr;
        } else if (auto p = pending_.find(object); object && p != pending_.end() && moved(p->second)) {
            slot.binding = std::move(p->second);
            pending_.erase(p);
        }
        if (!slot.binding) {
            if (!free_.empty()) {
                slot.binding = std::move(free_.back());
                free_.pop_back();
            } else {
                slot.binding = std::make_unique<Binding>();
            }
            Binding& b = *slot.binding;
            ViewPtr view = table_.bindSlot(b.model, position);
            if (view && b.view != view.get()) {
                if (b.widget && gtk_widget_get_parent(b.widget)) gtk_widget_unparent(b.widget);
                b.widget = nullptr;
                b.view = nullptr;
                view->attachPeers();
                if (view->peer()) {
                    b.widget = static_cast<GtkWidget*>(view->peer()->widget());
                    gtk_widget_set_hexpand(b.widget, TRUE);
                    gtk_widget_set_vexpand(b.widget, TRUE);
                    b.view = view.get();
                }
            }
        }
        slot.item = object;
        if (object) shownBy_[object] = &slot;
        place(slot);
        syncControls(slot);
        slot.box->set_size_request(-1, int(slot.model().height));
        item->set_activatable(slot.model().kind == TableSlot::Kind::Row);
    }

    void unbind(const Glib::RefPtr<Gtk::ListItem>& item) {
        deferred_.erase(item->gobj());
        auto it = slots_.find(item->gobj());
        if (it == slots_.end()) return;
        Slot& slot = *it->second;
        if (slot.item) {
            auto shown = shownBy_.find(slot.item);
            if (shown != shownBy_.end() && shown->second == &slot) shownBy_.erase(shown);
        }
        if (slot.binding && slot.item) {
            // GTK may bind this item to another list item within the same change.
            auto& kept = pending_[slot.item];
            if (kept) release(std::move(kept));
            kept = std::move(slot.binding);
            scheduleFlush();
        } else if (slot.binding) {
            release(std::move(slot.binding));
        }
        slot.item = nullptr;
    }

    void teardown(const Glib::RefPtr<Gtk::ListItem>& item) {
        deferred_.erase(item->gobj());
        auto it = slots_.find(item->gobj());
        if (it == slots_.end()) return;
        Slot& slot = *it->second;
        if (slot.item) {
            auto shown = shownBy_.find(slot.item);
            if (shown != shownBy_.end() && shown->second == &slot) shownBy_.erase(shown);
        }
        // The box may be gone already (the list is being disposed).
        if (slot.binding) {
            table_.unbindSlot(slot.binding->model);
            if (GtkWidget* w = slot.binding->widget; w && gtk_widget_get_parent(w)) gtk_widget_unparent(w);
        }
        for (auto& [object, b] : pending_) {
            if (b && b->widget && slot.placed == b->widget && gtk_widget_get_parent(b->widget)) gtk_widget_unparent(b->widget);
        }
        boxes_.erase(slot.boxWidget);  // a key only: the box may be gone
        slots_.erase(it);
    }

    TableView& table_;
    GListModel* items_ = nullptr;
    Glib::RefPtr<Gtk::SignalListItemFactory> factory_;
    Gtk::ScrolledWindow scroller_;
    Gtk::ListView* list_ = nullptr;
    std::map<GtkListItem*, std::unique_ptr<Slot>> slots_;
    std::map<GtkWidget*, Slot*> boxes_;
    std::map<GObject*, Slot*> shownBy_;
    std::map<GObject*, std::unique_ptr<Binding>> pending_;
    std::vector<std::unique_ptr<Binding>> free_;
    guint flushIdle_ = 0;
    std::map<GtkListItem*, Glib::RefPtr<Gtk::ListItem>> deferred_;
    guint deferIdle_ = 0;
    bool deferring_ = true;
    GtkWidget* root_ = nullptr;
    GtkWidget* background_ = nullptr;
    GtkWidget* backgroundWidget_ = nullptr;
    View* backgroundView_ = nullptr;
    long editingSeen_ = 0;
};

}  // namespace gtk

std::unique_ptr<ViewPeer> makeTablePeer(TableView& table) { return std::make_unique<gtk::TablePeer>(table); }

}  // namespace pf::ui
