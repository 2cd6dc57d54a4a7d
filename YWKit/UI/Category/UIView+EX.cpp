#include "YWKit/UI/Category/UIView+EX.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <map>

#include "foundation/log/Log.h"
#include "graphics/GraphicsContext.h"
#include "ui/CollectionView.h"
#include "ui/ScrollView.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/Window.h"
#include "YWKit/UI/Category/UIImage+Encoding.h"
#include "YWKit/UI/Support/ImageSurface.h"

namespace yw {

namespace uiview_ex_detail {

std::map<std::string, QXViewKindTest>& kinds() {
    static std::map<std::string, QXViewKindTest> registry = [] {
        std::map<std::string, QXViewKindTest> r;
        auto add = [&r](const std::string& name, QXViewKindTest test) { r[name] = std::move(test); };
        add("UIView", [](const pf::ui::View&) { return true; });
        add("UILabel", [](const pf::ui::View& v) { return dynamic_cast<const pf::ui::Label*>(&v) != nullptr; });
        add("UIButton", [](const pf::ui::View& v) { return dynamic_cast<const pf::ui::Button*>(&v) != nullptr; });
        add("UIImageView", [](const pf::ui::View& v) { return dynamic_cast<const pf::ui::ImageView*>(&v) != nullptr; });
        add("UITextField", [](const pf::ui::View& v) { return dynamic_cast<const pf::ui::TextField*>(&v) != nullptr; });
        add("UITextView", [](const pf::ui::View& v) { return dynamic_cast<const pf::ui::TextView*>(&v) != nullptr; });
        add("UIScrollView", [](const pf::ui::View& v) { return dynamic_cast<const pf::ui::ScrollView*>(&v) != nullptr; });
        add("UITableView", [](const pf::ui::View& v) { return dynamic_cast<const pf::ui::TableView*>(&v) != nullptr; });
        add("UICollectionView",
            [](const pf::ui::View& v) { return dynamic_cast<const pf::ui::CollectionView*>(&v) != nullptr; });
        add("UIWindow", [](const pf::ui::View& v) { return dynamic_cast<const pf::ui::Window*>(&v) != nullptr; });
        return r;
    }();
    return registry;
}

std::map<std::string, QXNibBuilder>& nibs() {
    static std::map<std::string, QXNibBuilder> registry;
    return registry;
}

void collect(pf::ui::View& v, const std::function<bool(const pf::ui::View&)>& match,
             std::vector<pf::ui::ViewPtr>& array) {
    if (match(v)) array.push_back(std::static_pointer_cast<pf::ui::View>(v.shared_from_this()));
    for (const auto& s : v.subviews()) collect(*s, match, array);
}

bool isMember(const pf::ui::View& v, const std::string& name) { return v.className() == name; }

void removeRecursive(pf::ui::View& v, const std::function<bool(const pf::ui::View&)>& match) {
    const auto subviews = v.subviews();
    for (const auto& s : subviews) {
        if (match(*s))
            s->removeFromSuperview();
        else
            removeRecursive(*s, match);
    }
}

// A rounded rectangle whose corners outside the set stay square.
void cornersPath(cairo_t* cr, pf::Rect r, unsigned corners, double radius) {
    radius = std::max(0.0, std::min({radius, r.size.width / 2, r.size.height / 2}));
    const double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    auto rad = [&](unsigned bit) { return (corners & bit) ? radius : 0.0; };
    const double tr = rad(pf::ui::kRectCornerTopRight), br = rad(pf::ui::kRectCornerBottomRight);
    const double bl = rad(pf::ui::kRectCornerBottomLeft), tl = rad(pf::ui::kRectCornerTopLeft);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - tr, y0 + tr, tr, -M_PI / 2, 0);
    cairo_arc(cr, x1 - br, y1 - br, br, 0, M_PI / 2);
    cairo_arc(cr, x0 + bl, y1 - bl, bl, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + tl, y0 + tl, tl, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void roundedRectPath(cairo_t* cr, pf::Rect r, double radius) {
    if (std::min({radius, r.size.width / 2, r.size.height / 2}) <= 0) {
        cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        return;
    }
    cornersPath(cr, r, pf::ui::kRectCornerAllCorners, radius);
}

pf::graphics::Image snapshot(const pf::ui::View& v, unsigned scale, bool opaque) {
    const double s = scale > 0 ? scale : 1;
    const pf::Size size = v.bounds().size;
    const int w = std::max(1, int(std::ceil(size.width * s))), h = std::max(1, int(std::ceil(size.height * s)));
    SurfacePtr surface(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h));
    {
        CairoPtr cr = newContext(surface.get());
        if (opaque) {
            cairo_set_source_rgb(cr.get(), 1, 1, 1);
            cairo_paint(cr.get());
        }
        cairo_scale(cr.get(), s, s);
        renderViewTree(v, cr.get());
    }
    return imageFromSurface(surface.get(), s);
}

cairo_status_t appendToData(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<pf::Data*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

unsigned screenScaleWhole() { return unsigned(std::max(1.0, std::floor(pf::ui::Screen::main().scale()))); }

}  // namespace uiview_ex_detail

double x(const pf::ui::View& v) { return v.frame().origin.x; }
double left(const pf::ui::View& v) { return v.frame().origin.x; }
double y(const pf::ui::View& v) { return v.frame().origin.y; }
double top(const pf::ui::View& v) { return v.frame().origin.y; }
double width(const pf::ui::View& v) { return v.frame().size.width; }
double height(const pf::ui::View& v) { return v.frame().size.height; }
double right(const pf::ui::View& v) { return left(v) + width(v); }
double bottom(const pf::ui::View& v) { return top(v) + height(v); }
double centerX(const pf::ui::View& v) { return v.center().x; }
double centerY(const pf::ui::View& v) { return v.center().y; }
pf::Point origin(const pf::ui::View& v) { return v.frame().origin; }
pf::Size size(const pf::ui::View& v) { return v.frame().size; }

void setX(pf::ui::View& v, double value) {
    pf::Rect f = v.frame();
    f.origin.x = value;
    v.setFrame(f);
}
void setLeft(pf::ui::View& v, double value) { setX(v, value); }
void setY(pf::ui::View& v, double value) {
    pf::Rect f = v.frame();
    f.origin.y = value;
    v.setFrame(f);
}
void setTop(pf::ui::View& v, double value) { setY(v, value); }
void setWidth(pf::ui::View& v, double value) {
    pf::Rect f = v.frame();
    f.size.width = value;
    v.setFrame(f);
}
void setHeight(pf::ui::View& v, double value) {
    pf::Rect f = v.frame();
    f.size.height = value;
    v.setFrame(f);
}
void setRight(pf::ui::View& v, double value) { setX(v, value - width(v)); }
void setBottom(pf::ui::View& v, double value) { setY(v, value - height(v)); }
void setCenterX(pf::ui::View& v, double value) { v.setCenter({value, v.center().y}); }
void setCenterY(pf::ui::View& v, double value) { v.setCenter({v.center().x, value}); }
void setOrigin(pf::ui::View& v, pf::Point point) { v.setFrame(pf::Rect{point, v.frame().size}); }
void setSize(pf::ui::View& v, pf::Size size) { v.setFrame(pf::Rect{v.frame().origin, size}); }
void moveUpwards(pf::ui::View& v, double d) { setY(v, y(v) - d); }
void moveDownwards(pf::ui::View& v, double d) { setY(v, y(v) + d); }
void moveLeftwards(pf::ui::View& v, double d) { setX(v, x(v) - d); }
void moveRightwards(pf::ui::View& v, double d) { setX(v, x(v) + d); }
void setCenterOf(pf::ui::View& v, const pf::ui::View* of) {
    v.setCenter(of ? pf::Point{of->bounds().size.width / 2, of->bounds().size.height / 2} : pf::Point{0, 0});
}

double screenViewX(const pf::ui::View& v) {
    double sum = 0;
    for (const pf::ui::View* view = &v; view;) {
        sum += left(*view);
        if (auto* scroll = dynamic_cast<const pf::ui::ScrollView*>(view)) sum -= scroll->contentOffset().x;
        auto parent = view->superview();
        view = parent.get();
    }
    return sum;
}

double screenViewY(const pf::ui::View& v) {
    double sum = 0;
    for (const pf::ui::View* view = &v; view;) {
        sum += top(*view);
        if (auto* scroll = dynamic_cast<const pf::ui::ScrollView*>(view)) sum -= scroll->contentOffset().y;
        auto parent = view->superview();
        view = parent.get();
    }
    return sum;
}

pf::Rect screenFrame(const pf::ui::View& v) { return pf::makeRect(screenViewX(v), screenViewY(v), width(v), height(v)); }

pf::Point offsetFromView(const pf::ui::View& v, const pf::ui::View* to) {
    pf::Point p{0, 0};
    for (const pf::ui::View* view = &v; view && view != to;) {
        p.x += left(*view);
        p.y += top(*view);
        auto parent = view->superview();
        view = parent.get();
    }
    return p;
}

pf::ui::ViewPtr createView(pf::Rect frame) { return std::make_shared<pf::ui::View>(frame); }
pf::ui::ViewPtr createViewByView(const pf::ui::View* view) { return createView(view ? view->frame() : pf::Rect{}); }
pf::ui::ViewPtr createTransparentView(pf::Rect frame) {
    auto v = createView(frame);
    v->setBackgroundColor(pf::graphics::Color::clear());
    return v;
}
pf::ui::ViewPtr createTransparentViewByView(const pf::ui::View* view) {
    return createTransparentView(view ? view->frame() : pf::Rect{});
}
std::shared_ptr<pf::ui::Label> createLabel(const pf::Rect& frame, const std::string& title) {
    auto label = std::make_shared<pf::ui::Label>(frame);
    label->setText(title);
    label->setTextColor(pf::graphics::Color::black());
    label->setBackgroundColor(pf::graphics::Color::white());
    label->setTextAlignment(pf::ui::TextAlignment::Center);
    return label;
}

pf::ui::ViewPtr getSubviewByIndex(const pf::ui::View& v, int index) {
    return index >= 0 && std::size_t(index) < v.subviews().size() ? v.subviews()[std::size_t(index)] : nullptr;
}
pf::ui::ViewPtr getFirstSubview(const pf::ui::View& v) { return v.subviews().empty() ? nullptr : v.subviews().front(); }
pf::ui::ViewPtr getLastSubview(const pf::ui::View& v) { return v.subviews().empty() ? nullptr : v.subviews().back(); }

std::vector<pf::ui::ViewPtr> getBackwardsViews(const pf::ui::View& v) {
    std::vector<pf::ui::ViewPtr> out;
    auto parent = v.superview();
    if (!parent) return out;
    bool passed = false;
    for (const auto& s : parent->subviews()) {
        if (passed) out.push_back(s);
        if (s.get() == &v) passed = true;
    }
    return out;
}

std::vector<pf::ui::ViewPtr> getForewardsViews(const pf::ui::View& v) {
    std::vector<pf::ui::ViewPtr> out;
    auto parent = v.superview();
    if (!parent) return out;
    for (const auto& s : parent->subviews()) {
        if (s.get() == &v) break;
        out.push_back(s);
    }
    return out;
}

void registerViewClass(const std::string& name, QXViewKindTest isKind) {
    uiview_ex_detail::kinds()[name] = std::move(isKind);
}

bool isKindOfClassNamed(const pf::ui::View& v, const std::string& name) {
    const auto& registry = uiview_ex_detail::kinds();
    if (auto it = registry.find(name); it != registry.end()) return it->second(v);
    return v.className() == name;
}

void getSubViewIsKindOf(pf::ui::View& v, const std::string& name, std::vector<pf::ui::ViewPtr>& array) {
    uiview_ex_detail::collect(v, [&](const pf::ui::View& view) { return isKindOfClassNamed(view, name); }, array);
}
void getSubViewIsMemberOf(pf::ui::View& v, const std::string& name, std::vector<pf::ui::ViewPtr>& array) {
    uiview_ex_detail::collect(v, [&](const pf::ui::View& view) { return uiview_ex_detail::isMember(view, name); },
                              array);
}
void getSubViewIsKindOf(pf::ui::View& v, const std::string& name, std::vector<pf::ui::ViewPtr>& array, int maxSize) {
    if (isKindOfClassNamed(v, name)) array.push_back(std::static_pointer_cast<pf::ui::View>(v.shared_from_this()));
    if (array.size() == std::size_t(maxSize)) return;
    for (const auto& s : v.subviews()) getSubViewIsKindOf(*s, name, array);
}
void getSubViewIsMemberOf(pf::ui::View& v, const std::string& name, std::vector<pf::ui::ViewPtr>& array, int maxSize) {
    if (uiview_ex_detail::isMember(v, name))
        array.push_back(std::static_pointer_cast<pf::ui::View>(v.shared_from_this()));
    if (array.size() == std::size_t(maxSize)) return;
    for (const auto& s : v.subviews()) getSubViewIsMemberOf(*s, name, array);
}

pf::ui::ViewPtr descendantOrSelfWithClass(pf::ui::View& v, const QXViewKindTest& isKind,
                                          const std::function<bool(const pf::ui::View&)>& check) {
    if (isKind(v)) return std::static_pointer_cast<pf::ui::View>(v.shared_from_this());
    for (const auto& s : v.subviews()) {
        if (check && !check(*s)) continue;
        if (auto found = descendantOrSelfWithClass(*s, isKind, check)) return found;
    }
    return nullptr;
}

pf::ui::ViewPtr ancestorOrSelfWithClass(pf::ui::View& v, const QXViewKindTest& isKind) {
    if (isKind(v)) return std::static_pointer_cast<pf::ui::View>(v.shared_from_this());
    auto parent = v.superview();
    return parent ? ancestorOrSelfWithClass(*parent, isKind) : nullptr;
}

void removeAllSubviews(pf::ui::View& v) {
    while (!v.subviews().empty()) v.subviews().back()->removeFromSuperview();
}
void removeAllChildrenSubviews(pf::ui::View& v) {
    const auto subviews = v.subviews();
    for (const auto& s : subviews) s->removeFromSuperview();
}
void removeSubViewIsKindOf(pf::ui::View& v, const std::string& name) {
    const auto subviews = v.subviews();
    for (const auto& s : subviews)
        if (isKindOfClassNamed(*s, name)) s->removeFromSuperview();
}
void removeSubViewIsMemberOf(pf::ui::View& v, const std::string& name) {
    const auto subviews = v.subviews();
    for (const auto& s : subviews)
        if (uiview_ex_detail::isMember(*s, name)) s->removeFromSuperview();
}
void removeRecursiveSubViewIsKindOf(pf::ui::View& v, const std::string& name) {
    uiview_ex_detail::removeRecursive(v, [&](const pf::ui::View& view) { return isKindOfClassNamed(view, name); });
}
void removeRecursiveSubViewIsMemberOf(pf::ui::View& v, const std::string& name) {
    uiview_ex_detail::removeRecursive(v, [&](const pf::ui::View& view) { return uiview_ex_detail::isMember(view, name); });
}
void hideAllSubViews(pf::ui::View& v) {
    for (const auto& s : v.subviews()) s->setHidden(true);
}
void showView(pf::ui::View& v) { v.setHidden(false); }
void hideView(pf::ui::View& v) { v.setHidden(true); }
void showOutsideFrameView(pf::ui::View& v) {
    pf::ui::Layer l = v.layer();
    l.masksToBounds = false;
    v.setLayer(l);
}
void hideOutsideFrameView(pf::ui::View& v) {
    pf::ui::Layer l = v.layer();
    l.masksToBounds = true;
    v.setLayer(l);
}

bool isTouchInsideView(const pf::ui::View& v, pf::Point location) { return v.pointInside(location); }
bool hitView(pf::ui::View& v, const pf::ui::View* target, pf::Point location) {
    return v.hitTest(location).get() == target;
}
bool hitSelf(pf::ui::View& v, pf::Point location) { return hitView(v, &v, location); }
bool hitSubviews(pf::ui::View& v, pf::Point location) {
    auto hit = v.hitTest(location);
    return hit && hit.get() != &v;
}

std::shared_ptr<pf::ui::TapGestureRecognizer> addTapRecognizer(pf::ui::View& v,
                                                               std::function<void(pf::ui::GestureRecognizer&)> action) {
    v.setUserInteractionEnabled(true);
    auto tap = std::make_shared<pf::ui::TapGestureRecognizer>(std::move(action));
    v.addGestureRecognizer(tap);
    return tap;
}

void renderViewTree(const pf::ui::View& v, cairo_t* cr) {
    if (v.isHidden() || v.alpha() <= 0) return;
    const pf::Rect b = v.bounds();
    const pf::ui::Layer& layer = v.layer();
    cairo_save(cr);
    const bool faded = v.alpha() < 1;
    if (faded) cairo_push_group(cr);
    if (layer.mask) {
        uiview_ex_detail::cornersPath(cr, layer.mask->frame, layer.mask->corners, layer.mask->radius);
        cairo_clip(cr);
    }
    if (layer.masksToBounds) {
        uiview_ex_detail::roundedRectPath(cr, b, layer.cornerRadius);
        cairo_clip(cr);
    }
    if (auto bg = v.backgroundColor()) {
        uiview_ex_detail::roundedRectPath(cr, b, layer.cornerRadius);
        cairo_set_source_rgba(cr, bg->red(), bg->green(), bg->blue(), bg->alpha());
        cairo_fill(cr);
    }
    if (v.drawsContent()) {
        pf::graphics::GraphicsContext context(cr);
        cairo_save(cr);
        const_cast<pf::ui::View&>(v).draw(context, b);
        cairo_restore(cr);
    }
    if (auto* image = dynamic_cast<const pf::ui::ImageView*>(&v); image && !image->image().isNull())
        drawOriented(cr, image->image(), b, CGInterpolationQuality::Default);
    for (const auto& sub : layer.sublayers) {
        const auto& c = sub.backgroundColor;
        cairo_rectangle(cr, sub.frame.origin.x, sub.frame.origin.y, sub.frame.size.width, sub.frame.size.height);
        cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha());
        cairo_fill(cr);
    }
    for (const auto& s : v.subviews()) {
        cairo_save(cr);
        cairo_translate(cr, s->frame().origin.x, s->frame().origin.y);
        renderViewTree(*s, cr);
        cairo_restore(cr);
    }
    if (layer.borderWidth > 0) {
        const double half = layer.borderWidth / 2;
        uiview_ex_detail::roundedRectPath(
            cr, pf::makeRect(half, half, b.size.width - layer.borderWidth, b.size.height - layer.borderWidth),
            std::max(0.0, layer.cornerRadius - half));
        const auto& c = layer.borderColor;
        cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha());
        cairo_set_line_width(cr, layer.borderWidth);
        cairo_stroke(cr);
    }
    if (faded) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, v.alpha());
    }
    cairo_restore(cr);
}

