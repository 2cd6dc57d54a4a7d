#include "app/ui/framework/controllers/QXControllerUtilities.h"

#include <algorithm>
#include <cmath>

#include "YWKit/UI/Category/UIImage+Encoding.h"
#include "app/ui/framework/controllers/QXAutoTopNavProtocol.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace lunvex::ui {

void QXHoverGestureRecognizer::touch(pf::ui::TouchPhase phase, pf::Point location) {
    last_ = location;
    switch (phase) {
        case pf::ui::TouchPhase::Began: setState(pf::ui::GestureState::Began); break;
        case pf::ui::TouchPhase::Moved: setState(pf::ui::GestureState::Changed); break;
        case pf::ui::TouchPhase::Ended: setState(pf::ui::GestureState::Ended); break;
        case pf::ui::TouchPhase::Cancelled: setState(pf::ui::GestureState::Cancelled); break;
    }
}

void QXHoverTracking::tv_setUpMouseHoverTracking() {
    auto view = tvHoverGestureView();
    if (!view) return;
    view->addGestureRecognizer(std::make_shared<QXHoverGestureRecognizer>(
        [this](pf::ui::GestureRecognizer& r) { tv_hoverGestureActin(r); }));
}

void QXHoverTracking::tv_hoverGestureActin(pf::ui::GestureRecognizer& recognizer) {
    tvHoverGestureState = recognizer.state();
    if (tvHoverGestureState == pf::ui::GestureState::Began || tvHoverGestureState == pf::ui::GestureState::Changed)
        setTvHoverCurrentPoint(recognizer.location());
}

bool QXHoverTracking::tvHoverGesturePointInView(const pf::ui::View* view, std::optional<pf::Size> inset) const {
    auto hover = tvHoverGestureView();
    if (!view || !hover) return false;
    if (tvHoverGestureState != pf::ui::GestureState::Began && tvHoverGestureState != pf::ui::GestureState::Changed)
        return false;
    pf::Point p = hover->convert(tvHoverCurrentPoint, view);
    pf::Rect r = view->bounds();
    if (inset) {
        r.origin.x += inset->width;
        r.origin.y += inset->height;
        r.size.width -= 2 * inset->width;
        r.size.height -= 2 * inset->height;
    }
    return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y && p.y < r.origin.y + r.size.height;
}

namespace controller_utilities_detail {

// Cuts a pixel rectangle out of the bitmap (clamped to it).
pf::graphics::Image cut(const pf::graphics::Image& image, int x, int y, int w, int h, double scale,
                        pf::graphics::ImageOrientation orientation) {
    x = std::clamp(x, 0, image.pixelWidth());
    y = std::clamp(y, 0, image.pixelHeight());
    w = std::clamp(w, 0, image.pixelWidth() - x);
    h = std::clamp(h, 0, image.pixelHeight() - y);
    if (w == 0 || h == 0) return {};
    const auto& src = image.rgba();
    std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        auto from = src.begin() + (std::size_t(y + row) * image.pixelWidth() + x) * 4;
        std::copy(from, from + std::size_t(w) * 4, out.begin() + std::size_t(row) * w * 4);
    }
    return pf::graphics::Image(w, h, std::move(out), scale, orientation);
}

}  // namespace controller_utilities_detail

pf::graphics::Image viewShot(pf::ui::ViewController& controller) {
    auto view = controller.view();
    return yw::imageWithView(view.get(), view->bounds().size, true);
}

pf::graphics::Image viewShotImageNoStatusBar(pf::ui::ViewController& controller) {
    auto view = controller.view();
    const pf::Size size = view->bounds().size;
    const double strip = currentStatusBarFrame(controller).size.height;
    if (size.width <= 0 || size.height <= 0) return {};
    auto shot = yw::imageWithView(view.get(), size, true);
    return cropImage(shot, pf::makeRect(0, strip, size.width, size.height - strip));
}

