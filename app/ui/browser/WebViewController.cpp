#include "app/ui/browser/WebViewController.h"

#include <algorithm>

#include "app/settings/Settings.h"
#include "app/ui/browser/QXBrowserRequest.h"
#include "app/ui/browser/QXWebPageView.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::browser {

WebViewController::WebViewController() = default;

WebViewController::~WebViewController() {
    if (agentObserver_) pf::NotificationCenter::defaultCenter().removeObserver(*agentObserver_);
    for (auto token : settingsObservers_) Settings::set()->removeObserver(token);
    // The host keeps a plain pointer to its delegate.
    if (webView_) {
        webView_->endQXEJSBSDK();
        webView_->setDelegate(nullptr);
        webView_->stopLoading();
    }
}

std::shared_ptr<WebViewController> WebViewController::NewWebViewController() {
    return std::make_shared<WebViewController>();
}

std::shared_ptr<WebViewController> WebViewController::newWebViewController() const { return NewWebViewController(); }

std::weak_ptr<WebViewController> WebViewController::weakPage() {
    return std::static_pointer_cast<WebViewController>(shared_from_this());
}

void WebViewController::onMain(std::function<void(WebViewController&)> block) {
    if (pf::DispatchQueue::isMainThread()) {
        block(*this);
        return;
    }
    pf::DispatchQueue::main()->async([weak = weakPage(), block = std::move(block)] {
        if (auto page = weak.lock()) block(*page);
    });
}

void WebViewController::noteNavigationAction(const QXURL& url, bool filtered) {
    if (!url) return;
    yw::QXSAFEList& list = filtered ? testFilterRequestURL : testRequestURL;
    pf::Value text(url->absoluteString());
    list.inSyn([&](pf::Array& a) {
        if (std::find(a.begin(), a.end(), text) == a.end()) a.push_back(text);
    });
}

void WebViewController::setAllModes(long modes) {
    if (modes == allModes_) return;
    if (allModes_ == 0 && currentMode_ <= 0) currentMode_ = kRenderModeWeb;
    allModes_ = modes;
    onMain([](WebViewController& page) { page.showTipForAutoRead(); });
}

void WebViewController::setCurrentMode(long mode) {
    if (mode != currentMode_) currentMode_ = mode;
}

// ---- life cycle -------------------------------------------------------------

void WebViewController::loadView() {
    BaseViewController::loadView();
    // view() is still loading here: the plain view the base made is replaced,
    // keeping its frame and style classes.
    auto plain = view();
    auto page = std::make_shared<QXWebPageView>(plain->frame());
    for (const auto& name : plain->styleClasses()) page->addStyleClass(name);
    std::weak_ptr<QXWebPageView> weakView = page;
    page->keyHandler = [weak = weakPage(), weakView](const std::string& key, unsigned modifierFlags) {
        auto self = weak.lock();
        if (!self) return false;
        // Escape in a text field of the page is the field's.
        auto own = weakView.lock();
        if (key == "Escape" && own && own->focusInTextField()) return false;
        return self->handleKeyCommand(key, modifierFlags);
    };
    setView(page);
}

void WebViewController::viewDidLoad() {
    isDidVisible = false;
    BaseViewController::viewDidLoad();
}

void WebViewController::viewWillAppear(bool animated) {
    isBackgroundModal = false;
    hideModal = 0;
    BaseViewController::viewWillAppear(animated);
    if (!webView_) {
        webView_ = QXWebKitView::create(view()->bounds(), this, [this](QXWebKitView& host) {
            host.setUserAgentString(defaultWebUseragent());
        });
        webTabType = defaultWebTabType();
        view()->addSubview(webView_);
        observeSettingsValue("webSliderLeft", pf::Value(Settings::set()->webSliderLeft()));
        updateWebViewBackground();
        loadWebView();
        installLinkActionMenu();
        webLoadingBeforeViewDidLoad();
        willShouldLoadStartInfo();
    } else if (showCount() > 0) {
        startLoadWebInformationAgain();
    }
    if (!webView_->isLoading() && !webView_->isLoadingNullPage) checkExecuteStartInfoTask();
}

void WebViewController::viewDidAppear(bool animated) {
    bool wasVisible = isDidVisible;
    BaseViewController::viewDidAppear(animated);
    if (auto* plugin = renderPlugin()) plugin->refreshSite();
    if (auto task = browser_Task(startURLInfo)) {
        if (task->dataWebHandled()) {
            if (startURL && !webView_->isLoadingNullPage && !webView_->isNullPage() && !webLoaded_) willShouldLoadStartInfo();
        } else if (task->dataPreparing) {
            auto weak = weakPage();
            task->setAsynDataPreparationCompletionBlock([weak](const QXOpenURLWebTaskPtr& ready) {
                pf::DispatchQueue::main()->async([weak, ready] {
                    if (auto page = weak.lock()) page->executeAsynTask(ready);
                });
            });
            executeAsynTask(task);
        }
    }
    (void)wasVisible;
    isDidVisible = true;
}

void WebViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // A page off screen holds no mask over the window.
    maskToolbar(false);
    maskHeader(false);
    isDidVisible = false;
}

void WebViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    isDidVisible = false;
    plugin_viewDidDisappear(animated);
}

void WebViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    pf::Rect bounds = view()->bounds();
    if (webView_) webView_->setFrame(bounds);
    if (overView_ && overView_->superview()) overView_->setFrame(bounds);
}

void WebViewController::loadWebView() {
    if (!webView_) return;
    webView_->startQXEJSBSDK(this);
    bKVOMainURL = true;
    if (settingsObservers_.empty()) {
        auto weak = weakPage();
        for (const char* key : {"webSliderLeft", "notraceModal"}) {
            settingsObservers_.push_back(Settings::set()->addObserver(key, [weak](pf::Object&, const pf::KeyChange& change) {
                // Settings change on any thread; the page follows on the main one.
                pf::DispatchQueue::main()->async([weak, change] {
                    if (auto page = weak.lock()) page->observeSettingsValue(change.key, change.newValue);
                });
            }));
        }
    }
    if (!agentObserver_) {
        agentObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
            kQXSettingsWebUserAgentChanged, nullptr, pf::DispatchQueue::main(),
            [weak = weakPage()](const pf::Notification& n) {
                const pf::Value& agent = n.userInfo.get("value");
                if (!agent.isString() || agent.asString().empty()) return;
                if (auto page = weak.lock()) page->agentChangedTo(agent.asString());
            });
    }
}

void WebViewController::webLoadingBeforeViewDidLoad() {
    navTitle = startURLTitle;
    navURL = startURL;
    if (webLoadingBeforeShowWebOverView()) showWebOverView(true, webView_, false);
    testRequestURL.inSyn([](pf::Array& a) { a.clear(); });
    testFilterRequestURL.inSyn([](pf::Array& a) { a.clear(); });
}

void WebViewController::willShouldLoadStartInfo() {
    if (!webView_) return;
    if (startDoc) {
        webLoaded_ = webView_->loadHTMLString(*startDoc, startURL, startURLIsHistory);
    } else if (startURL) {
        webLoaded_ = webView_->loadURL(startURL, startURLTitle, startURLIsHistory, false, &startURLInfo);
    }
}

void WebViewController::observeSettingsValue(const std::string& key, const pf::Value& value) {
    if (key == "webSliderLeft") {
        if (value.isNumber() && value.integerValue() >= 0 && value.integerValue() <= 3 && webView_)
            webView_->setSliderDirection(static_cast<unsigned long>(value.integerValue()));
    } else if (key == "notraceModal") {
        setNotraceModal(value.isNumber() && value.boolValue());
    }
}

// ---- open-URL tasks -----------------------------------------------------------

void WebViewController::checkExecuteStartInfoTask() {
    auto task = browser_Task(startURLInfo);
    if (task && task->dataPreparing) executeAsynTask(task);
}

void WebViewController::executeAsynTask(const QXOpenURLWebTaskPtr& task) {
    if (!task || !webReadyFinished() || task->dataWebHandled()) return;
    if (!task->checkTaskReadyFinished()) {
        showWebOverView(true, webView_, true);
        return;
    }
    if (!task->dataPreparing) return;
    task->setDataWebHandled(true);
    task->setAsynDataPreparationCompletionBlock({});
    if (!gotoURL(task->url, task->title, task->htmlDoc, task->isWebHistory, nullptr)) task->setDataWebHandled(false);
}

bool WebViewController::gotoURL(const QXURL& url, const std::optional<std::string>& title,
                                const std::optional<std::string>& doc, bool history, const pf::Dictionary* useInfo) {
    if (!webView_) return false;
    if (doc && !doc->empty()) return webView_->loadHTMLString(*doc, url, history);
    if (!url) return false;
    return webView_->loadURL(url, title, history, false, useInfo);
}

void WebViewController::_reportStartUrl(const QXURL& url, bool success) {
    pf::DispatchQueue::main()->async([weak = weakPage(), url, success] {
        auto page = weak.lock();
        if (!page) return;
        auto task = browser_Task(page->startURLInfo);
        if (!task || !page->startURL) return;
        // A failure leaves the task in place, so a later success still answers.
        if (success) page->startURLInfo.remove(kBrowserTaskKey);
        if (task->openCompletionBlock) task->openCompletionBlock(page->startURL, url, success);
    });
}