pf::graphics::Image returnUIImageOfView(const pf::ui::View& v, unsigned scale) {
    return uiview_ex_detail::snapshot(v, scale, false);
}
pf::graphics::Image returnUIImageOfView(const pf::ui::View& v) {
    return returnUIImageOfView(v, uiview_ex_detail::screenScaleWhole());
}
pf::graphics::Image transitionImage(const pf::ui::View& v, unsigned scale) {
    return uiview_ex_detail::snapshot(v, scale, true);
}
pf::graphics::Image transitionImage(const pf::ui::View& v) {
    return transitionImage(v, uiview_ex_detail::screenScaleWhole());
}
pf::graphics::Image returnUIImageOfByRenderingView(pf::ui::View& v) {
    const double alpha = v.alpha();
    v.setAlpha(1);
    auto image = returnUIImageOfView(v);
    v.setAlpha(alpha);
    return image;
}

pf::Data RenderInPDFFile(const pf::ui::View* v) {
    pf::Data out;
    const pf::Rect b = v ? v->bounds() : pf::Rect{};
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(uiview_ex_detail::appendToData, &out,
                                                               std::max(1.0, b.size.width), std::max(1.0, b.size.height));
    {
        CairoPtr cr = newContext(pdf);
        if (v) renderViewTree(*v, cr.get());
        cairo_show_page(cr.get());
    }
    cairo_surface_finish(pdf);
    cairo_surface_destroy(pdf);
    return out;
}

