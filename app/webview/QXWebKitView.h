#pragma once
// QXWebKitView: the one web view host of the application. Every page (tabs,
// reader, plug-in pages, the hidden loader) is created, configured, loaded,
// scripted and observed through it. It is a view owning a platform web view
// (`realWebView`) that fills its bounds; the widget exists whether or not the
// host is shown. Main thread only, except where an operation says otherwise.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/tables/QXSliderStripView.h"
#include "app/webview/QXWContentRuleList.h"
#include "app/webview/QXWebKitViewDelegate.h"
#include "foundation/archive/Coder.h"
#include "foundation/value/Date.h"
#include "foundation/value/Value.h"
#include "graphics/Image.h"
#include "ui/View.h"
#include "web/WebView.h"

namespace yw {
class SecurityPolicy;
}  // namespace yw

namespace lunvex {

class WebCALLState;
class WebViewJavascriptBridgeBase;

// Load states of the main page.
enum : long {
    BWEBLS_Init = 0,
    BWEBLS_START = 1,
    BWEBLS_REDIRECT_START = 2,
    BWEBLS_LOADING = 3,
    BWEBLS_CtxEnd = 5,
    BWEBLS_END = 9,
};
// The name of a load state, or nothing for the unnamed ones.
std::optional<std::string> QXWebLoadStateName(long state);

// The script world of our SDK and core scripts; page scripts cannot see it.
inline constexpr const char* kQXWebScriptWorld = "lunvex-sdk";
inline constexpr const char* kQXBMCBridge = "QXBMCBridge";
inline constexpr const char* kQXJSController = "JSController";
// The scheme that serves the web view bundle and the application's resources.
inline constexpr const char* kQXBundleScheme = "lunvex-res";
// The message handler (in our world) that takes the page's scroll reports.
inline constexpr const char* kQXSliderScrollHandler = "lxSliderScroll";

class QXWebKitView : public pf::ui::View,
                     public pf::web::WebViewClient,
                     public pf::Coding,
                     public ui::QXSliderViewHitEvent {
public:
    using ConfigBlock = std::function<void(QXWebKitView&)>;
    ~QXWebKitView() override;
    std::string className() const override { return "QXWebKitView"; }

    // Construction.
    static std::shared_ptr<QXWebKitView> create(pf::Rect frame, QXWebKitViewDelegate* delegate = nullptr, ConfigBlock config = {});
    static std::shared_ptr<QXWebKitView> create(pf::Rect frame, QXWebKitViewDelegate* delegate,
                                                std::optional<pf::URLRequest> request,
                                                const std::vector<QXWContentRuleListPtr>& ruleList,
                                                std::shared_ptr<pf::web::UserContentController> userContentController,
                                                std::shared_ptr<pf::web::NetworkSession> session, ConfigBlock config = {});
    // Takes over the source's scripts, message names, user agent, session and rule lists.
    static std::shared_ptr<QXWebKitView> createFromWeb(pf::Rect frame, QXWebKitViewDelegate* delegate,
                                                       const std::shared_ptr<QXWebKitView>& source, ConfigBlock config = {});
    // The archived form (see encodeWithCoder); configured with fresh objects.
    static std::shared_ptr<QXWebKitView> initWithCoder(pf::Coder& coder);
    void encodeWithCoder(pf::Coder& coder) const override;
    std::vector<std::string> archiveSuperclasses() const override { return {"UIView", "UIResponder"}; }

    // Rebinding a host that a controller reuses.
    void updateDelegate(QXWebKitViewDelegate* delegate, const std::vector<QXWContentRuleListPtr>& ruleList,
                        const std::vector<pf::web::UserScript>& userJSList, const std::vector<std::string>& jsMsgList,
                        ConfigBlock config = {});

    pf::web::WebView* realWebView() const { return realWebView_.get(); }
    const std::shared_ptr<pf::web::WebView>& realWebViewPtr() const { return realWebView_; }
    std::shared_ptr<pf::web::UserContentController> currentUserContentController() const { return userContent_; }
    bool initLoadWebViewFlag() const { return initLoadWebViewFlag_; }

    QXWebKitViewDelegate* delegate() const { return delegate_; }
    void setDelegate(QXWebKitViewDelegate* delegate);
    QXWebKitViewQXEJSBSDKDelegate* jssdkDelegate() const { return jssdkDelegate_; }
    std::int64_t uniqueId = 0;

    // Settings.
    const std::string& userAgentString() const { return userAgentString_; }
    void setUserAgentString(const std::optional<std::string>& agent);
    float minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(float size);
    bool javaScriptCanOpenWindowsAutomatically() const { return javaScriptCanOpenWindowsAutomatically_; }
    void setJavaScriptCanOpenWindowsAutomatically(bool on);
    bool mediaPlaybackRequiresUserAction() const { return mediaPlaybackRequiresUserAction_; }
    void setMediaPlaybackRequiresUserAction(bool on);
    bool suppressesIncrementalRendering = false;
    bool allowsBackForwardNavigationGestures = true;
    bool allowsInlineMediaPlayback = true;
    bool allowsLinkPreview = true;
    bool selectionGranularity = true;
    bool enableScale = true;
    bool useCookiePersistence = true;
    bool enableSlider = true;
    bool enableSecurityPolicy = false;
    // Pins the certificates of the shared HTTP session's policy (the bundle's
    // when it has none); off leaves only WebKit's own certificate checks.
    void setEnableSecurityPolicy(bool on);
    // The server-trust policy of this view's pages (certificate pinning).
    std::shared_ptr<yw::SecurityPolicy> securityPolicy;
    unsigned long sliderDirection = 1;
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool on);
    std::optional<pf::graphics::Color> webBackgroundColor() const { return webBackgroundColor_; }
    void setWebBackgroundColor(const pf::graphics::Color& color);
    // The hidden page loader answers confirms itself when it has no delegate.
    bool isHiddenLoader = false;

