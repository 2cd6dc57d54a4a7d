// Load observation, main-URL tracking, navigation policy and the navigation
// progress callbacks.
#include <glib-object.h>

#include "app/webview/QXWebKitView.h"
#include "app/webview/WebViewJavascriptBridgeBase.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/http/URLError.h"
#include "foundation/log/Log.h"
#include "foundation/url/PercentEncoding.h"

namespace lunvex {

namespace qx_web_kit_view_navigation_detail {

bool isHTTP(const QXURL& url) {
    if (!url || !url->scheme()) return false;
    auto s = *url->scheme();
    return s == "http" || s == "https";
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool sameIgnoringFragment(const QXURL& a, const QXURL& b) {
    if (!a || !b) return false;
    auto strip = [](const std::string& s) { return s.substr(0, s.find('#')); };
    return strip(a->absoluteString()) == strip(b->absoluteString());
}

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Schemes the web view never loads itself (the delegate may open them outside).
bool isNotLoadScheme(const std::string& scheme) {
    static const char* schemes[] = {"tel", "mailto", "sms", "itms-apps", "itms-appss", "facetime"};
    for (const char* s : schemes) {
        if (scheme == s) return true;
    }
    return false;
}

}  // namespace qx_web_kit_view_navigation_detail

namespace qnd = qx_web_kit_view_navigation_detail;

// URL classification --------------------------------------------------------------

bool QXWebKitView::isValidWebURL(const QXURL& url) {
    if (!url) return false;
    if (IsWebKitBundleInnerPageURL(url)) return false;
    if (delegate_) {
        if (auto inner = delegate_->webViewIsInnerPageForURL(*this, *url); inner && *inner) return false;
    }
    return true;
}

bool QXWebKitView::isNullPageUrl(const QXURL& url) const {
    if (!url) return true;
    return *url == QXNULLPAGEHTMLURL() || *url == AppResourceURL() || url->absoluteString() == "about:blank";
}

bool QXWebKitView::isLoadingInnerPageURL(const QXURL& url) { return url && !isValidWebURL(url); }

bool QXWebKitView::isLoading() const { return realWebView_ && realWebView_->isLoading(); }

bool QXWebKitView::isHandleCustomRequestScheme(const pf::URL& url) {
    auto scheme = url.scheme().value_or("");
    std::string app = appCustomURLScheme();
    if (scheme == app || qnd::lower(scheme) == qnd::lower(app)) return true;
    if (delegate_) return delegate_->webViewIsHandleCustomRequestScheme(*this, url).value_or(false);
    return false;
}

bool QXWebKitView::isOurPageURL(const QXURL& url) {
    if (!url) return false;
    return IsWebKitBundleInnerPageURL(url) || url->scheme() == std::string(kQXBundleScheme);
}

// Status and main URL --------------------------------------------------------------

void QXWebKitView::statusDidUpdated() {
    if (delegate_) delegate_->webViewWithBackForwardLoading(*this, canGoBack(), canGoForward(), in_loading);
}

void QXWebKitView::_loadMainURL(const QXURL& url, long state, bool store, const std::optional<pf::Error>& error) {
    if (store) mainURLLoadState = state;
    if (delegate_) delegate_->webViewLoadMainURLWithState(*this, url, state, historyLoading_, error);
}

void QXWebKitView::updateMainURL(const QXURL& url, int source) {
    (void)source;
    if (!url || url == mainURL) return;
    QXURL old = mainURL;
    mainURL = url;
    preparationMainURL.reset();
    currentMainPageFinished = false;
    if (delegate_) delegate_->webViewMainURLDidChangedToURL(*this, old, mainURL, historyLoading_);
}

void QXWebKitView::_didFinished(bool ok) {
    if (!ok) return;
    isUserLoadRequest = false;
    isUserLoadHistoryRequest = false;
    setHistoryLoading(false);
    latestError.reset();
    latestMainError.reset();
    if (isUserLoadHtml) {
        isPreUserLoadedHtml = true;
        isUserLoadHtml = false;
    } else if (!qnd::sameIgnoringFragment(mainURL, userHtmlBaseUrl) && !isNullPageUrl(mainURL)) {
        isTemplateLoadHtml = false;
        isPreUserLoadedHtml = false;
        userHtmlString.clear();
    }
}

// Observation ---------------------------------------------------------------------------

void QXWebKitView::_private_updateEstimatedProgress(double progress) {
    if (delegate_) delegate_->webViewUpdateProgress(*this, progress);
}

void QXWebKitView::_private_checkUpdateEstimatedProgressToEnd() {
    if (isLoading()) return;
    std::weak_ptr<bool> alive = alive_;
    pf::DispatchQueue::main()->after(0.4, [this, alive] {
        auto a = alive.lock();
        if (!a || !*a || isLoading() || estimatedProgress >= 1.0) return;
        estimatedProgress = 1.0;
        _private_updateEstimatedProgress(1.0);
    });
}

void QXWebKitView::webViewPropertyChanged(pf::web::WebView& view, const std::string& name) {
    if (name == "estimated-load-progress") {
        estimatedProgress = view.estimatedProgress();
        _private_updateEstimatedProgress(estimatedProgress);
        autoProgressTimer();
    } else if (name == "title") {
        std::string t = view.title();
        if (t.empty()) {
            title.reset();
            if (showTitle && !isLoadingInnerPage()) {
                showTitle.reset();
                if (delegate_) delegate_->webViewUpdateTitle(*this, std::nullopt);
            }
            return;
        }
        if (title != t) title = t;
        if (showTitle != t && !isLoadingInnerPage()) {
            showTitle = t;
            if (delegate_) delegate_->webViewUpdateTitle(*this, showTitle);
        }
    } else if (name == "is-loading") {
        bool loading = view.isLoading();
        if (loading != in_loading) in_loading = loading;
        if (!isLoadingInnerPage()) {
            if (delegate_) delegate_->webViewLoadState(*this, in_loading);
            if (kvcUpdateState || mainURLLoadState > 4) {
                kvcUpdateState = false;
                statusDidUpdated();
            }
        }
        if (!loading) _private_checkUpdateEstimatedProgressToEnd();
    } else if (name == "uri") {
        auto u = pf::URL::parse(view.url());
        if (!u) {
            currentWebURL_.reset();
            return;
        }
        if (u == currentWebURL_) return;
        if (qnd::contains(notLoadURLs, u->absoluteString()) || qnd::contains(notRedirctURLs, u->absoluteString())) {
            pf::log::write("WEBVIEWKVO cancel url[" + u->absoluteString() + "] load");
        }
        setCurrentWebURL(u);
        if (delegate_) delegate_->webViewInWebViewURLChanged(*this, u);
        if (in_loading && mainURL && mainURLLoadState > 4 && !isLoadingInnerPage()) {
            QXURL before = mainURL;
            updateMainURL(u, 9);
            if (mainURL != before) _loadMainURL(mainURL, 4, false, std::nullopt);
        }
    }
}

// Navigation progress ------------------------------------------------------------------

void QXWebKitView::webViewLoadChanged(pf::web::WebView&, pf::web::LoadEvent event) {
    switch (event) {
        case pf::web::LoadEvent::Started: onProvisionalStart(); break;
        case pf::web::LoadEvent::Redirected: onRedirect(); break;
        case pf::web::LoadEvent::Committed: onCommit(); break;
        case pf::web::LoadEvent::Finished: onFinish(); break;
    }
}

void QXWebKitView::onProvisionalStart() {
    trustRefused_ = false;
    auto u = pf::URL::parse(realWebView_->url());
    setCurrentWebURL(u);
    if (isLoadingInnerPage()) {
        statusDidUpdated();
        return;
    }
    if (!mainURL || u == preparationMainURL ||
        (isNullPageUrl(mainURL) && !isNullPageUrl(u) && isUserLoadRequest && u == currentWebValidURL)) {
        startBackupMainURL = mainURL;
        updateMainURL(u, 1);
    } else if (u != mainURL && currentMainPageFinished) {
        startBackupMainURL = u;
        updateMainURL(u, 1);
    }
    // A new document gets a new page object: its queue starts again.
    if (jsBase_) jsBase_->reset();
    currentStartWebDate = pf::Date::now();
    currentEndWebDate.reset();
    currentFinishedCounts = 0;
    isFinished = false;
    if (!webDateFrom) webDateFrom = currentStartWebDate;
    if (auto js = startRunJSAndCss()) evaluateJavaScript(*js);
    if (delegate_) delegate_->webViewDidStartProvisionalNavigation(*this, realWebView_->url());
    _loadMainURL(mainURL, BWEBLS_START, true, std::nullopt);
    statusDidUpdated();
}

void QXWebKitView::onRedirect() {
    auto u = pf::URL::parse(realWebView_->url());
    if (isLoadingInnerPage()) {
        statusDidUpdated();
        return;
    }
    if (u) {
        bool accepted = false;
        if (u != mainURL && delegate_) accepted = delegate_->webViewMainURLRedirctToMainURL(*this, mainURL, u, historyLoading_).value_or(false);
        if (accepted) {
            updateMainURL(u, 2);
            _loadMainURL(mainURL, BWEBLS_REDIRECT_START, true, std::nullopt);
        } else if (!qnd::contains(notRedirctURLs, u->absoluteString())) {
            notRedirctURLs.push_back(u->absoluteString());
        }
    }
    if (delegate_) delegate_->webViewDidReceiveServerRedirect(*this, realWebView_->url());
}

void QXWebKitView::onCommit() {
    // A new page drops WebKit's forward items, the hidden ones included.
    if (!historyLoading_) forwardHidden_ = false;
    setCurrentWebURL(pf::URL::parse(realWebView_->url()));
    if (isLoadingInnerPage()) return;
    if (!pinnedChainAccepted()) {
        // The chain holds none of the pinned certificates: the load ends as
        // cancelled. WebKit may report the stop or finish the page anyway;
        // either is ignored until the next load starts.
        std::string url = realWebView_->url();
        pf::log::write("server trust refused [" + url + "]");
        trustRefused_ = true;
        realWebView_->stopLoading();
        onFailure(url, pf::makeURLError(pf::URLErrorCancelled, "cancelled", url), true);
        return;
    }
    endRequestTimer();
    currentMainPageFinished = true;
    if (delegate_) delegate_->webViewDidCommitNavigation(*this, realWebView_->url());
    _loadMainURL(mainURL, BWEBLS_CtxEnd, true, std::nullopt);
}

void QXWebKitView::onFinish() {
    if (trustRefused_) return;
    private_nullpageFinished(false);
    if (isLoadingInnerPage()) {
        statusDidUpdated();
        return;
    }
    notLoadURLs.clear();
    notRedirctURLs.clear();
    ++finishedCounts;
    ++currentFinishedCounts;
    latestWebDate = pf::Date::now();
    currentEndWebDate = latestWebDate;
    isFinished = true;
    if (needLoadJSPOST && !isNullPageUrl(currentWebURL_)) {
        private_postRequestWithJS();
        needLoadJSPOST = false;
    }
    private_finishedRun();
    auto scheme = mainURL ? mainURL->scheme().value_or("") : "";
    if (!notraceModal_ && !realWebView_->isEphemeral() && (scheme == "http" || scheme == "https")) {
        // The page's cookies join the shared HTTP store.
        std::weak_ptr<bool> alive = alive_;
        QXURL url = mainURL;
        realWebView_->session().exportCookiesToSharedStore(url->absoluteString(), [this, alive, url](std::vector<pf::HTTPCookie> cookies) {
            auto a = alive.lock();
            if (a && *a && delegate_ && !cookies.empty()) delegate_->webViewMainURLCookieDidChanged(*this, url, cookies);
        });
    }
    if (delegate_) delegate_->webViewDidFinishNavigation(*this, realWebView_->url());
    _loadMainURL(mainURL, BWEBLS_END, true, std::nullopt);
    statusDidUpdated();
    _didFinished(true);
}

void QXWebKitView::webViewLoadFailed(pf::web::WebView&, const std::string& url, const pf::Error& error, bool tls, void* certificate) {
    if (trustRefused_) return;
    if (timedOut_ && error.code == pf::URLErrorCancelled) {
        pf::Error timedOut = *timedOut_;
        timedOut_.reset();
        onFailure(url, timedOut, true);
        return;
    }
    timedOut_.reset();
    endRequestTimer();
    if (tls && delegate_) {
        // Invalid certificates pass only after the user's decision.
        auto u = pf::URL::parse(url);
        std::string host = u && u->host() ? *u->host() : "";
        std::weak_ptr<bool> alive = alive_;
        if (certificate) g_object_ref(certificate);
        auto answered = delegate_->webViewDidReceiveAuthenticationChallenge(*this, host, [this, alive, host, certificate, url](bool trust) {
            auto a = alive.lock();
            if (a && *a && trust && certificate) {
                networkSession().allowCertificate(certificate, host);
                if (auto u2 = pf::URL::parse(url)) loadURL(u2);
            }
            if (certificate) g_object_unref(certificate);
        });
        if (!answered && certificate) g_object_unref(certificate);
    }
    onFailure(url, error, true);
}

void QXWebKitView::onFailure(const std::string& url, const pf::Error& error, bool provisional) {
    (void)provisional;
    private_nullpageFinished(false);
    auto F = pf::URL::parse(url);
    if (isLoadingInnerPage() || isLoadingInnerPageURL(F)) {
        statusDidUpdated();
        if (delegate_) delegate_->webViewDidInnerFailProvisionalWithError(*this, error);
        return;
    }
    bool E = isFinished;
    bool MF = false;
    latestError = error;
    if (F && (F == mainURL || !qnd::isHTTP(F))) {
        latestMainError = error;
        MF = true;
    }
    if (delegate_) delegate_->webViewDidFailProvisionalWithError(*this, error);
    bool stillLoading = isLoading();
    if (stillLoading) {
        if (MF) {
            _loadMainURL(mainURL, BWEBLS_LOADING, true, error);
        } else if (delegate_) {
            delegate_->webViewMainURLLoadSubURLWithError(*this, mainURL, F, error);
        }
    } else {
        latestWebDate = pf::Date::now();
        if (!currentEndWebDate) currentEndWebDate = latestWebDate;
        if (MF) {
            _loadMainURL(mainURL, error.code == -999 ? 8 : 7, true, error);
            _didFinished(false);
        } else if (delegate_) {
            delegate_->webViewMainURLLoadSubURLWithError(*this, mainURL, F, error);
        }
    }
    statusDidUpdated();
    if (F && (qnd::contains(notLoadURLs, F->absoluteString()) || qnd::contains(notRedirctURLs, F->absoluteString()))) {
        pf::log::write("url cancel...");
        return;
    }
    switch (error.code) {
        case -1009:
            pf::log::write("网络连接失败，请检查网络,将导入错误页面");
            if (!E && allowLoadErrorPage && !isLoading()) private_loadErrorPage();
            break;
        case -1005: pf::log::write("连接失败，请链接是否正确和有效！"); break;
        case -1003:
            if (allowLoadErrorPage && !isLoading()) private_load404ErrorPage();
            break;
        case -1002: pf::log::write("不支持的 URL:" + url); break;
        case -1001: pf::log::write("网络连接超时，请检查网络!"); break;
        case 104: pf::log::write("request is block!"); break;
        default: break;
    }
}

void QXWebKitView::webViewProcessTerminated(pf::web::WebView&) {
    private_nullpageFinished(false);
    if (delegate_) delegate_->webViewWebContentProcessDidTerminate(*this);
}

// Navigation policy ------------------------------------------------------------------------

void QXWebKitView::webViewDecidePolicy(pf::web::WebView&, const pf::web::PolicyDecisionPtr& decision) {
    switch (decision->kind()) {
        case pf::web::PolicyDecision::Kind::Navigation: decideNavigation(decision); break;
        case pf::web::PolicyDecision::Kind::NewWindow: {
            // New windows load in this view; no second platform view is made here.
            decision->ignore();
            auto u = pf::URL::parse(decision->url);
            if (!u) return;
            if (delegate_) {
                auto handled = delegate_->webViewNavigationActionShouldLoadType(*this, *decision, isFinished ? u : mainURL,
                                                                                isFinished ? u : QXURL(u), 0);
                if (handled && *handled) return;
            }
            auto request = _commonSetRequest(pf::URLRequest(*u));
            if (delegate_) delegate_->webViewWillInTabReloadURLRequest(*this, request);
            currentRequest = request;
            realWebView_->load(request);
            break;
        }
        case pf::web::PolicyDecision::Kind::Response: decideResponse(decision); break;
    }
}

std::shared_ptr<pf::web::WebView> QXWebKitView::webViewCreate(pf::web::WebView&, const std::string& url) {
    if (delegate_) {
        if (auto v = delegate_->webViewCreateWebView(*this, url)) return v;
    }
    return nullptr;
}

void QXWebKitView::decideNavigation(const pf::web::PolicyDecisionPtr& decision) {
    auto U = pf::URL::parse(decision->url);
    if (!U) {
        decision->use();
        return;
    }
    std::string scheme = qnd::lower(U->scheme().value_or(""));
    // 1. Bridge signals never navigate.
    if (scheme.find("jsbridge") != std::string::npos) {
        decision->ignore();
        return;
    }
    std::string text = U->absoluteString();
    // Bridge frame URLs of the old transport are cancelled as well.
    if (scheme == "https" && (U->host() == std::string("__qxwvjb_queue_message__") || U->host() == std::string("__qxbrg_loaded__"))) {
        decision->ignore();
        return;
    }
    // 2. Application commands run only on a user gesture, from our pages, or typed.
    if (isHandleCustomRequestScheme(*U)) {
        decision->ignore();
        // Typed: the very URL the application was asked to load.
        bool typed = isUserLoadRequest && currentRequest && currentRequest->url == *U &&
                     decision->navigationType == pf::web::NavigationType::Other && !decision->redirect;
        if (decision->userGesture || isOurPageURL(currentWebURL_) || typed) {
            if (delegate_) delegate_->webViewHandleCustomRequestScheme(*this, *U);
        } else {
            pf::log::write("app command dropped without a user gesture: " + U->scheme().value_or(""));
        }
        return;
    }
    // 3. A web page never opens a local file; the application itself may.
    if (scheme == "file") {
        const QXURL from = mainURL ? mainURL : pf::URL::parse(realWebView_->url());
        const std::string fromScheme = from ? qnd::lower(from->scheme().value_or("")) : "";
        const bool typed = isUserLoadRequest && currentRequest && currentRequest->url == *U;
        if ((fromScheme == "http" || fromScheme == "https") && !typed) {
            pf::log::write("file navigation from a web page refused: " + text);
            decision->ignore();
            return;
        }
    }
    // 4. Reload links of the inner error pages.
    if (text.rfind("readerlunvexinner://qx_404_not_found", 0) == 0 || text.rfind("readerlunvexinner://qx_network_error", 0) == 0) {
        decision->ignore();
        std::weak_ptr<bool> alive = alive_;
        pf::DispatchQueue::main()->async([this, alive] {
            auto a = alive.lock();
            if (!a || !*a) return;
            if (mainURL) {
                loadURL(mainURL);
            } else if (currentWebValidURL) {
                loadURL(currentWebValidURL);
            } else {
                reload();
            }
        });
        return;
    }
    // 5. Inner pages.
    if (isLoadingInnerPageURL(U)) {
        if (decision->navigationType != pf::web::NavigationType::BackForward) {
            decision->use();
        } else {
            decision->ignore();
            std::weak_ptr<bool> alive = alive_;
            pf::DispatchQueue::main()->async([this, alive, U] {
                auto a = alive.lock();
                if (!a || !*a) return;
                if (mainURL && mainURL != U) {
                    loadURL(mainURL);
                } else if (!mainURL) {
                    if (currentWebValidURL) {
                        loadURL(currentWebValidURL);
                    } else {
                        reload();
                    }
                }
            });
        }
        return;
    }
    // 6. Redirects refused earlier in this load.
    if (qnd::contains(notRedirctURLs, text)) {
        if (!qnd::contains(notLoadURLs, text)) notLoadURLs.push_back(text);
        decision->ignore();
        return;
    }
    decideMainNavigation(decision, pf::URL::parse(realWebView_->url()));
}

void QXWebKitView::decideMainNavigation(const pf::web::PolicyDecisionPtr& decision, QXURL shownURL) {
    using NT = pf::web::NavigationType;
    auto U = pf::URL::parse(decision->url);
    bool historyType = decision->navigationType == NT::BackForward || decision->navigationType == NT::Reload;
    // WebKitGTK names no source or target frame: a navigation counts as the
    // main frame's when it is a user load, a history step, a link or form of
    // the main frame (no target name), or the first page.
    bool isMain = decision->mainFrame && (isUserLoadRequest || historyType || !mainURL || decision->navigationType == NT::LinkClicked ||
                                          decision->navigationType == NT::FormSubmitted ||
                                          decision->navigationType == NT::FormResubmitted || decision->userGesture);
    bool LM = isMain && decision->navigationType == NT::LinkClicked;
    bool HR = isMain && historyType;
    bool sameDocument = false;
    if (isMain && decision->navigationType == NT::Other && U != mainURL && qnd::sameIgnoringFragment(U, mainURL)) {
        isMain = false;
        sameDocument = true;
    }
    bool A = true;
    if (U && U->absoluteString() == "about:blank" &&
        (decision->navigationType == NT::LinkClicked || decision->navigationType == NT::FormSubmitted ||
         decision->navigationType == NT::FormResubmitted || HR))
        A = false;
    bool Y = HR || ((historyLoading_ || isUserLoadHistoryRequest) && !LM);
    int loadType = 9;
    if (!decision->mainFrame) {
        loadType = 9;
    } else if (decision->navigationType == NT::LinkClicked) {
        loadType = 1;
    } else if (decision->navigationType == NT::FormSubmitted || decision->navigationType == NT::FormResubmitted) {
        loadType = qnd::lower(decision->method) == "get" ? 6 : 7;
    } else if (historyType) {
        loadType = 9;
    } else if (U && U->absoluteString() == "about:blank") {
        loadType = 9;
        if (!isUserLoadRequest) A = false;
    } else {
        loadType = isUserLoadRequest ? 3 : 2;
    }
    QXURL F = mainURL ? mainURL : shownURL;
    bool NS = qnd::isNotLoadScheme(qnd::lower(U ? U->scheme().value_or("") : ""));
    bool NU = false;
    std::weak_ptr<bool> alive = alive_;
    // The delegate's questions run off the main thread; the answer and the
    // bookkeeping come back to it.
    auto* delegate = delegate_;
    // The host stays alive until the answer is back on the main thread, and
    // its last reference is dropped there.
    auto self = std::static_pointer_cast<QXWebKitView>(shared_from_this());
    std::uint64_t stops = stopCount_;
    pendingNavigations_.erase(std::remove_if(pendingNavigations_.begin(), pendingNavigations_.end(),
                                             [](const auto& w) { return w.expired(); }),
                              pendingNavigations_.end());
    pendingNavigations_.push_back(decision);
    pf::DispatchQueue::global(pf::QoS::Default)->async([this, self, alive, decision, delegate, U, F, isMain, A, Y, loadType, NS, NU,
                                                                         sameDocument, LM, HR, stops]() mutable {
        bool overridden = false, C = false, R = false, refuse = !A, frameRefused = false;
        if (delegate) {
            overridden = delegate->webViewDecidePolicyForNavigationAction(*this, decision).value_or(false);
        }
        if (!overridden) {
            if (isMain && A) {
                C = true;
                if (delegate) {
                    if (auto consent = delegate->webViewFromMainURLToMainURL(*this, F, U, Y); consent && !*consent) {
                        C = false;
                        R = true;
                    }
                }
            }
            if (A) {
                std::optional<bool> handled;
                if (delegate) handled = delegate->webViewNavigationActionShouldLoadType(*this, *decision, F, U, loadType);
                refuse = (handled && *handled) || (handled && R) || NU || NS;
            }
            bool M = LM || HR || C;
            if (!refuse && !M && delegate) {
                if (auto sub = delegate->webViewMainURLShouldLoadSubURL(*this, F, U); sub && !*sub) frameRefused = true;
            }
        }
        // Moved, so the WebKit objects are released on the main thread.
        pf::DispatchQueue::main()->async([this, keep = std::move(self), alive, decision = std::move(decision), overridden, refuse, frameRefused, C, U, Y, LM, HR,
                                          sameDocument, stops] {
            (void)keep;
            auto a = alive.lock();
            // A stop while the question was out ends this navigation too.
            if (!a || !*a || stops != stopCount_ || decision->answered()) {
                if (!decision->answered()) decision->ignore();
                return;
            }
            if (overridden) return;  // the delegate answers the decision itself
            std::string text = U ? U->absoluteString() : "";
            if (refuse) {
                kvcUpdateState = isUserLoadRequest || (U && (U == currentWebValidURL || !mainURL));
                if (U && std::find(notLoadURLs.begin(), notLoadURLs.end(), text) == notLoadURLs.end()) notLoadURLs.push_back(text);
                decision->ignore();
                return;
            }
            bool M = LM || HR || C || (preparationMainURL && preparationMainURL == U);
            if (M) setHistoryLoading(Y);
            notLoadURLs.erase(std::remove(notLoadURLs.begin(), notLoadURLs.end(), text), notLoadURLs.end());
            if (C) {
                if (!mainURL) {
                    updateMainURL(U, 2);
                } else {
                    preparationMainURL = U;
                }
            }
            if (M) {
                _loadMainURL(preparationMainURL ? preparationMainURL : mainURL, BWEBLS_Init, true, std::nullopt);
                decision->use();
            } else if (frameRefused) {
                if (std::find(notLoadURLs.begin(), notLoadURLs.end(), text) == notLoadURLs.end()) notLoadURLs.push_back(text);
                decision->ignore();
            } else {
                decision->use();
            }
            (void)sameDocument;
        });
    });
}

void QXWebKitView::decideResponse(const pf::web::PolicyDecisionPtr& decision) {
    if (delegate_) {
        if (auto taken = delegate_->webViewDecidePolicyForNavigationResponse(*this, *decision); taken && *taken) {
            decision->ignore();
            return;
        }
    }
    auto Q = pf::URL::parse(decision->url);
    bool allow = true;
    if (!decision->mainFrame && delegate_) allow = delegate_->webViewMainURLShouldAccessSubURLResponse(*this, mainURL, Q).value_or(true);
    if (allow && Q) {
        std::vector<pf::HTTPCookie> cookies;
        std::vector<std::string> setCookies;
        for (const auto& [name, value] : decision->responseHeaders) {
            if (qnd::lower(name) == "set-cookie") setCookies.push_back(value);
        }
        bool persist = useCookiePersistence && !notraceModal_ && !realWebView_->isEphemeral();
        if (!setCookies.empty() && persist) {
            cookies = pf::web::storeResponseCookiesInSharedStore(Q->absoluteString(), setCookies);
            if (!cookies.empty() && delegate_) delegate_->webViewMainURLCookieDidChanged(*this, mainURL, cookies);
        }
        if (delegate_) delegate_->webViewMainURLForMainFrameResponseCookies(*this, mainURL, decision->mainFrame, Q, cookies);
    }
    if (allow) {
        decision->use();
    } else {
        decision->ignore();
    }
}

}  // namespace lunvex
