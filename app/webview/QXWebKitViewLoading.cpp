// Page loading, inner pages, the null page, form posts and history steps.
#include "app/webview/QXWebKitView.h"

#include <mutex>
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/http/URLError.h"
#include "foundation/log/Log.h"

#include <algorithm>

namespace lunvex {

namespace qx_web_kit_view_loading_detail {

// The POST page: its one script builds a form from a key/value map given as JSON.
const char* kPostPage =
    "<html><head><script>function post(path, params){var f=document.createElement('form');f.method='post';f.action=path;"
    "for(var k in params){if(Object.prototype.hasOwnProperty.call(params,k)){var i=document.createElement('input');"
    "i.type='hidden';i.name=k;i.value=String(params[k]);f.appendChild(i);}}document.body.appendChild(f);f.submit();}"
    "</script></head><body></body></html>";

}  // namespace qx_web_kit_view_loading_detail

namespace qx_web_kit_view_loading_detail {
std::mutex& documentPageMutex() {
    static std::mutex m;
    return m;
}
QXWebKitView::DocumentPageBuilder& documentPageBuilder() {
    static QXWebKitView::DocumentPageBuilder builder;
    return builder;
}
}  // namespace qx_web_kit_view_loading_detail

void QXWebKitView::setDocumentPageBuilder(DocumentPageBuilder builder) {
    using namespace qx_web_kit_view_loading_detail;
    std::lock_guard lock(documentPageMutex());
    documentPageBuilder() = std::move(builder);
}

bool QXWebKitView::loadURL(const QXURL& url, const std::optional<std::string>& newTitle, bool history, bool revalidatingCache,
                           const pf::Dictionary* useInfo) {
    if (!url) return false;
    if (isMainLoading()) stopLoading();
    if (useInfo && useInfo->contains("js_open") && currentWebURL_ && currentWebURL_->host() == url->host()) {
        evaluateInSDKWorld("ac_goto_url(" + qx_jsStringLiteral(url->absoluteString()) + ");");
        pf::log::write("js 跳转:" + url->absoluteString());
        return false;
    }
    if (url->isFileURL()) {
        using namespace qx_web_kit_view_loading_detail;
        DocumentPageBuilder builder;
        {
            std::lock_guard lock(documentPageMutex());
            builder = documentPageBuilder();
        }
        if (auto page = builder ? builder(url->absoluteString()) : std::nullopt) {
            title = newTitle;
            showTitle = newTitle;
            return loadHTMLString(*page, url, history, true);
        }
    }
    title = newTitle;
    showTitle = newTitle;
    historyUseInfo = useInfo ? *useInfo : pf::Dictionary{};
    auto request = defaultRequest(url, useInfo, revalidatingCache);
    if (!request) return false;
    return loadRequest(*request, history, false);
}

bool QXWebKitView::loadRequest(const pf::URLRequest& request, bool history, bool check) {
    if (!realWebView_) return false;
    pf::URLRequest r = _commonSetRequest(request);
    (void)check;
    originRequest = r;
    currentRequest = r;
    if (isHandleCustomRequestScheme(r.url)) {
        // A typed application command: the delegate runs it, nothing loads.
        if (delegate_) delegate_->webViewHandleCustomRequestScheme(*this, r.url);
        return false;
    }
    isTemplateLoadHtml = false;
    isUserLoadRequest = true;
    setCurrentWebURL(r.url);
    bool oldHistory = isUserLoadHistoryRequest;
    isUserLoadHistoryRequest = history;
    (void)oldHistory;
    auto scheme = r.url.scheme().value_or("");
    timedOut_.reset();
    if (scheme == "http" || scheme == "https") startRequestTimer(r.timeoutInterval);
    if (notraceModal_ || realWebView_->isEphemeral() || (scheme != "http" && scheme != "https")) {
        realWebView_->load(r);
        return true;
    }
    // The shared HTTP store's cookies for the page go into the web view's jar first.
    std::weak_ptr<bool> alive = alive_;
    // A stop before the cookies are in cancels this load as well.
    std::uint64_t stops = stopCount_;
    realWebView_->session().importCookiesFromSharedStore(r.url.absoluteString(), [this, alive, r, stops](std::size_t) {
        auto a = alive.lock();
        if (a && *a && realWebView_ && stops == stopCount_) realWebView_->load(r);
    });
    return true;
}

void QXWebKitView::startRequestTimer(double seconds) {
    std::uint64_t token = ++requestTimerToken_;
    if (seconds <= 0) return;
    std::weak_ptr<bool> alive = alive_;
    pf::DispatchQueue::main()->after(seconds, [this, alive, token] {
        auto a = alive.lock();
        if (a && *a && token == requestTimerToken_) requestTimedOut();
    });
}

void QXWebKitView::requestTimedOut() {
    endRequestTimer();
    if (!realWebView_) return;
    std::string url = currentRequest ? currentRequest->url.absoluteString() : realWebView_->url();
    auto error = pf::makeURLError(pf::URLErrorTimedOut, "The request timed out.", url);
    pf::log::write("request timed out [" + url + "]");
    ++stopCount_;
    for (auto& pending : pendingNavigations_) {
        if (auto d = pending.lock(); d && !d->answered()) d->ignore();
    }
    pendingNavigations_.clear();
    if (realWebView_->isLoading()) {
        // WebKit reports the stop as cancelled; that report carries the time-out.
        timedOut_ = error;
        realWebView_->stopLoading();
    } else {
        // The request never reached WebKit (its cookies were still going in):
        // it fails as the main load it was to be.
        if (currentRequest) updateMainURL(currentRequest->url, 1);
        onFailure(url, error, true);
    }
}

bool QXWebKitView::platformLoadsHTML(const std::string& html, const QXURL& base) {
    if (!realWebView_) return false;
    realWebView_->loadHTML(html, base ? base->absoluteString() : std::string());
    return true;
}

bool QXWebKitView::loadHTMLString(const std::string& html, const QXURL& baseURL, bool history, bool isTemplate) {
    if (!realWebView_) return false;
    isUserLoadRequest = true;
    isUserLoadHistoryRequest = history;
    platformLoadsHTML(html, baseURL);
    isTemplateLoadHtml = isTemplate;
    userHtmlString = html;
    userHtmlBaseUrl = baseURL;
    isUserLoadHtml = true;
    return true;
}

bool QXWebKitView::loadQXHTMLString(const std::string& html, const QXURL& baseURL) {
    // No temporary file: the page loads from memory with its base URL, so
    // nothing predictable is written where another process could change it.
    return loadHTMLString(html, baseURL);
}

bool QXWebKitView::loadData(const pf::Data& data, const std::string& mimeType, const std::string& encoding, const QXURL& baseURL) {
    if (!realWebView_) return false;
    isTemplateLoadHtml = false;
    isUserLoadRequest = true;
    realWebView_->loadBytes(data, mimeType, encoding, baseURL ? baseURL->absoluteString() : std::string());
    return true;
}

bool QXWebKitView::postWebURL(const QXURL& url, const pf::Dictionary& postFields) {
    if (!url) return false;
    needLoadJSPOST = true;
    postURL = url;
    postData = qx_jsValueLiteral(pf::Value(postFields));
    return loadHTMLString(qx_web_kit_view_loading_detail::kPostPage, AppResourceURL());
}

void QXWebKitView::private_postRequestWithJS() {
    if (!postURL) return;
    // Both arguments go through the one literal encoder: a URL or a value
    // cannot end the string and add script of its own.
    evaluateJavaScript("post(" + qx_jsStringLiteral(postURL->absoluteString()) + ", " + postData + ");");
}

bool QXWebKitView::loadErrorURL(const pf::URL& url) {
    auto request = defaultRequest(url);
    if (!request || !realWebView_) return false;
    long type = url == QXNetworkErrorHTMLURL() ? 2 : url == QX404NotFoundHTMLURL() ? 3 : 1;
    if (delegate_) {
        if (auto ok = delegate_->webViewMainURLShouldLoadInnerPage(*this, mainURL, url, type); ok && !*ok) return false;
    }
    loadPageType = type;
    realWebView_->load(*request);
    if (delegate_) delegate_->webViewMainURLDidLoadInnerPage(*this, mainURL, url, type);
    return true;
}

void QXWebKitView::loadNULLPage(std::function<void(bool)> completion) {
    if (isLoadingNullPage && completion) {
        loadNullPageBlocks_.push_back(std::move(completion));
        return;
    }
    if (isNullPage()) {
        if (completion) completion(true);
        return;
    }
    if (!isLoadingNullPage) {
        loadNullPageBlocks_.clear();
        isLoadingNullPage = true;
    }
    if (completion) loadNullPageBlocks_.push_back(std::move(completion));
    if (!realWebView_) {
        auto blocks = std::move(loadNullPageBlocks_);
        loadNullPageBlocks_.clear();
        isLoadingNullPage = false;
        for (auto& b : blocks) b(false);
        return;
    }
    realWebView_->loadHTML("", AppResourceURL().absoluteString());
    std::weak_ptr<bool> alive = alive_;
    pf::DispatchQueue::main()->after(2.0, [this, alive] {
        auto a = alive.lock();
        if (a && *a && !loadNullPageBlocks_.empty() && isLoadingNullPage) private_nullpageFinished(true);
    });
}

void QXWebKitView::private_nullpageFinished(bool force) {
    if (!isLoadingNullPage || !realWebView_) return;
    auto u = pf::URL::parse(realWebView_->url());
    bool atNull = u && *u == AppResourceURL();
    if (force || atNull) {
        auto blocks = std::move(loadNullPageBlocks_);
        loadNullPageBlocks_.clear();
        isLoadingNullPage = false;
        if (force && !atNull) pf::log::write("private_nullpageFinished force finished:" + realWebView_->url());
        for (auto& b : blocks) b(atNull);
        pf::log::write(std::string("private_nullpageFinished:force[") + (force ? "1" : "0") + "],isAppResourceURL[" +
                       (atNull ? "1" : "0") + "],url[" + realWebView_->url() + "]");
    } else {
        pf::log::write("private_nullpageFinished:" + realWebView_->url());
    }
}

// History ------------------------------------------------------------------------------

namespace qx_web_kit_view_loading_detail {

// The nearest item in a direction (-1 back, +1 forward) that shows a page of
// its own: inner pages, the null page and copies of the current page are
// skipped, and so is everything `limit` items away or farther.
int nearestShownOffset(const pf::web::WebView& view, int direction, std::size_t limit) {
    auto current = view.currentItem();
    for (int n = 1; static_cast<std::size_t>(n) <= limit; ++n) {
        auto item = view.itemAt(direction * n);
        if (!item) return 0;
        auto u = pf::URL::parse(item->url);
        if (!u || QXWebKitView::IsWebKitBundleInnerPageURL(u) || *u == QXWebKitView::AppResourceURL() ||
            item->url == "about:blank")
            continue;
        if (current && item->url == current->url) continue;
        return direction * n;
    }
    return 0;
}

}  // namespace qx_web_kit_view_loading_detail

std::size_t QXWebKitView::shownHistoryItems(int direction) const {
    if (!realWebView_) return 0;
    if (direction > 0) return forwardHidden_ ? 0 : realWebView_->forwardList().size();
    std::size_t back = realWebView_->backList().size();
    return back > historyFloor_ ? back - historyFloor_ : 0;
}

bool QXWebKitView::canGoBack() const {
    return realWebView_ && qx_web_kit_view_loading_detail::nearestShownOffset(*realWebView_, -1, shownHistoryItems(-1)) != 0;
}

bool QXWebKitView::canGoForward() const {
    return realWebView_ && qx_web_kit_view_loading_detail::nearestShownOffset(*realWebView_, 1, shownHistoryItems(1)) != 0;
}

bool QXWebKitView::goToOffset(int offset) {
    if (!realWebView_ || !offset) return false;
    setHistoryLoading(true);
    private_stop_before_clean();
    if (realWebView_->goTo(offset)) return true;
    setHistoryLoading(false);
    return false;
}

int QXWebKitView::goBack() {
    if (!realWebView_) return 2;
    return goToOffset(qx_web_kit_view_loading_detail::nearestShownOffset(*realWebView_, -1, shownHistoryItems(-1))) ? 1 : 2;
}

int QXWebKitView::goForward() {
    if (!realWebView_) return 2;
    return goToOffset(qx_web_kit_view_loading_detail::nearestShownOffset(*realWebView_, 1, shownHistoryItems(1))) ? 1 : 2;
}

bool QXWebKitView::gobackWithStep(int step) {
    if (!canGoBack()) return false;
    if (step < 1) return goBack() == 1;
    // Index 0 is the oldest entry still shown; too large a step takes the nearest.
    std::size_t shown = shownHistoryItems(-1);
    std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(step), shown - 1);
    return goToOffset(-static_cast<int>(shown - index));
}