    // Requests.
    // Seconds a main request may wait for its response before it fails as timed out.
    double requestTimeout = 45.0;
    static int defaultCachePolicy() { return 2; }
    static int revalidatingCachePolicy() { return 7; }
    pf::URLRequest _commonSetRequest(const pf::URLRequest& request) const;
    std::optional<pf::URLRequest> defaultRequest(const QXURL& url, const pf::Dictionary* useInfo = nullptr,
                                                 bool revalidatingCache = false) const;
    int lastCachePolicy(const pf::URLRequest& request) const;

    // Application URL scheme and bundle pages.
    static std::string appCustomURLScheme();
    static void setAppCustomURLScheme(const std::string& scheme);
    static std::string appURLSchemePrefix() { return appCustomURLScheme() + "://"; }
    static QXURL AppURLForPath(const std::string& path);
    static std::string QXWebKitViewBundlePath();
    static pf::URL QXNULLPAGEHTMLURL();
    static pf::URL QX404NotFoundHTMLURL();
    static pf::URL QXNetworkErrorHTMLURL();
    static pf::URL AppResourceURL();
    static bool IsWebKitBundleInnerPageURL(const QXURL& url);

    // Load state, main URL and title.
    bool in_loading = false;
    double estimatedProgress = 0;
    std::optional<std::string> title, showTitle;
    QXURL mainURL, startBackupMainURL, preparationMainURL;
    long mainURLLoadState = BWEBLS_Init;
    QXURL currentWebURL() const { return currentWebURL_; }
    void setCurrentWebURL(const QXURL& url);
    QXURL currentWebValidURL;
    bool kvcUpdateState = false, isFinished = false, currentMainPageFinished = false;
    unsigned long finishedCounts = 0, currentFinishedCounts = 0;
    bool hasOnlySecureContent = false;
    std::optional<pf::Error> latestError, latestMainError;
    std::optional<pf::Date> currentStartWebDate, currentEndWebDate, webDateFrom, latestWebDate, notraceModalDate;
    long loadPageType = 0;
    bool isWhiteScreen = false;
    std::optional<pf::URLRequest> srcRequest, originRequest, currentRequest;
    bool historyLoading() const { return historyLoading_; }
    void setHistoryLoading(bool on);
    pf::Dictionary historyUseInfo;
    bool needLoadJSPOST = false;
    QXURL postURL;
    std::string postData;
    std::string userHtmlString;
    QXURL userHtmlBaseUrl;
    bool isUserLoadHtml = false, isPreUserLoadedHtml = false, isTemplateLoadHtml = false, isUserLoadRequest = false,
         isUserLoadHistoryRequest = false;
    bool isLoadingNullPage = false, allowLoadErrorPage = true;
    std::vector<std::string> notLoadURLs, notRedirctURLs;
    std::vector<std::string> userSchemeArray, innerUserSchemeArray;
    bool shouldDestroy = false;
    bool enableJSLog = false;
    double evaluateJSTimeout = 5.0;
    bool shieldInnerBackForwardItem() const { return true; }
    std::int64_t webJSThemeState = 0;

