#pragma once
// pf::ui::View: a rectangle in its superview's coordinates (points, y
// downward) with subviews, drawing and hit testing. All state lives here and
// works without a display; while the view is in a window shown by the GTK
// backend it also has a peer widget that mirrors it. Main thread only: calls
// from other threads are posted to the main queue.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "foundation/object/Object.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "ui/Forward.h"

namespace pf::ui {

// Corners of a rectangle, as a bit set.
enum RectCorner : unsigned {
    kRectCornerTopLeft = 1,
    kRectCornerTopRight = 2,
    kRectCornerBottomLeft = 4,
    kRectCornerBottomRight = 8,
    kRectCornerAllCorners = 15,
};

// A rounded-rectangle shape a layer is cut to, in the view's coordinates:
// the corners of the set are rounded by the radius, the others stay square.
struct LayerMask {
    Rect frame;
    unsigned corners = kRectCornerAllCorners;
    double radius = 0;
    bool operator==(const LayerMask&) const = default;
};

// A plain coloured layer added over a view's own drawing, under its subviews.
struct ColorLayer {
    Rect frame;
    graphics::Color backgroundColor = graphics::Color::clear();
    bool operator==(const ColorLayer&) const = default;
};

// The drawing properties of a view's backing layer.
struct Layer {
    double cornerRadius = 0;
    double borderWidth = 0;
    graphics::Color borderColor = graphics::Color::black();
    graphics::Color shadowColor = graphics::Color::black();
    double shadowOpacity = 0;
    double shadowRadius = 3;
    Size shadowOffset{0, -3};
    bool masksToBounds = false;
    // An affine transform: a b c d tx ty (identity by default).
    double transform[6] = {1, 0, 0, 1, 0, 0};
    // Cuts the whole layer (drawing, sublayers, subviews, border) to a shape.
    std::optional<LayerMask> mask;
    std::vector<ColorLayer> sublayers;
    bool operator==(const Layer&) const = default;
};

// An affine transform (a b c d tx ty) about the view's centre, as the layer keeps it.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static AffineTransform identity() { return {}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(double radians);
    static AffineTransform translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
    // This transform, then other.
    AffineTransform concat(const AffineTransform& other) const;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    bool operator==(const AffineTransform&) const = default;
    static AffineTransform of(const Layer& layer);
    void storeIn(Layer& layer) const;
};

// What the peers show while an animation moves a view (pf::ui internal).
struct PresentationValues {
    Rect frame;
    double alpha = 1;
    Layer layer;
    std::optional<graphics::Color> background;
    bool operator==(const PresentationValues&) const = default;
};

// What a peer needs to mirror after a change of the model.
enum class ViewChange { Frame, Hidden, Alpha, Background, Layer, StyleClasses, Content, Display, Interaction };

class View : public pf::Object {
public:
    explicit View(Rect frame = {});
    ~View() override;
    std::string className() const override { return "UIView"; }

    // Geometry.
    Rect frame() const { return frame_; }
    void setFrame(Rect frame);
    Rect bounds() const { return {{0, 0}, frame_.size}; }
    Point center() const { return {frame_.origin.x + frame_.size.width / 2, frame_.origin.y + frame_.size.height / 2}; }
    void setCenter(Point center);

    // Hierarchy. A view has one superview; adding it elsewhere moves it.
    void addSubview(const ViewPtr& view);
    void insertSubview(const ViewPtr& view, std::size_t index);
    void bringSubviewToFront(const ViewPtr& view);
    void removeFromSuperview();
    const std::vector<ViewPtr>& subviews() const { return subviews_; }
    ViewPtr superview() const { return superview_.lock(); }
    // The window this view is in, directly or through its superviews.
    Window* window() const;
    bool isDescendant(const View& of) const;
    ViewPtr viewWithTag(long tag);