pf::EdgeInsets qx_contentInset(const pf::ui::ScrollView& scrollView) { return scrollView.adjustedContentInset(); }

pf::graphics::Image cropImage(const pf::graphics::Image& image, pf::Rect rect) {
    if (image.isNull()) return {};
    const double w = image.size().width, h = image.size().height, k = image.scale();
    // The rectangle in the stored bitmap's points: undo the orientation's turn.
    pf::Rect r = rect;
    using O = pf::graphics::ImageOrientation;
    switch (image.orientation()) {
        case O::Left:  // +π/2, then (0, -h)
            r = pf::makeRect(rect.origin.y, w - rect.origin.x - rect.size.width, rect.size.height, rect.size.width);
            break;
        case O::Right:  // -π/2, then (-w, 0)
            r = pf::makeRect(h - rect.origin.y - rect.size.height, rect.origin.x, rect.size.height, rect.size.width);
            break;
        case O::Down:
            r = pf::makeRect(w - rect.origin.x - rect.size.width, h - rect.origin.y - rect.size.height,
                             rect.size.width, rect.size.height);
            break;
        default: break;
    }
    return controller_utilities_detail::cut(image, int(std::lround(r.origin.x * k)), int(std::lround(r.origin.y * k)),
                                            int(std::lround(r.size.width * k)), int(std::lround(r.size.height * k)),
                                            k, image.orientation());
}

pf::graphics::Image deleteStatusBarNotScaleImage(const pf::graphics::Image& image, pf::Size viewSize,
                                                 double statusHeight) {
    if (image.isNull()) return {};
    const double k = image.scale();
    return controller_utilities_detail::cut(image, 0, int(std::lround(k * statusHeight)),
                                            int(std::lround(k * viewSize.width)),
                                            int(std::lround(k * (viewSize.height - statusHeight))), 1.0,
                                            pf::graphics::ImageOrientation::Up);
}

pf::ui::ViewController* qxInSubTopViewController(pf::ui::ViewController* controller) {
    for (int guard = 0; controller && guard < 64; ++guard) {
        if (auto* nav = dynamic_cast<pf::ui::NavigationController*>(controller)) {
            auto next = nav->visibleViewController();
            if (next.get() == controller) return controller;
            controller = next.get();
        } else if (auto* tabs = dynamic_cast<pf::ui::TabBarController*>(controller)) {
            controller = tabs->selectedViewController().get();
        } else {
            return controller;
        }
    }
    return controller;
}

pf::ui::ViewController* qxTopViewController(pf::ui::ViewController* controller) {
    if (!controller) return nullptr;
    auto presented = controller->presentedViewController();
    return qxInSubTopViewController(presented ? presented.get() : controller);
}

pf::ui::ViewController* currentViewController() {
    auto& app = pf::ui::Application::shared();
    pf::ui::Window* window = app.keyWindow();
    if (!window) {
        for (const auto& w : app.windows())
            if (w->isVisible()) {
                window = w.get();
                break;
            }
    }
    if (!window || !window->rootViewController()) return nullptr;
    pf::ui::ViewController* c = window->rootViewController().get();
    for (int guard = 0; c && c->presentedViewController() && guard < 64; ++guard) {
        c = c->presentedViewController().get();
        if (auto* nav = dynamic_cast<pf::ui::NavigationController*>(c)) c = nav->visibleViewController().get();
        else if (auto* tabs = dynamic_cast<pf::ui::TabBarController*>(c)) c = tabs->selectedViewController().get();
    }
    return c;
}

bool qx_shouldRecognizeSimultaneously(const pf::ui::GestureRecognizer& first, const pf::ui::GestureRecognizer&,
                                      bool otherIsScreenEdge) {
    return dynamic_cast<const pf::ui::PanGestureRecognizer*>(&first) != nullptr && otherIsScreenEdge;
}

}  // namespace lunvex::ui