    // Load observation and main URL.
    QXURL URL() const { return currentWebURL_; }
    bool isLoading() const;
    bool isMainLoading() const { return in_loading; }
    bool isValidWebURL(const QXURL& url);
    bool isNullPageUrl(const QXURL& url) const;
    bool isNullPage() const { return isNullPageUrl(currentWebURL_); }
    bool isLoadingInnerPageURL(const QXURL& url);
    bool isLoadingInnerPage() { return isLoadingInnerPageURL(currentWebURL_); }
    bool isHandleCustomRequestScheme(const pf::URL& url);

    // Page loading; a started load answers true.
    bool loadURL(const QXURL& url, const std::optional<std::string>& title = std::nullopt, bool history = false,
                 bool revalidatingCache = false, const pf::Dictionary* useInfo = nullptr);
    bool loadRequest(const pf::URLRequest& request, bool history = false, bool check = true);
    bool loadHTMLString(const std::string& html, const QXURL& baseURL, bool history = false, bool isTemplate = false);
    // The page a local document shows in place of its raw text (Markdown,
    // XML...), or nothing; set once by the reading views. loadURL of such a
    // file loads that page under the file's address.
    using DocumentPageBuilder = std::function<std::optional<std::string>(const std::string& fileURL)>;
    static void setDocumentPageBuilder(DocumentPageBuilder builder);
    bool loadQXHTMLString(const std::string& html, const QXURL& baseURL);
    bool loadData(const pf::Data& data, const std::string& mimeType, const std::string& encoding, const QXURL& baseURL);
    // A form POST: `postFields` become the hidden inputs of the POST page's form.
    bool postWebURL(const QXURL& url, const pf::Dictionary& postFields);
    bool loadErrorURL(const pf::URL& url);
    bool private_loadErrorPage() { return loadErrorURL(QXNetworkErrorHTMLURL()); }
    bool private_load404ErrorPage() { return loadErrorURL(QX404NotFoundHTMLURL()); }
    void loadNULLPage(std::function<void(bool)> completion);
    // History.
    bool canGoBack() const;
    bool canGoForward() const;
    int goBack();
    int goForward();
    // Goes to entry `step` of the shown back list (0 the oldest); below 1 it is goBack.
    bool gobackWithStep(int step);
    void reload();
    void reloadFromOrigin();
    // Empties the history the host shows.
    void clearBackForwardList();
    // Forgets the loaded page, its request and errors, and the history.
    void resetWeb();
    void stopLoading();
    // Stops for good: no further loads, no-trace mode ended.
    void safeStop();
    void private_stop_before_clean();

    // Script message handlers and run lists.
    const std::vector<std::string>& jsmessageList() const { return jsmessageList_; }
    bool isAddedMessageName(const std::string& name) const;
    void addScriptMessageName(const std::string& name);
    void removeScriptMessageHandlerForName(const std::string& name);
    void removeAllScriptMessageHandler();
    std::vector<std::string> loadStartRunJSList, loadStartRunCSSList, loadFinishedRunJSList, loadFinishedRunCSSList,
        loadFinishedRunOnlyOneJSList;
    std::optional<std::string> startRunJSAndCss() const;
    std::optional<std::string> finishedRunJSAndCss() const;
    void private_finishedRun();

    // User scripts: -1 invalid, 0 present, 1 added.
    std::int64_t addUserScript(const pf::web::UserScript& script, bool force = false);
    bool containsUserScript(const pf::web::UserScript& script) const;
    void removeUserScripts(const std::vector<pf::web::UserScript>& scripts);
    std::vector<pf::web::UserScript> allUserScript() const;
    // Filters: time 0 start, 1 end, 2 either; frame 0 all frames, 1 main only, 2 either.
    std::vector<pf::web::UserScript> allUserScript(std::int64_t time, std::int64_t frame) const;
    // 1 added in at least one wanted variant, 0 present in all, -1 filters out of range.
    std::int64_t addUserScriptSource(const std::string& source, std::int64_t time, std::int64_t frame);
    void removeUserScriptSource(const std::string& source, std::int64_t time, std::int64_t frame);
    // Replaces older versions (sources holding one of the keys): -1 no source,
    // 0 nothing to change, 1 added, 2 only older versions removed.
    std::int64_t updateUserScriptSource(const std::string& source, std::int64_t time, std::int64_t frame,
                                        const std::vector<std::string>& keys);

    // Script evaluation. Off the main thread the waiting form
    // blocks at most evaluateJSTimeout; on the main thread it refuses.
    void evaluateJavaScript(const std::string& script, std::function<void(std::optional<pf::Value>, std::optional<pf::Error>)> completion = {});
    void evaluateInSDKWorld(const std::string& script, std::function<void(std::optional<pf::Value>, std::optional<pf::Error>)> completion = {});
    std::optional<pf::Value> evaluateJavaScriptAndWait(const std::string& script, std::optional<pf::Error>* error = nullptr);

