#include "app/ui/browser/QXWebPageView.h"

#include <gtk/gtk.h>

#include "ui/Menu.h"
#include "ui/ViewPeer.h"

namespace lunvex::browser {

namespace qx_web_page_view_detail {

unsigned modifierFlagsOf(GdkModifierType state) {
    unsigned flags = 0;
    if (state & GDK_SHIFT_MASK) flags |= pf::ui::kKeyShift;
    if (state & GDK_CONTROL_MASK) flags |= pf::ui::kKeyControl;
    if (state & GDK_ALT_MASK) flags |= pf::ui::kKeyAlternate;
    if (state & (GDK_SUPER_MASK | GDK_META_MASK)) flags |= pf::ui::kKeyCommand;
    return flags;
}

gboolean onKeyPressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer data) {
    auto* view = static_cast<QXWebPageView*>(data);
    if (!view->keyHandler) return FALSE;
    const char* name = gdk_keyval_name(gdk_keyval_to_lower(keyval));
    if (!name) return FALSE;
    // Lock keys are no modifiers of a shortcut.
    auto held = GdkModifierType(state & gtk_accelerator_get_default_mod_mask());
    return view->keyHandler(name, modifierFlagsOf(held)) ? TRUE : FALSE;
}

GtkWidget* focusWidget(const pf::ui::View& view) {
    auto* peer = view.peer();
    auto* widget = peer ? static_cast<GtkWidget*>(peer->widget()) : nullptr;
    GtkRoot* root = widget ? gtk_widget_get_root(widget) : nullptr;
    return root ? gtk_root_get_focus(root) : nullptr;
}

}  // namespace qx_web_page_view_detail

namespace qwpv = qx_web_page_view_detail;

std::unique_ptr<pf::ui::ViewPeer> QXWebPageView::makePeer() {
    auto peer = pf::ui::View::makePeer();
    if (!peer) return peer;
    auto* widget = static_cast<GtkWidget*>(peer->widget());
    GtkEventController* keys = gtk_event_controller_key_new();
    // Before the web content, which takes every key it is given.
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed", G_CALLBACK(qwpv::onKeyPressed), this);
    gtk_widget_add_controller(widget, keys);
    gtk_widget_set_focusable(widget, TRUE);
    return peer;
}

bool QXWebPageView::holdsKeyFocus() const {
    auto* peer = this->peer();
    if (!peer) return false;
    auto* widget = static_cast<GtkWidget*>(peer->widget());
    GtkWidget* focus = qwpv::focusWidget(*this);
    return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

void QXWebPageView::takeKeyFocus() {
    auto* peer = this->peer();
    if (!peer || holdsKeyFocus()) return;
    gtk_widget_grab_focus(static_cast<GtkWidget*>(peer->widget()));
}

bool QXWebPageView::focusInTextField() const {
    GtkWidget* focus = qwpv::focusWidget(*this);
    return focus && (GTK_IS_EDITABLE(focus) || GTK_IS_TEXT_VIEW(focus));
}

}  // namespace lunvex::browser