void setRoundedCorner(pf::ui::View& v, double radius) {
    pf::ui::Layer l = v.layer();
    l.cornerRadius = radius;
    l.masksToBounds = true;
    v.setLayer(l);
}
void setQx_cornerRadius(pf::ui::View& v, double radius) { setRoundedCorner(v, radius); }
double qx_cornerRadius(const pf::ui::View& v) { return v.layer().cornerRadius; }
void setBorderColor(pf::ui::View& v, pf::graphics::Color color, double width) {
    pf::ui::Layer l = v.layer();
    l.borderColor = color;
    l.borderWidth = width;
    v.setLayer(l);
}
pf::graphics::Color qx_borderColor(const pf::ui::View& v) { return v.layer().borderColor; }
void setQx_borderColor(pf::ui::View& v, pf::graphics::Color color) {
    pf::ui::Layer l = v.layer();
    l.borderColor = color;
    v.setLayer(l);
}
double qx_borderWidth(const pf::ui::View& v) { return v.layer().borderWidth; }
void setQx_borderWidth(pf::ui::View& v, double width) {
    pf::ui::Layer l = v.layer();
    l.borderWidth = width;
    v.setLayer(l);
}

void registerNibView(const std::string& className, QXNibBuilder builder) {
    uiview_ex_detail::nibs()[className] = std::move(builder);
}