    // Always queued to the main thread first, so the completion never runs before it returns.
    void g_evaluateInSDKWorld(const std::string& script, std::function<void(std::optional<pf::Value>, std::optional<pf::Error>)> completion = {});

    // Page API: fixed scripts and page functions of our script world, typed
    // results. Completions run on the main thread, except the four page
    // content calls, whose completions run on a global queue.
    using StringCompletion = std::function<void(std::optional<std::string>)>;
    // Page URL, content ("r"), details (cookie, cookies, referrer, domain and the call's own keys), error.
    using PageContentCompletion = std::function<void(std::optional<std::string> url, pf::Value content,
                                                     std::optional<pf::Dictionary> details, std::optional<pf::Error> error)>;
    void js_document(StringCompletion completion);
    void js_documentTitle(StringCompletion completion);
    void qx_js_api_document(PageContentCompletion completion);
    // The page's HTML without the bridge's signalling frames.
    void qx_js_api_save_out_document(PageContentCompletion completion);
    void qx_js_api_documentText(PageContentCompletion completion);
    // The details carry "cookie", "cookies" and "ok"; content is null.
    void qx_js_api_getCurrentDocumentCookies(PageContentCompletion completion);
    void qx_js_api_exitPhotoModel();
    using FindCompletion = std::function<void(const std::string& word, std::int64_t count)>;
    void qx_js_api_page_find_count(const std::string& word, FindCompletion completion);
    // Highlights every match; an empty word removes the highlights and counts 0.
    void qx_js_api_page_find(const std::string& word, FindCompletion completion);
    void qx_js_api_page_find_go(std::int64_t index, std::int64_t lastIndex, std::function<void(bool, std::optional<pf::Error>)> completion);
    void qx_js_api_remove_page_find_result(std::function<void(std::optional<pf::Value>, std::optional<pf::Error>)> completion = {});
    // The selection's HTML.
    void js_webSelectedString(StringCompletion completion);
    void js_webShouldStandalone(std::function<void(bool)> completion);
    // -1 when the page gives no number.
    void js_webWindowInnerHeight(std::function<void(double)> completion);
    void qx_js_SetTextSizeLevel(unsigned long level, std::function<void(unsigned long, bool)> completion);
    // Quiets a page going to the background (pauses its media): true when something was quieted.
    void qx_js_BackgroundHandle(std::function<void(bool, std::optional<pf::Error>)> completion);
    void qx_js_checkWhiteContent(std::function<void(bool)> completion);
    // The white-screen rule: a {"bodylen","anylen"} result with both below 20, or a failed evaluation.
    static bool qx_isWhiteContent(const std::optional<pf::Value>& result, const std::optional<pf::Error>& error);
    void qx_js_gotoURL(const pf::URL& url);
    // Page colours: the body's background and text fill, applied by the colour script.
    std::optional<pf::graphics::Color> docBackgroundColor, webkitTextFillColor;
    // The colour script, or nothing with neither colour set.
    std::optional<std::string> js_documentBackgroundAndWebkitTextFillColorString() const;
    void js_changedWebViewDocColor();
    // Also keeps the colour script as a user script of every later page.
    void js_updateJSDocTextColor();
    // Selection and touch-callout off for the shown page; the plug_ forms
    // keep it (and the device-width viewport) as user scripts of later pages.
    void js_disableWebLongEvent();
    void plug_DisableLongEvent(bool on);
    void plug_setViewPort(bool on);
    // The view's own height follows the page's "content" element.
    void js_finished_autoWebHeight();
    // The shared store's cookies for the main URL written into the page.
    void js_setDocumentCookie(std::function<void(std::optional<pf::Value>, std::optional<pf::Error>)> completion = {});
    // What the platform view, or the whole host, shows now (null while not shown).
    pf::graphics::Image imageWebSnapshot() const;
    pf::graphics::Image imageSnapshot() const;
    std::uint64_t dataDetectorTypes() const;
    void setDataDetectorTypes(std::uint64_t types);
    // Text-encoding names to encoding numbers (0xFFFFFFFF when unknown).
    static std::uint32_t QXCFEncodingValueFromName(const std::optional<std::string>& name);
    static std::uint64_t QXNSEncodingValueFromName(const std::optional<std::string>& name);
    static bool CFStringEncodingInvalidId(std::uint32_t encoding);
    // The standard folders.
    std::string libraryFolderPath() const;
    std::string documentsFolderPath() const;
    std::string tmpFolderPath() const;
    std::string appBundleFolderPath() const;
    static std::string LibraryCachesFolderPath();
    std::string libraryCachesFolderPath() const;
    // The details of a page content result (see PageContentCompletion).
    static pf::Dictionary qx_pageContentDetails(const pf::Dictionary& result);

