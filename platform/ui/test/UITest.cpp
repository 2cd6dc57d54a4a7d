#include "ui/test/UITest.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/dispatch/RunLoop.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/FrameClock.h"
#include "ui/GestureRecognizer.h"
#include "ui/Window.h"
#include "ui/gtk/WidgetSnapshot.h"
#include "ui/test/XTestKeys.h"

namespace pf::ui::test {

void startHeadless() {
    auto& app = Application::shared();
    if (!app.isStarted()) app.start(Backend::Headless);
    app.resetForTesting();
}

void startGtk() {
    auto& app = Application::shared();
    if (!app.isStarted()) app.start(Backend::Gtk, "org.lunvex.Tests", ApplicationIdentity::NonUnique);
    app.resetForTesting();
}

void advanceFrames(double seconds) { FrameClock::shared().advance(seconds); }
void finishTransitions() { FrameClock::shared().flush(); }

namespace ui_test_detail {

void deliver(Window& window, Point point, TouchPhase phase, ViewPtr& target) {
    if (!target) target = window.hitTest(point);
    for (ViewPtr v = target; v; v = v->superview()) {
        for (auto& r : v->gestureRecognizers()) {
            Point local = window.convert(point, v.get());
            r->handleTouch(phase, local);
        }
    }
}

}  // namespace ui_test_detail

void simulateTap(Window& window, Point point) {
    ViewPtr target;
    ui_test_detail::deliver(window, point, TouchPhase::Began, target);
    ui_test_detail::deliver(window, point, TouchPhase::Ended, target);
    // The nearest control under the touch sends its tap actions.
    for (ViewPtr v = target; v; v = v->superview()) {
        if (auto* control = dynamic_cast<Control*>(v.get())) {
            control->sendActions(kControlEventTouchUpInside | kControlEventPrimaryActionTriggered);
            break;
        }
    }
}

void simulateDrag(Window& window, Point from, Point delta, int steps) {
    ViewPtr target;
    ui_test_detail::deliver(window, from, TouchPhase::Began, target);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        Point p{from.x + delta.x * i / steps, from.y + delta.y * i / steps};
        ui_test_detail::deliver(window, p, TouchPhase::Moved, target);
    }
    ui_test_detail::deliver(window, {from.x + delta.x, from.y + delta.y}, TouchPhase::Ended, target);
}

graphics::Color Pixels::colorAt(int x, int y) const {
    std::uint32_t p = image_.pixel(x, y);
    return {((p >> 24) & 0xff) / 255.0, ((p >> 16) & 0xff) / 255.0, ((p >> 8) & 0xff) / 255.0, (p & 0xff) / 255.0};
}

double Pixels::meanLuminance() const { return meanLuminance(makeRect(0, 0, width(), height())); }

double Pixels::meanLuminance(Rect r) const {
    int x0 = std::max(0, int(r.origin.x)), y0 = std::max(0, int(r.origin.y));
    int x1 = std::min(width(), int(r.origin.x + r.size.width)), y1 = std::min(height(), int(r.origin.y + r.size.height));
    double sum = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            sum += colorAt(x, y).luminance();
            ++n;
        }
    }
    return n ? sum / double(n) : 0;
}

int Pixels::inkCount(Rect r) const {
    int x0 = std::max(0, int(r.origin.x)), y0 = std::max(0, int(r.origin.y));
    int x1 = std::min(width(), int(r.origin.x + r.size.width)), y1 = std::min(height(), int(r.origin.y + r.size.height));
    std::map<std::uint32_t, int> counts;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) ++counts[image_.pixel(x, y)];
    }
    int most = 0, total = 0;
    for (auto& [c, n] : counts) most = std::max(most, n), total += n;
    return total - most;
}

void* nativeWidget(Window& window) { return window.nativeWindow(); }

Pixels snapshotWidget(void* widgetPtr, const std::string& pngPath) {
    auto image = gtk::snapshotWidget(widgetPtr, pngPath);
    if (image.isNull()) return {};
    return Pixels(std::move(image));
}

