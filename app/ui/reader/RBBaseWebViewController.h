#pragma once
// RBBaseWebViewController: the article reader. A source-driven browser page
// (PABaseViewController) whose page source (QXPSource) has an article read
// model as its web source: it loads the page the model builds
// (built off the main thread, loaded at "readerlunvex://app/article"),
// asks for the extracted text and pushes it into the loaded page once both
// sides are ready (one injection per page load, whichever side ends last),
// answers the page's synchronous commands (only for the generated page; a
// web page opened in the reader gets ""), steps the font size, reloads the
// page coalesced on a theme change, and routes the article links ("safari",
// "safarib", "readercomment") and every other navigation the page tries.
// The reader keeps its own loading order over the base's: the source's
// type-0 readiness opens the generated page, not the web source's address;
// the base's reactions to network and user-agent changes and its
// navigation-toolbar mechanism are off (the reader has its own toolbar).
// Main thread, except the page load levels and the data reports, which may
// arrive on any thread; the three readiness fields are atomic and the
// injection's check-and-set is one step under a lock. Deferred blocks hold
// the reader weakly.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "app/shell/popmenu/QXPopMenuHost.h"
#include "app/shell/router/RBReaderSource.h"
#include "app/ui/browser/PABaseViewController.h"
#include "app/ui/reader/RBReadModel.h"

