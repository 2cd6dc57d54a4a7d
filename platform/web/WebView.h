#pragma once
// pf::web::WebView: a view showing one web page (a WebKitWebView). The
// widget lives as long as this object, shown or not, so hidden views load
// pages too; while the view is in a shown window the widget is its peer.
// Events reach one WebViewClient; a destroyed view calls back no more.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/http/URLRequest.h"
#include "graphics/Image.h"
#include "ui/View.h"
#include "web/AuthenticationChallenge.h"
#include "web/UserContentController.h"
#include "web/WebContext.h"

namespace pf::web {

class WebView;

struct WebSettings {
    std::string userAgent;  // empty: WebKit's own
    double minimumFontSize = 0;
    bool javaScriptCanOpenWindowsAutomatically = false;
    bool mediaPlaybackRequiresUserGesture = false;
    bool enableJavaScript = true;
    bool enableDeveloperExtras = false;
    bool operator==(const WebSettings&) const = default;
};

struct WebViewConfiguration {
    UserContentControllerPtr userContent;  // none: a new one
    std::shared_ptr<NetworkSession> session;  // none: the shared persistent one
    WebSettings settings;
};

enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// One pending policy question. Answer it once, now or later; an unanswered
// decision is used (allowed) when the last reference goes.
class PolicyDecision {
public:
    enum class Kind { Navigation, NewWindow, Response };
    explicit PolicyDecision(void* decision, Kind kind);
    ~PolicyDecision();
    PolicyDecision(const PolicyDecision&) = delete;
    PolicyDecision& operator=(const PolicyDecision&) = delete;

    Kind kind() const { return kind_; }
    std::string url;
    std::string method = "GET";
    bool mainFrame = true;  // navigations: whether the target is the main frame (by frame name)
    std::string frameName;
    bool userGesture = false;
    bool redirect = false;
    NavigationType navigationType = NavigationType::Other;
    // Responses.
    int statusCode = 0;
    std::string mimeType;
    bool canShowMimeType = true;
    std::vector<std::pair<std::string, std::string>> responseHeaders;

    void use();
    void ignore();
    void download();
    bool answered() const { return answered_; }

private:
    void* decision_;
    Kind kind_;
    bool answered_ = false;
};
using PolicyDecisionPtr = std::shared_ptr<PolicyDecision>;

// A script alert, confirm or prompt; closed when answered (or dropped).
class ScriptDialog {
public:
    enum class Type { Alert, Confirm, Prompt, BeforeUnload };
    explicit ScriptDialog(void* dialog);
    ~ScriptDialog();
    ScriptDialog(const ScriptDialog&) = delete;
    ScriptDialog& operator=(const ScriptDialog&) = delete;
    Type type() const { return type_; }
    const std::string& message() const { return message_; }
    const std::string& defaultText() const { return defaultText_; }
    void confirm(bool confirmed);
    void prompt(const std::optional<std::string>& text);  // none: cancelled
    void close();

private:
    friend class WebView;
    void* dialog_;
    // While the signal runs, an answer needs no close: WebKit completes it on return.
    bool inSignal_ = true;
    Type type_;
    std::string message_, defaultText_;
    bool closed_ = false;
};
using ScriptDialogPtr = std::shared_ptr<ScriptDialog>;

enum class LoadEvent { Started, Redirected, Committed, Finished };

// A failed load reports its failure and no finish.
class WebViewClient {
public:
    virtual ~WebViewClient() = default;
    virtual void webViewLoadChanged(WebView&, LoadEvent) {}
    // `tls` set: the failure came from an invalid certificate (`certificate`
    // is its GTlsCertificate*).
    virtual void webViewLoadFailed(WebView&, const std::string& url, const Error&, bool tls, void* certificate) {
        (void)tls;
        (void)certificate;
        (void)url;
    }
    virtual void webViewPropertyChanged(WebView&, const std::string& name) { (void)name; }
    // Answer now or keep the decision and answer later; unanswered decisions
    // are used when dropped.
    virtual void webViewDecidePolicy(WebView&, const PolicyDecisionPtr& decision) { decision->use(); }
    // Keep the dialog and answer later, or answer now; false lets WebKit show its own.
    virtual bool webViewScriptDialog(WebView&, const ScriptDialogPtr&) { return false; }
    // A page asks for a new window: answer a view (related to this one) or nothing.
    virtual std::shared_ptr<WebView> webViewCreate(WebView&, const std::string& url) {
        (void)url;
        return nullptr;
    }
    virtual void webViewProcessTerminated(WebView&) {}
    // An HTTP authentication request: true when the client answers it (now
    // or later); false leaves it to WebKit's own handling.
    virtual bool webViewAuthenticate(WebView&, const AuthenticationChallengePtr&) { return false; }
};

struct EvaluationResult {
    bool ok = false;
    std::string json;  // the result as JSON text ("null" for undefined)
    Error error;
};

struct BackForwardItem {
    std::string url, originalURL, title;
};

class WebView : public ui::View {
public:
    static std::shared_ptr<WebView> create(Rect frame, WebViewConfiguration configuration);
    // A view sharing `related`'s web process and session (for new windows).
    static std::shared_ptr<WebView> createRelated(Rect frame, WebView& related);
    ~WebView() override;
    std::string className() const override { return "WKWebView"; }

