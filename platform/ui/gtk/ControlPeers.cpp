// Peers of the leaf controls: one GTK widget each, synced from the model and
// reporting user input back to it.
#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "foundation/text/Utf16.h"
#include "ui/Controls.h"
#include "ui/gtk/FramePeer.h"

namespace pf::ui {

namespace gtk {

class WidgetPeer : public ViewPeer {
public:
    WidgetPeer(View& view, GtkWidget* widget) : view_(view), widget_(widget) { g_object_ref_sink(widget_); }
    ~WidgetPeer() override {
        if (gtk_widget_get_parent(widget_)) gtk_widget_unparent(widget_);
        g_object_unref(widget_);
    }
    void* widget() override { return widget_; }
    void update(ViewChange change) override {
        if (change == ViewChange::Content) {
            syncing_ = true;
            if (sync) sync();
            syncing_ = false;
        } else if (change == ViewChange::Frame || change == ViewChange::Layer) {
            if (GtkWidget* parent = gtk_widget_get_parent(widget_)) gtk_widget_queue_allocate(parent);
        } else {
            applyCommon(view_, widget_);
            if (auto* control = dynamic_cast<Control*>(&view_)) gtk_widget_set_sensitive(widget_, control->isEnabled());
        }
    }
    void addChild(View&, std::size_t) override {}
    void removeChild(View&) override {}
    void start() {
        applyCommon(view_, widget_);
        update(ViewChange::Content);
    }
    bool syncing() const { return syncing_; }

