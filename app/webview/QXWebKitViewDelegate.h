#pragma once
// QXWebKitViewDelegate: what a web view host reports to its owner and asks
// of it. Every operation is optional: a decision answered with nullopt (the
// default) means "not implemented" and the host falls back to its default.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/http/HTTPCookie.h"
#include "foundation/http/URLRequest.h"
#include "foundation/url/URL.h"
#include "web/WebView.h"

namespace lunvex {

class QXWebKitView;

// The frame that raised a panel or sent a message.
struct QXFrameInfo {
    bool mainFrame = true;
    std::string origin;
};

// One message a page posted to a named script message handler.
struct QXScriptMessage {
    std::string name;
    std::string body;  // JSON text
};

using QXURL = std::optional<pf::URL>;

class QXWebKitViewDelegate {
public:
    virtual ~QXWebKitViewDelegate() = default;
    // 1-4: configuration.
    virtual void webViewInit(QXWebKitView&, pf::web::WebViewConfiguration&) {}
    virtual std::optional<std::string> webViewInitConfigurationJS(QXWebKitView&, int stage) {
        (void)stage;
        return std::nullopt;
    }
    virtual void webViewInitFinished(QXWebKitView&) {}
    virtual std::optional<std::string> webViewInitUserScriptDocmentCookieString(QXWebKitView&) { return std::nullopt; }
    // 5-13: navigation progress.
    virtual void webViewDidStartProvisionalNavigation(QXWebKitView&, const std::string& url) { (void)url; }
    virtual void webViewDidFinishNavigation(QXWebKitView&, const std::string& url) { (void)url; }
    virtual void webViewDidFailProvisionalWithError(QXWebKitView&, const pf::Error&) {}
    virtual void webViewDidFailNavigation(QXWebKitView&, const pf::Error&) {}
    virtual void webViewDidInnerFailProvisionalWithError(QXWebKitView&, const pf::Error&) {}
    virtual void webViewDidReceiveServerRedirect(QXWebKitView&, const std::string& url) { (void)url; }
    virtual void webViewDidCommitNavigation(QXWebKitView&, const std::string& url) { (void)url; }
    // An invalid certificate: true when the delegate asks the user and answers later.
    virtual std::optional<bool> webViewDidReceiveAuthenticationChallenge(QXWebKitView&, const std::string& host,
                                                                         std::function<void(bool trust)> completion) {
        (void)host;
        (void)completion;
        return std::nullopt;
    }
    // An HTTP authentication request of the host's own pages: true when the
    // delegate answers it (now or later); false leaves WebKit's own handling.
    virtual bool webViewInWebViewDidReceiveAuthenticationChallenge(QXWebKitView&, const pf::web::AuthenticationChallengePtr& challenge) {
        (void)challenge;
        return false;
    }
    virtual void webViewWebContentProcessDidTerminate(QXWebKitView&) {}
    // 14-16: policy.
    virtual std::optional<bool> webViewDecidePolicyForNavigationAction(QXWebKitView&, const pf::web::PolicyDecisionPtr&) {
        return std::nullopt;
    }
    virtual std::optional<bool> webViewDecidePolicyForNavigationResponse(QXWebKitView&, const pf::web::PolicyDecision&) {
        return std::nullopt;
    }
    virtual std::shared_ptr<pf::web::WebView> webViewCreateWebView(QXWebKitView&, const std::string& url) {
        (void)url;
        return nullptr;
    }
    // 17-19: panels. Implemented: answer the completion exactly once.
    virtual bool webViewRunJavaScriptAlertPanel(QXWebKitView&, const std::string& message, const QXFrameInfo&,
                                                std::function<void()> completion) {
        (void)message;
        (void)completion;
        return false;
    }
    virtual bool webViewRunJavaScriptConfirmPanel(QXWebKitView&, const std::string& message, const QXFrameInfo&,
                                                  std::function<void(bool)> completion) {
        (void)message;
        (void)completion;
        return false;
    }
    virtual bool webViewRunJavaScriptTextInputPanel(QXWebKitView&, const std::string& prompt, const std::string& defaultText,
                                                    const QXFrameInfo&, std::function<void(std::optional<std::string>)> completion) {
        (void)prompt;
        (void)defaultText;
        (void)completion;
        return false;
    }
    // 20-21.
    virtual void webViewWillInTabReloadURLRequest(QXWebKitView&, pf::URLRequest&) {}
    virtual std::optional<bool> webViewNavigationActionShouldLoadType(QXWebKitView&, const pf::web::PolicyDecision&,
                                                                      const QXURL& mainURL, const QXURL& currentURL, int loadType) {
        (void)mainURL;
        (void)currentURL;
        (void)loadType;
        return std::nullopt;
    }
    // 22-27: state.
    virtual void webViewLoadState(QXWebKitView&, bool loading) { (void)loading; }
    virtual void webViewWithBackForwardLoading(QXWebKitView&, bool back, bool forward, bool loading) {
        (void)back;
        (void)forward;
        (void)loading;
    }
    virtual void webViewAbleUpdateProgress(QXWebKitView&, double progress, bool timeout) {
        (void)progress;
        (void)timeout;
    }
    virtual void webViewUpdateProgress(QXWebKitView&, double progress) { (void)progress; }
    virtual void webViewUpdateTitle(QXWebKitView&, const std::optional<std::string>& title) { (void)title; }
    virtual void webViewInWebViewURLChanged(QXWebKitView&, const QXURL& url) { (void)url; }
    // 28-37: main URL.
    virtual std::optional<bool> webViewFromMainURLToMainURL(QXWebKitView&, const QXURL& from, const QXURL& to, bool history) {
        (void)from;
        (void)to;
        (void)history;
        return std::nullopt;
    }
    virtual void webViewMainURLDidChangedToURL(QXWebKitView&, const QXURL& oldURL, const QXURL& newURL, bool history) {
        (void)oldURL;
        (void)newURL;
        (void)history;
    }
    virtual std::optional<bool> webViewMainURLRedirctToMainURL(QXWebKitView&, const QXURL& mainURL, const QXURL& to, bool history) {
        (void)mainURL;
        (void)to;
        (void)history;
        return std::nullopt;
    }
    virtual void webViewLoadMainURLWithState(QXWebKitView&, const QXURL& url, long state, bool history,
                                             const std::optional<pf::Error>& error) {
        (void)url;
        (void)state;
        (void)history;
        (void)error;
    }
    virtual std::optional<bool> webViewMainURLShouldLoadSubURL(QXWebKitView&, const QXURL& mainURL, const QXURL& sub) {
        (void)mainURL;
        (void)sub;
        return std::nullopt;
    }
    virtual std::optional<bool> webViewMainURLShouldAccessSubURLResponse(QXWebKitView&, const QXURL& mainURL, const QXURL& sub) {
        (void)mainURL;
        (void)sub;
        return std::nullopt;
    }
    virtual void webViewMainURLLoadSubURLWithError(QXWebKitView&, const QXURL& mainURL, const QXURL& sub, const pf::Error&) {
        (void)mainURL;
        (void)sub;
    }
    virtual std::optional<bool> webViewMainURLShouldLoadInnerPage(QXWebKitView&, const QXURL& mainURL, const pf::URL& page, long type) {
        (void)mainURL;
        (void)page;
        (void)type;
        return std::nullopt;
    }
    virtual void webViewMainURLDidLoadInnerPage(QXWebKitView&, const QXURL& mainURL, const pf::URL& page, long type) {
        (void)mainURL;
        (void)page;
        (void)type;
    }
    virtual std::optional<bool> webViewIsInnerPageForURL(QXWebKitView&, const pf::URL& url) {
        (void)url;
        return std::nullopt;
    }
    // 38-44.
    virtual void webViewContentRulesDidChanged(QXWebKitView&, bool shouldReload) { (void)shouldReload; }
    virtual std::optional<bool> webViewIsHandleCustomRequestScheme(QXWebKitView&, const pf::URL& url) {
        (void)url;
        return std::nullopt;
    }
    virtual void webViewHandleCustomRequestScheme(QXWebKitView&, const pf::URL& url) { (void)url; }
    virtual void webViewMainURLForMainFrameResponseCookies(QXWebKitView&, const QXURL& mainURL, bool mainFrame,
                                                           const QXURL& responseURL, const std::vector<pf::HTTPCookie>& cookies) {
        (void)mainURL;
        (void)mainFrame;
        (void)responseURL;
        (void)cookies;
    }
    virtual void webViewMainURLCookieDidChanged(QXWebKitView&, const QXURL& url, const std::vector<pf::HTTPCookie>& cookies) {
        (void)url;
        (void)cookies;
    }
    virtual void webViewUserContentControllerDidReceiveScriptMessage(QXWebKitView&, const QXScriptMessage&) {}
    virtual void webViewSliderLoaded(QXWebKitView&) {}
};

// The page-script SDK's delegate (every operation has the host's default).
class QXWebKitViewQXEJSBSDKDelegate {
public:
    virtual ~QXWebKitViewQXEJSBSDKDelegate() = default;
    virtual void web_webJSState(long state) { (void)state; }
    virtual void webCallGroupsCall(const std::string& name, bool force) {
        (void)name;
        (void)force;
    }
    virtual void web_contentAbleChanged() {}
    virtual bool enableWebJSCheckInputPWD() { return false; }
    virtual void web_saveJSCheckInputUserPwd(const pf::Dictionary& formInfo) { (void)formInfo; }
    virtual void web_alertMessage(const std::string& message) { (void)message; }
    virtual void web_ThemeChanged(std::int64_t themeId) { (void)themeId; }
    // Commands the host does not handle itself.
    virtual pf::Value jsb_command_handleWindow(bool mainWindow, const std::string& cmd, const pf::Value& param, bool wantsReturn,
                                               bool& handled) {
        (void)mainWindow;
        (void)cmd;
        (void)param;
        (void)wantsReturn;
        (void)handled;
        return pf::Value(std::int64_t(0));
    }
    virtual void addBlockAdCount(std::int64_t n) { (void)n; }
    virtual void addBlockContentCount(std::int64_t n) { (void)n; }
    virtual bool enableWebJSCSS() { return true; }
    virtual bool enableWebJSImages() { return false; }
    virtual bool disableWebImageToImageAlinker() { return false; }
    virtual bool enableWebJSWindowScrollEvent() { return false; }
    virtual std::vector<std::string> webJSScrollEventForXpaths() { return {}; }
    virtual bool shouldAddWebMetaViewportNode(const QXURL& mainURL) {
        (void)mainURL;
        return false;
    }
    virtual std::int64_t webThemeId() { return 0; }
    virtual std::optional<std::string> InitWebCss() { return std::nullopt; }
    virtual std::optional<std::string> InitWebJS() { return std::nullopt; }
};

}  // namespace lunvex
