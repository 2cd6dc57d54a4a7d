#pragma once
// pf::ui::test: helpers for tests of screens. Headless: an application that
// never initialises GTK, the manual frame clock, simulated taps and drags.
// gui (Xvfb): the GTK application (non-unique: no session bus), PNG
// snapshots of a window or popover, pixel probes and real key presses
// through XTEST. Main thread only.
#include <cstdint>
#include <string>

#include "foundation/geometry/Geometry.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "ui/Forward.h"

namespace pf::ui::test {

// Starts the headless application (once per program) and resets its state.
void startHeadless();
// Starts the GTK application (once per program) and resets its state.
void startGtk();

// Moves the manual frame clock; runs transitions and animations due.
void advanceFrames(double seconds);
// Finishes every pending transition.
void finishTransitions();

// A tap at a point of the window: the hit view's recognisers get began and
// ended; a control hit sends its primary action.
void simulateTap(Window& window, Point point);
// A drag from a point by a delta in steps.
void simulateDrag(Window& window, Point from, Point delta, int steps = 5);

// Rendered pixels of a native window (or popover) as the compositor would
// show them. Empty when the widget is not realised yet.
class Pixels {
public:
    Pixels() = default;
    explicit Pixels(graphics::Image image) : image_(std::move(image)) {}
    bool isEmpty() const { return image_.isNull(); }
    int width() const { return image_.pixelWidth(); }
    int height() const { return image_.pixelHeight(); }
    graphics::Color colorAt(int x, int y) const;
    double meanLuminance() const;
    double meanLuminance(Rect region) const;
    // Pixels of the region that differ from its most common colour.
    int inkCount(Rect region) const;
    const graphics::Image& image() const { return image_; }

private:
    graphics::Image image_;
};

// Renders the window (its native) to pixels and, with a path, a PNG file.
Pixels snapshot(Window& window, const std::string& pngPath = {});
// Renders any widget (GtkWidget*), a popover or a dialog included.
Pixels snapshotWidget(void* widget, const std::string& pngPath = {});
// The GtkWidget* of a window's native window.
void* nativeWidget(Window& window);
// Runs the main loop until the window's native is mapped and has drawn a frame.
bool waitForFrame(Window& window, double timeoutSeconds = 5);
// Finds a descendant widget by name (gtk_widget_set_name) or, failing that, by CSS class.
void* findWidget(void* root, const std::string& nameOrClass);

// Focuses the window (X input focus) and presses the accelerator ("<Primary>r")
// through XTEST. Answers false when the display has no XTEST.
bool pressKeys(Window& window, const std::string& accelerator);
// Drags with the real pointer (XTEST button 1) between two points of the window, in steps.
bool dragPointer(Window& window, Point from, Point to, int steps = 8);
// Clicks a real pointer button (XTEST) at a point of the window: 1 is the
// left button, 4 and 5 turn the wheel up and down one click.
bool clickPointer(Window& window, Point at, unsigned button = 1);

}  // namespace pf::ui::test
