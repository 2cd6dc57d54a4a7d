#pragma once
// View extensions: frame access by component, moves, screen positions,
// factories, class searches (kind-of by type or by a registered class name,
// member-of by class name), removal, hit tests, a tap recogniser in one call,
// snapshots drawn from the model with cairo (backgrounds, corner radii,
// borders, draw(), subviews, alpha), layer styling and views built in code
// under their class's name. Main thread only, like the views.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "foundation/value/Data.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "ui/Controls.h"
#include "ui/GestureRecognizer.h"
#include "ui/Label.h"
#include "ui/View.h"

typedef struct _cairo cairo_t;

namespace yw {

// Frame accessors.
double x(const pf::ui::View& v);
double left(const pf::ui::View& v);
double y(const pf::ui::View& v);
double top(const pf::ui::View& v);
double width(const pf::ui::View& v);
double height(const pf::ui::View& v);
double right(const pf::ui::View& v);
double bottom(const pf::ui::View& v);
double centerX(const pf::ui::View& v);
double centerY(const pf::ui::View& v);
pf::Point origin(const pf::ui::View& v);
pf::Size size(const pf::ui::View& v);
void setX(pf::ui::View& v, double value);
void setLeft(pf::ui::View& v, double value);
void setY(pf::ui::View& v, double value);
void setTop(pf::ui::View& v, double value);
void setWidth(pf::ui::View& v, double value);
void setHeight(pf::ui::View& v, double value);
void setRight(pf::ui::View& v, double value);
void setBottom(pf::ui::View& v, double value);
void setCenterX(pf::ui::View& v, double value);
void setCenterY(pf::ui::View& v, double value);
void setOrigin(pf::ui::View& v, pf::Point point);
void setSize(pf::ui::View& v, pf::Size size);
void moveUpwards(pf::ui::View& v, double distance);
void moveDownwards(pf::ui::View& v, double distance);
void moveLeftwards(pf::ui::View& v, double distance);
void moveRightwards(pf::ui::View& v, double distance);
void setCenterOf(pf::ui::View& v, const pf::ui::View* of);

// Screen positions (scroll offsets subtracted on the way up).
double screenViewX(const pf::ui::View& v);
double screenViewY(const pf::ui::View& v);
pf::Rect screenFrame(const pf::ui::View& v);
pf::Point offsetFromView(const pf::ui::View& v, const pf::ui::View* to);

// Factories.
pf::ui::ViewPtr createView(pf::Rect frame);
pf::ui::ViewPtr createViewByView(const pf::ui::View* view);
pf::ui::ViewPtr createTransparentView(pf::Rect frame);
pf::ui::ViewPtr createTransparentViewByView(const pf::ui::View* view);
std::shared_ptr<pf::ui::Label> createLabel(const pf::Rect& frame, const std::string& title);

// Subviews and ancestors.
pf::ui::ViewPtr getSubviewByIndex(const pf::ui::View& v, int index);
pf::ui::ViewPtr getFirstSubview(const pf::ui::View& v);
pf::ui::ViewPtr getLastSubview(const pf::ui::View& v);
std::vector<pf::ui::ViewPtr> getBackwardsViews(const pf::ui::View& v);
std::vector<pf::ui::ViewPtr> getForewardsViews(const pf::ui::View& v);
// Whether a view is a T (every view is a View).
template <class T>
bool isKindOfView(const pf::ui::View& v) {
    if constexpr (std::is_base_of_v<T, pf::ui::View>) {
        (void)v;
        return true;
    } else {
        return dynamic_cast<const T*>(&v) != nullptr;
    }
}

// Class names: registered kinds ("UIView", "UILabel", …) answer kind-of; any
// other name matches only its exact class name.
using QXViewKindTest = std::function<bool(const pf::ui::View&)>;
void registerViewClass(const std::string& name, QXViewKindTest isKind);
template <class T>
void registerViewClass(const std::string& name) {
    registerViewClass(name, [](const pf::ui::View& v) { return isKindOfView<T>(v); });
}
bool isKindOfClassNamed(const pf::ui::View& v, const std::string& name);
void getSubViewIsKindOf(pf::ui::View& v, const std::string& name, std::vector<pf::ui::ViewPtr>& array);
void getSubViewIsMemberOf(pf::ui::View& v, const std::string& name, std::vector<pf::ui::ViewPtr>& array);
void getSubViewIsKindOf(pf::ui::View& v, const std::string& name, std::vector<pf::ui::ViewPtr>& array, int maxSize);
void getSubViewIsMemberOf(pf::ui::View& v, const std::string& name, std::vector<pf::ui::ViewPtr>& array, int maxSize);
pf::ui::ViewPtr descendantOrSelfWithClass(pf::ui::View& v, const QXViewKindTest& isKind,
                                          const std::function<bool(const pf::ui::View&)>& check = {});
template <class T>
std::shared_ptr<T> descendantOrSelfWithClass(pf::ui::View& v, const std::function<bool(const pf::ui::View&)>& check = {}) {
    return std::dynamic_pointer_cast<T>(
        descendantOrSelfWithClass(v, [](const pf::ui::View& view) { return isKindOfView<T>(view); }, check));
}
pf::ui::ViewPtr ancestorOrSelfWithClass(pf::ui::View& v, const QXViewKindTest& isKind);
template <class T>
std::shared_ptr<T> ancestorOrSelfWithClass(pf::ui::View& v) {
    return std::dynamic_pointer_cast<T>(
        ancestorOrSelfWithClass(v, [](const pf::ui::View& view) { return isKindOfView<T>(view); }));
}
void removeAllSubviews(pf::ui::View& v);
void removeAllChildrenSubviews(pf::ui::View& v);
void removeSubViewIsKindOf(pf::ui::View& v, const std::string& name);
void removeSubViewIsMemberOf(pf::ui::View& v, const std::string& name);
void removeRecursiveSubViewIsKindOf(pf::ui::View& v, const std::string& name);
void removeRecursiveSubViewIsMemberOf(pf::ui::View& v, const std::string& name);
void hideAllSubViews(pf::ui::View& v);
void showView(pf::ui::View& v);
void hideView(pf::ui::View& v);
void showOutsideFrameView(pf::ui::View& v);
void hideOutsideFrameView(pf::ui::View& v);

// Touches and gestures.
bool isTouchInsideView(const pf::ui::View& v, pf::Point location);
bool hitView(pf::ui::View& v, const pf::ui::View* target, pf::Point location);
bool hitSelf(pf::ui::View& v, pf::Point location);
bool hitSubviews(pf::ui::View& v, pf::Point location);
std::shared_ptr<pf::ui::TapGestureRecognizer> addTapRecognizer(pf::ui::View& v,
                                                               std::function<void(pf::ui::GestureRecognizer&)> action);

// Snapshots: the view and its subviews drawn from the model.
void renderViewTree(const pf::ui::View& v, cairo_t* cr);
pf::graphics::Image returnUIImageOfView(const pf::ui::View& v, unsigned scale);
pf::graphics::Image returnUIImageOfView(const pf::ui::View& v);
pf::graphics::Image transitionImage(const pf::ui::View& v, unsigned scale);
pf::graphics::Image transitionImage(const pf::ui::View& v);
pf::graphics::Image returnUIImageOfByRenderingView(pf::ui::View& v);
// A one-page PDF of the view's bounds (nothing is written to a file).
pf::Data RenderInPDFFile(const pf::ui::View* v);

// Layer styling.
void setRoundedCorner(pf::ui::View& v, double radius);
void setQx_cornerRadius(pf::ui::View& v, double radius);
double qx_cornerRadius(const pf::ui::View& v);
void setBorderColor(pf::ui::View& v, pf::graphics::Color color, double width);
pf::graphics::Color qx_borderColor(const pf::ui::View& v);
void setQx_borderColor(pf::ui::View& v, pf::graphics::Color color);
double qx_borderWidth(const pf::ui::View& v);
void setQx_borderWidth(pf::ui::View& v, double width);
// Cuts the view to a rounded rectangle of its bounds of the moment, the corners
// of the set (pf::ui::RectCorner bits) rounded; replaces any mask.
void yw_roundOnCorner(pf::ui::View& v, unsigned corners, float radius);
// Adds a coloured layer with the frame over the view's drawing; answers it.
pf::ui::ColorLayer addLayer(pf::ui::View& v, pf::Rect frame, pf::graphics::Color color);
// The image drawn into the size (points, screen scale) at the alpha.
pf::graphics::Image imageByApplyingAlpha(double alpha, pf::Size size, const pf::graphics::Image& image);
// The view's snapshot saved as a PNG into the photo library (the Pictures
// folder's "Lunvex" folder); the path written, nothing on failure.
std::optional<std::string> saveViewToPhotosAlbum(const pf::ui::View& v);

// Views built in code under their class's name (in place of interface files):
// NibView<T>() makes a T when a builder is registered under T's class name.
using QXNibBuilder = std::function<pf::ui::ViewPtr()>;
void registerNibView(const std::string& className, QXNibBuilder builder);
pf::ui::ViewPtr LOADFromNib(const std::string& className);
template <class T>
std::shared_ptr<T> NibView(const std::string& className) {
    return std::dynamic_pointer_cast<T>(LOADFromNib(className));
}

// The debug dump: children before parents, the receiver not logged.
void traverseAllSubviews(const pf::ui::View& v);

}  // namespace yw
