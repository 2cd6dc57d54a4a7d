#include "ui/gtk/FramePeer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "graphics/GraphicsContext.h"
#include "ui/GestureRecognizer.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace pf::ui {

std::unique_ptr<ViewPeer> makeFramePeer(View& view) { return std::make_unique<gtk::FramePeer>(view); }

namespace frame_peer_focus_detail {
// True when the window's focus widget is w or inside it.
bool holdsFocus(GtkWidget* w) {
    GtkRoot* root = gtk_widget_get_root(w);
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    return focus && (focus == w || gtk_widget_is_ancestor(focus, w));
}
}  // namespace frame_peer_focus_detail

void focusPeer(ViewPeer& peer, bool focused) {
    auto* w = static_cast<GtkWidget*>(peer.widget());
    if (focused) {
        gtk_widget_grab_focus(w);
    } else if (frame_peer_focus_detail::holdsFocus(w)) {
        gtk_root_set_focus(gtk_widget_get_root(w), nullptr);
    }
}

void trackPeerFocus(View& view, ViewPeer& peer) {
    auto* w = static_cast<GtkWidget*>(peer.widget());
    GtkEventController* focus = gtk_event_controller_focus_new();
    g_signal_connect(focus, "enter", G_CALLBACK(+[](GtkEventControllerFocus*, gpointer v) {
                         static_cast<View*>(v)->peerFocusChanged(true);
                     }),
                     &view);
    g_signal_connect(focus, "leave", G_CALLBACK(+[](GtkEventControllerFocus* c, gpointer v) {
                         // A window that goes inactive keeps its focus widget: only a move counts.
                         GtkWidget* w = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(c));
                         if (!frame_peer_focus_detail::holdsFocus(w)) static_cast<View*>(v)->peerFocusChanged(false);
                     }),
                     &view);
    gtk_widget_add_controller(w, focus);
    // A first responder whose widget was not in a window yet (or comes back) takes the focus when shown.
    g_signal_connect(w, "map", G_CALLBACK(+[](GtkWidget* widget, gpointer v) {
                         if (static_cast<View*>(v)->isFirstResponder() && !frame_peer_focus_detail::holdsFocus(widget)) {
                             gtk_widget_grab_focus(widget);
                         }
                     }),
                     &view);
}

