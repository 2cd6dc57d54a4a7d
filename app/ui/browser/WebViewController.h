#pragma once
// WebViewController: one browser page. It makes its web view host on first
// show, loads its start information (a start document, a start URL or an
// open-URL task), keeps the cover over the page until the load hides it,
// reacts to every load report of the host (load states, progress, titles,
// failures with their messages) and marks main responses that a response
// plug-in shows (MIMEPluginInfo). What the address bar shows is kept in the
// bar model fields (navTitle, navURL, navProgress).
// Main thread only, except the thread-safe containers (testRequestURL,
// testFilterRequestURL, MIMEPluginInfo) and the atomic flags. Deferred blocks
// hold the page weakly and do nothing once it is gone.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/Network/Category/QXURLResponse.h"
#include "YWKit/QXUtils/QXSAFEList.h"
#include "YWKit/QXUtils/QXSAFEMap.h"
#include "app/ui/browser/CALLGroup.h"
#include "app/ui/browser/QXOpenURLWebTask.h"
#include "app/ui/browser/PluginViewController.h"
#include "app/ui/browser/QXPluginProtocol.h"
#include "app/ui/browser/QXWebCommonController.h"
#include "app/ui/framework/controllers/BaseViewController.h"
#include "app/ui/tables/QXWebOverView.h"
#include "app/webview/QXWebKitView.h"

namespace pf {
class DispatchQueue;
}  // namespace pf

namespace lunvex {
class QXSite;
}  // namespace lunvex

