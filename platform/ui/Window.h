#pragma once
// pf::ui::Window: the root of a view hierarchy with a root controller. Showing
// it runs the appearance of its root controller; hiding it the disappearance.
// With the GTK backend a shown window has a native window (a transient modal
// one, a message dialog or a popover when it hosts a presented controller),
// and an overlay layer above the content for popups, HUDs and toasts.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace pf::ui {

// Toasts and popups above a window's content.
class OverlayLayer {
public:
    struct Toast {
        std::string title;
        double timeout = 2.0;
    };
    void addToast(Toast toast);
    const std::vector<Toast>& toasts() const { return toasts_; }
    // Popups and HUDs: views laid over the content at their frames.
    void addView(const ViewPtr& view);
    void removeView(const ViewPtr& view);

private:
    friend class Window;
    Window* window_ = nullptr;
    std::vector<Toast> toasts_;
};

class Window : public View {
public:
    enum class Kind { Normal, Presentation };
    static std::shared_ptr<Window> create(Rect frame = {{0, 0}, {1024, 768}});
    explicit Window(Rect frame = {{0, 0}, {1024, 768}});
    ~Window() override;
    std::string className() const override { return "UIWindow"; }

    ViewControllerPtr rootViewController() const { return root_; }
    void setRootViewController(ViewControllerPtr controller);
    // Shows the window, makes it key and runs the root controller's appearance.
    void makeKeyAndVisible();
    // Hides it: the root controller (and what it presented) disappears.
    void close();
    bool isVisible() const { return visible_; }
    bool isKeyWindow() const;
    void becomeKey();
    int level = 0;
    // The level of alert windows (above normal ones).
    static constexpr int kLevelAlert = 2000;
    const std::string& title() const { return title_; }
    void setTitle(std::string title);

    // The view that has the key focus, if any.
    View* firstResponder() const { return firstResponder_.lock().get(); }

    OverlayLayer& overlay() { return overlay_; }
    // The content view of the overlay (popups, HUDs), above the root view.
    const ViewPtr& overlayView() const { return overlayView_; }

    Kind kind() const { return kind_; }
    Window* presentationParent() const { return parent_.lock().get(); }
    // Every controller of this window that is shown, parents first.
    std::vector<ViewController*> shownControllers() const;

    // pf::ui internal: presentation hosts and the native window.
    static std::shared_ptr<Window> makePresentationWindow(Window* parent, const ViewControllerPtr& root);
    void showPresentation();
    void hidePresentation();
    void* nativeWindow() const { return native_; }
    void setNativeWindow(void* native) { native_ = native; }
    void traitsChanged(const TraitCollection& previous);
    void memoryWarning();

    void layoutSubviews() override;

protected:
    std::unique_ptr<ViewPeer> makePeer() override;
    // A shown window relays its new size to the root controller.
    void didChangeSize() override;

private:
    void showNative();
    void hideNative();

    ViewControllerPtr root_;
    ViewPtr overlayView_;
    OverlayLayer overlay_;
    bool visible_ = false;
    std::string title_;
    Kind kind_ = Kind::Normal;
    std::weak_ptr<Window> parent_;
    void* native_ = nullptr;
    std::weak_ptr<View> firstResponder_;

    friend class View;
};

}  // namespace pf::ui