    // Message bridge (the page object QXWbjsbridge in our script world).
    bool enableJSB() const { return enableJSB_; }
    void setEnableJSB(bool on);
    using BridgeResponse = std::function<void(const pf::Value&)>;
    using BridgeHandler = std::function<void(const pf::Value& data, BridgeResponse respond)>;
    void registerHandler(const std::string& name, BridgeHandler handler);
    void removeHandler(const std::string& name);
    void callHandler(const std::string& name, const pf::Value& data = pf::Value(), BridgeResponse callback = {});
    void send(const pf::Value& data, BridgeResponse callback = {});
    WebViewJavascriptBridgeBase* jsBase() const { return jsBase_.get(); }
    // An SDK command record through the bridge; the callback gets the reply's "c" and "r".
    void appSendJSCommand(const std::string& cmd, const pf::Value& param,
                          std::function<void(const std::optional<std::string>&, const pf::Value&)> callback);

    // Page-script SDK.
    void startQXEJSBSDK(QXWebKitViewQXEJSBSDKDelegate* delegate);
    void endQXEJSBSDK();
    // Dispatch of one SDK message record; `sender` is what our world's script stamped on it.
    pf::Value _handleReceiveJSMessage(const pf::Dictionary& message, bool* handled, const QXFrameInfo& sender);
    // Page configuration push.
    void _InitJSToWeb();
    void _updateInitJSToWeb();
    pf::Dictionary _appInitToWebConfig() const;
    int currentWebScalesPageToFitValue() const;
    long webScalesPageToFit() const { return webScalesPageToFit_; }
    void setWebScalesPageToFit(long mode);
    void updateWebTheme();
    long themeJSSetState = 0, cssJSSetState = 0, jsJSSetState = 0;
    std::optional<std::int64_t> lThemeJSSet;
    std::optional<std::string> lcssJSSet, ljsJSSet;
    // The per-view secret of the synchronous question channel (never in page-world script).
    const std::string& synNonce() const { return synNonce_; }

    // Application-to-page calls.
    using JSCompletion = std::function<void(const std::string& fn, const std::string& callText, const pf::Value& param,
                                            const pf::Value& resParam, const pf::Value& result, long state)>;
    void a2js_getWebFn(const std::string& fn, const pf::Value& params, double timeout, JSCompletion completion);
    void cancel_a2jsFn(const std::string& fn);
    void cancelAllAppCallWebJs();
    static std::string jsFunctionString(const std::string& fn, const pf::Value& param);
    void _jsb_exe_result(const std::string& fn, const pf::Value& param, const pf::Value& result);
    // With parameters, cancels the one pending call they make; without, every call of `fn`.
    void cancel_a2jsFn(const std::string& fn, const pf::Value& params);
    // The call stack: pending calls by page function name, in the order they were added.
    const std::vector<std::shared_ptr<WebCALLState>>* appCallWebJsFunctionStack(const std::string& fn) const;
    std::shared_ptr<WebCALLState> getWebCallStateFromFn(const std::string& fn, const std::string& callText) const;
    void addWebCallState(const std::shared_ptr<WebCALLState>& state);
    void removeWebCallState(const std::shared_ptr<WebCALLState>& state);
    void cancelAllWebCallState(const std::string& fn);

    // SDK command records through the bridge (see appSendJSCommand).
    void appSendJSMessageToJSBridge(std::int64_t messageId, const std::string& cmd, const pf::Value& param,
                                    std::function<void(const std::optional<std::string>&, const pf::Value&)> callback);
    void a2js_GetImageCounts(std::function<void(std::int64_t)> callback);
    void a2js_GetImages(std::function<void(const pf::Array&)> callback);

    // Content fetched by the page: "iframe_download", "event_download" or
    // "image_download". The completion gets the requested URL, the URL the page
    // reported, the content, the whole result and the outcome code.
    using ContentCompletion = std::function<void(const QXURL& url, const QXURL& pageURL, const pf::Value& content,
                                                 const pf::Value& result, long state)>;
    void a2js_getContentFrom(const QXURL& url, double timeout, const pf::Value& extra, const std::string& type,
                             ContentCompletion completion);
    void cancel_a2jsGetContent(const QXURL& url, const pf::Value& extra, const std::string& type);
    void cancelAll_a2jsGetContent();
    // An image the page already shows, read back as PNG through a canvas.
    using ImageCompletion = std::function<void(const QXURL& url, const QXURL& pageURL, const std::optional<pf::graphics::Image>& image,
                                               const std::optional<pf::Data>& data, long state)>;
    void a2js_GetWebImageForURL(const QXURL& url, ImageCompletion completion);
    void cancel_a2jsGetImage(const QXURL& url);
    void cancelAll_a2jsGetImage();