    std::function<void()> sync;

protected:
    View& view_;
    GtkWidget* widget_;
    bool syncing_ = false;
};

namespace control_peers_detail {

std::string placeholderStyle(const std::optional<graphics::Color>& color) {
    if (!color) return {};
    return "& text placeholder { color: " + color->cssString() + "; opacity: 1; }\n";
}

template <class F>
void connect(GtkWidget* widget, const char* signal, WidgetPeer* peer, F f) {
    struct Holder {
        WidgetPeer* peer;
        F f;
    };
    auto* holder = new Holder{peer, std::move(f)};
    g_signal_connect_data(
        widget, signal, G_CALLBACK(+[](GtkWidget* w, gpointer data) {
            auto* h = static_cast<Holder*>(data);
            if (!h->peer->syncing()) h->f(w);
        }),
        holder, +[](gpointer data, GClosure*) { delete static_cast<Holder*>(data); }, GConnectFlags(0));
}

// Notify signals carry a GParamSpec.
template <class F>
void connectNotify(GtkWidget* widget, const char* signal, WidgetPeer* peer, F f) {
    struct Holder {
        WidgetPeer* peer;
        F f;
    };
    auto* holder = new Holder{peer, std::move(f)};
    g_signal_connect_data(
        widget, signal, G_CALLBACK(+[](GtkWidget* w, GParamSpec*, gpointer data) {
            auto* h = static_cast<Holder*>(data);
            if (!h->peer->syncing()) h->f(w);
        }),
        holder, +[](gpointer data, GClosure*) { delete static_cast<Holder*>(data); }, GConnectFlags(0));
}

GdkTexture* textureOf(const graphics::Image& image) {
    if (image.isNull()) return nullptr;
    GBytes* bytes = g_bytes_new(image.rgba().data(), image.rgba().size());
    GdkTexture* t = gdk_memory_texture_new(image.pixelWidth(), image.pixelHeight(), GDK_MEMORY_R8G8B8A8, bytes,
                                           gsize(image.pixelWidth()) * 4);
    g_bytes_unref(bytes);
    return t;
}

}  // namespace control_peers_detail

}  // namespace gtk

namespace control_peers_text_detail {
struct TextViewLink {
    TextView* view;
    gtk::WidgetPeer* peer;
};
void textBufferChanged(GtkTextBuffer* b, gpointer data) {
    auto* h = static_cast<TextViewLink*>(data);
    if (h->peer->syncing()) return;
    GtkTextIter s, e;
    gtk_text_buffer_get_bounds(b, &s, &e);
    char* t = gtk_text_buffer_get_text(b, &s, &e, FALSE);
    h->view->userEdited(t);
    g_free(t);
}
void freeTextViewLink(gpointer data, GClosure*) { delete static_cast<TextViewLink*>(data); }
}  // namespace control_peers_text_detail

namespace control_peer_helpers = gtk::control_peers_detail;

std::unique_ptr<ViewPeer> Button::makePeer() {
    auto peer = std::make_unique<gtk::WidgetPeer>(*this, gtk_button_new());
    auto* w = static_cast<GtkWidget*>(peer->widget());
    peer->sync = [this, w] {
        if (!imageName().empty()) {
            gtk_button_set_icon_name(GTK_BUTTON(w), imageName().c_str());
            gtk_widget_set_tooltip_text(w, title().empty() ? nullptr : title().c_str());
        } else {
            gtk_button_set_label(GTK_BUTTON(w), title().c_str());
        }
    };
    control_peer_helpers::connect(w, "clicked", peer.get(), [this](GtkWidget*) {
        sendActions(kControlEventTouchUpInside | kControlEventPrimaryActionTriggered);
    });
    peer->start();
    return peer;
}

std::unique_ptr<ViewPeer> ImageView::makePeer() {
    auto peer = std::make_unique<gtk::WidgetPeer>(*this, gtk_picture_new());
    auto* w = static_cast<GtkWidget*>(peer->widget());
    peer->sync = [this, w] {
        GdkTexture* t = control_peer_helpers::textureOf(image());
        gtk_picture_set_paintable(GTK_PICTURE(w), t ? GDK_PAINTABLE(t) : nullptr);
        if (t) g_object_unref(t);
        GtkContentFit fit = GTK_CONTENT_FIT_CONTAIN;
        switch (contentMode) {
            case ContentMode::ScaleToFill: fit = GTK_CONTENT_FIT_FILL; break;
            case ContentMode::ScaleAspectFill: fit = GTK_CONTENT_FIT_COVER; break;
            case ContentMode::Center: fit = GTK_CONTENT_FIT_SCALE_DOWN; break;
            case ContentMode::ScaleAspectFit: break;
        }
        gtk_picture_set_content_fit(GTK_PICTURE(w), fit);
        gtk_picture_set_can_shrink(GTK_PICTURE(w), TRUE);
    };
    peer->start();
    return peer;
}

std::unique_ptr<ViewPeer> TextField::makePeer() {
    auto peer = std::make_unique<gtk::WidgetPeer>(*this, gtk_entry_new());
    auto* w = static_cast<GtkWidget*>(peer->widget());
    peer->sync = [this, w] {
        if (text() != gtk_editable_get_text(GTK_EDITABLE(w))) gtk_editable_set_text(GTK_EDITABLE(w), text().c_str());
        gtk_entry_set_placeholder_text(GTK_ENTRY(w), placeholder().c_str());
        gtk_entry_set_visibility(GTK_ENTRY(w), !isSecureTextEntry());
        gtk::setWidgetStyle(w, control_peer_helpers::placeholderStyle(placeholderColor()));
        // The selection, from UTF-16 units into the entry's characters.
        if (const auto& range = selectedTextRange(); range && range->end() <= text::length(text())) {
            const char* t = text().c_str();
            const int start = int(g_utf8_pointer_to_offset(t, t + text::byteOffset(text(), range->location)));
            const int end = int(g_utf8_pointer_to_offset(t, t + text::byteOffset(text(), range->end())));
            int a = 0, b = 0;
            gtk_editable_get_selection_bounds(GTK_EDITABLE(w), &a, &b);
            if (a != start || b != end) gtk_editable_select_region(GTK_EDITABLE(w), start, end);
        }
    };
    control_peer_helpers::connect(w, "changed", peer.get(), [this](GtkWidget* e) { userEdited(gtk_editable_get_text(GTK_EDITABLE(e))); });
    auto selectionMoved = [this](GtkWidget* e) {
        int a = 0, b = 0;
        gtk_editable_get_selection_bounds(GTK_EDITABLE(e), &a, &b);
        const char* t = gtk_editable_get_text(GTK_EDITABLE(e));
        const std::string_view s(t);
        const auto start = text::utf16Offset(s, std::size_t(g_utf8_offset_to_pointer(t, a) - t));
        const auto end = text::utf16Offset(s, std::size_t(g_utf8_offset_to_pointer(t, b) - t));
        userSelected({start, end - start});
    };
    control_peer_helpers::connectNotify(w, "notify::cursor-position", peer.get(), selectionMoved);
    control_peer_helpers::connectNotify(w, "notify::selection-bound", peer.get(), selectionMoved);
    control_peer_helpers::connect(w, "activate", peer.get(), [this](GtkWidget*) { userPressedReturn(); });
    peer->start();
    return peer;
}

std::unique_ptr<ViewPeer> TextView::makePeer() {
    auto peer = std::make_unique<gtk::WidgetPeer>(*this, gtk_text_view_new());
    auto* w = static_cast<GtkWidget*>(peer->widget());
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(w), GTK_WRAP_WORD_CHAR);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(w));
    peer->sync = [this, w, buffer] {
        GtkTextIter a, b;
        gtk_text_buffer_get_bounds(buffer, &a, &b);
        char* current = gtk_text_buffer_get_text(buffer, &a, &b, FALSE);
        if (text() != current) gtk_text_buffer_set_text(buffer, text().c_str(), int(text().size()));
        g_free(current);
        gtk_text_view_set_editable(GTK_TEXT_VIEW(w), isEditable());
    };
    auto* raw = peer.get();
    g_signal_connect_data(buffer, "changed", G_CALLBACK(control_peers_text_detail::textBufferChanged),
                          new control_peers_text_detail::TextViewLink{this, raw}, control_peers_text_detail::freeTextViewLink,
                          GConnectFlags(0));
    peer->start();
    return peer;
}