namespace lunvex::browser {

// Render modes of a page; allModes is a bit set of them.
enum : long {
    kRenderModeWeb = 1,
    kRenderModeImage = 2,
    kRenderModeReading = 8,
    kRenderModeCustomMIME = 16,
    kRenderModeSiteReader = 32,
    kRenderModeNativeSiteReader = 64,
};

// What the tool bar's forward button does now.
enum : long { kToolbarNextForward = 0, kToolbarNextReload = 1, kToolbarNextStop = 2 };

// The tag of the mask laid over the tool bar while the page takes the user's input away.
inline constexpr long kToolbarMaskTag = 9087;

class WebViewController : public QXWebCommonController,
                          public QXWebKitViewDelegate,
                          public QXWebKitViewQXEJSBSDKDelegate {
public:
    WebViewController();
    ~WebViewController() override;
    std::string className() const override { return "WebViewController"; }

    // A new page of the "WebViewController" scene.
    static std::shared_ptr<WebViewController> NewWebViewController();
    // A new page of the receiver's own kind; the plain page by default.
    virtual std::shared_ptr<WebViewController> newWebViewController() const;

    // Start information, given before the first show.
    QXURL startURL;
    std::optional<std::string> startURLTitle;
    // An HTML document shown instead of loading startURL (which is its base).
    std::optional<std::string> startDoc;
    bool startURLIsHistory = false;
    // The browser request dictionary of the start.
    pf::Dictionary startURLInfo;
    pf::Value startPara;
    std::weak_ptr<QXWebKitView> fromWebView;
    bool isBackgroundModal = false;
    long hideModal = 0;
    bool reseting = false;

    // Load flags: a provisional load started or a main page finished; a main
    // page finished; a link was taken over before any page finished.
    std::atomic<bool> firstLoadedURL{false};
    std::atomic<bool> initLoadedURLSuccess{false};
    std::atomic<bool> initLoadedURLCancelled{false};
    // The start information was asked to load.
    bool initLoadedURL() const { return webLoaded_; }

    // The page's host; made on the first viewWillAppear.
    const QXWebKitViewPtr& webView() const { return webView_; }
    // The host has made its platform web view and can load.
    bool webReadyFinished() const { return webView_ && webView_->realWebView(); }

    // Every distinct URL the host asked to navigate to (filtered ones apart)
    // since the last load start, as absolute strings.
    yw::QXSAFEList testRequestURL;
    yw::QXSAFEList testFilterRequestURL;
    // Records one navigation report.
    void noteNavigationAction(const QXURL& url, bool filtered);

    // Render modes.
    long allModes() const { return allModes_; }
    void setAllModes(long modes);
    long currentMode() const { return currentMode_; }
    void setCurrentMode(long mode);
    // Suppresses the automatic site reader once.
    bool autoBlockPlugin = false;

    // Tool bar and the bar model.
    long toolbarNextItemEvent = kToolbarNextForward;
    bool toolbarNextItemEnabled = false;
    bool toolbarBackItemEnabled = false;
    std::optional<std::string> navTitle;
    QXURL navURL;
    double navProgress = 0;

    // The main response a response plug-in is to show.
    bool shouldCustomMIMEPlugin = false;
    yw::QXSAFEMap MIMEPluginInfo;
    std::atomic<bool> isDidVisible{false};
    std::atomic<bool> bKVOMainURL{false};

    // Life cycle.
    // The page's view is a QXWebPageView: Alt+Left and Escape reach handleKeyCommand.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    // Right after the host is made.
    virtual void loadWebView();
    virtual void webLoadingBeforeViewDidLoad();
    // The cover goes up at once when a start URL is set.
    virtual bool webLoadingBeforeShowWebOverView() const { return startURL.has_value(); }
    // Loads the start document, else the start URL.
    virtual void willShouldLoadStartInfo();

    // Open-URL tasks of the start information.
    void checkExecuteStartInfoTask();
    void executeAsynTask(const QXOpenURLWebTaskPtr& task);
    // Loads a document (with the URL as base) or the URL; answers whether a load started.
    virtual bool gotoURL(const QXURL& url, const std::optional<std::string>& title, const std::optional<std::string>& doc,
                         bool history, const pf::Dictionary* useInfo);
    // Tells the start task how its URL fared (posted to the main queue).
    virtual void _reportStartUrl(const QXURL& url, bool success);

    // The cover.
    const std::shared_ptr<ui::QXWebOverView>& overView() const { return overView_; }
    bool overViewShown() const;
    void showWebOverView(bool show, const pf::ui::ViewPtr& container, bool animated);
    // Seconds before a hide starts fading the cover.
    static double webOverViewHideDelay(bool animated, bool night, double progress);
    // After a commit and on the page script's theme event.
    void webLoadingAutoHideOverView();

    // Loading.
    virtual std::string defaultWebUseragent() const;
    // The message for a failed main load (state 7), or nothing.
    static std::optional<std::string> webLoadErrorMessage(const std::optional<pf::Error>& error, const QXURL& url);
    virtual void showWebLoadErrorMessage(const std::string& text);
    // The title the bar shows for a title the page reported.
    std::string resolvedTitle(const std::optional<std::string>& title) const;
    // The response decision; never cancels (answers false).
    bool canWebHandle(const QXURL& mainURL, const yw::QXURLResponse& response, bool mainFrame, bool webCanShow);
    void resetMIMEPlugin();
    virtual bool enableCustomMIMEPlugin() const { return true; }
    // Tool bar state from the host's back, forward and loading report.
    void webStateChanged(bool back, bool next, bool loading);
    // The forward button's next event and whether it is enabled.
    static long toolbarNextEvent(bool loading, bool canGoForward, bool hasMainURL, bool& enabled);
    void refreshPlugModel();
    // The stage hooks a main-load state runs (once each per load).
    void runLoadStateCallGroups(const QXURL& url, long state);

    // Opening, refreshing and resetting.
    using PageConfig = std::function<void(WebViewController& page, bool isNew)>;
    // New window: a new page for the URL pushed on the navigation stack;
    // otherwise this page loads it. Nothing at all to open answers false.
    bool pushNewWebViewController(const QXURL& url, const pf::Value& object, bool newWindow, bool history,
                                  const pf::Dictionary* useInfo, const PageConfig& config, bool animated);
    // Whether a reload was started or is not needed.
    bool webRefresh();
    // New content rules reach the page: a load under way is stopped and
    // loaded again unless it has only just started; a shown page reloads.
    void webViewContentRulesDidChanged(QXWebKitView&, bool shouldReload) override;
    // Reloads now (below 0.1 s) or after the delay; a burst ends in one reload.
    void _webViewNeedReload(double delay);
    // Page commands: true only when the web view went (back, forward).
    bool webBack();
    bool webNext();
    void webStop();
    void webReloadOrigin();
    // Reader typography, sent into the page's own functions; text values go
    // in as script literals, whatever they hold.
    void setWebTextFontSize(long size);
    void setWebTextLineHeight(double height);
    void setWebTextAlign(const std::string& align);
    void setWebTextFont(const std::string& font);
    // Back to the null page with an empty bar.
    virtual void reset();
    // A page shown again; `failed` when its last main load failed or was cancelled.
    void webWillReVisible(bool failed);
    // On a later appearance: the revisit report, then the blank-page check.
    void startLoadWebInformationAgain();
    // A finished page whose content may have gone since it was last shown.
    bool isWillAppearCheckWhiteScreen() const;
    // The page came back blank: it is loaded again.
    void willAppearWhiteScreenHandle(bool errorPage);
    // The address field takes the keyboard on appearing (an empty idle tab).
    bool didAppearShowAddressTextFieldKeyboard() const;
    // A new user agent: a running load stops, then the page reloads.
    void agentChangedTo(const std::string& agent);
    // The reload after a new user agent: the page again.
    virtual void agentChangedWebReload();
    void didReceiveMemoryWarning() override;

    // Parking: a page whose tab leaves the screen keeps its content
    // (isBackgroundModal); outside any tab it is emptied.
    // The root navigation controller of the tab holding the page (not owned).
    std::atomic<pf::ui::NavigationController*> browserTabRootNavigationController{nullptr};
    virtual void plugin_viewDidDisappear(bool animated);
    // The pop-up menu is about to push another screen over the page.
    void popMenuWillPushToVc() { isBackgroundModal = true; }
    // Pauses a parked page's media, or resets a finished page without any.
    void cacheModalPauseVideo();
    void _stopWebVideoAndAudio(std::function<void(bool playing, std::optional<pf::Error>)> completion);
    // The tab stack stops keeping the page.
    void cancelBackgroundKeep();
    void manualRelease();

    // QXWebKitViewDelegate.
    void webViewAbleUpdateProgress(QXWebKitView&, double progress, bool timeout) override;
    void webViewUpdateProgress(QXWebKitView&, double progress) override;
    void webViewDidStartProvisionalNavigation(QXWebKitView&, const std::string& url) override;
    void webViewDidCommitNavigation(QXWebKitView&, const std::string& url) override;
    void webViewDidFailNavigation(QXWebKitView&, const pf::Error&) override;
    void webViewDidInnerFailProvisionalWithError(QXWebKitView&, const pf::Error&) override;
    void webViewLoadMainURLWithState(QXWebKitView&, const QXURL& url, long state, bool history,
                                     const std::optional<pf::Error>& error) override;
    void webViewUpdateTitle(QXWebKitView&, const std::optional<std::string>& title) override;
    void webViewWithBackForwardLoading(QXWebKitView&, bool back, bool forward, bool loading) override;
    // Cookies the page receives go into the bound site's temporary cookies.
    void webViewMainURLForMainFrameResponseCookies(QXWebKitView&, const QXURL& mainURL, bool mainFrame,
                                                   const QXURL& responseURL, const std::vector<pf::HTTPCookie>& cookies) override;
    void webViewMainURLCookieDidChanged(QXWebKitView&, const QXURL& url, const std::vector<pf::HTTPCookie>& cookies) override;
    void addSiteTempCookies(const std::vector<pf::HTTPCookie>& cookies);
    // Waits until the site cookies handed over so far are saved (tests, exit).
    static void waitSiteCookies();
    std::optional<bool> webViewDecidePolicyForNavigationResponse(QXWebKitView&, const pf::web::PolicyDecision&) override;
    std::optional<bool> webViewDecidePolicyForNavigationAction(QXWebKitView&, const pf::web::PolicyDecisionPtr&) override;

    // The site plug-in bound to the page (its binding fills it), and whether
    // one is bound: UI commands of a page script need one, or our own page.
    std::shared_ptr<QXSite> site;
    virtual bool sitePluginBound() const { return site != nullptr; }
    // The bound site's page script and day and night style sheets.
    virtual std::optional<std::string> siteWebJS() const { return std::nullopt; }
    // Whether the bound site's plug-in covers the URL's host.
    virtual bool siteCoversURL(const QXURL& url) const {
        (void)url;
        return sitePluginBound();
    }
    virtual std::optional<std::string> siteWebCss() const { return std::nullopt; }
    virtual std::optional<std::string> siteWebNightCss() const { return std::nullopt; }

    // ---- colours of the theme ----
    virtual std::optional<pf::graphics::Color> webBackgroundColor() const;
    // The cover's colour, asked each time the cover draws its background.
    virtual std::optional<pf::graphics::Color> webOverViewBgColor() const { return webBackgroundColor(); }
    void updateWebViewBackground();
    void updateWebViewJSBackground() { refreshNightMode(); }
    void updateBackground() override;

    // ---- loading: configuration, feed links, the plug-in model ----
    // Stage 0 takes the bundle script "Action.js", stage 1 "action_web.js".
    std::optional<std::string> webViewInitConfigurationJS(QXWebKitView&, int stage) override;
    std::optional<bool> webViewIsHandleCustomRequestScheme(QXWebKitView&, const pf::URL& url) override;
    void webViewHandleCustomRequestScheme(QXWebKitView&, const pf::URL& url) override;
    void webViewMainURLDidChangedToURL(QXWebKitView&, const QXURL& oldURL, const QXURL& newURL, bool history) override;
    // What the page's site can offer for a URL (the site binding answers; changed:
    // the page's main URL moved meanwhile).
    virtual void startHandlePluginFor(const QXURL& url, std::function<void(bool changed)> completion) {
        (void)url;
        if (completion) completion(false);
    }
    void private_updatePlugModelFrom(const QXURL& url);
    void private_updateHeadView(const QXURL& url);

    // ---- links to other applications ----
    // The navigation decision for links the page does not load itself:
    // telephone, SMS and mail links prompt; dropped, black-listed and unknown
    // schemes go no further (the page stays); data, store and file links get
    // their sheets. Answers true for those, false for links the web view
    // loads. Any thread; prompts show on the main one.
    std::optional<bool> webViewNavigationActionShouldLoadType(QXWebKitView&, const pf::web::PolicyDecision& action,
                                                              const QXURL& mainURL, const QXURL& currentURL, int loadType) override;
    // Whether the desktop has an application for the URL.
    virtual bool canOpenURL(const pf::URL& url);
    // Opens the URL in its application; answers whether that started.
    virtual bool openSchemeURL(const pf::URL& url);
    // The call prompt with the number or address; false when nothing can open the URL.
    bool handleWebTelephoneURL(const pf::URL& url);
    bool handleWebSMSURL(const pf::URL& url);
    bool handleWebMailURL(const pf::URL& url);
    // The sheet for a link nothing here handles; one remembered as never is
    // dropped without it (true). False when another sheet is open.
    bool webNotHandleListURL(const pf::URL& url);
    bool handleWebBlackListURL(const pf::URL& url) { return webNotHandleListURL(url); }
    // Schemes on the white lists go on to the page when this answers true.
    virtual bool enableWhiteSiteHandleScheme() const { return false; }
    // Ordinary links the page would open elsewhere: 2 the page loads them
    // itself, 1 they open in a new tab through webNavBlock, 0 a new window's
    // link opens in a new page (webNavBlock, else one pushed); any other value
    // takes none. Set from defaultWebTabType when the web view is made.
    long webTabType = 2;
    virtual long defaultWebTabType() const { return 2; }
    using WebNavBlock = std::function<void(WebViewController& page, const pf::URL& url)>;
    WebNavBlock webNavBlock;
    // Tab type 2: false keeps the page from loading the link.
    virtual bool webViewShouldNavigationToNoOpenUrl(const QXURL& url, const QXURL& mainURL) {
        (void)url;
        (void)mainURL;
        return true;
    }
    // Tab type 1: whether the link opens in a new tab.
    virtual bool newOpenTabMainURL(const QXURL& mainURL, const QXURL& url, int loadType) {
        (void)mainURL;
        (void)url;
        (void)loadType;
        return true;
    }
    // The remembered answers: 1 always, -1 never, 0 ask.
    long externalOpenURLFlag(const pf::URL& url) const;
    bool setExternalOpenURL(const pf::URL& url, long containsFlag, long allow);
    // Store links: 0 nothing done (nothing opens it, or no application id),
    // -1 remembered as never, 1 opened or the choice sheet shown.
    long handleWebItunsURL(const pf::URL& url, long pathType);
    // The desktop has no store page: the link opens outside.
    virtual bool innerOpenItunesURL(const pf::URL& url, std::int64_t appId);
    bool innerSafariOpenURL(const pf::URL& url);

    // ---- downloads the page's links ask for ----
    virtual bool enableDownloadFiles() const { return true; }
    // Nothing is presented over the page (asked on the main thread).
    bool canPresentViewController();
    // The "Save" sheet for a data:application URL; false when it did not show.
    bool handleWebDownloadDataURL(const pf::URL& url, const pf::URLRequest& request, const QXURL& mainURL);
    // The "Download" sheet for a package or an archive; false when it did not show.
    bool handleWebDownloadOrOpenURL(const pf::URL& url, const pf::URLRequest& request, const QXURL& mainURL, long pathType);
    // Replaces webDownloadRequest for the downloads the sheets start.
    using DownloadBlock = std::function<void(const pf::URLRequest& request, const QXURL& mainURL, const pf::Dictionary& userInfo)>;
    DownloadBlock downloadBlock;
    // The hand-off of a download (on the task queue): there is no download
    // manager here, so it answers false (not downloaded) and the page says so.
    virtual bool webDownloadRequest(const pf::URLRequest& request, const QXURL& mainURL, const pf::Dictionary& userInfo);
    void startWebDownload(const pf::URLRequest& request, const QXURL& mainURL);

    // ---- filters, the redirect rule, viewport exceptions (the host asks off the main thread) ----
    // True filters the request out; each refusal counts a blocked URL.
    virtual bool filerToMainUrl(const QXURL& to, const QXURL& from) {
        (void)to;
        (void)from;
        return false;
    }
    virtual bool filerSubUrl(const QXURL& sub, const QXURL& mainURL) {
        (void)sub;
        (void)mainURL;
        return false;
    }
    virtual void addBlockUrlCount(std::int64_t n) { (void)n; }
    std::optional<bool> webViewFromMainURLToMainURL(QXWebKitView&, const QXURL& from, const QXURL& to, bool history) override;
    std::optional<bool> webViewMainURLShouldLoadSubURL(QXWebKitView&, const QXURL& mainURL, const QXURL& sub) override;
    std::optional<bool> webViewMainURLShouldAccessSubURLResponse(QXWebKitView&, const QXURL& mainURL, const QXURL& sub) override;
    // Every redirect moves the main URL except the one refused pair of hosts.
    std::optional<bool> webViewMainURLRedirctToMainURL(QXWebKitView&, const QXURL& mainURL, const QXURL& to, bool history) override;
    // Pages listed as viewport exceptions get no viewport element. On the main
    // thread the answer comes from what was looked up for the URL (true until known).
    bool shouldAddWebMetaViewportNode(const QXURL& mainURL) override;
    // The site database's exceptions for the URL (off the main thread).
    virtual std::optional<pf::Array> viewportExceptionItems(const pf::URL& url);
    void prefetchViewportException(const QXURL& url);

    // ---- network changes ----
    bool enableNetworkChangedNotification() const override { return true; }
    // A usable network (1 cellular, 2 Wi-Fi) reloads the network-error page.
    void netStateChangedTo(long status) override;
    // The image-blocking rule list follows the network; none is kept here yet.
    virtual void private_uploadImageRule() {}

    // ---- the link sheet ----
    // Right click or long press on a link or an image: true when the page's
    // sheet replaces the web view's own menu.
    bool webContextMenu(const std::optional<std::string>& link, const std::optional<std::string>& image,
                        const std::optional<std::string>& title);
    // Extras: "data" (data), "desc" (text), "image" (an encoded image), "images" (a list of them).
    void showWebURLActionOptionURL(const pf::URL& url, const std::optional<std::string>& title, const pf::Dictionary& others);
    void extern_WebURLActionOptionURL(const pf::URL& url, const std::optional<std::string>& title, const pf::Dictionary& others) {
        showWebURLActionOptionURL(url, title, others);
    }
    virtual bool webOpenURLEnable() const { return true; }
    // The sheet's other buttons, in order.
    std::vector<std::string> webURLActionOptions(const pf::URL& url);
    // What "共享" hands on; the shell installs the handler.
    struct WebShareRequest {
        std::optional<std::string> title, content;
        std::string url;
        std::vector<pf::Data> images;
        std::optional<pf::Data> data;
    };
    using WebShareHandler = std::function<void(WebViewController& page, const WebShareRequest& request)>;
    static WebShareHandler& webShareHandler();

    // ---- screenshots ----
    // The window as PNG (nothing before the view is loaded).
    std::optional<pf::Data> we_dataWithScreenshotInPNGFormat();
    pf::graphics::Image we_imageWithScreenshot();
    // One image of the whole page from the web engine; nothing when it fails.
    void screenSnapshot(std::function<void(std::optional<pf::graphics::Image>)> completion);
    // The page's title, else the last path component of its URL.
    std::string savedPageTitle() const;
    // (folder, saved file, success), on the main queue.
    using SaveCompletion = std::function<void(const std::string& folder, const std::string& path, bool success)>;
    // Writes the image as PNG under a new name from the title in the folder
    // (the offline pages' folder when none); no title or no image fails.
    static void saveOfflineWebpageImage(const pf::graphics::Image& image, const std::string& title, const std::string& ext,
                                        const std::optional<std::string>& folder, SaveCompletion completion);
    // The whole page saved among the offline pages.
    void popMenuActionSavePageSnapshot(SaveCompletion completion);

    // ---- presentation, no-trace flag, outside schemes ----
    bool webViewPresentedInCurrentNavigation() const;
    bool webPresented() const;
    // Reuses the page for a new URL: the page body is cleaned by script when it
    // showed something, then the null page; completion gets the page.
    void resetAndCleanWeb(std::function<void(WebViewController&)> completion);
    bool notraceModal() const { return notraceModal_; }
    void up_notraceModal(bool on) { notraceModal_ = on; }
    // The no-trace switch of the settings reached the page.
    virtual void setNotraceModal(bool on) { notraceModal_ = on; }
    // A settings key the page follows changed (on the main thread).
    void observeSettingsValue(const std::string& key, const pf::Value& value);
    // The response plug-in's cached screen (its Part fills it).
    virtual void cleanCustomPluginCache() {}
    virtual bool disableSiteHandleScheme() const;
    virtual bool enableSiteSchemePrompt();

    // ---- page scripts: set-up answers ----
    virtual bool enableJSB() const { return false; }
    bool enableWebJSCSS() override { return true; }
    virtual void sendMessageToJSBridge() {}
    virtual bool webExtensionEnable() const { return false; }
    virtual void readyExtension(const QXURL&) {}
    // Extra script and style text per page URL (absolute string) for the web
    // extension feature, as {"js": text, "css": text}.
    yw::QXSAFEMap webExtensionContent;
    std::int64_t webThemeId() override;
    std::optional<std::string> InitWebJS() override;
    std::optional<std::string> InitWebCss() override;
    virtual void refreshNightMode();
    // Synchronous commands of the prompt channel; nothing for unknown ones.
    virtual std::optional<std::string> web_call_app_syn_command_handle(const std::string& cmd, const std::string& param);

    // ---- page scripts: stages of a load ----
    // One call state per stage name; a stage hook runs once between resets
    // unless forced.
    const std::shared_ptr<CALLGroup>& webCallGroups();
    void webCallGroupsCall(const std::string& name, bool force) override;
    long webJSState = 0;
    void web_webJSState(long state) override { webJSState = state; }
    virtual void web_init() {}
    virtual void web_start();
    virtual void web_redirct_start() {}
    virtual void web_docStart() {}
    virtual void inner_web_docContentReady();
    virtual void web_docContentReady();
    virtual void web_windowReady();
    virtual void inner_web_finished();
    virtual void web_finished();
    void web_contentAbleChanged() override;
    void web_ThemeChanged(std::int64_t themeId) override;
    // Called after each document update (off the main thread), levels 0-3:
    // content ready, window ready, main page finished, content changed.
    virtual void webPageLoadingLevel(long level) { (void)level; }
    void private_updateDOCToPlug(long level);
    // The site reader on show reads the page anew (its document, on the main thread).
    void refreshSiteReader();
    void refreshSiteReaderWith(const std::optional<std::string>& url, const pf::Value& content,
                               const std::optional<pf::Dictionary>& details);
    // The reader check: a page with an article offers the reading mode.
    void private_web_readerCheck();
    bool checkWebJSReaderMode() const;

    // ---- page scripts: bridge commands ----
    pf::Value jsb_command_handleWindow(bool mainWindow, const std::string& cmd, const pf::Value& param, bool wantsReturn,
                                       bool& handled) override;
    // The tool bar mask (one mask view per call with true, the first removed per false).
    void maskToolbar(bool mask);
    void maskHeader(bool mask) { headerMasked = mask; }
    long toolbarMaskCount = 0;
    bool toolbarUserInteraction = true;
    bool headerMasked = false;
    // The render screen takes the page's HTML.
    void renderAppendData();
    // Page panels, shown over the page with the asking page's origin in their
    // title; each answers once, when its button is tapped. A page that may
    // not raise them gets the answer at once (alert done, confirm NO, prompt
    // its default text).
    virtual bool canPopWebViewAlertMessage() const { return true; }
    virtual bool canPopWebViewInput() const { return true; }
    bool webViewRunJavaScriptAlertPanel(QXWebKitView&, const std::string& message, const QXFrameInfo& frame,
                                        std::function<void()> completion) override;
    // The page script's own message ("j2a_cmd_alert"): an alert with one button.
    void web_alertMessage(const std::string& message) override;
    bool webViewRunJavaScriptConfirmPanel(QXWebKitView&, const std::string& message, const QXFrameInfo& frame,
                                          std::function<void(bool)> completion) override;
    // The prompt channel: "yw_syn_cmd:" prompts of the main frame are answered
    // at once; a sub-frame's prompt gets its default text. Any other prompt
    // asks for a text.
    bool webViewRunJavaScriptTextInputPanel(QXWebKitView&, const std::string& prompt, const std::string& defaultText,
                                            const QXFrameInfo& frame,
                                            std::function<void(std::optional<std::string>)> completion) override;

    // ---- hooks of the browser shell, neutral here ----
    // The address bar: its keyboard goes when a page starts; its right-hand
    // buttons follow the start and the end of a load.
    virtual void hideKeyBoard() {}
    virtual void updateRightView() {}
    // Browsing records, on the utility queue: a load started; the shown page
    // is to be kept (after its content is ready, and when it finished without error).
    virtual void startRecord() {}
    virtual void saveRecord(bool save) { (void)save; }
    // The page's text-size step goes back to its default when a load starts (utility queue).
    virtual void _resetWebContentSizeLevel() {}
    // The page's URL and title for the site rules of the run (utility queue).
    virtual void setBrowserCurrentRunVariableURL(const QXURL& url, const std::optional<std::string>& title) {
        (void)url;
        (void)title;
    }
    // Saved login forms: the page script reports a filled form; it is handed
    // to the store (on the main thread) only with a URL and a filled input.
    void web_saveJSCheckInputUserPwd(const pf::Dictionary& formInfo) override;
    virtual void setWebBrowserCacheUserPwd(const pf::Dictionary& formInfo, const pf::URL& url) {
        (void)formInfo;
        (void)url;
    }
    // What the page script fills into the page's inputs: nothing in no-trace
    // mode, with automatic filling off, or without a saved form for the URL.
    std::optional<pf::Dictionary> web_fillJSInputUserPwd(const QXURL& url);
    virtual std::optional<pf::Dictionary> webBrowserCacheUserPwd(const pf::URL& url) {
        (void)url;
        return std::nullopt;
    }

    // ---- hooks of the plug-in Parts, neutral here ----
    virtual bool plugEnable() const { return true; }
    virtual bool siteEnable() const { return true; }
    virtual bool enablePlugWebJsReaderMode() const { return true; }
    virtual void updateDravonPulginReadMode() {}
    virtual void handleMIMEPlugin(long level) { (void)level; }
    virtual void handleWebRssInfo(const pf::Value& info) { (void)info; }
    virtual void loadDravonPlugin(const QXURL& url, bool animated, bool manual) {
        (void)url;
        (void)animated;
        (void)manual;
    }
    virtual void changeMenuBarButton(const std::shared_ptr<QXSite>& site) { (void)site; }
    virtual void routeToFeedSubscribe(const pf::URL& url) { (void)url; }
    virtual bool plug_showPhotoBrowser(bool animated) {
        (void)animated;
        return false;
    }
    // The response plug-in's screen (feed preview, OPML import); completes with whether it shows.
    virtual void loadCustomPlugin(bool animated, bool manual, std::function<void(bool)> complete) {
        (void)animated;
        (void)manual;
        if (complete) complete(false);
    }
    // A new reading-mode screen; the reading mode is unavailable without one.
    virtual std::shared_ptr<pf::ui::ViewController> NewRichTextViewController() { return nullptr; }
    // ---- the plug-in stack (bottom first; the last is the top) ----
    std::vector<PluginViewControllerPtr>& plugins() { return plugins_; }
    // Only plug-in screens enter; one already there moves to the top.
    virtual void pushPlugin(const std::shared_ptr<pf::ui::ViewController>& screen);
    PluginViewControllerPtr popPlugin();
    PluginViewControllerPtr topPlugin() const;
    PluginViewControllerPtr prevPlugin() const;
    // Brings in the screen a description names ({"storyboard", "controller"});
    // any thread. Does not make it the render screen.
    std::shared_ptr<pf::ui::ViewController> loadPlugin(const pf::Dictionary& description, bool animated);
    std::shared_ptr<pf::ui::ViewController> pv_loadPlugin(const pf::Dictionary& description, bool animated);
    // Pops the shown screen back to the target; none leaves the page.
    void popPluginController(const std::shared_ptr<pf::ui::ViewController>& target, bool animated,
                             std::function<void(bool)> completion);
    void popPluginController();
    void popToPluginController(std::size_t index);
    void showPluginController(const PluginViewControllerPtr& screen, bool animated);
    // Empties the stack and takes every screen (and a reading mode) off the page.
    void cleanPlugin(const pf::Value& ignored = {});
    // The left-edge pan of the top screen.
    void handlePluginScreenPan(pf::ui::GestureRecognizer& gesture, PluginViewController& render);
    // Follows transitions: phase 0 begins, 1 reports the dragged fraction, 2 ends
    // (1.0: the coming screen won).
    virtual void renderStateChanged(long phase, double value, pf::ui::ViewController* from, pf::ui::ViewController* to) {
        (void)phase, (void)value, (void)from, (void)to;
    }
    // The status bar and the address bar together.
    double contentTopHeigth() const;
    // Leaves the page itself (dismissed or popped).
    virtual void goBackAndClean();
    void shouldBackParent();
    // Alt+Left or Escape pops the top screen; answers whether the key was used.
    bool handleKeyCommand(const std::string& input, unsigned modifierFlags);
    virtual bool autoShowDRAVONPlugin() const { return false; }
    virtual bool enableDravonPlugin() const { return true; }
    virtual bool enableImagePlugin() const { return true; }
    virtual bool enableCustomRSSMIMEPlugin() const { return true; }
    virtual bool enableCustomOPMLMIMEPlugin() const { return true; }
    virtual bool _haveCustomRSSPlugin() const { return false; }
    virtual bool _haveCustomOPMLPlugin() const { return false; }
    virtual bool _ableCustomPlugin() const { return false; }
    virtual bool _havePlugin() const { return false; }
    virtual bool photoBrowserShown() const { return false; }
    // Shown images of the page's image list (0 without one).
    virtual long webImagesShownCount() const { return 0; }
    virtual bool extensionWebSharePending() const { return false; }

    // ---- render modes ----
    const std::shared_ptr<pf::ui::ViewController>& renderViewController() const { return renderViewController_; }
    void setRenderViewController(std::shared_ptr<pf::ui::ViewController> screen);
    // The render screen's page interface, when it has one.
    QXPluginProtocol* renderPlugin() const;
    bool hasRenderPlugin() const { return renderViewController_ != nullptr; }
    virtual void pluginControllerDidChanged() {}
    bool _showedPlugin() const { return allModes_ != kRenderModeWeb && currentMode_ > kRenderModeWeb; }
    bool _haveImageReadMode() const { return allModes_ & kRenderModeImage; }
    bool _haveWebImages() const { return webImagesShownCount() > 0; }
    bool _haveWebJsReadMode() const { return allModes_ & kRenderModeReading; }
    bool _showedWebJsReadModePlugin() const { return _haveWebJsReadMode() && currentMode_ == kRenderModeReading; }
    bool _showedWebShareMenu() const { return extensionWebSharePending(); }
    bool isSafePluginRender() const { return currentMode_ > kRenderModeWeb; }
    bool isSafeNotPluginRender() const { return currentMode_ < kRenderModeImage; }
    // The render screen's view lies in the page's view; any thread may ask.
    bool isPluginRender();
    virtual bool autoOpenReadModePlugin() const;
    virtual bool autoShowRichTextPlugin() const;
    virtual bool autoShowCustomPlugin() const { return true; }
    virtual bool autoShowImagePlugin() const { return false; }
    virtual bool autoShowMIMETypeImagePlugin() const { return shouldCustomMIMEPlugin && enableCustomMIMEPlugin(); }
    virtual bool autoShowMIMETypeRSSPlugin() const;
    virtual bool autoShowMIMETypeOPMLPlugin() const;
    // The user's request for a mode (the bar's reading button).
    void switchRenderMode(long mode);
    void _setReaderModeToNormal();
    // Opens a mode the page offers by itself, once a page has loaded.
    void showTipForAutoRead();
    bool loadWebImagePlugin(const QXURL& url, bool animated, bool manual);
    void loadRichTextPlugin(bool animated, bool manual, std::function<void(bool)> complete);
    void _removeWebJsReadMode();
    void cleanRichTextPluginCache();
    // Takes the render screen off the page; `clear` also lets it go.
    void unloadRenderPlugin(bool animated, bool clear);
    void _unloadRenderPlugin(bool animated, bool clear);
    pf::graphics::Image getTransitionImageFromView(const pf::ui::ViewPtr& view) const;
    // The old page's snapshot dissolving into the new render screen.
    void animateWithImage(const pf::graphics::Image& image, bool animate);
    bool autoLayout() const { return false; }
    // The page's main response status (0 before one arrived).
    long mainResponseStatusCode = 0;

protected:
    std::weak_ptr<WebViewController> weakPage();
    // The ordinary-link step of the navigation decision, by webTabType.
    std::optional<bool> openLinkElsewhere(const pf::web::PolicyDecision& action, const QXURL& mainURL, const QXURL& url,
                                          int loadType);
    // A page's own prompt: the text field starts with the default text.
    bool runTextInputPanel(const std::string& prompt, const std::string& defaultText, const QXFrameInfo& frame,
                           std::function<void(std::optional<std::string>)> completion);
    // The extension's text of a kind ("js", "css") for the main URL, when longer than 3.
    std::optional<std::string> extensionText(const std::string& kind);
    // Runs the block on the main queue, inline when already there.
    void onMain(std::function<void(WebViewController&)> block);

private:
    QXWebKitViewPtr webView_;
    std::shared_ptr<ui::QXWebOverView> overView_;
    long allModes_ = kRenderModeWeb;
    long currentMode_ = kRenderModeWeb;
    bool webLoaded_ = false;
    bool notraceModal_ = false;
    std::shared_ptr<CALLGroup> webCallGroups_;
    std::shared_ptr<pf::ui::ViewController> renderViewController_;
    std::vector<PluginViewControllerPtr> plugins_;
    // Viewport answers per URL text (true: add the element).
    yw::QXSAFEMap viewportAnswers_;
    bool viewportAnswerFor(const pf::URL& url);
    // The web view's context menu leads to the link sheet.
    void installLinkActionMenu();
    bool linkMenuInstalled_ = false;
    bool webTabEntriesOffered();
    // Installs the edge pan's admission and handler on a stack screen.
    void installPluginPan(PluginViewController& screen);
    // Takes a screen off the page (its view, its parent link) and tells it it closes.
    void takeOffPage(pf::ui::ViewController& screen, bool close);
    void setPluginShadow(pf::ui::View& view, bool on);
    // The document updates of the page, in order, off the main thread.
    std::shared_ptr<pf::DispatchQueue> documentQueue_;
    // The user-agent subscription, while the host lives.
    std::optional<std::uint64_t> agentObserver_;
    // The reload asked last; an older scheduled one does nothing.
    std::uint64_t reloadGeneration_ = 0;
    // The settings keys the page follows, while the host lives.
    std::vector<pf::Object::Token> settingsObservers_;
};
using WebViewControllerPtr = std::shared_ptr<WebViewController>;

// A response as the response decision reads it, from the host's policy answer.
yw::QXURLResponse webResponseOfDecision(const pf::web::PolicyDecision& decision);

}  // namespace lunvex::browser