    // Reader mode: a check script in every frame, the reader script while
    // the reader is shown, both in our script world with "JSController".
    bool enableReaderMode() const { return enableReaderMode_; }
    void setEnableReaderMode(bool on);
    bool initConfigReaderMode() const { return initConfigReaderMode_; }
    // Before configuration: whether reader mode is set up then (also its enabled state).
    void setInitConfigReaderMode(bool on);
    bool isShowReader() const { return isShowReader_; }
    void setIsShowReader(bool on);
    const std::optional<pf::web::UserScript>& userReaderModeScript() const { return userReaderModeScript_; }
    const std::optional<pf::web::UserScript>& userCheckReaderModeScript() const { return userCheckReaderModeScript_; }
    void configReaderMode();
    void unsetupReaderMode();
    // Whether the page has a readable article; false at once with reader mode off.
    void checkReaderMode(std::function<void(bool)> completion);
    // The article in the reader template, or nothing.
    void js_reader_document(std::function<void(std::optional<std::string>)> completion);
    static std::optional<std::string> readerHTMLString();
    // The reader page for a page's answer: the title (HTML-escaped) over the
    // template's "Zaraza" placeholders, the article after its marker.
    static std::optional<std::string> qx_readerDocument(const pf::Value& answer, const std::string& templateText);

    // Scrolling and zoom. There is no scroll view: the page scrolls by
    // script, in page coordinates, and zoom is the platform's zoom level.
    double mSliderMeginTop = 0, mSliderMeginBottom = 0;
    // True while the page is not really shown (null page, inner pages,
    // nothing loaded): no zooming then.
    bool _currentStateShouldNotZoom() const;
    bool zoomAllowed() const { return enableScale && !_currentStateShouldNotZoom(); }
    // Sets the zoom level when zooming is allowed; answers whether it did.
    bool setZoomScale(double level);
    double zoomScale() const;
    void scrollToTop();
    // One screen down, less the bottom margin and 40 points of overlap; the last step lands on the last screen.
    void scrollByPage();
    void webScrollToTop(std::function<void(bool)> completion);
    void webScrollToBottom(std::function<void(bool)> completion);

    // The page slider: a fast-scroll strip on the left (0) or right (1) edge
    // that follows the page's scroll reports and hides itself after a while;
    // direction 2 or any other shows none. Hidden while zooming is refused.
    std::shared_ptr<ui::QXSliderStripView> slider;
    pf::graphics::Color sliderColor = pf::graphics::Color::grey(0.1, 0.5);
    // The last scroll report, in the host's points.
    pf::Size webContentSize;
    pf::Point webContentOffset;
    // Installs the page's scroll reports (main frame, our script world).
    void sliderInitLoad();
    void refreshSlider();
    void setEnableSlider(bool on);
    void setSliderColor(const pf::graphics::Color& color);
    // Any thread: the slider follows on the main queue.
    void setSliderDirection(unsigned long direction);
    void updateSlider();
    void updateScrollViewPostion();
    // A scroll report of the page in page pixels: its scroll height and
    // width, its scroll offset and its visible height.
    void updateSliderDataSourceFromDidScrollView(pf::Size contentSize, pf::Point contentOffset, double visibleHeight);
    // The page's side of the scroll reports; posts to kQXSliderScrollHandler.
    static std::string sliderScrollReportScript();

    // Cookies, website data and no-trace mode.
    bool isNotraceModal() const { return notraceModal_; }
    // Switched on before the host is configured (in its config block), the
    // host gets an ephemeral session: nothing reaches the shared jar or disk.
    void startNotraceModal();
    void endNotraceModal(std::function<void()> completion);
    pf::web::NetworkSession& networkSession() const;
    // Cookie scripts skip HttpOnly cookies, and Secure ones for http pages.
    static std::optional<std::string> getWebJSCookies(const std::vector<pf::HTTPCookie>& cookies, const pf::URL& pageURL);
    void getCookiesForURL(const pf::URL& url, std::function<void(std::vector<pf::HTTPCookie>)> completion);
    void setCookies(const std::vector<pf::HTTPCookie>& cookies, std::function<void()> completion);

