// The host itself: construction, configuration, settings, requests, the
// application scheme, the bundle pages, the archived form and teardown.
#include "app/webview/QXWebKitView.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "YWKit/Network/Client/SecurityPolicy.h"
#include "YWKit/Network/NSString+HttpUserAgent.h"
#include "YWKit/Network/QXHttpUserAgent.h"
#include "app/webview/QXWebResources.h"
#include "app/webview/WebViewJavascriptBridgeBase.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "foundation/value/UUID.h"
#include "foundation/url/PercentEncoding.h"

namespace lunvex {

namespace qx_web_kit_view_detail {

std::mutex& schemeMutex() {
    static std::mutex m;
    return m;
}
std::string& schemeStore() {
    static std::string scheme = "readerlunvex";
    return scheme;
}

std::string randomNonce() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return pf::uuidString();
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

const char* kViewportSource =
    "(function(){var h=document.head;if(!h){return;}if(h.querySelector('meta[name=viewport]')){return;}"
    "var m=document.createElement('meta');m.name='viewport';"
    "m.content='width=device-width, initial-scale=1.0, maximum-scale=1.0, user-scalable=no';h.appendChild(m);})();";

pf::Value urlValue(const QXURL& url) { return url ? pf::Value(url->absoluteString()) : pf::Value(); }
QXURL urlOf(const pf::Value& v) { return v.isString() ? pf::URL::parse(v.asString()) : std::nullopt; }

pf::Array stringsToArray(const std::vector<std::string>& list) {
    pf::Array a;
    for (const auto& s : list) a.push_back(pf::Value(s));
    return a;
}

std::vector<std::string> arrayToStrings(const pf::Value& v) {
    std::vector<std::string> out;
    if (!v.isArray()) return out;
    for (const auto& e : v.asArray()) {
        if (e.isString()) out.push_back(e.asString());
    }
    return out;
}

pf::Value requestValue(const std::optional<pf::URLRequest>& r) {
    if (!r) return pf::Value();
    pf::Dictionary d;
    d.set("url", pf::Value(r->url.absoluteString()));
    d.set("method", pf::Value(r->method));
    pf::Dictionary headers;
    for (const auto& [k, v] : r->headers.fields()) headers.set(k, pf::Value(v));
    d.set("headers", pf::Value(headers));
    d.set("timeout", pf::Value(r->timeoutInterval));
    d.set("cachePolicy", pf::Value(static_cast<std::int64_t>(r->cachePolicy)));
    return pf::Value(d);
}

std::optional<pf::URLRequest> requestOf(const pf::Value& v) {
    if (!v.isDictionary()) return std::nullopt;
    auto url = pf::URL::parse(v["url"].asString());
    if (!url) return std::nullopt;
    pf::URLRequest r(*url);
    if (v["method"].isString()) r.method = v["method"].asString();
    if (v["headers"].isDictionary()) {
        for (const auto& [k, h] : v["headers"].asDictionary()) r.setValue(h.asString(), k);
    }
    if (v["timeout"].isNumber()) r.timeoutInterval = v["timeout"].doubleValue();
    r.cachePolicy = static_cast<pf::URLRequestCachePolicy>(v["cachePolicy"].integerValue());
    return r;
}

std::string colorHex(const pf::graphics::Color& c) {
    char buf[16];
    auto byte = [](double v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(c.red()), byte(c.green()), byte(c.blue()), byte(c.alpha()));
    return buf;
}

}  // namespace qx_web_kit_view_detail

namespace qwd = qx_web_kit_view_detail;

std::optional<std::string> QXWebLoadStateName(long state) {
    switch (state) {
        case BWEBLS_Init: return "BWEBLS_Init";
        case BWEBLS_START: return "BWEBLS_START";
        case BWEBLS_REDIRECT_START: return "BWEBLS_REDIRECT_START";
        case BWEBLS_LOADING: return "BWEBLS_LOADING";
        case BWEBLS_CtxEnd: return "BWEBLS_CtxEnd";
        case BWEBLS_END: return "BWEBLS_END";
        default: return std::nullopt;
    }
}

QXWebKitView::QXWebKitView(pf::Rect frame) : pf::ui::View(frame), alive_(std::make_shared<bool>(true)) { privateInit(); }

void QXWebKitView::privateInit() {
    setBackgroundColor(pf::graphics::Color::clear());
    auto ua = yw::QXHttpUserAgent::shareAppUserAgent()->appWebKitModalUseragent();
    userAgentString_ = ua;
    synNonce_ = qwd::randomNonce();
    QXWebResources::registerScheme();
    // Certificate pinning with the bundle's certificates (none ship today).
    securityPolicy = yw::SecurityPolicy::policyWithPinningMode(yw::SSLPinningMode::Certificate,
                                                               yw::SecurityPolicy::certificatesInBundle());
}

std::shared_ptr<QXWebKitView> QXWebKitView::create(pf::Rect frame, QXWebKitViewDelegate* delegate, ConfigBlock config) {
    return create(frame, delegate, std::nullopt, {}, nullptr, nullptr, std::move(config));
}

std::shared_ptr<QXWebKitView> QXWebKitView::create(pf::Rect frame, QXWebKitViewDelegate* delegate,
                                                   std::optional<pf::URLRequest> request,
                                                   const std::vector<QXWContentRuleListPtr>& ruleList,
                                                   std::shared_ptr<pf::web::UserContentController> content,
                                                   std::shared_ptr<pf::web::NetworkSession> session, ConfigBlock config) {
    std::shared_ptr<QXWebKitView> view(new QXWebKitView(frame));
    view->srcRequest = std::move(request);
    view->setDelegate(delegate);
    if (config) config(*view);
    view->privateLoadConfiguration(std::move(content), std::move(session), ruleList, {}, {}, false);
    return view;
}

std::shared_ptr<QXWebKitView> QXWebKitView::createFromWeb(pf::Rect frame, QXWebKitViewDelegate* delegate,
                                                          const std::shared_ptr<QXWebKitView>& source, ConfigBlock config) {
    if (!source) return create(frame, delegate, std::move(config));
    std::shared_ptr<QXWebKitView> view(new QXWebKitView(frame));
    std::vector<pf::web::UserScript> scripts = source->allUserScript();
    std::vector<std::string> names = source->jsmessageList_;
    view->setUserAgentString(source->userAgentString_);
    view->setDelegate(delegate);
    view->notraceModal_ = source->notraceModal_;
    view->userReaderModeScript_ = source->userReaderModeScript_;
    view->userCheckReaderModeScript_ = source->userCheckReaderModeScript_;
    view->isShowReader_ = source->isShowReader_;
    if (config) config(*view);
    view->privateLoadConfiguration(nullptr, source->session_, source->contentWKRuleList_, scripts, names, !scripts.empty());
    view->setScalesPageToFit(source->scalesPageToFit_);
    return view;
}

void QXWebKitView::privateLoadConfiguration(std::shared_ptr<pf::web::UserContentController> content,
                                            std::shared_ptr<pf::web::NetworkSession> session,
                                            const std::vector<QXWContentRuleListPtr>& ruleList,
                                            const std::vector<pf::web::UserScript>& userJSList,
                                            const std::vector<std::string>& jsMsgList, bool containsWebCoreJs) {
    if (initLoadWebViewFlag_) return;
    initLoadWebViewFlag_ = true;
    bool skipCore = containsWebCoreJs && !userJSList.empty();
    userContent_ = content ? std::move(content) : std::make_shared<pf::web::UserContentController>();
    if (session) session_ = std::move(session);
    pf::web::WebViewConfiguration configuration;
    configuration.userContent = userContent_;
    configuration.session = session_;
    configuration.settings = currentSettings();
    if (delegate_) delegate_->webViewInit(*this, configuration);
    // The bridge's page object goes first, so the core scripts find it.
    if (enableJSB_) jsBridgeSetup();
    if (!skipCore) private_configInitQXWebCoreJS();
    sliderInitLoad();
    if (initConfigReaderMode_) configReaderMode();
    for (const auto& name : jsMsgList) {
        if (!isAddedMessageName(name)) addScriptMessageName(name);
    }
    for (const auto& script : userJSList) addUserScript(script);
    if (!ruleList.empty()) setContentRuleListGroup(ruleList, false);
    // Cookie scripts at document start in every frame: the delegate's own
    // text, then the shared jar's cookies for the creation request.
    if (delegate_) {
        if (auto cookieJS = delegate_->webViewInitUserScriptDocmentCookieString(*this); cookieJS && !cookieJS->empty()) {
            addUserScript({*cookieJS, pf::web::InjectionTime::DocumentStart, false, {}});
        }
    }
    realWebView_ = pf::web::WebView::create(bounds(), configuration);
    realWebView_->setClient(this);
    if (webBackgroundColor_) realWebView_->setPageBackgroundColor(*webBackgroundColor_);
    addSubview(realWebView_);
    if (delegate_) delegate_->webViewInitFinished(*this);
}

void QXWebKitView::updateDelegate(QXWebKitViewDelegate* delegate, const std::vector<QXWContentRuleListPtr>& ruleList,
                                  const std::vector<pf::web::UserScript>& userJSList, const std::vector<std::string>& jsMsgList,
                                  ConfigBlock config) {
    delegate_ = delegate;
    if (userContent_ || initLoadWebViewFlag_) {
        addContentRuleListGroup(ruleList, false);
        for (const auto& name : jsMsgList) {
            if (!isAddedMessageName(name)) addScriptMessageName(name);
        }
        for (const auto& s : userJSList) addUserScript(s);
    }
    if (config) config(*this);
    if (delegate_ && !initLoadWebViewFlag_) {
        privateLoadConfiguration(nullptr, nullptr, ruleList, userJSList, jsMsgList, !userJSList.empty());
    }
}

QXWebKitView::~QXWebKitView() {
    *alive_ = false;
    delegate_ = nullptr;
    jssdkDelegate_ = nullptr;
    loadNullPageBlocks_.clear();
    isLoadingNullPage = false;
    shouldDestroy = true;
    stopProgressTimer();
    endNotraceModal(nullptr);
    for (auto& [name, list] : appCallWebJsStack_) {
        for (auto& s : list) s->JSShouldRemoveBlock = nullptr;
    }
    appCallWebJsStack_.clear();
    removeAllScriptMessageHandler();
    if (slider && pf::DispatchQueue::isMainThread()) slider->destroySlider();
    if (realWebView_ && pf::DispatchQueue::isMainThread()) {
        realWebView_->setClient(nullptr);
        realWebView_->stopLoading();
        realWebView_->removeFromSuperview();
    }
    realWebView_.reset();
}

void QXWebKitView::layoutSubviews() {
    if (realWebView_) realWebView_->setFrame(bounds());
    if (slider && superview()) updateScrollViewPostion();
}

void QXWebKitView::setDelegate(QXWebKitViewDelegate* delegate) {
    if (delegate == delegate_) return;
    delegate_ = delegate;
}

// Settings ---------------------------------------------------------------------

pf::web::WebSettings QXWebKitView::currentSettings() const {
    pf::web::WebSettings s;
    s.userAgent = userAgentString_;
    s.minimumFontSize = minimumFontSize_;
    s.javaScriptCanOpenWindowsAutomatically = javaScriptCanOpenWindowsAutomatically_;
    s.mediaPlaybackRequiresUserGesture = mediaPlaybackRequiresUserAction_;
    return s;
}

void QXWebKitView::applySettings() {
    if (realWebView_) realWebView_->setSettings(currentSettings());
}

void QXWebKitView::setUserAgentString(const std::optional<std::string>& agent) {
    if (!agent) return;
    std::string withSuffix = yw::addUserAgentSuffix_WEBKIT(*agent).value_or(*agent);
    changeSetting(userAgentString_, withSuffix);
}

void QXWebKitView::setMinimumFontSize(float size) {
    changeSetting(minimumFontSize_, size);
}

void QXWebKitView::setJavaScriptCanOpenWindowsAutomatically(bool on) {
    changeSetting(javaScriptCanOpenWindowsAutomatically_, on);
}

void QXWebKitView::setMediaPlaybackRequiresUserAction(bool on) {
    changeSetting(mediaPlaybackRequiresUserAction_, on);
}

void QXWebKitView::setScalesPageToFit(bool on) {
    if (on == scalesPageToFit_ || !userContent_) return;
    pf::web::UserScript script{qwd::kViewportSource, pf::web::InjectionTime::DocumentEnd, false, {}};
    if (on) {
        addUserScript(script);
    } else {
        removeUserScripts({script});
    }
    scalesPageToFit_ = on;
}

void QXWebKitView::setWebBackgroundColor(const pf::graphics::Color& color) {
    if (webBackgroundColor_ && *webBackgroundColor_ == color) return;
    webBackgroundColor_ = color;
    if (realWebView_) realWebView_->setPageBackgroundColor(color);
}

void QXWebKitView::setCurrentWebURL(const QXURL& url) {
    if (url == currentWebURL_) return;
    currentWebURL_ = url;
    if (isValidWebURL(url)) currentWebValidURL = url;
}

void QXWebKitView::setHistoryLoading(bool on) {
    historyLoading_ = on;
    if (!on) historyUseInfo = {};
}

// Requests ---------------------------------------------------------------------

pf::URLRequest QXWebKitView::_commonSetRequest(const pf::URLRequest& request) const {
    pf::URLRequest r = request;
    auto ua = r.valueForHTTPHeaderField("User-Agent");
    if (userAgentString_.empty()) {
        r.setValue(std::nullopt, "User-Agent");
    } else if (!ua || *ua != userAgentString_) {
        r.setValue(userAgentString_, "User-Agent");
    }
    return r;
}

std::optional<pf::URLRequest> QXWebKitView::defaultRequest(const QXURL& url, const pf::Dictionary* useInfo,
                                                           bool revalidatingCache) const {
    if (!url) return std::nullopt;
    pf::URLRequest r(*url);
    // 7 is passed through unchanged; the platform treats it as its own value.
    r.cachePolicy = static_cast<pf::URLRequestCachePolicy>(revalidatingCache ? revalidatingCachePolicy() : defaultCachePolicy());
    r.timeoutInterval = requestTimeout;
    r = _commonSetRequest(r);
    if (useInfo) {
        const pf::Value& header = useInfo->get("header");
        if (header.isDictionary()) {
            for (const auto& [k, v] : header.asDictionary()) r.setValue(v.description(), k);
        }
    }
    return r;
}

int QXWebKitView::lastCachePolicy(const pf::URLRequest& request) const { return static_cast<int>(request.cachePolicy); }

// Application scheme and bundle pages -------------------------------------------

std::string QXWebKitView::appCustomURLScheme() {
    std::lock_guard<std::mutex> lock(qwd::schemeMutex());
    return qwd::schemeStore();
}

void QXWebKitView::setAppCustomURLScheme(const std::string& scheme) {
    std::lock_guard<std::mutex> lock(qwd::schemeMutex());
    if (!scheme.empty() && scheme != qwd::schemeStore()) qwd::schemeStore() = scheme;
}

QXURL QXWebKitView::AppURLForPath(const std::string& path) {
    std::string text = appURLSchemePrefix() + path;
    if (auto u = pf::URL::parse(text)) return u;
    auto escaped = pf::url::addingPercentEncoding(path, pf::url::AllowedSet::pathAllowed());
    if (!escaped) return std::nullopt;
    return pf::URL::parse(appURLSchemePrefix() + *escaped);
}

std::string QXWebKitView::QXWebKitViewBundlePath() { return QXWebResources::bundlePath(); }
pf::URL QXWebKitView::QXNULLPAGEHTMLURL() { return *pf::URL::parse(std::string(kQXBundleScheme) + "://webkit/inpages.bundle/nullpage.html"); }
pf::URL QXWebKitView::QX404NotFoundHTMLURL() { return *pf::URL::parse(std::string(kQXBundleScheme) + "://webkit/inpages.bundle/404.html"); }
pf::URL QXWebKitView::QXNetworkErrorHTMLURL() { return *pf::URL::parse(std::string(kQXBundleScheme) + "://webkit/inpages.bundle/neterror.html"); }
pf::URL QXWebKitView::AppResourceURL() { return *pf::URL::parse(std::string(kQXBundleScheme) + "://app/"); }

bool QXWebKitView::IsWebKitBundleInnerPageURL(const QXURL& url) {
    if (!url) return false;
    if (*url == QXNULLPAGEHTMLURL() || *url == QX404NotFoundHTMLURL() || *url == QXNetworkErrorHTMLURL()) return true;
    return url->scheme() == std::string(kQXBundleScheme) && url->host() == std::string("webkit");
}

// Archive --------------------------------------------------------------------------

void QXWebKitView::encodeWithCoder(pf::Coder& c) const {
    c.encodeObject(pf::Value(userAgentString_), "userAgentString");
    c.encodeObject(title ? pf::Value(*title) : pf::Value(), "title");
    c.encodeDouble(estimatedProgress, "estimatedProgress");
    c.encodeBool(in_loading, "in_loading");
    c.encodeObject(qwd::requestValue(originRequest), "originRequest");
    c.encodeObject(qwd::requestValue(currentRequest), "currentRequest");
    c.encodeBool(needLoadJSPOST, "needLoadJSPOST");
    c.encodeObject(qwd::urlValue(postURL), "postURL");
    c.encodeObject(pf::Value(postData), "postData");
    c.encodeObject(qwd::urlValue(currentWebURL_), "currentWebURL");
    c.encodeObject(qwd::urlValue(currentWebValidURL), "currentWebValidURL");
    c.encodeObject(qwd::urlValue(mainURL), "mainURL");
    c.encodeInteger(mainURLLoadState, "mainURLLoadState");
    c.encodeObject(qwd::urlValue(startBackupMainURL), "startBackupMainURL");
    c.encodeObject(qwd::urlValue(preparationMainURL), "preparationMainURL");
    auto date = [&](const std::optional<pf::Date>& d, const char* key) { c.encodeObject(d ? pf::Value(*d) : pf::Value(), key); };
    date(currentStartWebDate, "currentStartWebDate");
    date(currentEndWebDate, "currentEndWebDate");
    date(webDateFrom, "webDateFrom");
    date(latestWebDate, "latestWebDate");
    date(notraceModalDate, "notraceModalDate");
    c.encodeArray(qwd::stringsToArray(userSchemeArray), "userSchemeArray");
    c.encodeArray(qwd::stringsToArray(innerUserSchemeArray), "innerUserSchemeArray");
    c.encodeArray(qwd::stringsToArray(notLoadURLs), "notLoadURLs");
    c.encodeArray(qwd::stringsToArray(notRedirctURLs), "notRedirctURLs");
    c.encodeBool(isFinished, "isFinished");
    c.encodeBool(currentMainPageFinished, "currentMainPageFinished");
    c.encodeInteger(static_cast<std::int64_t>(currentFinishedCounts), "currentFinishedCounts");
    c.encodeBool(isUserLoadRequest, "isUserLoadRequest");
    c.encodeBool(isUserLoadHtml, "isUserLoadHtml");
    c.encodeBool(isPreUserLoadedHtml, "isPreUserLoadedHtml");
    c.encodeBool(isTemplateLoadHtml, "isTemplateLoadHtml");
    c.encodeBool(isUserLoadHistoryRequest, "isUserLoadHistoryRequest");
    c.encodeInt64(uniqueId, "uniqueId");
    pf::Array rules;
    for (const auto& r : contentWKRuleList_) rules.push_back(pf::Value(r->identifier));
    c.encodeArray(rules, "contentWKRuleList");
    c.encodeArray(qwd::stringsToArray(jsmessageList_), "jsmessageList");
    c.encodeArray(qwd::stringsToArray(loadStartRunJSList), "loadStartRunJSList");
    c.encodeArray(qwd::stringsToArray(loadFinishedRunJSList), "loadFinishedRunJSList");
    c.encodeArray(qwd::stringsToArray(loadStartRunCSSList), "loadStartRunCSSList");
    c.encodeArray(qwd::stringsToArray(loadFinishedRunCSSList), "loadFinishedRunCSSList");
    c.encodeArray(qwd::stringsToArray(loadFinishedRunOnlyOneJSList), "loadFinishedRunOnlyOneJSList");
    c.encodeBool(hasOnlySecureContent, "hasOnlySecureContent");
    c.encodeBool(notraceModal_, "notraceModal");
    c.encodeInteger(loadPageType, "loadPageType");
    c.encodeBool(kvcUpdateState, "kvcUpdateState");
    c.encodeBool(isLoadingNullPage, "isLoadingNullPage");
    c.encodeBool(enableJSLog, "enableJSLog");
    c.encodeInteger(static_cast<std::int64_t>(finishedCounts), "finishedCounts");
    c.encodeBool(mediaPlaybackRequiresUserAction_, "mediaPlaybackRequiresUserAction");
    c.encodeBool(javaScriptCanOpenWindowsAutomatically_, "javaScriptCanOpenWindowsAutomatically");
    c.encodeBool(suppressesIncrementalRendering, "suppressesIncrementalRendering");
    // A real number, so 12.5 comes back as 12.5.
    c.encodeFloat(minimumFontSize_, "minimumFontSize");
    c.encodeBool(shouldDestroy, "shouldDestroy");
    c.encodeDouble(evaluateJSTimeout, "evaluateJSTimeout");
    c.encodeBool(allowsBackForwardNavigationGestures, "allowsBackForwardNavigationGestures");
    c.encodeBool(allowsInlineMediaPlayback, "allowsInlineMediaPlayback");
    c.encodeBool(allowsLinkPreview, "allowsLinkPreview");
    c.encodeBool(selectionGranularity, "selectionGranularity");
    c.encodeBool(enableScale, "enableScale");
    c.encodeBool(useCookiePersistence, "useCookiePersistence");
    c.encodeBool(enableReaderMode_, "enableReaderMode");
    c.encodeBool(false, "enableJSB");
    c.encodeBool(enableSlider, "enableSlider");
    c.encodeBool(enableSecurityPolicy, "enableSecurityPolicy");
    c.encodeInteger(static_cast<std::int64_t>(sliderDirection), "sliderDirection");
    c.encodeBool(shieldInnerBackForwardItem(), "shieldInnerBackForwardItem");
    if (webBackgroundColor_) c.encodeObject(pf::Value(qwd::colorHex(*webBackgroundColor_)), "webBackgroundColor");
}

std::shared_ptr<QXWebKitView> QXWebKitView::initWithCoder(pf::Coder& c) {
    std::shared_ptr<QXWebKitView> v(new QXWebKitView(pf::Rect{}));
    auto str = [&](const char* key) -> std::optional<std::string> {
        pf::Value x = c.decodeObject(key);
        return x.isString() ? std::optional<std::string>(x.asString()) : std::nullopt;
    };
    auto boolean = [&](const char* key, bool& out) {
        if (c.containsValueForKey(key)) out = c.decodeObject(key).boolValue();
    };
    auto list = [&](const char* key, std::vector<std::string>& out) {
        auto l = qwd::arrayToStrings(c.decodeObject(key));
        if (!l.empty()) out = std::move(l);
    };
    auto date = [&](const char* key) -> std::optional<pf::Date> {
        pf::Value x = c.decodeObject(key);
        return x.isDate() ? std::optional<pf::Date>(x.asDate()) : std::nullopt;
    };
    if (auto color = str("webBackgroundColor")) {
        if (auto parsed = pf::graphics::Color::parse(*color)) v->webBackgroundColor_ = *parsed;
    }
    if (auto ua = str("userAgentString")) v->userAgentString_ = *ua;
    v->title = str("title");
    v->estimatedProgress = static_cast<float>(c.decodeObject("estimatedProgress").doubleValue());
    boolean("in_loading", v->in_loading);
    v->originRequest = qwd::requestOf(c.decodeObject("originRequest"));
    v->currentRequest = qwd::requestOf(c.decodeObject("currentRequest"));
    boolean("needLoadJSPOST", v->needLoadJSPOST);
    v->postURL = qwd::urlOf(c.decodeObject("postURL"));
    v->postData = str("postData").value_or("");
    v->currentWebURL_ = qwd::urlOf(c.decodeObject("currentWebURL"));
    v->currentWebValidURL = qwd::urlOf(c.decodeObject("currentWebValidURL"));
    v->mainURL = qwd::urlOf(c.decodeObject("mainURL"));
    if (c.containsValueForKey("mainURLLoadState")) v->mainURLLoadState = c.decodeObject("mainURLLoadState").integerValue();
    v->startBackupMainURL = qwd::urlOf(c.decodeObject("startBackupMainURL"));
    v->preparationMainURL = qwd::urlOf(c.decodeObject("preparationMainURL"));
    v->currentStartWebDate = date("currentStartWebDate");
    v->currentEndWebDate = date("currentEndWebDate");
    v->webDateFrom = date("webDateFrom");
    v->latestWebDate = date("latestWebDate");
    v->notraceModalDate = date("notraceModalDate");
    list("userSchemeArray", v->userSchemeArray);
    list("innerUserSchemeArray", v->innerUserSchemeArray);
    list("notLoadURLs", v->notLoadURLs);
    list("notRedirctURLs", v->notRedirctURLs);
    boolean("isFinished", v->isFinished);
    boolean("currentMainPageFinished", v->currentMainPageFinished);
    if (c.containsValueForKey("currentFinishedCounts")) v->currentFinishedCounts = c.decodeObject("currentFinishedCounts").integerValue();
    boolean("isUserLoadRequest", v->isUserLoadRequest);
    boolean("isUserLoadHtml", v->isUserLoadHtml);
    boolean("isPreUserLoadedHtml", v->isPreUserLoadedHtml);
    boolean("isTemplateLoadHtml", v->isTemplateLoadHtml);
    boolean("isUserLoadHistoryRequest", v->isUserLoadHistoryRequest);
    if (c.containsValueForKey("uniqueId")) v->uniqueId = c.decodeObject("uniqueId").integerValue();
    std::vector<std::string> names;
    list("jsmessageList", names);
    list("loadStartRunJSList", v->loadStartRunJSList);
    list("loadFinishedRunJSList", v->loadFinishedRunJSList);
    list("loadStartRunCSSList", v->loadStartRunCSSList);
    list("loadFinishedRunCSSList", v->loadFinishedRunCSSList);
    list("loadFinishedRunOnlyOneJSList", v->loadFinishedRunOnlyOneJSList);
    boolean("hasOnlySecureContent", v->hasOnlySecureContent);
    boolean("notraceModal", v->notraceModal_);
    if (c.containsValueForKey("loadPageType")) v->loadPageType = c.decodeObject("loadPageType").integerValue();
    boolean("kvcUpdateState", v->kvcUpdateState);
    boolean("isLoadingNullPage", v->isLoadingNullPage);
    boolean("enableJSLog", v->enableJSLog);
    if (c.containsValueForKey("finishedCounts")) v->finishedCounts = c.decodeObject("finishedCounts").integerValue();
    boolean("mediaPlaybackRequiresUserAction", v->mediaPlaybackRequiresUserAction_);
    boolean("javaScriptCanOpenWindowsAutomatically", v->javaScriptCanOpenWindowsAutomatically_);
    boolean("suppressesIncrementalRendering", v->suppressesIncrementalRendering);
    if (c.containsValueForKey("minimumFontSize")) v->minimumFontSize_ = static_cast<float>(c.decodeObject("minimumFontSize").doubleValue());
    boolean("shouldDestroy", v->shouldDestroy);
    if (c.containsValueForKey("evaluateJSTimeout")) v->evaluateJSTimeout = c.decodeObject("evaluateJSTimeout").doubleValue();
    boolean("allowsBackForwardNavigationGestures", v->allowsBackForwardNavigationGestures);
    boolean("allowsInlineMediaPlayback", v->allowsInlineMediaPlayback);
    boolean("allowsLinkPreview", v->allowsLinkPreview);
    boolean("selectionGranularity", v->selectionGranularity);
    boolean("enableScale", v->enableScale);
    boolean("useCookiePersistence", v->useCookiePersistence);
    boolean("enableReaderMode", v->enableReaderMode_);
    boolean("enableSlider", v->enableSlider);
    if (c.containsValueForKey("enableSecurityPolicy")) v->setEnableSecurityPolicy(c.decodeObject("enableSecurityPolicy").boolValue());
    if (c.containsValueForKey("sliderDirection")) v->sliderDirection = c.decodeObject("sliderDirection").integerValue();
    // A fresh configuration: the archived one has no form outside the process.
    v->privateLoadConfiguration(nullptr, nullptr, {}, {}, names, false);
    return v;
}

namespace qx_web_kit_view_detail {
const pf::CodingRegistration kQXWebKitViewCoding("QXWebKitView", [](pf::Coder& c) -> pf::ObjectPtr { return QXWebKitView::initWithCoder(c); });
}  // namespace qx_web_kit_view_detail

}  // namespace lunvex