// ---- colours -------------------------------------------------------------------

namespace web_view_controller_colours {

std::optional<pf::graphics::Color> themed(const pf::ColorPtr& c) {
    if (!c) return std::nullopt;
    return pf::graphics::Color::rgb(c->red, c->green, c->blue, c->alpha);
}

}  // namespace web_view_controller_colours

std::optional<pf::graphics::Color> WebViewController::webBackgroundColor() const {
    return web_view_controller_colours::themed(Settings::set()->webBackgroundColor());
}

void WebViewController::updateWebViewBackground() {
    if (!webView_) return;
    auto settings = Settings::set();
    webView_->setBackgroundColor(web_view_controller_colours::themed(settings->webNavBgColor()));
    if (auto page = webBackgroundColor()) webView_->setWebBackgroundColor(*page);
    if (auto slider = web_view_controller_colours::themed(settings->sliderColor())) webView_->setSliderColor(*slider);
}

void WebViewController::updateBackground() {
    BaseViewController::updateBackground();
    if (isViewLoaded()) view()->setBackgroundColor(webBackgroundColor());
    updateWebViewBackground();
    updateWebViewJSBackground();
    changeMenuBarButton(site);
    if (overView_) overView_->updateBackground();
}

// ---- the cover ---------------------------------------------------------------

bool WebViewController::overViewShown() const {
    return overView_ && overView_->superview() && overView_->alpha() >= 1;
}

double WebViewController::webOverViewHideDelay(bool animated, bool night, double p) {
    double delay = animated ? 0.4 : 0;
    if (!night) return delay;
    // Dark pages draw late; a young load keeps the cover longer.
    if (p <= 0.1) return delay + 1.0;
    if (p <= 0.2) return delay + 0.8;
    if (p <= 0.3) return delay + 0.6;
    if (p < 0.9) return delay + 0.2;
    if (p <= 1) return 0;
    return delay;
}

void WebViewController::showWebOverView(bool show, const pf::ui::ViewPtr& container, bool animated) {
    onMain([show, container, animated](WebViewController& page) {
        if (show) {
            if (!container) return;
            pf::Rect bounds = container->bounds();
            if (page.overView_) {
                page.overView_->setFrame(bounds);
            } else {
                page.overView_ = ui::QXWebOverView::create(bounds);
                page.overView_->customBgColor = [weak = page.weakPage()]() -> std::optional<pf::graphics::Color> {
                    auto p = weak.lock();
                    return p ? p->webOverViewBgColor() : std::nullopt;
                };
                page.overView_->updateBackground();
            }
            if (page.overView_->superview() != container) {
                container->addSubview(page.overView_);
                page.overView_->setAlpha(1);
            } else if (page.overView_->alpha() < 1) {
                page.overView_->setAlpha(1);
            }
            return;
        }
        auto cover = page.overView_;
        if (!cover || !cover->superview() || cover->alpha() < 1) return;
        cover->setAlpha(0.999);
        double progress = page.webView_ ? page.webView_->estimatedProgress : 0;
        double delay = page.className() == "WebViewController"
                           ? webOverViewHideDelay(animated, Settings::set()->night(), progress)
                           : 0;
        std::weak_ptr<ui::QXWebOverView> weakCover = cover;
        pf::ui::View::animate(
            animated ? 0.75 : 0, delay, [cover] { cover->setAlpha(0); },
            [weakCover](bool) {
                auto c = weakCover.lock();
                // Shown again meanwhile: it stays.
                if (!c || c->alpha() >= 1) return;
                c->setAlpha(0);
                c->removeFromSuperview();
            });
    });
}

void WebViewController::webLoadingAutoHideOverView() {
    pf::DispatchQueue::main()->async([weak = weakPage()] {
        auto page = weak.lock();
        if (!page || !page->webView_) return;
        auto& host = *page->webView_;
        if (host.suppressesIncrementalRendering || !host.isLoading()) return;
        if (host.mainURLLoadState < BWEBLS_CtxEnd) return;
        if (page->webThemeId() == 1) {
            page->showWebOverView(false, page->webView_, true);
        } else if (host.webJSThemeState != 0) {
            pf::DispatchQueue::main()->after(1.0, [weak] {
                if (auto p = weak.lock()) p->showWebOverView(false, p->webView_, true);
            });
        }
    });
}

}  // namespace lunvex::browser
