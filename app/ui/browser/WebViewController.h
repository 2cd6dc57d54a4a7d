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

#include "YWKit/Network/Category/QXURLResponse.h"
#include "YWKit/QXUtils/QXSAFEList.h"
#include "YWKit/QXUtils/QXSAFEMap.h"
#include "app/ui/browser/QXOpenURLWebTask.h"
#include "app/ui/framework/controllers/BaseViewController.h"
#include "app/ui/tables/QXWebOverView.h"
#include "app/webview/QXWebKitView.h"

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

class WebViewController : public ui::BaseViewController, public QXWebKitViewDelegate {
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
    void willShouldLoadStartInfo();

    // Open-URL tasks of the start information.
    void checkExecuteStartInfoTask();
    void executeAsynTask(const QXOpenURLWebTaskPtr& task);
    // Loads a document (with the URL as base) or the URL; answers whether a load started.
    virtual bool gotoURL(const QXURL& url, const std::optional<std::string>& title, const std::optional<std::string>& doc,
                         bool history, const pf::Dictionary* useInfo);
    // Tells the start task how its URL fared (posted to the main queue).
    void _reportStartUrl(const QXURL& url, bool success);

    // The cover.
    const std::shared_ptr<ui::QXWebOverView>& overView() const { return overView_; }
    bool overViewShown() const;
    void showWebOverView(bool show, const pf::ui::ViewPtr& container, bool animated);
    // Seconds before a hide starts fading the cover.
    static double webOverViewHideDelay(bool animated, bool night, double progress);
    // After a commit and on the page script's theme event.
    void webLoadingAutoHideOverView();
    // The page's theme id as the page script reports it.
    std::int64_t webThemeId = 0;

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

    // Opening, refreshing and resetting.
    using PageConfig = std::function<void(WebViewController& page, bool isNew)>;
    // New window: a new page for the URL pushed on the navigation stack;
    // otherwise this page loads it. Nothing at all to open answers false.
    bool pushNewWebViewController(const QXURL& url, const pf::Value& object, bool newWindow, bool history,
                                  const pf::Dictionary* useInfo, const PageConfig& config, bool animated);
    // Whether a reload was started or is not needed.
    bool webRefresh();
    // Back to the null page with an empty bar.
    virtual void reset();
    // A page shown again; `failed` when its last main load failed or was cancelled.
    void webWillReVisible(bool failed);
    // The address field takes the keyboard on appearing (an empty idle tab).
    bool didAppearShowAddressTextFieldKeyboard() const;
    // A new user agent: a running load stops, then the page reloads.
    void agentChangedTo(const std::string& agent);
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
    std::optional<bool> webViewDecidePolicyForNavigationResponse(QXWebKitView&, const pf::web::PolicyDecision&) override;
    std::optional<bool> webViewDecidePolicyForNavigationAction(QXWebKitView&, const pf::web::PolicyDecisionPtr&) override;

protected:
    std::weak_ptr<WebViewController> weakPage();
    // Runs the block on the main queue, inline when already there.
    void onMain(std::function<void(WebViewController&)> block);

private:
    QXWebKitViewPtr webView_;
    std::shared_ptr<ui::QXWebOverView> overView_;
    long allModes_ = kRenderModeWeb;
    long currentMode_ = kRenderModeWeb;
    bool webLoaded_ = false;
    // The user-agent subscription, while the host lives.
    std::optional<std::uint64_t> agentObserver_;
};
using WebViewControllerPtr = std::shared_ptr<WebViewController>;

// A response as the response decision reads it, from the host's policy answer.
yw::QXURLResponse webResponseOfDecision(const pf::web::PolicyDecision& decision);

}  // namespace lunvex::browser