void QXWebKitView::reload() {
    if (!realWebView_) return;
    if (isPreUserLoadedHtml && userHtmlBaseUrl && !userHtmlString.empty()) {
        isUserLoadRequest = true;
        platformLoadsHTML(userHtmlString, userHtmlBaseUrl);
        isUserLoadHtml = true;
        return;
    }
    setHistoryLoading(true);
    private_stop_before_clean();
    realWebView_->reload();
}

void QXWebKitView::reloadFromOrigin() {
    if (!realWebView_) return;
    setHistoryLoading(true);
    private_stop_before_clean();
    realWebView_->reloadFromOrigin();
}

// WebKit's back-forward list cannot be emptied, so the host hides what it
// held: back items up to the current count and, until the next new page
// commits (which drops them in WebKit too), the forward items.
void QXWebKitView::clearBackForwardList() {
    if (!realWebView_) return;
    historyFloor_ = realWebView_->backList().size();
    forwardHidden_ = !realWebView_->forwardList().empty();
}

void QXWebKitView::resetWeb() {
    finishedCounts = 0;
    latestError.reset();
    currentWebURL_ = QXURL();
    currentWebValidURL = QXURL();
    currentRequest.reset();
    clearBackForwardList();
}

void QXWebKitView::stopLoading() {
    ++stopCount_;
    endRequestTimer();
    // WebKit keeps loading while a navigation waits for its answer.
    for (auto& pending : pendingNavigations_) {
        if (auto d = pending.lock(); d && !d->answered()) d->ignore();
    }
    pendingNavigations_.clear();
    if (realWebView_ && realWebView_->isLoading()) {
        realWebView_->stopLoading();
        notLoadURLs.clear();
        notRedirctURLs.clear();
        private_stop_before_clean();
    }
    statusDidUpdated();
}

void QXWebKitView::safeStop() {
    private_stop_before_clean();
    shouldDestroy = true;
    if (realWebView_ && pf::DispatchQueue::isMainThread()) {
        ++stopCount_;
        realWebView_->stopLoading();
    }
    endNotraceModal(nullptr);
}

void QXWebKitView::private_stop_before_clean() {
    private_nullpageFinished(true);
    stopProgressTimer();
}

}  // namespace lunvex
