// The plug-in stack over a page: screens a site's reader opens one over the
// other, pushed with a slide-in, popped with a slide-out or dragged off by the
// left-edge pan, and the page itself left when nothing is left to pop.
#include <algorithm>

#include "YWKit/UI/Category/NSObject+BarMetrics.h"
#include "app/ui/browser/WebViewController.h"
#include "corvik/QXDispatch.h"
#include "ui/Controls.h"
#include "ui/Menu.h"
#include "ui/NavigationController.h"

namespace lunvex::browser {

namespace {
namespace plugin_stack_detail {

constexpr double kPushDuration = 0.35;
constexpr double kPopDuration = 0.45;
constexpr double kPanDuration = 0.25;

// Index of a subview, to insert another below it.
std::size_t indexOf(pf::ui::View& parent, const pf::ui::ViewPtr& child) {
    const auto& subs = parent.subviews();
    auto it = std::find(subs.begin(), subs.end(), child);
    return it == subs.end() ? subs.size() : static_cast<std::size_t>(it - subs.begin());
}

}  // namespace plugin_stack_detail
}  // namespace

using namespace plugin_stack_detail;

void WebViewController::pushPlugin(const std::shared_ptr<pf::ui::ViewController>& screen) {
    auto plugin = std::dynamic_pointer_cast<PluginViewController>(screen);
    if (!plugin) return;
    plugins_.erase(std::remove(plugins_.begin(), plugins_.end(), plugin), plugins_.end());
    plugins_.push_back(plugin);
    installPluginPan(*plugin);
}

PluginViewControllerPtr WebViewController::popPlugin() {
    if (plugins_.empty()) return nullptr;
    auto top = plugins_.back();
    plugins_.pop_back();
    return top;
}

PluginViewControllerPtr WebViewController::topPlugin() const { return plugins_.empty() ? nullptr : plugins_.back(); }

PluginViewControllerPtr WebViewController::prevPlugin() const {
    return plugins_.size() < 2 ? nullptr : plugins_[plugins_.size() - 2];
}

double WebViewController::contentTopHeigth() const { return yw::YWAvailableTopHeight()() + 44; }

void WebViewController::installPluginPan(PluginViewController& screen) {
    auto weak = weakPage();
    screen.shouldHandlePluginScreenGuesture = [weak](PluginViewController&) {
        auto page = weak.lock();
        return page && page->plugins_.size() > 1;
    };
    screen.handlePluginScreenGuesture = [weak](pf::ui::GestureRecognizer& gesture, PluginViewController& render) {
        if (auto page = weak.lock()) page->handlePluginScreenPan(gesture, render);
    };
}

void WebViewController::takeOffPage(pf::ui::ViewController& screen, bool close) {
    screen.willMoveToParent(nullptr);
    if (screen.isViewLoaded()) screen.view()->removeFromSuperview();
    screen.removeFromParent();
    if (close)
        if (auto* plugin = dynamic_cast<QXPluginProtocol*>(&screen)) plugin->willClose();
}

void WebViewController::setPluginShadow(pf::ui::View& target, bool on) {
    auto layer = target.layer();
    if (on) {
        layer.shadowColor = pf::graphics::Color::grey(0.5);
        layer.shadowOpacity = 0.75;
        layer.shadowRadius = 8;
    } else {
        layer.shadowColor = pf::graphics::Color::clear();
        layer.shadowOpacity = 0;
    }
    target.setLayer(layer);
}

// ---- bringing a screen in ------------------------------------------------------------

std::shared_ptr<pf::ui::ViewController> WebViewController::loadPlugin(const pf::Dictionary& description, bool animated) {
    std::shared_ptr<pf::ui::ViewController> shown;
    corvik::QXDispatch::SYN_Main([&] { shown = pv_loadPlugin(description, animated); });
    return shown;
}

std::shared_ptr<pf::ui::ViewController> WebViewController::pv_loadPlugin(const pf::Dictionary& description, bool animated) {
    const std::string name = description.get("controller").asString();
    const std::string board = description.get("storyboard").asString();
    auto render = renderViewController_;
    std::shared_ptr<pf::ui::ViewController> screen;
    if (render && render->className() == name) {
        screen = render;
    } else {
        for (const auto& p : plugins_)
            if (p->className() == name && p->reuseablePlugin()) {
                screen = p;
                break;
            }
    }
    if (!screen) {
        // Only screens of our own registry; an unknown name opens nothing.
        auto made = QXPluginScreenRegistry::shared().make(board, name);
        if (!made) return nullptr;
        made->QXPluginProtocol::mainController = mainController();
        made->betoViewController = weakPage();
        screen = made;
    }
    auto* plugin = dynamic_cast<QXPluginProtocol*>(screen.get());
    const auto page = view();
    if (screen != render) {
        pf::graphics::Image shot;
        if (render && render->isViewLoaded()) shot = getTransitionImageFromView(render->view());
        renderStateChanged(0, 0, render.get(), screen.get());
        addChild(screen);
        screen->view()->setFrame(page->bounds());
        screen->view()->setTransform(pf::ui::AffineTransform::identity());
        page->addSubview(screen->view());
        screen->didMoveToParent(this);
        if (plugin) plugin->attachNavigationView();
        renderStateChanged(2, 1.0, render.get(), screen.get());
        const long level = plugin ? plugin->pluginLevel() : 0;
        auto* old = dynamic_cast<QXPluginProtocol*>(render.get());
        const long oldLevel = old ? old->pluginLevel() : 0;
        if (render) {
            // It keeps its place in the stack.
            takeOffPage(*render, true);
            if (old) {
                old->betoViewController.reset();
                old->mainController.reset();
            }
        }
        if (!shot.isNull() && level > oldLevel) {
            const auto bounds = page->bounds();
            auto cover = std::make_shared<pf::ui::View>(bounds);
            cover->setBackgroundColor(pf::graphics::Color::black());
            auto image = std::make_shared<pf::ui::ImageView>(bounds);
            image->setImage(shot);
            cover->addSubview(image);
            auto band = std::make_shared<pf::ui::View>(pf::Rect{{0, 0}, {bounds.size.width, contentTopHeigth()}});
            band->setBackgroundColor(page->backgroundColor());
            cover->addSubview(band);
            page->insertSubview(cover, indexOf(*page, screen->view()));
            auto coming = screen->view();
            setPluginShadow(*coming, true);
            coming->setTransform(pf::ui::AffineTransform::translation(bounds.size.width, 0));
            page->setUserInteractionEnabled(false);
            auto weak = weakPage();
            pf::ui::View::animate(
                kPushDuration,
                [coming, image] {
                    coming->setTransform(pf::ui::AffineTransform::identity());
                    image->setTransform(pf::ui::AffineTransform::scale(0.95, 0.95));
                },
                [weak, coming, cover](bool) {
                    cover->removeFromSuperview();
                    if (auto p = weak.lock()) {
                        p->setPluginShadow(*coming, false);
                        p->view()->setUserInteractionEnabled(true);
                    }
                });
        }
    } else {
        if (isPluginRender()) return screen;
        pf::graphics::Image shot;
        if (animated && webView_) shot = getTransitionImageFromView(webView_);
        addChild(screen);
        renderStateChanged(0, 0, screen.get(), screen.get());
        screen->view()->setFrame(page->bounds());
        page->addSubview(screen->view());
        screen->didMoveToParent(this);
        animateWithImage(shot, animated);
        if (plugin) plugin->attachNavigationView();
        renderStateChanged(2, 1.0, screen.get(), screen.get());
    }
    return screen;
}

// ---- popping ----------------------------------------------------------------------------

void WebViewController::popPluginController(const std::shared_ptr<pf::ui::ViewController>& target, bool animated,
                                            std::function<void(bool)> completion) {
    auto done = [completion](bool ok) {
        if (completion) completion(ok);
    };
    auto render = renderViewController_;
    if (target && target == render) {
        done(true);
        return;
    }
    if (!target) {
        goBackAndClean();
        done(true);
        return;
    }
    if (auto* plugin = dynamic_cast<QXPluginProtocol*>(target.get())) {
        plugin->betoViewController = weakPage();
        plugin->mainController = mainController();
    }
    const auto page = view();
    addChild(target);
    renderStateChanged(0, 0, render.get(), target.get());
    target->view()->setFrame(page->bounds());
    if (render && render->isViewLoaded() && render->view()->superview() == page)
        page->insertSubview(target->view(), indexOf(*page, render->view()));
    else
        page->addSubview(target->view());
    target->didMoveToParent(this);
    auto weak = weakPage();
    auto finish = [weak, render, target, done] {
        auto p = weak.lock();
        if (!p) return done(false);
        if (render) {
            p->takeOffPage(*render, true);
            if (render->isViewLoaded()) {
                render->view()->setTransform(pf::ui::AffineTransform::identity());
                p->setPluginShadow(*render->view(), false);
            }
            auto& stack = p->plugins_;
            stack.erase(std::remove(stack.begin(), stack.end(), render), stack.end());
        }
        p->renderStateChanged(2, 1.0, render.get(), target.get());
        p->setRenderViewController(target);
        done(true);
    };
    if (animated && render && render->isViewLoaded()) {
        const double width = page->bounds().size.width;
        auto coming = target->view();
        auto leaving = render->view();
        coming->setTransform(pf::ui::AffineTransform::translation(-width / 2, 0));
        setPluginShadow(*leaving, true);
        pf::ui::View::animate(
            kPopDuration,
            [coming, leaving, width] {
                coming->setTransform(pf::ui::AffineTransform::identity());
                leaving->setTransform(pf::ui::AffineTransform::translation(width, 0));
            },
            [finish](bool) { finish(); });
    } else {
        finish();
    }
}

void WebViewController::popPluginController() {
    if (webView_) webView_->stopLoading();
    popPluginController(prevPlugin(), true, {});
}

void WebViewController::popToPluginController(std::size_t index) {
    view()->setUserInteractionEnabled(false);
    while (plugins_.size() - 2 > index && prevPlugin()) popPluginController(prevPlugin(), false, {});
    PluginViewControllerPtr target = index < plugins_.size() ? plugins_[index] : nullptr;
    if (!target) {
        view()->setUserInteractionEnabled(true);
        return;
    }
    popPluginController(target, true, [weak = weakPage()](bool) {
        if (auto p = weak.lock()) p->view()->setUserInteractionEnabled(true);
    });
}

void WebViewController::showPluginController(const PluginViewControllerPtr& screen, bool) {
    if (!screen || std::find(plugins_.begin(), plugins_.end(), screen) == plugins_.end()) return;
    addChild(screen);
    screen->view()->setFrame(view()->bounds());
    view()->addSubview(screen->view());
    screen->didMoveToParent(this);
    screen->attachNavigationView();
    setRenderViewController(screen);
}

void WebViewController::cleanPlugin(const pf::Value&) {
    auto render = renderViewController_;
    bool renderInStack = false;
    auto stack = std::move(plugins_);
    plugins_.clear();
    for (const auto& screen : stack) {
        takeOffPage(*screen, true);
        if (screen == render) renderInStack = true;
    }
    if (render && !renderInStack) takeOffPage(*render, true);
    setRenderViewController(nullptr);
}

// ---- the edge pan ---------------------------------------------------------------------

void WebViewController::handlePluginScreenPan(pf::ui::GestureRecognizer& gesture, PluginViewController& render) {
    auto below = prevPlugin();
    long lowest = 10;
    for (const auto& s : plugins_)
        if (s.get() != &render) lowest = std::min(lowest, s->pluginLevel());
    if (!below || lowest >= render.pluginLevel()) return;
    const auto page = view();
    const double width = page->bounds().size.width;
    auto* pan = dynamic_cast<pf::ui::PanGestureRecognizer*>(&gesture);
    const double x = pan ? pan->translation().x : 0;
    auto top = render.view();
    auto under = below;
    auto weak = weakPage();
    switch (gesture.state()) {
        case pf::ui::GestureState::Began:
            addChild(under);
            under->view()->setFrame(page->bounds());
            page->insertSubview(under->view(), indexOf(*page, top));
            under->didMoveToParent(this);
            setPluginShadow(*top, true);
            renderStateChanged(0, 0, &render, under.get());
            break;
        case pf::ui::GestureState::Changed:
            top->setTransform(pf::ui::AffineTransform::translation(std::max(0.0, x), 0));
            under->view()->setTransform(pf::ui::AffineTransform::translation(0.5 * x - 0.5 * width, 0));
            renderStateChanged(1, width > 0 ? x / width : 0, &render, under.get());
            break;
        case pf::ui::GestureState::Ended: {
            setPluginShadow(*top, false);
            auto leaving = std::static_pointer_cast<PluginViewController>(render.shared_from_this());
            if (x > width / 3) {
                if (webView_) webView_->stopLoading();
                pf::ui::View::animate(
                    kPanDuration,
                    [under, top, width] {
                        under->view()->setTransform(pf::ui::AffineTransform::identity());
                        top->setTransform(pf::ui::AffineTransform::translation(width, 0));
                    },
                    [weak, leaving, under, top](bool) {
                        auto p = weak.lock();
                        if (!p) return;
                        p->takeOffPage(*leaving, true);
                        top->setTransform(pf::ui::AffineTransform::identity());
                        auto& stack = p->plugins_;
                        stack.erase(std::remove(stack.begin(), stack.end(), leaving), stack.end());
                        p->setRenderViewController(under);
                        p->renderStateChanged(2, 1.0, leaving.get(), under.get());
                    });
            } else {
                pf::ui::View::animate(
                    kPanDuration,
                    [under, top, width] {
                        top->setTransform(pf::ui::AffineTransform::identity());
                        under->view()->setTransform(pf::ui::AffineTransform::translation(-width / 2, 0));
                    },
                    [weak, leaving, under](bool) {
                        auto p = weak.lock();
                        if (!p) return;
                        leaving->viewDidAppear(false);
                        p->takeOffPage(*under, false);
                        under->view()->setTransform(pf::ui::AffineTransform::identity());
                        p->renderStateChanged(2, 0, leaving.get(), under.get());
                    });
            }
            break;
        }
        case pf::ui::GestureState::Cancelled:
        case pf::ui::GestureState::Failed: {
            setPluginShadow(*top, false);
            auto leaving = std::static_pointer_cast<PluginViewController>(render.shared_from_this());
            pf::ui::View::animate(
                kPanDuration, [top] { top->setTransform(pf::ui::AffineTransform::identity()); },
                [weak, leaving, under](bool) {
                    auto p = weak.lock();
                    if (!p) return;
                    under->view()->setTransform(pf::ui::AffineTransform::identity());
                    p->takeOffPage(*under, false);
                    p->renderStateChanged(2, 0, leaving.get(), under.get());
                });
            break;
        }
        default:
            break;
    }
}

// ---- leaving the page ---------------------------------------------------------------------

void WebViewController::goBackAndClean() {
    if (presentedViewController()) {
        dismiss(false, [weak = weakPage()] {
            if (auto p = weak.lock()) p->goBackAndClean();
        });
        return;
    }
    if (auto* presenting = presentingViewController()) {
        if (!isBackgroundModal) hideModal = 1;
        presenting->dismiss(true);
        return;
    }
    if (auto* nav = navigationController()) {
        if (!isBackgroundModal) hideModal = 1;
        nav->pop(true);
    }
}

void WebViewController::shouldBackParent() {
    if (auto* nav = navigationController()) {
        hideModal = 1;
        nav->pop(true);
    }
}

bool WebViewController::handleKeyCommand(const std::string& input, unsigned modifierFlags) {
    const bool back = (input == "Escape" && modifierFlags == 0) ||
                      (input == "Left" && modifierFlags == pf::ui::kKeyAlternate);
    auto top = topPlugin();
    if (!back || !top || renderViewController_ != top) return false;
    if (prevPlugin()) {
        popPluginController();
    } else {
        // The last screen gives the web page back instead of leaving it.
        cleanPlugin();
    }
    return true;
}

}  // namespace lunvex::browser