namespace gtk {

void applyCommon(View& view, GtkWidget* widget) {
    gtk_widget_set_visible(widget, !view.isHidden());
    gtk_widget_set_opacity(widget, view.presentationAlpha());
    gtk_widget_set_can_target(widget, view.isUserInteractionEnabled());
    // Style classes: replace ours (prefixed or not) with the view's set.
    char** current = gtk_widget_get_css_classes(widget);
    for (char** c = current; c && *c; ++c) {
        if (!view.hasStyleClass(*c)) gtk_widget_remove_css_class(widget, *c);
    }
    g_strfreev(current);
    for (const auto& name : view.styleClasses()) gtk_widget_add_css_class(widget, name.c_str());
}

namespace frame_peer_style_detail {
struct WidgetStyle {
    GtkCssProvider* provider;
    GdkDisplay* display;
};
void release(gpointer data) {
    auto* style = static_cast<WidgetStyle*>(data);
    gtk_style_context_remove_provider_for_display(style->display, GTK_STYLE_PROVIDER(style->provider));
    g_object_unref(style->provider);
    delete style;
}
}  // namespace frame_peer_style_detail

void setWidgetStyle(GtkWidget* widget, const std::string& rules) {
    namespace d = frame_peer_style_detail;
    auto* style = static_cast<d::WidgetStyle*>(g_object_get_data(G_OBJECT(widget), "pf-widget-style"));
    if (!style) {
        if (rules.empty()) return;
        GdkDisplay* display = gtk_widget_get_display(widget);
        if (!display) return;
        static int serial = 0;
        std::string name = "pf-style-" + std::to_string(++serial);
        gtk_widget_set_name(widget, name.c_str());
        style = new d::WidgetStyle{gtk_css_provider_new(), display};
        gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(style->provider),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
        g_object_set_data_full(G_OBJECT(widget), "pf-widget-style", style, d::release);
    }
    std::string id = std::string("#") + gtk_widget_get_name(widget);
    std::string text;
    for (char c : rules) {
        if (c == '&') text += id;
        else text += c;
    }
    gtk_css_provider_load_from_data(style->provider, text.c_str(), gssize(text.size()));
}

std::string barAppearanceStyle(const BarAppearance& a, const char* titleSelector) {
    std::string rules;
    std::optional<graphics::Color> fill = a.barTintColor;
    if (a.backgroundImage && !a.backgroundImage->isNull()) fill = BarAppearance::colorOfImage(*a.backgroundImage);
    if (fill) rules += "& { background: " + fill->cssString() + "; }\n";
    // A background image paints the bar's border lines over too.
    if (a.backgroundImage && !a.backgroundImage->isNull() && fill)
        rules += "& { border-color: " + fill->cssString() + "; }\n";
    if (a.shadowImage) {
        if (a.shadowImage->isNull() || a.shadowImage->pixelWidth() == 0)
            rules += "& { box-shadow: none; border-bottom-color: transparent; }\n";
        else {
            std::string c = BarAppearance::colorOfImage(*a.shadowImage).cssString();
            rules += "& { box-shadow: inset 0 -1px " + c + "; border-bottom-color: " + c + "; }\n";
        }
    }
    if (a.tintColor) rules += "& button { color: " + a.tintColor->cssString() + "; }\n";
    if (a.titleColor && titleSelector) rules += std::string("& ") + titleSelector + " { color: " + a.titleColor->cssString() + "; }\n";
    return rules;
}

FrameWidget::FrameWidget(View& view) : Glib::ObjectBase("PfFrameWidget"), view_(&view) {
    set_overflow(Gtk::Overflow::HIDDEN);
}

FrameWidget::~FrameWidget() {
    for (auto& [view, child] : children_) gtk_widget_unparent(child);
}

void FrameWidget::addChildWidget(View& child, GtkWidget* widget, std::size_t index) {
    if (!widget || children_.count(&child)) return;
    children_[&child] = widget;
    // Keep the widget order of the subviews (it decides focus order).
    GtkWidget* before = nullptr;
    if (view_) {
        const auto& subs = view_->subviews();
        for (std::size_t i = index + 1; i < subs.size(); ++i) {
            auto it = children_.find(subs[i].get());
            if (it != children_.end()) {
                before = it->second;
                break;
            }
        }
    }
    if (before) {
        gtk_widget_insert_before(widget, GTK_WIDGET(gobj()), before);
    } else {
        gtk_widget_set_parent(widget, GTK_WIDGET(gobj()));
    }
    queue_allocate();
}

void FrameWidget::removeChildWidget(View& child) {
    auto it = children_.find(&child);
    if (it == children_.end()) return;
    gtk_widget_unparent(it->second);
    children_.erase(it);
    queue_draw();
}

void FrameWidget::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural, int& minimumBaseline,
                                int& naturalBaseline) const {
    minimum = 0;
    natural = 0;
    if (scroll_) {
        Size s = scroll_->contentSize();
        EdgeInsets i = scroll_->contentInset();
        natural = minimum = int(std::ceil(orientation == Gtk::Orientation::HORIZONTAL ? s.width + i.left + i.right
                                                                                        : s.height + i.top + i.bottom));
    } else if (view_) {
        Size s = view_->frame().size;
        natural = int(std::ceil(orientation == Gtk::Orientation::HORIZONTAL ? s.width : s.height));
    }
    minimumBaseline = naturalBaseline = -1;
}