Pixels snapshot(Window& window, const std::string& pngPath) { return snapshotWidget(window.nativeWindow(), pngPath); }

bool waitForFrame(Window& window, double timeoutSeconds) {
    auto* widget = static_cast<GtkWidget*>(window.nativeWindow());
    if (!widget) return false;
    bool drawn = false;
    bool mapped = pf::RunLoop::runUntil([&] { return gtk_widget_get_mapped(widget) && gtk_widget_get_width(widget) > 0; },
                                        timeoutSeconds);
    if (!mapped) return false;
    GdkFrameClock* clock = gtk_widget_get_frame_clock(widget);
    if (!clock) return true;
    gulong id = g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer flag) {
                                     *static_cast<bool*>(flag) = true;
                                 }),
                                 &drawn);
    gtk_widget_queue_draw(widget);
    pf::RunLoop::runUntil([&] { return drawn; }, timeoutSeconds);
    g_signal_handler_disconnect(clock, id);
    return drawn;
}

namespace ui_test_detail {
GtkWidget* find(GtkWidget* w, const std::string& key, bool byClass) {
    if (!w) return nullptr;
    if (!byClass && key == gtk_widget_get_name(w)) return w;
    if (byClass && gtk_widget_has_css_class(w, key.c_str())) return w;
    for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c)) {
        if (GtkWidget* f = find(c, key, byClass)) return f;
    }
    return nullptr;
}
}  // namespace ui_test_detail

void* findWidget(void* root, const std::string& key) {
    GtkWidget* w = ui_test_detail::find(static_cast<GtkWidget*>(root), key, false);
    return w ? w : ui_test_detail::find(static_cast<GtkWidget*>(root), key, true);
}

bool pressKeys(Window& window, const std::string& accelerator) {
    auto* widget = static_cast<GtkWidget*>(window.nativeWindow());
    if (!widget || !pf_ui_xtest_available(widget)) return false;
    pf_ui_xtest_focus(widget);
    pf::RunLoop::runUntil([&] { return gtk_window_is_active(GTK_WINDOW(widget)); }, 2.0);
    guint keyval = 0;
    GdkModifierType mods{};
    if (!gtk_accelerator_parse(accelerator.c_str(), &keyval, &mods)) return false;
    return pf_ui_xtest_press(widget, keyval, unsigned(mods)) != 0;
}

bool dragPointer(Window& window, Point from, Point to, int steps) {
    auto* widget = static_cast<GtkWidget*>(window.nativeWindow());
    if (!widget || !pf_ui_xtest_available(widget)) return false;
    // Surface coordinates include the window's shadow margins, if any.
    double sx = 0, sy = 0;
    gtk_native_get_surface_transform(GTK_NATIVE(widget), &sx, &sy);
    auto at = [&](Point p, int press) {
        pf_ui_xtest_pointer(widget, int(p.x + sx), int(p.y + sy), press);
        pf::RunLoop::drainPending();
    };
    at(from, 0);
    pf::RunLoop::runFor(0.05);
    at(from, 1);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        at({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}, 0);
        pf::RunLoop::runFor(0.02);
    }
    at(to, 2);
    return true;
}

bool clickPointer(Window& window, Point at, unsigned button) {
    auto* widget = static_cast<GtkWidget*>(window.nativeWindow());
    if (!widget || !pf_ui_xtest_available(widget)) return false;
    double sx = 0, sy = 0;
    gtk_native_get_surface_transform(GTK_NATIVE(widget), &sx, &sy);
    pf_ui_xtest_pointer(widget, int(at.x + sx), int(at.y + sy), 0);
    pf::RunLoop::runFor(0.05);
    bool ok = pf_ui_xtest_click(widget, int(at.x + sx), int(at.y + sy), button) != 0;
    pf::RunLoop::drainPending();
    return ok;
}

}  // namespace pf::ui::test
