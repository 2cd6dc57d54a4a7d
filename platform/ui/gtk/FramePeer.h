#pragma once
// The default peer: a widget that places its children at their views' frames
// and draws the view (background, border, draw() through append_cairo).
// pf::ui internal: only the GTK peers include it.
#include <gtkmm/snapshot.h>
#include <gtkmm/widget.h>

#include <map>
#include <memory>
#include <string>

#include "ui/BarAppearance.h"
#include "ui/ViewPeer.h"

namespace pf::ui {
class ScrollView;
}

namespace pf::ui::gtk {

class FrameWidget : public Gtk::Widget {
public:
    explicit FrameWidget(View& view);
    ~FrameWidget() override;
    void addChildWidget(View& child, GtkWidget* widget, std::size_t index);
    void removeChildWidget(View& child);
    void detachView() {
        view_ = nullptr;
        scroll_ = nullptr;
    }
    // As the content of a scroll view's GtkScrolledWindow: sized by the
    // content size and insets, children placed at their frames in content
    // coordinates (shifted by the top-left insets).
    void setScrollContent(ScrollView* scroll) { scroll_ = scroll; }

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override { return Gtk::SizeRequestMode::CONSTANT_SIZE; }
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    // Picking follows the model's hit test, so pass-through views (the
    // window's overlay) let pointer events reach the views below.
    bool contains_vfunc(double x, double y) const override;

private:
    View* view_;
    ScrollView* scroll_ = nullptr;
    std::map<View*, GtkWidget*> children_;
    bool allocating_ = false;
    friend class FramePeer;
};

class FramePeer : public ViewPeer {
public:
    explicit FramePeer(View& view);
    ~FramePeer() override;
    void* widget() override { return widget_->gobj(); }
    void update(ViewChange change) override;
    void addChild(View& child, std::size_t index) override;
    void removeChild(View& child) override;

private:
    // Pointer presses and drags become touches of the view's recognisers.
    void ensureGestures();
    static void deliver(FramePeer* peer, int phase, double x, double y);

    View& view_;
    std::unique_ptr<FrameWidget> widget_;
    bool gestures_ = false;
    double startX_ = 0, startY_ = 0;
};

// For peers whose GtkScrolledWindow scrolls by itself (lists): its scroll
// events report drag phases to the model; the end of deceleration is when
// the adjustment rests for a few frames.
void reportDragPhases(ScrollView& view, GtkWidget* scroller);

// Mirrors the view's hidden, alpha and style classes onto any peer widget.
void applyCommon(View& view, GtkWidget* widget);

// The widget's own style rules, "&" standing for the widget (it is given a
// name of its own); an empty text removes them. The rules go with the widget.
void setWidgetStyle(GtkWidget* widget, const std::string& rules);
// The rules that paint a bar with an appearance ("&" is the bar).
std::string barAppearanceStyle(const BarAppearance& appearance, const char* titleSelector);

}  // namespace pf::ui::gtk