void FrameWidget::size_allocate_vfunc(int width, int height, int) {
    if (!view_) return;
    allocating_ = true;
    // GTK's allocation is the truth for a view that GTK places (stack pages,
    // list rows, the window); for the others it equals the frame already.
    Rect f = view_->presentationFrame();
    Point shift;
    if (scroll_) {
        shift = {scroll_->contentInset().left, scroll_->contentInset().top};
    } else if (f.size.width != width || f.size.height != height) {
        view_->setFrame({f.origin, {double(width), double(height)}});
    }
    view_->layoutIfNeeded();
    for (const auto& sub : view_->subviews()) {
        auto it = children_.find(sub.get());
        if (it == children_.end()) continue;
        Rect r = sub->presentationFrame();
        r.origin.x += shift.x;
        r.origin.y += shift.y;
        int minW = 0, minH = 0, nat = 0;
        gtk_widget_measure(it->second, GTK_ORIENTATION_HORIZONTAL, -1, &minW, &nat, nullptr, nullptr);
        int w = std::max(int(std::lround(r.size.width)), minW);
        gtk_widget_measure(it->second, GTK_ORIENTATION_VERTICAL, w, &minH, &nat, nullptr, nullptr);
        int h = std::max(int(std::lround(r.size.height)), minH);
        AffineTransform t = AffineTransform::of(sub->presentationLayer());
        if (t.isIdentity()) {
            GtkAllocation a{int(std::lround(r.origin.x)), int(std::lround(r.origin.y)), w, h};
            gtk_widget_size_allocate(it->second, &a, -1);
            continue;
        }
        // The layer's transform turns the view about its centre.
        graphene_point_t centre = GRAPHENE_POINT_INIT(float(r.origin.x + w / 2.0), float(r.origin.y + h / 2.0));
        graphene_point_t back = GRAPHENE_POINT_INIT(float(-w / 2.0), float(-h / 2.0));
        graphene_matrix_t m;
        graphene_matrix_init_from_2d(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
        GskTransform* g = gsk_transform_translate(nullptr, &centre);
        g = gsk_transform_matrix(g, &m);
        g = gsk_transform_translate(g, &back);
        gtk_widget_allocate(it->second, w, h, -1, g);
    }
    allocating_ = false;
}

bool FrameWidget::contains_vfunc(double x, double y) const {
    if (scroll_) {
        // Content coordinates to the scroll view's own.
        Point o = scroll_->contentOffset();
        EdgeInsets i = scroll_->contentInset();
        return scroll_->hitTest({x - i.left - o.x, y - i.top - o.y}) != nullptr;
    }
    return view_ && view_->hitTest({x, y}) != nullptr;
}

void FrameWidget::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!view_) return;
    GtkSnapshot* s = snapshot->gobj();
    if (scroll_) {
        // The viewport gives the content at least the visible size: fill it all.
        graphene_rect_t all = GRAPHENE_RECT_INIT(0, 0, float(get_width()), float(get_height()));
        if (auto bg = view_->backgroundColor()) {
            GdkRGBA c{float(bg->red()), float(bg->green()), float(bg->blue()), float(bg->alpha())};
            gtk_snapshot_append_color(s, &c, &all);
        }
        for (const auto& sub : view_->subviews()) {
            auto it = children_.find(sub.get());
            if (it != children_.end()) gtk_widget_snapshot_child(GTK_WIDGET(gobj()), it->second, s);
        }
        return;
    }
    const Rect b{{0, 0}, view_->presentationFrame().size};
    const Layer& layer = view_->presentationLayer();
    graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, float(b.size.width), float(b.size.height));
    GskRoundedRect rounded;
    gsk_rounded_rect_init_from_rect(&rounded, &bounds, float(layer.cornerRadius));
    bool clipRounded = layer.cornerRadius > 0;
    if (layer.mask) {
        // The mask's corners of the set are rounded, the others square.
        const LayerMask& m = *layer.mask;
        graphene_rect_t mr = GRAPHENE_RECT_INIT(float(m.frame.origin.x), float(m.frame.origin.y),
                                                float(m.frame.size.width), float(m.frame.size.height));
        auto corner = [&](unsigned bit) {
            float r = (m.corners & bit) ? float(m.radius) : 0.f;
            return graphene_size_t{r, r};
        };
        graphene_size_t tl = corner(kRectCornerTopLeft), tr = corner(kRectCornerTopRight);
        graphene_size_t br = corner(kRectCornerBottomRight), bl = corner(kRectCornerBottomLeft);
        GskRoundedRect shape;
        gsk_rounded_rect_init(&shape, &mr, &tl, &tr, &br, &bl);
        gsk_rounded_rect_normalize(&shape);
        gtk_snapshot_push_rounded_clip(s, &shape);
    }
    if (layer.shadowOpacity > 0) {
        GdkRGBA c{float(layer.shadowColor.red()), float(layer.shadowColor.green()), float(layer.shadowColor.blue()),
                  float(layer.shadowOpacity)};
        gtk_snapshot_append_outset_shadow(s, &rounded, &c, float(layer.shadowOffset.width),
                                          float(-layer.shadowOffset.height), 0, float(layer.shadowRadius));
    }
    if (clipRounded) gtk_snapshot_push_rounded_clip(s, &rounded);
    if (auto bg = view_->presentationBackgroundColor()) {
        GdkRGBA c{float(bg->red()), float(bg->green()), float(bg->blue()), float(bg->alpha())};
        gtk_snapshot_append_color(s, &c, &bounds);
    }
    if (view_->drawsContent()) {
        cairo_t* cr = gtk_snapshot_append_cairo(s, &bounds);
        graphics::GraphicsContext ctx(cr);
        view_->draw(ctx, b);
        cairo_destroy(cr);
        view_->didDisplay();
    }
    for (const auto& sub : layer.sublayers) {
        const auto& c = sub.backgroundColor;
        GdkRGBA rgba{float(c.red()), float(c.green()), float(c.blue()), float(c.alpha())};
        graphene_rect_t r = GRAPHENE_RECT_INIT(float(sub.frame.origin.x), float(sub.frame.origin.y),
                                               float(sub.frame.size.width), float(sub.frame.size.height));
        gtk_snapshot_append_color(s, &rgba, &r);
    }
    for (const auto& sub : view_->subviews()) {
        auto it = children_.find(sub.get());
        if (it != children_.end()) gtk_widget_snapshot_child(GTK_WIDGET(gobj()), it->second, s);
    }
    if (clipRounded) gtk_snapshot_pop(s);
    if (layer.borderWidth > 0) {
        float w = float(layer.borderWidth);
        float widths[4] = {w, w, w, w};
        GdkRGBA c{float(layer.borderColor.red()), float(layer.borderColor.green()), float(layer.borderColor.blue()),
                  float(layer.borderColor.alpha())};
        GdkRGBA colors[4] = {c, c, c, c};
        gtk_snapshot_append_border(s, &rounded, widths, colors);
    }
    if (layer.mask) gtk_snapshot_pop(s);
}