    // Content rule lists.
    const std::vector<QXWContentRuleListPtr>& contentQXRuleList() const { return contentWKRuleList_; }
    long setContentRuleListGroup(const std::vector<QXWContentRuleListPtr>& lists, bool shouldReload);
    long addContentRuleListGroup(const std::vector<QXWContentRuleListPtr>& lists, bool shouldReload);
    long removeContentRuleListGroup(const std::vector<std::string>& identifiers, bool shouldReload);

    // Snapshots and the progress watchdog.
    void imageRepresentation(std::function<void(std::optional<pf::graphics::Image>)> completion);
    void PDFData(const std::string& path, std::function<void(std::optional<pf::Error>)> completion);
    void autoProgressTimer();
    void startProgressTimer();
    void endProgressTimer();
    void stopProgressTimer();
    double _maxRequestTimeout() const { return requestTimeout * 0.5; }
    // One watchdog sample (the timer calls it every 2 s); `now` in seconds since 1970.
    void progressTimerTick(double now);

    // WebViewClient.
    void webViewLoadChanged(pf::web::WebView&, pf::web::LoadEvent event) override;
    void webViewLoadFailed(pf::web::WebView&, const std::string& url, const pf::Error& error, bool tls, void* certificate) override;
    bool webViewAuthenticate(pf::web::WebView&, const pf::web::AuthenticationChallengePtr& challenge) override;
    // Whether the committed page's chain holds a pinned certificate (always
    // true without pinned certificates or for a page not over TLS).
    bool pinnedChainAccepted() const;
    void webViewPropertyChanged(pf::web::WebView&, const std::string& name) override;
    void webViewDecidePolicy(pf::web::WebView&, const pf::web::PolicyDecisionPtr& decision) override;
    bool webViewScriptDialog(pf::web::WebView&, const pf::web::ScriptDialogPtr& dialog) override;
    std::shared_ptr<pf::web::WebView> webViewCreate(pf::web::WebView&, const std::string& url) override;
    void webViewProcessTerminated(pf::web::WebView&) override;

    void layoutSubviews() override;
    void didMoveToWindow() override;

protected:
    explicit QXWebKitView(pf::Rect frame);
    void didChangeSize() override { setNeedsLayout(); }

private:
    void privateInit();
    void privateLoadConfiguration(std::shared_ptr<pf::web::UserContentController> content,
                                  std::shared_ptr<pf::web::NetworkSession> session,
                                  const std::vector<QXWContentRuleListPtr>& ruleList,
                                  const std::vector<pf::web::UserScript>& userJSList, const std::vector<std::string>& jsMsgList,
                                  bool containsWebCoreJs);
    void private_configInitQXWebCoreJS();
    std::optional<std::string> _webViewInitDelegateConfigurationJS(int stage);
    pf::web::WebSettings currentSettings() const;
    void applySettings();
    // Stores a new settings value and hands the settings to the page once.
    template <class T>
    void changeSetting(T& field, const T& value) {
        if (field == value) return;
        field = value;
        applySettings();
    }
    void onScriptMessage(const std::string& name, const std::string& json);
    void _onQXBMCBridge(const std::string& json);
    bool senderMayRun(const std::string& cmd, const pf::Dictionary& param, const QXFrameInfo& sender) const;
    bool isOurPageURL(const QXURL& url);
    void statusDidUpdated();
    void _loadMainURL(const QXURL& url, long state, bool store, const std::optional<pf::Error>& error);
    void updateMainURL(const QXURL& url, int source);
    void _didFinished(bool ok);
    void onProvisionalStart();
    void onRedirect();
    void onCommit();
    void onFinish();
    void onFailure(const std::string& url, const pf::Error& error, bool provisional);
    void decideNavigation(const pf::web::PolicyDecisionPtr& decision);
    void decideMainNavigation(const pf::web::PolicyDecisionPtr& decision, QXURL shownURL);
    void decideResponse(const pf::web::PolicyDecisionPtr& decision);
    bool answerSynchronousQuestion(const pf::web::ScriptDialogPtr& dialog);
    bool platformLoadsHTML(const std::string& html, const QXURL& base);
    void private_nullpageFinished(bool force);
    void _private_updateEstimatedProgress(double progress);
    void _private_checkUpdateEstimatedProgressToEnd();
    void private_postRequestWithJS();
    // Back (-1) or forward (+1) items the host shows, nearest first.
    std::size_t shownHistoryItems(int direction) const;
    bool goToOffset(int offset);