    // Appearance.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    std::optional<graphics::Color> backgroundColor() const { return background_; }
    void setBackgroundColor(std::optional<graphics::Color> color);
    bool isUserInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool enabled);
    const Layer& layer() const { return layer_; }
    void setLayer(const Layer& layer);
    AffineTransform transform() const { return AffineTransform::of(layer_); }
    void setTransform(const AffineTransform& transform);
    // Style classes become CSS classes of the peer.
    void addStyleClass(const std::string& name);
    void removeStyleClass(const std::string& name);
    bool hasStyleClass(const std::string& name) const { return styleClasses_.count(name) != 0; }
    const std::set<std::string>& styleClasses() const { return styleClasses_; }

    // Layout: layoutSubviews runs from layoutIfNeeded after setNeedsLayout or a size change.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const { return size.width > 0 || size.height > 0 ? frame_.size : frame_.size; }
    void sizeToFit();

    // Drawing: draw runs when the peer paints after setNeedsDisplay (or a resize).
    virtual void draw(graphics::GraphicsContext& context, Rect rect);
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    // True unless this class's draw is the empty one (the peer then skips it).
    bool drawsContent() const { return drawsContent_; }
    // Called by the peer after it painted.
    void didDisplay() { needsDisplay_ = false; }

    // Hit testing in this view's coordinates: the deepest visible, interactive view.
    virtual ViewPtr hitTest(Point point);
    bool pointInside(Point point) const;
    Point convertToSuperview(Point point) const;
    // Where subview frames start in this view's coordinates (a scroll view's content offset).
    virtual Point subviewOrigin() const { return {}; }
    // A point of this view in the coordinates of another view of the same window (nullptr: the window).
    Point convert(Point point, const View* to) const;
    Rect convert(Rect rect, const View* to) const;

    // Responder: the window's first responder has the key focus (on GTK the
    // peer widget's focus, both ways). A view in no window can still be first
    // responder on its own; one leaving its window resigns.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const { return firstResponder_; }
    // From the peer: the key focus moved into (or out of) this view's widget.
    void peerFocusChanged(bool focused);

    // Gesture recognisers get the touches that hit this view.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Animations: changes made in animations move to their final values at
    // once in the model, while the peers show the frame, alpha, layer and
    // background colour moving along an ease-in-out curve on the frame clock;
    // the completion runs on the frame clock after duration.
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration, double delay, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});

    // What is shown now: the model's values, or the animated ones while an animation runs.
    bool isAnimating() const { return presentation_ != nullptr; }
    Rect presentationFrame() const { return presentation_ ? presentation_->frame : frame_; }
    double presentationAlpha() const { return presentation_ ? presentation_->alpha : alpha_; }
    const Layer& presentationLayer() const { return presentation_ ? presentation_->layer : layer_; }
    std::optional<graphics::Color> presentationBackgroundColor() const {
        return presentation_ ? presentation_->background : background_;
    }
    PresentationValues presentationValues() const;
    // pf::ui internal: an animation shows values (nullptr: the model's again).
    void setPresentation(const PresentationValues* values, const void* owner);
    const void* presentationOwner() const { return presentationOwner_; }

    // Hooks.
    virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}

    // The controller whose view this is (set by ViewController).
    ViewController* owningController() const { return controller_; }
    void setOwningController(ViewController* controller) { controller_ = controller; }

    // What the view shows on screen now, its native content (web pages,
    // text) included; a null image while it is not shown.
    graphics::Image snapshotImage() const;

    // Peers (pf::ui internal). A view shown outside the hierarchy (a table
    // cell) has a host window instead of a superview.
    ViewPeer* peer() const { return peer_.get(); }
    void attachPeers();
    void detachPeers();
    void setHostWindow(Window* window) { hostWindow_ = window; }
    void notifyPeer(ViewChange change);

protected:
    // The GTK peer of this class; the default places subviews at their frames.
    virtual std::unique_ptr<ViewPeer> makePeer();
    virtual void didChangeSize() {}
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}

private:
    void setWindowRecursively(Window* oldWindow);
    bool takeFirstResponder();
    void releaseFirstResponder();
    void detachFromSuperview();

    Rect frame_;
    std::weak_ptr<View> superview_;
    std::vector<ViewPtr> subviews_;
    Window* hostWindow_ = nullptr;
    ViewController* controller_ = nullptr;
    bool hidden_ = false;
    double alpha_ = 1.0;
    long tag_ = 0;
    std::optional<graphics::Color> background_;
    bool interaction_ = true;
    Layer layer_;
    std::set<std::string> styleClasses_;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    bool drawsContent_ = true;
    bool firstResponder_ = false;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::unique_ptr<ViewPeer> peer_;
    std::unique_ptr<PresentationValues> presentation_;
    const void* presentationOwner_ = nullptr;

    friend class Window;
};

}  // namespace pf::ui