std::unique_ptr<ViewPeer> Switch::makePeer() {
    auto peer = std::make_unique<gtk::WidgetPeer>(*this, gtk_switch_new());
    auto* w = static_cast<GtkWidget*>(peer->widget());
    gtk_widget_set_halign(w, GTK_ALIGN_START);
    gtk_widget_set_valign(w, GTK_ALIGN_CENTER);
    peer->sync = [this, w] { gtk_switch_set_active(GTK_SWITCH(w), isOn()); };
    control_peer_helpers::connectNotify(w, "notify::active", peer.get(), [this](GtkWidget* s) { userToggled(gtk_switch_get_active(GTK_SWITCH(s))); });
    peer->start();
    return peer;
}

std::unique_ptr<ViewPeer> Slider::makePeer() {
    auto peer = std::make_unique<gtk::WidgetPeer>(*this, gtk_scale_new(GTK_ORIENTATION_HORIZONTAL, nullptr));
    auto* w = static_cast<GtkWidget*>(peer->widget());
    peer->sync = [this, w] {
        gtk_range_set_range(GTK_RANGE(w), minimumValue, std::max(minimumValue + 1e-9, maximumValue));
        gtk_range_set_value(GTK_RANGE(w), value());
    };
    control_peer_helpers::connect(w, "value-changed", peer.get(), [this](GtkWidget* r) { userMoved(gtk_range_get_value(GTK_RANGE(r))); });
    peer->start();
    return peer;
}

std::unique_ptr<ViewPeer> SegmentedControl::makePeer() {
    auto peer = std::make_unique<gtk::WidgetPeer>(*this, gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0));
    auto* box = static_cast<GtkWidget*>(peer->widget());
    gtk_widget_add_css_class(box, "linked");
    auto* raw = peer.get();
    peer->sync = [this, box, raw] {
        while (GtkWidget* c = gtk_widget_get_first_child(box)) gtk_box_remove(GTK_BOX(box), c);
        GtkWidget* first = nullptr;
        for (std::size_t i = 0; i < items().size(); ++i) {
            GtkWidget* b = gtk_toggle_button_new_with_label(items()[i].c_str());
            if (first) gtk_toggle_button_set_group(GTK_TOGGLE_BUTTON(b), GTK_TOGGLE_BUTTON(first));
            if (!first) first = b;
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(b), long(i) == selectedSegmentIndex());
            control_peer_helpers::connect(b, "toggled", raw, [this, i](GtkWidget* t) {
                if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(t))) userSelected(long(i));
            });
            gtk_box_append(GTK_BOX(box), b);
        }
    };
    peer->start();
    return peer;
}

std::unique_ptr<ViewPeer> ActivityIndicator::makePeer() {
    auto peer = std::make_unique<gtk::WidgetPeer>(*this, gtk_spinner_new());
    auto* w = static_cast<GtkWidget*>(peer->widget());
    peer->sync = [this, w] { gtk_spinner_set_spinning(GTK_SPINNER(w), isAnimating()); };
    peer->start();
    return peer;
}

std::unique_ptr<ViewPeer> ProgressView::makePeer() {
    auto peer = std::make_unique<gtk::WidgetPeer>(*this, gtk_progress_bar_new());
    auto* w = static_cast<GtkWidget*>(peer->widget());
    peer->sync = [this, w] { gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(w), progress()); };
    peer->start();
    return peer;
}

std::unique_ptr<ViewPeer> SearchBar::makePeer() {
    auto peer = std::make_unique<gtk::WidgetPeer>(*this, gtk_search_entry_new());
    auto* w = static_cast<GtkWidget*>(peer->widget());
    peer->sync = [this, w] {
        if (text() != gtk_editable_get_text(GTK_EDITABLE(w))) gtk_editable_set_text(GTK_EDITABLE(w), text().c_str());
        g_object_set(w, "placeholder-text", placeholder().c_str(), nullptr);
        gtk::setWidgetStyle(w, gtk::barAppearanceStyle(barAppearance(), nullptr) +
                                   control_peer_helpers::placeholderStyle(placeholderColor()));
    };
    control_peer_helpers::connect(w, "search-changed", peer.get(), [this](GtkWidget* e) { userEdited(gtk_editable_get_text(GTK_EDITABLE(e))); });
    control_peer_helpers::connect(w, "activate", peer.get(), [this](GtkWidget*) { userSearched(); });
    peer->start();
    return peer;
}

}  // namespace pf::ui
