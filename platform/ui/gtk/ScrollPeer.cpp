// The plain scroll view's peer: a GtkScrolledWindow around a frame widget
// sized by the content. The model owns the offset: the adjustments follow it,
// scroll events become its drags (touchpad scrolls begin, move and end with a
// velocity; wheel clicks move it at once), and the scroll bars report back.
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "ui/ScrollView.h"
#include "ui/gtk/FramePeer.h"

namespace pf::ui {

namespace gtk {

class ScrollPeer : public ViewPeer {
public:
    explicit ScrollPeer(ScrollView& view) : view_(view), content_(std::make_unique<FrameWidget>(view)) {
        content_->setScrollContent(&view);
        scroller_ = gtk_scrolled_window_new();
        g_object_ref_sink(scroller_);
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller_), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
        gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller_), GTK_WIDGET(content_->gobj()));
        for (GtkAdjustment* adj : {hadjustment(), vadjustment()}) {
            g_signal_connect(adj, "value-changed", G_CALLBACK(+[](GtkAdjustment*, gpointer self) {
                                 static_cast<ScrollPeer*>(self)->adjustmentMoved();
                             }),
                             this);
            // A new range (the content was reallocated): put the model's offset back.
            g_signal_connect(adj, "changed", G_CALLBACK(+[](GtkAdjustment*, gpointer self) {
                                 static_cast<ScrollPeer*>(self)->syncOffset();
                             }),
                             this);
        }
        installScrollEvents();
        applyCommon(view_, scroller_);
        syncOffset();
    }
    ~ScrollPeer() override {
        for (GtkAdjustment* adj : {hadjustment(), vadjustment()}) g_signal_handlers_disconnect_by_data(adj, this);
        if (endIdle_) g_source_remove(endIdle_);
        if (gtk_widget_get_parent(scroller_)) gtk_widget_unparent(scroller_);
        gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller_), nullptr);
        content_->detachView();
        g_object_unref(scroller_);
    }
    void* widget() override { return scroller_; }
    void update(ViewChange change) override {
        switch (change) {
            case ViewChange::Frame:
                if (GtkWidget* parent = gtk_widget_get_parent(scroller_)) gtk_widget_queue_allocate(parent);
                gtk_widget_queue_allocate(GTK_WIDGET(content_->gobj()));
                break;
            case ViewChange::Content:
                // Offset, size or insets: a new size reallocates, whose "changed" syncs again.
                gtk_widget_queue_resize(GTK_WIDGET(content_->gobj()));
                syncOffset();
                break;
            case ViewChange::Display:
            case ViewChange::Background:
            case ViewChange::Layer: gtk_widget_queue_draw(GTK_WIDGET(content_->gobj())); break;
            default: applyCommon(view_, scroller_); break;
        }
    }
    void addChild(View& child, std::size_t index) override {
        if (child.peer()) content_->addChildWidget(child, static_cast<GtkWidget*>(child.peer()->widget()), index);
    }
    void removeChild(View& child) override { content_->removeChildWidget(child); }

private:
    GtkAdjustment* hadjustment() { return gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(scroller_)); }
    GtkAdjustment* vadjustment() { return gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller_)); }

    void syncOffset() {
        if (syncing_) return;
        syncing_ = true;
        Point o = view_.contentOffset();
        EdgeInsets i = view_.contentInset();
        gtk_adjustment_set_value(hadjustment(), o.x + i.left);
        gtk_adjustment_set_value(vadjustment(), o.y + i.top);
        syncing_ = false;
    }

    // The scroll bars moved the content.
    void adjustmentMoved() {
        if (syncing_) return;
        EdgeInsets i = view_.contentInset();
        view_.scrolledByPeer({gtk_adjustment_get_value(hadjustment()) - i.left,
                              gtk_adjustment_get_value(vadjustment()) - i.top});
    }

    // Points per unit of a scroll event: wheel clicks scroll as GTK's own lists do.
    double unitScale(GtkEventControllerScroll* controller) {
        if (gtk_event_controller_scroll_get_unit(controller) != GDK_SCROLL_UNIT_WHEEL) return 1;
        return std::pow(std::max(1.0, gtk_adjustment_get_page_size(vadjustment())), 2.0 / 3.0);
    }

    void installScrollEvents() {
        auto flags = GtkEventControllerScrollFlags(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES | GTK_EVENT_CONTROLLER_SCROLL_KINETIC);
        GtkEventController* scroll = gtk_event_controller_scroll_new(flags);
        // Before the scrolled window's own handler, which would move the adjustments itself.
        gtk_event_controller_set_propagation_phase(scroll, GTK_PHASE_CAPTURE);
        gtk_event_controller_set_name(scroll, "pf-scroll-drags");
        g_signal_connect(scroll, "scroll-begin", G_CALLBACK(+[](GtkEventControllerScroll*, gpointer self) {
                             static_cast<ScrollPeer*>(self)->view_.beginDragging();
                         }),
                         this);
        g_signal_connect(scroll, "scroll",
                         G_CALLBACK(+[](GtkEventControllerScroll* c, double dx, double dy, gpointer self) -> gboolean {
                             auto* peer = static_cast<ScrollPeer*>(self);
                             ScrollView& v = peer->view_;
                             if (!v.isScrollEnabled()) return FALSE;
                             double k = peer->unitScale(c);
                             if (v.isDragging()) {
                                 v.dragBy({-dx * k, -dy * k});
                             } else {
                                 Point o = v.contentOffset();
                                 v.setContentOffset({o.x + dx * k, o.y + dy * k});
                             }
                             return TRUE;
                         }),
                         this);
        g_signal_connect(scroll, "decelerate",
                         G_CALLBACK(+[](GtkEventControllerScroll* c, double vx, double vy, gpointer self) {
                             auto* peer = static_cast<ScrollPeer*>(self);
                             double k = peer->unitScale(c);
                             peer->view_.endDragging({-vx * k, -vy * k});
                         }),
                         this);
        // A scroll that ends without a fling: end the drag, unless "decelerate" ends it first.
        g_signal_connect(scroll, "scroll-end", G_CALLBACK(+[](GtkEventControllerScroll*, gpointer self) {
                             auto* peer = static_cast<ScrollPeer*>(self);
                             if (peer->endIdle_) return;
                             peer->endIdle_ = g_idle_add(
                                 +[](gpointer data) -> gboolean {
                                     auto* p = static_cast<ScrollPeer*>(data);
                                     p->endIdle_ = 0;
                                     if (p->view_.isDragging()) p->view_.endDragging({0, 0});
                                     return G_SOURCE_REMOVE;
                                 },
                                 peer);
                         }),
                         this);
        gtk_widget_add_controller(scroller_, scroll);
    }

    ScrollView& view_;
    std::unique_ptr<FrameWidget> content_;
    GtkWidget* scroller_ = nullptr;
    bool syncing_ = false;
    guint endIdle_ = 0;
};