FramePeer::FramePeer(View& view) : view_(view), widget_(std::make_unique<FrameWidget>(view)) {
    applyCommon(view_, GTK_WIDGET(widget_->gobj()));
    if (view_.canBecomeFirstResponder()) gtk_widget_set_focusable(GTK_WIDGET(widget_->gobj()), TRUE);
    ensureGestures();
}

void FramePeer::deliver(FramePeer* peer, int phase, double x, double y) {
    auto recognizers = peer->view_.gestureRecognizers();
    for (auto& r : recognizers) r->handleTouch(static_cast<TouchPhase>(phase), {x, y});
}

void FramePeer::ensureGestures() {
    if (gestures_ || view_.gestureRecognizers().empty()) return;
    gestures_ = true;
    GtkGesture* drag = gtk_gesture_drag_new();
    g_signal_connect(drag, "drag-begin", G_CALLBACK(+[](GtkGestureDrag*, double x, double y, gpointer self) {
                         auto* peer = static_cast<FramePeer*>(self);
                         peer->startX_ = x;
                         peer->startY_ = y;
                         deliver(peer, int(TouchPhase::Began), x, y);
                     }),
                     this);
    g_signal_connect(drag, "drag-update", G_CALLBACK(+[](GtkGestureDrag*, double dx, double dy, gpointer self) {
                         auto* peer = static_cast<FramePeer*>(self);
                         deliver(peer, int(TouchPhase::Moved), peer->startX_ + dx, peer->startY_ + dy);
                     }),
                     this);
    g_signal_connect(drag, "drag-end", G_CALLBACK(+[](GtkGestureDrag*, double dx, double dy, gpointer self) {
                         auto* peer = static_cast<FramePeer*>(self);
                         deliver(peer, int(TouchPhase::Ended), peer->startX_ + dx, peer->startY_ + dy);
                     }),
                     this);
    g_signal_connect(drag, "cancel", G_CALLBACK(+[](GtkGesture*, GdkEventSequence*, gpointer self) {
                         auto* peer = static_cast<FramePeer*>(self);
                         deliver(peer, int(TouchPhase::Cancelled), peer->startX_, peer->startY_);
                     }),
                     this);
    gtk_widget_add_controller(GTK_WIDGET(widget_->gobj()), GTK_EVENT_CONTROLLER(drag));
}

FramePeer::~FramePeer() {
    widget_->detachView();
}

void FramePeer::update(ViewChange change) {
    GtkWidget* w = GTK_WIDGET(widget_->gobj());
    switch (change) {
        case ViewChange::Frame:
            if (widget_->allocating_) return;
            if (GtkWidget* parent = gtk_widget_get_parent(w)) gtk_widget_queue_allocate(parent);
            gtk_widget_queue_resize(w);
            break;
        case ViewChange::Layer:
            // The transform is part of the allocation the parent gives.
            if (GtkWidget* parent = gtk_widget_get_parent(w)) gtk_widget_queue_allocate(parent);
            gtk_widget_queue_draw(w);
            break;
        case ViewChange::Display:
        case ViewChange::Background:
        case ViewChange::Content: gtk_widget_queue_draw(w); break;
        case ViewChange::Hidden:
        case ViewChange::Alpha:
        case ViewChange::StyleClasses:
        case ViewChange::Interaction:
            applyCommon(view_, w);
            ensureGestures();
            break;
    }
}