    void jsBridgeSetup();
    void jsBridgeUnSetup();
    void registerSDKBridgeHandler();

    std::shared_ptr<pf::web::WebView> realWebView_;
    std::unique_ptr<WebViewJavascriptBridgeBase> jsBase_;
    bool enableJSB_ = false;
    long webScalesPageToFit_ = 1;
    QXFrameInfo bridgeSender_{false, ""};
    std::shared_ptr<pf::web::UserContentController> userContent_;
    std::shared_ptr<pf::web::NetworkSession> session_;
    bool initLoadWebViewFlag_ = false;
    QXWebKitViewDelegate* delegate_ = nullptr;
    QXWebKitViewQXEJSBSDKDelegate* jssdkDelegate_ = nullptr;
    std::string userAgentString_;
    float minimumFontSize_ = 12.0f;
    bool javaScriptCanOpenWindowsAutomatically_ = false;
    bool mediaPlaybackRequiresUserAction_ = false;
    bool scalesPageToFit_ = false;
    std::optional<pf::web::UserScript> viewportScript_;
    std::optional<pf::graphics::Color> webBackgroundColor_;
    QXURL currentWebURL_;
    bool historyLoading_ = false;
    // The committed page failed certificate pinning; its load is over for us.
    bool trustRefused_ = false;
    // The request time-out of a main load that has no response yet: WebKit
    // has none of its own. Its cancel report becomes the time-out.
    std::uint64_t requestTimerToken_ = 0;
    std::optional<pf::Error> timedOut_;
    void startRequestTimer(double seconds);
    void endRequestTimer() { ++requestTimerToken_; }
    void requestTimedOut();
    bool enableReaderMode_ = true, initConfigReaderMode_ = true, isShowReader_ = false;
    std::optional<pf::web::UserScript> userReaderModeScript_, userCheckReaderModeScript_;
    // Back items (oldest first) and whether forward items are hidden since clearBackForwardList.
    std::size_t historyFloor_ = 0;
    // Stops so far: a load deferred or a navigation answer decided before a stop is dropped.
    std::uint64_t stopCount_ = 0;
    // Main navigations whose answer is still out; a stop refuses them at once.
    std::vector<std::weak_ptr<pf::web::PolicyDecision>> pendingNavigations_;
    bool forwardHidden_ = false;
    bool notraceModal_ = false;
    std::vector<std::string> jsmessageList_;
    std::vector<QXWContentRuleListPtr> contentWKRuleList_;
    std::string synNonce_;
    std::vector<std::function<void(bool)>> loadNullPageBlocks_;
    std::map<std::string, std::vector<std::shared_ptr<WebCALLState>>> appCallWebJsStack_;
    // Progress watchdog.
    bool progressTimerRunning_ = false;
    std::optional<double> timer_startProgressDate_, timer_lastProgressDate_;
    double timer_lastProgress_ = 0;
    std::uint64_t progressTimerToken_ = 0;
    std::shared_ptr<bool> alive_;
    // Host points per page pixel, from the last scroll report.
    double sliderPageScale_ = 1;
    friend class QXWebKitViewTestAccess;
};
using QXWebKitViewPtr = std::shared_ptr<QXWebKitView>;

// One pending application-to-page call.
class WebCALLState : public std::enable_shared_from_this<WebCALLState> {
public:
    std::string jsFunction, jsAllString;
    pf::Value param, resParam, resResult;
    long state = 0;
    std::vector<QXWebKitView::JSCompletion> blockLists;
    std::function<void(const std::shared_ptr<WebCALLState>&)> JSShouldRemoveBlock;
    void setBlock(QXWebKitView::JSCompletion block);
    void addBlock(QXWebKitView::JSCompletion block);
    bool isFinished() const { return finished_; }
    void start(double seconds);
    void stop();
    void cancelled();
    void timeoutHandle();
    // Calls every completion once, in order, then lets the owner drop the state.
    void completion();

private:
    std::uint64_t timerToken_ = 0;
    bool finished_ = false;
};

// One named page event of an SDK delegate's call group: how often it ran
// since the last reset.
class CALLState {
public:
    explicit CALLState(std::string fn = {}) : function(std::move(fn)) {}
    std::string function;
    std::int64_t call = 0;
    void reset() { call = 0; }
};

// One string literal for every value placed into script text: JSON string
// syntax with "</" written as "<\/" and U+2028/U+2029 escaped, so the text
// is safe inside a script element as well.
std::string qx_jsStringLiteral(const std::string& text);
// Any value as a script expression (the same escaping for strings within it).
std::string qx_jsValueLiteral(const pf::Value& value);

}  // namespace lunvex