namespace scroll_peer_detail {

// Per scrolled window: the deceleration watch.
struct DragPhases {
    ScrollView* view = nullptr;
    GtkWidget* scroller = nullptr;
    guint tick = 0;
    guint endIdle = 0;
    double last = 0;
    int still = 0;
    ~DragPhases() {
        if (tick) gtk_widget_remove_tick_callback(scroller, tick);
        if (endIdle) g_source_remove(endIdle);
    }
};

gboolean watchDeceleration(GtkWidget*, GdkFrameClock*, gpointer data) {
    auto* d = static_cast<DragPhases*>(data);
    double v = gtk_adjustment_get_value(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(d->scroller)));
    d->still = std::abs(v - d->last) < 0.01 ? d->still + 1 : 0;
    d->last = v;
    if (d->still < 3) return G_SOURCE_CONTINUE;
    d->tick = 0;
    d->view->peerEndedDecelerating();
    return G_SOURCE_REMOVE;
}

}  // namespace scroll_peer_detail

void reportDragPhases(ScrollView& view, GtkWidget* scroller) {
    namespace d = scroll_peer_detail;
    auto* phases = new d::DragPhases{};
    phases->view = &view;
    phases->scroller = scroller;
    // Freed with the scrolled window's controller.
    auto flags = GtkEventControllerScrollFlags(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES | GTK_EVENT_CONTROLLER_SCROLL_KINETIC);
    GtkEventController* scroll = gtk_event_controller_scroll_new(flags);
    gtk_event_controller_set_propagation_phase(scroll, GTK_PHASE_CAPTURE);
    gtk_event_controller_set_name(scroll, "pf-drag-phases");
    g_object_set_data_full(G_OBJECT(scroll), "pf-drag-phases", phases,
                           +[](gpointer p) { delete static_cast<d::DragPhases*>(p); });
    g_signal_connect(scroll, "scroll-begin", G_CALLBACK(+[](GtkEventControllerScroll*, gpointer p) {
                         auto* ph = static_cast<d::DragPhases*>(p);
                         if (ph->tick) gtk_widget_remove_tick_callback(ph->scroller, ph->tick);
                         ph->tick = 0;
                         ph->view->peerBeganDragging();
                     }),
                     phases);
    // GTK scrolls and decelerates the list itself.
    g_signal_connect(scroll, "scroll", G_CALLBACK(+[](GtkEventControllerScroll*, double, double, gpointer) -> gboolean {
                         return FALSE;
                     }),
                     nullptr);
    g_signal_connect(scroll, "decelerate", G_CALLBACK(+[](GtkEventControllerScroll*, double, double, gpointer p) {
                         auto* ph = static_cast<d::DragPhases*>(p);
                         if (!ph->view->isDragging()) return;
                         ph->view->peerEndedDragging(true);
                         ph->still = 0;
                         ph->last = -1;
                         if (!ph->tick) ph->tick = gtk_widget_add_tick_callback(ph->scroller, d::watchDeceleration, ph, nullptr);
                     }),
                     phases);
    g_signal_connect(scroll, "scroll-end", G_CALLBACK(+[](GtkEventControllerScroll*, gpointer p) {
                         auto* ph = static_cast<d::DragPhases*>(p);
                         if (ph->endIdle) return;
                         ph->endIdle = g_idle_add(
                             +[](gpointer data) -> gboolean {
                                 auto* x = static_cast<d::DragPhases*>(data);
                                 x->endIdle = 0;
                                 x->view->peerEndedDragging(false);
                                 return G_SOURCE_REMOVE;
                             },
                             ph);
                     }),
                     phases);
    gtk_widget_add_controller(scroller, scroll);
    // GTK scrolls lists itself, so only it knows when one is pushed past an edge.
    if (GTK_IS_SCROLLED_WINDOW(scroller)) {
        g_signal_connect(scroller, "edge-overshot", G_CALLBACK(+[](GtkScrolledWindow*, GtkPositionType position, gpointer p) {
                             auto* ph = static_cast<d::DragPhases*>(p);
                             if (position == GTK_POS_BOTTOM) ph->view->peerReachedEdge(ScrollEdge::Bottom, true);
                             if (position == GTK_POS_TOP) ph->view->peerReachedEdge(ScrollEdge::Top, true);
                         }),
                         phases);
    }
}

}  // namespace gtk

std::unique_ptr<ViewPeer> makeScrollPeer(ScrollView& view) { return std::make_unique<gtk::ScrollPeer>(view); }

}  // namespace pf::ui