void FramePeer::addChild(View& child, std::size_t index) {
    if (!child.peer()) return;
    widget_->addChildWidget(child, static_cast<GtkWidget*>(child.peer()->widget()), index);
}

void FramePeer::removeChild(View& child) { widget_->removeChildWidget(child); }

// A label is one GtkLabel placed at its frame.
class LabelPeer : public ViewPeer {
public:
    explicit LabelPeer(Label& label) : label_(label) {
        widget_ = gtk_label_new(nullptr);
        g_object_ref_sink(widget_);
        gtk_label_set_ellipsize(GTK_LABEL(widget_), PANGO_ELLIPSIZE_END);
        sync();
    }
    ~LabelPeer() override {
        if (gtk_widget_get_parent(widget_)) gtk_widget_unparent(widget_);
        g_object_unref(widget_);
    }
    void* widget() override { return widget_; }
    void update(ViewChange change) override {
        if (change == ViewChange::Content) {
            sync();
        } else if (change == ViewChange::Frame || change == ViewChange::Layer) {
            if (GtkWidget* parent = gtk_widget_get_parent(widget_)) gtk_widget_queue_allocate(parent);
        } else {
            applyCommon(label_, widget_);
        }
    }
    void addChild(View&, std::size_t) override {}
    void removeChild(View&) override {}

private:
    void sync() {
        GtkLabel* l = GTK_LABEL(widget_);
        gtk_label_set_text(l, label_.text().c_str());
        PangoAttrList* attrs = pango_attr_list_new();
        PangoFontDescription* d = pango_font_description_new();
        const auto& font = label_.font();
        pango_font_description_set_family(d, font.family().c_str());
        pango_font_description_set_absolute_size(d, font.pointSize() * PANGO_SCALE);
        pango_font_description_set_weight(d, PangoWeight(int(font.weight())));
        if (font.italic()) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
        pango_attr_list_insert(attrs, pango_attr_font_desc_new(d));
        pango_font_description_free(d);
        if (auto c = label_.textColor()) {
            pango_attr_list_insert(attrs, pango_attr_foreground_new(guint16(c->red() * 65535), guint16(c->green() * 65535),
                                                                    guint16(c->blue() * 65535)));
        }
        gtk_label_set_attributes(l, attrs);
        pango_attr_list_unref(attrs);
        float x = 0;
        switch (label_.textAlignment()) {
            case TextAlignment::Center: x = 0.5f; break;
            case TextAlignment::Right: x = 1; break;
            default: break;
        }
        gtk_label_set_xalign(l, x);
        gtk_label_set_justify(l, x == 0.5f ? GTK_JUSTIFY_CENTER : x == 1 ? GTK_JUSTIFY_RIGHT : GTK_JUSTIFY_LEFT);
        bool multi = label_.numberOfLines() != 1;
        gtk_label_set_wrap(l, multi);
        gtk_label_set_lines(l, label_.numberOfLines() > 0 ? label_.numberOfLines() : -1);
        applyCommon(label_, widget_);
    }

    Label& label_;
    GtkWidget* widget_;
};

}  // namespace gtk

// A frame peer that turns wheel and touchpad scrolling into content offsets
// (views placing only their visible part, like collections).
std::unique_ptr<ViewPeer> makeScrollingFramePeer(ScrollView& view) {
    auto peer = std::make_unique<gtk::FramePeer>(view);
    GtkEventController* scroll = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
    g_signal_connect(scroll, "scroll", G_CALLBACK(+[](GtkEventControllerScroll*, double dx, double dy, gpointer data) {
                         auto* v = static_cast<ScrollView*>(data);
                         Point o = v->contentOffset();
                         v->setContentOffset({o.x + dx * 40, o.y + dy * 40});
                         return gboolean(TRUE);
                     }),
                     &view);
    gtk_widget_add_controller(static_cast<GtkWidget*>(peer->widget()), scroll);
    return peer;
}

std::unique_ptr<ViewPeer> makeLabelPeer(Label& label) { return std::make_unique<gtk::LabelPeer>(label); }

}  // namespace pf::ui
