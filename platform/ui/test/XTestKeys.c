#include "ui/test/XTestKeys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

static Display* pf_ui_xtest_display(void* widget) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(widget));
    if (!GDK_IS_X11_DISPLAY(display)) return NULL;
    return gdk_x11_display_get_xdisplay(display);
}

int pf_ui_xtest_available(void* widget) {
    Display* x = pf_ui_xtest_display(widget);
    int event, error, major, minor;
    return x && XTestQueryExtension(x, &event, &error, &major, &minor);
}

void pf_ui_xtest_focus(void* widget) {
    Display* x = pf_ui_xtest_display(widget);
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(widget));
    if (!x || !surface) return;
    XSetInputFocus(x, gdk_x11_surface_get_xid(surface), RevertToParent, CurrentTime);
    XSync(x, False);
}

int pf_ui_xtest_press(void* widget, unsigned keyval, unsigned modifiers) {
    Display* x = pf_ui_xtest_display(widget);
    if (!x) return 0;
    KeyCode mods[3];
    int n = 0;
    if (modifiers & GDK_CONTROL_MASK) mods[n++] = XKeysymToKeycode(x, XK_Control_L);
    if (modifiers & GDK_SHIFT_MASK) mods[n++] = XKeysymToKeycode(x, XK_Shift_L);
    if (modifiers & GDK_ALT_MASK) mods[n++] = XKeysymToKeycode(x, XK_Alt_L);
    KeyCode key = XKeysymToKeycode(x, (KeySym)keyval);
    if (!key) return 0;
    for (int i = 0; i < n; ++i) XTestFakeKeyEvent(x, mods[i], True, CurrentTime);
    XTestFakeKeyEvent(x, key, True, CurrentTime);
    XTestFakeKeyEvent(x, key, False, CurrentTime);
    for (int i = n - 1; i >= 0; --i) XTestFakeKeyEvent(x, mods[i], False, CurrentTime);
    XFlush(x);
    return 1;
}

int pf_ui_xtest_pointer(void* widget, int x, int y, int press) {
    Display* dpy = pf_ui_xtest_display(widget);
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(widget));
    if (!dpy || !surface) return 0;
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(dpy, gdk_x11_surface_get_xid(surface), DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
    if (press == 1) XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    if (press == 2) XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    return 1;
}

int pf_ui_xtest_click(void* widget, int x, int y, unsigned button) {
    Display* dpy = pf_ui_xtest_display(widget);
    if (!dpy || !pf_ui_xtest_pointer(widget, x, y, 0)) return 0;
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    XTestFakeButtonEvent(dpy, button, False, CurrentTime);
    XFlush(dpy);
    return 1;
}