namespace lunvex::reader {

class RBBaseWebViewController : public browser::PABaseViewController,
                                public shell::RBReaderScreen,
                                public shell::QXPopMenuHost {
public:
    RBBaseWebViewController();
    ~RBBaseWebViewController() override;
    std::string className() const override { return "RBBaseWebViewController"; }

    // ---- shell::RBReaderScreen
    const browser::QXPSourcePtr& source() const override { return PABaseViewController::source(); }
    void setSource(browser::QXPSourcePtr source) override;
    void resetToSource(browser::QXPSourcePtr source) override;
    void showTempSource(browser::QXPSourcePtr source) override;
    bool isLoadingFlag() const override;

    // The read model shown now, or null.
    RBReadModelPtr readMode() const;
    void endTempSource();
    void cleanTempSource();
    // The toast that the shown feed switched (when the article's feed has a title).
    void ShowSourceChangedAlert();
    bool isTempSource() const { return extensionSource_ && extensionSource_ == source(); }

    // ---- loading order
    void sourceChanged() override;
    // Opens the current read model's page once the source has part 0 ready (else when it reports).
    void updateSource() override;
    // A data report of the shown read model (the data itself stays in the model).
    void currentSourceResponseData(long type, const std::optional<std::string>& data, bool success,
                                   const pf::Value& info) override;
    void web_start() override;
    void webPageLoadingLevel(long level) override;
    void readyUpdateExtractToHtmPage();
    std::int64_t extractReady() const { return extractReady_.load(); }
    std::int64_t webHtmlReady() const { return webHtmlReady_.load(); }
    std::int64_t webHtmlExtractResult() const { return webHtmlExtractResult_.load(); }
    // How many injection scripts were sent for the current source (tests and bench).
    std::int64_t injectionCount() const { return injections_.load(); }
    // The web view shows an ordinary address rather than the generated page.
    bool isOnlyURLWebLoaded() const { return !generatedPage_.load(); }

    // ---- page commands and menu
    std::optional<std::string> web_call_app_syn_command_handle(const std::string& cmd, const std::string& param) override;
    pf::Dictionary _handlePopMenuAddFontAction(bool larger);
    // Bridge commands: only the generated page is heard.
    pf::Value jsb_command_handleWindow(bool mainWindow, const std::string& cmd, const pf::Value& param, bool wantsReturn,
                                       bool& handled) override;

    // ---- reloading
    bool reloadCurrentSource() override;
    // Network and user-agent changes leave the article page alone.
    void netStateChangedTo(long) override {}
    void agentChangedWebReload() override {}
    void _webViewNeedReload(double delay);
    void willAppearWhiteScreenHandle(bool replace) {
        if (replace) reloadCurrentSource();
    }
    void updateBackground() override;

    // ---- pop menu: the web page's items; the reader answers its own and
    // hands the rest to the shell.
    std::optional<pf::Array> basePopMenuItems() override { return webPage_basePopMenuItems(); }
    shell::PopMenuReply shouldClosePopMenuDidClick(const pf::Value& action) override;
    bool _haveImageReadMode() override { return PABaseViewController::_haveImageReadMode(); }
    bool _haveWebImages() override { return PABaseViewController::_haveWebImages(); }
    std::optional<std::string> extensionWebShareTitle() override;
    std::optional<std::string> extensionWebShareURL() override;
    pf::ui::ViewController* popMenuController() override { return this; }

    // ---- browser
    // The application's browser.
    void gotoBrowser();
    // The article's address in a browser, the way its feed asks for.
    virtual void gotoOrginalURLBrowser();
    // The address in a browser by the model's address-only open type.
    void _routerWebBrowserUrl(const std::string& url, const RBReadModelPtr& model);
    // A comment address: 0.75 s later, and only while the reader presents nothing.
    void _routerWebBrowserUrl(const std::string& url);
    // Where an address opens for an open type: 3 the system browser, any
    // other the application's browser view; replaced by tests.
    std::function<void(const std::string& url, std::int64_t openType, std::function<void(bool opened)> done)>
        routeToBrowser;
    // The application's browser; replaced by tests.
    std::function<void()> presentBrowser;

    // ---- links
    std::optional<bool> webViewDecidePolicyForNavigationAction(QXWebKitView& view,
                                                               const pf::web::PolicyDecisionPtr& decision) override;
    // What a link of the page asks for: 0 let the page load it, 1 open the
    // address in the browser, 2 load the address in the reader, 3 nothing,
    // 4 ask before handing it to another application, 5 show the image the
    // link points to. `address` receives the
    // address without the article link's prefix.
    int linkDecision(const std::string& url, bool mainFrame, bool linkClicked, std::string& address) const;
    // The browser route ("safarib" and comment links; by the open type
    // unless replaced) and the question for other schemes; replaced by tests.
    std::function<void(const std::string& url)> openInBrowser;
    std::function<void(const std::string& url)> askOpenExternal;
    // The image viewer for a link to an image (http and https only).
    std::function<void(const std::string& url)> showImage;
    // A link's path names an image or a document the viewer shows ("jpg" is not among them).
    static bool isImageLink(const std::string& url);
    // Loads an address in the reader (the "safari" link, after its delay).
    void openOrginalURL(const std::string& url);

    // ---- page-controller hooks
    bool enableCustomMIMEPlugin() const override { return false; }
    bool enableDravonPlugin() const override { return false; }
    bool enableImagePlugin() const override { return true; }
    bool enablePlugWebJsReaderMode() const override { return false; }
    bool enableWebJSImages() override { return true; }
    bool loadAdBlockRuleList() const override { return false; }
    bool loadContentBlockRuleList() const override { return false; }
    // The page core's configuration scripts, which the base leaves out.
    std::optional<std::string> webViewInitConfigurationJS(QXWebKitView& host, int stage) override {
        return browser::WebViewController::webViewInitConfigurationJS(host, stage);
    }

    // ---- toolbar: previous, next, menu, favourite, delete (tags 101 to 105)
    void InitVCBottomMenu();
    // Gives the controller its toolbar items once (a filled toolbar is left alone).
    void setVCBottomMenu();
    void updateToolBarItem();
    void menuToolbarPreAction() { handlePreOrNext(true); }
    void menuToolbarNextAction() { handlePreOrNext(false); }
    void menuToolbarMenuAction();
    void menuToolbarStarAction() { makeAutoCollection(); }
    void menuToolbarDelAction();
    // Asks the source for the article before (true) or after; the list that
    // opened the reader answers.
    void handlePreOrNext(bool previous);
    // Shows a read model the list answered with, on the main queue, always later.
    void _handleNewWebSource(const RBReadModelPtr& model);
    bool addedCollection() override;
    void makeAutoCollection();
    void pv_makeAutoCollection(std::function<void(bool marked, bool success)> done);
    // A toolbar key of the shell's table ("previous", "next", "menu", "favourite", "delete").
    bool handleToolbarKey(const std::string& key);
    // The information and failure messages; replaced by tests.
    std::function<void(const std::string& text)> showInfo;
    std::function<void(const std::string& text)> showFailure;
    // The bottom menu's presenter (the shell's pop menu); replaced by tests.
    std::function<void()> presentMenu;
    pf::ui::BarButtonItemPtr preItem, nextItem, menuItem, favorItem, deleteItem;

    void viewDidAppear(bool animated) override;
    void viewWillAppear(bool animated) override;
    void viewDidLoad() override;
    void loadWebView() override;
    // The feed of the shown article was deleted elsewhere: the reader closes
    // (its own close, then the hook of whoever placed it).
    void sourceDeleted(const pf::ObjectPtr& source);
    std::function<void()> closeReader;

private:
    std::weak_ptr<RBBaseWebViewController> weakReader();
    // The default menu presenter and browser routes.
    void installMenuAndBrowserRoutes();
    void openPage(const RBReadModelPtr& model, const OptText& page);
    void listenAndAsk(const RBReadModelPtr& model);
    // A data part of the model: asked of the source when it works with the
    // model (main thread: the source's web sources are main-thread fields).
    void askData(const RBReadModelPtr& model, long part);
    bool dataReady(const RBReadModelPtr& model, long part) const;
    void resetReadiness();

    browser::QXPSourcePtr extensionSource_, bkOrginSource_;
    std::atomic<std::int64_t> tempSourceModel_{0};
    std::atomic<std::int64_t> extractReady_{0};
    std::atomic<std::int64_t> webHtmlReady_{0};
    std::atomic<std::int64_t> webHtmlExtractResult_{0};
    std::atomic<std::int64_t> injections_{0};
    std::mutex injectMutex_;
    // The generated page is shown (read by the link decisions off the main thread).
    std::atomic<bool> generatedPage_{false};
    // The source's read model for the reporters off the main thread.
    mutable std::mutex modelMutex_;
    RBReadModelPtr currentModel_;
    // Main thread.
    bool pendingOpen_ = false;
    std::uint64_t sourceGeneration_ = 0;
    std::uint64_t reloadGeneration_ = 0;
    // The address the reader itself loads in place (allowed by the link rules).
    mutable std::mutex ownLoadMutex_;
    std::string ownLoadURL_;
    std::optional<std::uint64_t> deleteObserver_;
    std::optional<std::uint64_t> keyObserver_;
};

// The reader of the detail column, reused for successive articles.
class RBWebViewController : public RBBaseWebViewController {
public:
    std::string className() const override { return "RBWebViewController"; }
};

// The stand-alone reader (previews, the full-description route).
class RBNormalWebViewController : public RBWebViewController {
public:
    std::string className() const override { return "RBNormalWebViewController"; }
    std::function<void(RBNormalWebViewController&)> freeObjBlock;
    // The visit counts as an access before the address opens.
    void gotoOrginalURLBrowser() override {
        if (auto model = readMode()) model->browsedSetAllowAccess();
        RBWebViewController::gotoOrginalURLBrowser();
    }
    ~RBNormalWebViewController() override {
        if (freeObjBlock) freeObjBlock(*this);
    }
};

}  // namespace lunvex::reader