pf::ui::ViewPtr LOADFromNib(const std::string& className) {
    const auto& registry = uiview_ex_detail::nibs();
    const auto it = registry.find(className);
    if (it == registry.end() || !it->second) {
        pf::log::write("load[" + className + "][" + className + "][] failed, file not exist!");
        return nullptr;
    }
    return it->second();
}

void traverseAllSubviews(const pf::ui::View& v) {
    for (const auto& s : v.subviews()) {
        if (!s->subviews().empty()) traverseAllSubviews(*s);
        pf::log::write(s->className());
    }
}

void yw_roundOnCorner(pf::ui::View& v, unsigned corners, float radius) {
    // Built once from the bounds of the moment; it does not follow later resizes.
    pf::ui::Layer l = v.layer();
    l.mask = pf::ui::LayerMask{v.bounds(), corners, double(radius)};
    v.setLayer(l);
}

pf::ui::ColorLayer addLayer(pf::ui::View& v, pf::Rect frame, pf::graphics::Color color) {
    pf::ui::Layer l = v.layer();
    pf::ui::ColorLayer added{frame, color};
    l.sublayers.push_back(added);
    v.setLayer(l);
    return added;
}

pf::graphics::Image imageByApplyingAlpha(double alpha, pf::Size size, const pf::graphics::Image& image) {
    const double scale = std::max(1.0, pf::ui::Screen::main().scale());
    const int w = std::max(1, int(std::lround(size.width * scale))), h = std::max(1, int(std::lround(size.height * scale)));
    SurfacePtr s = newSurface(w, h);
    {
        CairoPtr cr = newContext(s.get());
        cairo_scale(cr.get(), scale, scale);
        // Multiply over a clear canvas leaves the image itself, at the alpha.
        cairo_push_group(cr.get());
        drawBitmap(cr.get(), image, pf::makeRect(0, 0, size.width, size.height));
        cairo_pop_group_to_source(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_MULTIPLY);
        cairo_paint_with_alpha(cr.get(), std::clamp(alpha, 0.0, 1.0));
    }
    return imageFromSurface(s.get(), scale);
}

std::optional<std::string> saveViewToPhotosAlbum(const pf::ui::View& v) { return saveToPhotosAlbum(returnUIImageOfView(v)); }

}  // namespace yw