    void* native() const { return webView_; }  // WebKitWebView*
    const UserContentControllerPtr& userContent() const { return userContent_; }
    NetworkSession& session() const;
    bool isEphemeral() const;

    void setClient(WebViewClient* client) { client_ = client; }
    WebViewClient* client() const { return client_; }

    const WebSettings& settings() const { return settings_; }
    void setSettings(const WebSettings& settings);

    // Loading.
    void load(const URLRequest& request);
    void loadHTML(const std::string& html, const std::string& baseURI);
    void loadBytes(const Data& bytes, const std::string& mimeType, const std::string& encoding, const std::string& baseURI);
    // Shows html for a failed URL without a new history entry.
    void loadAlternateHTML(const std::string& html, const std::string& contentURI, const std::string& baseURI);
    void reload();
    void reloadFromOrigin();
    void stopLoading();
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    // Items behind (negative) or ahead (positive) of the current one.
    std::optional<BackForwardItem> itemAt(int offset) const;
    std::optional<BackForwardItem> currentItem() const;
    std::vector<BackForwardItem> backList() const;
    std::vector<BackForwardItem> forwardList() const;
    bool goTo(int offset);

    // State.
    std::string url() const;
    std::string title() const;
    double estimatedProgress() const;
    bool isLoading() const;
    bool isWebProcessResponsive() const;
    // The certificate chain of the committed page, leaf first, in DER; empty
    // for a page that did not come over TLS.
    std::vector<Data> peerCertificateChain() const;

    // Scripts. An empty world is the page's.
    void evaluate(const std::string& script, const std::string& world, std::function<void(EvaluationResult)> completion,
                  const std::string& sourceURI = {});
    void setZoomLevel(double level);
    double zoomLevel() const;
    void setPageBackgroundColor(const graphics::Color& color);

    // Snapshots: the visible part or the whole document.
    void snapshot(bool fullDocument, std::function<void(std::optional<graphics::Image>, std::optional<Error>)> completion);
    // Prints the page to a PDF file without a dialog.
    void printToPDF(const std::string& path, std::function<void(std::optional<Error>)> completion);

protected:
    std::unique_ptr<ui::ViewPeer> makePeer() override;

private:
    WebView(Rect frame, void* webView, UserContentControllerPtr content, std::shared_ptr<NetworkSession> session);
    void connectSignals();
    struct Signals;

    void* webView_ = nullptr;
    UserContentControllerPtr userContent_;
    std::shared_ptr<NetworkSession> session_;  // none: the shared one
    WebViewClient* client_ = nullptr;
    WebSettings settings_;
    std::shared_ptr<bool> alive_;
    // WebKit ends a failed load with a finish too; clients heard the failure.
    bool loadFailed_ = false;
};
using WebViewPtr = std::shared_ptr<WebView>;

}  // namespace pf::web
