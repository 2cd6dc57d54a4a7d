#include "app/ui/browser/PABaseViewController.h"

#include "app/settings/Settings.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "ui/NavigationController.h"

namespace lunvex::browser {

namespace pa_base_view_controller {

bool sameIgnoringFragment(const pf::URL& a, const pf::URL& b, bool ignoreScheme) {
    auto strip = [ignoreScheme](const pf::URL& u) {
        std::string s = u.absoluteString();
        if (auto hash = s.find('#'); hash != std::string::npos) s.erase(hash);
        if (ignoreScheme) {
            if (auto colon = s.find("://"); colon != std::string::npos) s.erase(0, colon + 3);
        }
        return s;
    };
    return strip(a) == strip(b);
}

}  // namespace pa_base_view_controller

namespace pabvc = pa_base_view_controller;

std::weak_ptr<PABaseViewController> PABaseViewController::weakSelf() {
    return std::static_pointer_cast<PABaseViewController>(shared_from_this());
}

void PABaseViewController::setSource(QXPSourcePtr source) {
    if (source == source_) return;
    source_ = std::move(source);
    sourceChanged();
}

void PABaseViewController::sourceChanged() {
    if (!source_) return;
    // Not yet owned by a shared pointer (a factory setting it): blocks hold nothing.
    std::weak_ptr<PABaseViewController> weak;
    if (!weak_from_this().expired()) weak = weakSelf();
    source_->setCPSourceWebSourceChanged([weak](QXPSource&, const WebSourcePtr& current) {
        if (auto self = weak.lock()) self->cpSourceChangedTo(current);
    });
    source_->setReadyDataFinished([weak](QXPSource& source, WebSourceProtocol& web, long option,
                                                     const std::optional<std::string>& data, bool success,
                                                     const pf::Value& extra) {
        auto self = weak.lock();
        if (!self || self->source_.get() != &source || source.workWebSource().get() != &web) return;
        if (option == 0) {
            auto open = [weak] {
                if (auto page = weak.lock()) page->openWorkWebSource();
            };
            if (pf::DispatchQueue::isMainThread()) {
                open();
            } else {
                pf::DispatchQueue::main()->async(open);
            }
        }
        self->currentSourceResponseData(option, data, success, extra);
    });
    source_->asyn(true, 0);
}

void PABaseViewController::updateSource() {
    if (source_) {
        openWorkWebSource();
        return;
    }
    startURL.reset();
    startURLTitle.reset();
    startURLInfo = pf::Dictionary{};
    startDoc.reset();
    startURLIsHistory = false;
    webStop();
    if (isDidVisible && webView()) webView()->loadNULLPage({});
}

bool PABaseViewController::isLoadingFlag() const {
    return startLoadAsked_ || (webView() && (webView()->isLoading() || webView()->isMainLoading()));
}

bool PABaseViewController::openWorkWebSource() {
    if (webReadyFinished() && source_ && source_->readyDataFinished(0)) {
        webReadyFinishedLoad = 0;
        auto work = source_->workWebSource();
        // The page loading is this source's: nothing to do. Another source
        // (a switch during the load) replaces it, or the switch would be lost.
        if (isLoadingFlag() && work->webURL() == startURL && work->pageHtml() == startDoc) return false;
        return updateReloadUrl(work->webURL(), work->title(), work->pageHtml(), work->isWebHistory(), nullptr, true);
    }
    ++webReadyFinishedLoad;
    return false;
}

bool PABaseViewController::reloadCurrentSource() {
    if (!source_ || !source_->readyDataFinished(0)) {
        pf::log::write("reload currentSource failed!");
        return false;
    }
    auto work = source_->workWebSource();
    pf::Dictionary info = work->webInfo();
    return updateReloadUrl(work->webURL(), work->title(), work->pageHtml(), work->isWebHistory(), &info, true);
}

bool PABaseViewController::updateReloadUrl(const std::optional<pf::URL>& url, const std::optional<std::string>& title,
                                           const std::optional<std::string>& doc, bool history, const pf::Dictionary* info,
                                           bool force) {
    if (!url && !doc && !force) return false;
    bool changed = false;
    if (doc != startDoc) {
        startDoc = doc;
        changed = true;
    }
    if (url != startURL) {
        startURL = url;
        changed = true;
    }
    if (title != startURLTitle) startURLTitle = title;
    if (!changed && !force) return false;
    startURLIsHistory = history;
    if (info) {
        for (const auto& [key, value] : *info) startURLInfo.set(key, value);
    } else {
        startURLInfo = pf::Dictionary{};
    }
    startInfoPending_ = true;
    pf::DispatchQueue::main()->async([weak = weakSelf(), force] {
        if (auto page = weak.lock()) page->autoReloadStartInfo(force);
    });
    return true;
}

void PABaseViewController::autoReloadStartInfo(bool) {
    // The first appearance may have loaded the new start information already.
    if (!startInfoPending_) return;
    willShouldLoadStartInfo();
}

void PABaseViewController::willShouldLoadStartInfo() {
    startInfoPending_ = false;
    if (!webView() || (!startDoc && !startURL)) return;
    WebViewController::willShouldLoadStartInfo();
    startLoadAsked_ = true;
}

void PABaseViewController::webViewLoadMainURLWithState(QXWebKitView& host, const QXURL& url, long state, bool history,
                                                       const std::optional<pf::Error>& error) {
    // From the commit on the host's own loading flag answers; a load that ended answers no more.
    if (state >= 5) startLoadAsked_ = false;
    WebViewController::webViewLoadMainURLWithState(host, url, state, history, error);
}

void PABaseViewController::loadWebView() {
    WebViewController::loadWebView();
    if (auto host = webView()) {
        host->allowsLinkPreview = false;
        host->allowsBackForwardNavigationGestures = false;
    }
}

void PABaseViewController::webLoadingBeforeViewDidLoad() {
    if (source_) startURLTitle = source_->workWebSource()->title();
    WebViewController::webLoadingBeforeViewDidLoad();
    configHeaderView();
    if (!webView() || (!webView()->mainURL && !startLoadAsked_)) updateSource();
}

void PABaseViewController::viewDidAppear(bool animated) {
    WebViewController::viewDidAppear(animated);
    if (webReadyFinishedLoad > 0 || (webView() && !webView()->currentMainPageFinished)) updateSource();
}

void PABaseViewController::_reportStartUrl(const QXURL& url, bool success) {
    WebViewController::_reportStartUrl(url, success);
    if (!source_) return;
    source_->showSourceUrlCompletion(url, success);
    if (!success) return;
    auto work = source_->workWebSource();
    auto workURL = work->webURL();
    QXURL mainURL = webView() ? webView()->mainURL : std::nullopt;
    QXURL requestURL = webView() && webView()->currentRequest ? QXURL(webView()->currentRequest->url) : std::nullopt;
    bool matches = workURL && ((requestURL && *workURL == *requestURL) || (mainURL && *workURL == *mainURL) ||
                               (url && (pabvc::sameIgnoringFragment(*workURL, *url, false) ||
                                        pabvc::sameIgnoringFragment(*workURL, *url, true))));
    if (matches) {
        source_->SuccessLoad(work);
    } else {
        auto text = [](const QXURL& u) { return u ? u->absoluteString() : std::string("(null)"); };
        pf::log::write("CurrentUrl:" + text(url) + ",MainURL:" + text(mainURL) + ",RequestURL:" + text(workURL));
    }
}

void PABaseViewController::webViewUpdateTitle(QXWebKitView& host, const std::optional<std::string>& title) {
    if (source_ && source_->fixedInitTitle) {
        if (auto fixed = source_->workWebSource()->title()) {
            navTitle = fixed;
            setTitle(*fixed);
            return;
        }
    }
    if (title && !title->empty()) WebViewController::webViewUpdateTitle(host, title);
    if (navTitle) setTitle(*navTitle);
}

void PABaseViewController::goBackAndClean() {
    auto* nav = navigationController();
    if (nav && nav->viewControllers().size() > 1) {
        nav->pop(true);
        return;
    }
    WebViewController::goBackAndClean();
}

std::optional<std::string> PABaseViewController::InitWebJS() {
    if (source_ && source_->plugScript) return source_->plugScript;
    if (plugEnable()) return WebViewController::InitWebJS();
    return std::nullopt;
}

std::optional<std::string> PABaseViewController::InitWebCss() {
    if (source_ && source_->plugCss) return source_->plugCss;
    if (plugEnable()) return WebViewController::InitWebCss();
    return std::nullopt;
}

std::string PABaseViewController::defaultWebUseragent() const {
    long agent = source_ ? source_->agent : 0;
    if (agent == 1) return Settings::set()->iPhoneUseragent();
    if (agent == 2) return Settings::set()->pcUseragent();
    return WebViewController::defaultWebUseragent();
}

}  // namespace lunvex::browser
