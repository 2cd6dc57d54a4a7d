#pragma once
// PABaseViewController: a web page screen whose content comes from a page
// source (QXPSource) instead of an address the user typed. It switches off
// the browser's own features (site plug-ins, image and response plug-ins,
// history records) and drives the start information from the source: once
// the web view is set up and the source's page data (type 0) is ready, the
// work web source is loaded; a request that came too early is counted in
// webReadyFinishedLoad and served when the data arrives or the screen
// appears again. Main thread; the source's data reports may come from any
// thread and are moved to the main one.
// The screen has no address bar: its title sits on the navigation item, a
// 1-point progress bar runs under the navigation bar while a page loads,
// its toolbar holds previous, menu and next, and links chosen from its pop
// menu open through openWebController.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/browser/QXOpenWebProtocol.h"
#include "app/ui/browser/QXPSource.h"
#include "app/ui/browser/WebViewController.h"
#include "app/ui/framework/controllers/QXBottomToolbarItems.h"
#include "app/ui/framework/header/QXLoadingProgressView.h"

namespace lunvex::browser {

class PABaseViewController : public WebViewController, public ui::QXToolBarActionsTarget {
public:
    std::string className() const override { return "PABaseViewController"; }

    // A new screen; with any of URL, title, document or information given,
    // its source is made from them.
    template <typename T = PABaseViewController>
    static std::shared_ptr<T> NewViewController(const std::optional<pf::URL>& url = std::nullopt,
                                                const std::optional<std::string>& title = std::nullopt,
                                                const std::optional<std::string>& doc = std::nullopt, bool history = true,
                                                const pf::Dictionary* userInfo = nullptr) {
        auto controller = std::make_shared<T>();
        if (url || title || doc || userInfo) controller->setSource(QXPSource::initWebURL(url, title, doc, history, userInfo));
        return controller;
    }

    const QXPSourcePtr& source() const { return source_; }
    // A different source takes over and prepares its page data.
    void setSource(QXPSourcePtr source);
    void resetToSource(QXPSourcePtr source) { setSource(std::move(source)); }
    virtual void updateSource();
    // Loads the work web source when the web view and the data are ready.
    bool openWorkWebSource();
    virtual bool reloadCurrentSource();
    // Replaces the start information; answers whether it changed or force was given.
    bool updateReloadUrl(const std::optional<pf::URL>& url, const std::optional<std::string>& title,
                         const std::optional<std::string>& doc, bool history, const pf::Dictionary* info, bool force);
    // Hooks for subclasses.
    virtual void cpSourceChangedTo(const WebSourcePtr& source) { (void)source; }
    virtual void currentSourceResponseData(long option, const std::optional<std::string>& data, bool success,
                                           const pf::Value& userInfo) {
        (void)option, (void)data, (void)success, (void)userInfo;
    }

    // Opens the pages this screen does not open itself; none by default.
    std::weak_ptr<QXOpenWebProtocol> openWebController;
    // Links chosen from the pop menu are not opened.
    bool cannotOpenOther = false;
    // A link chosen from the pop menu; answers whether a page was opened.
    bool popMenuAction_GotoURL(const QXURL& url, const std::optional<std::string>& title, bool history,
                               const pf::Dictionary* useInfo, pf::ui::ViewController* fromVC);
    // Requests to load the source that came before the web view or the data was ready.
    long webReadyFinishedLoad = 0;

    // A start load is under way (asked for, or the host loading).
    virtual bool isLoadingFlag() const;

    // The progress bar under the navigation bar, while the screen has one.
    const std::shared_ptr<ui::QXLoadingProgressView>& navigationProgressView() const { return progressView_; }
    bool shouldNavigationProgressView();
    void _setupNavigationProgressView();
    void resetProgressViewLayout(bool force);
    void updateNavigationProgressViewState();
    // The load progress (a fraction) reaches the bar.
    virtual void updateNavProgress(double progress);
    void webViewUpdateProgress(QXWebKitView& host, double progress) override;
    void webViewAbleUpdateProgress(QXWebKitView& host, double progress, bool timeout) override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void updateBackground() override;

    // A usable network loads the current source again.
    void netStateChangedTo(long status) override;

    // Header and toolbar: the start title on the navigation item; the back
    // action pops the screen; previous, menu and next below the page.
    bool enableConfigNavigationView() const { return true; }
    virtual void configHeaderView();
    virtual void headerViewBackAction();
    virtual std::vector<pf::ui::BarButtonItemPtr> bottomToolBarItems();
    // Gives the screen its toolbar items when it has none yet.
    void reloadBottomToolBarItems();
    bool toolBarActions(long tag) override;
    // The pop menu the toolbar's menu item opens; the screens that offer one
    // (the shell's page menu) answer these.
    virtual bool shouldShowPopMenu() { return true; }
    virtual void pushBottomPopMenu() {}

    // Rule lists: the store's ad and content lists and the source's own list.
    bool handleKVORuleListEvent() const override { return false; }
    bool shouldLoadWebRuleList() const override { return true; }
    bool loadAdBlockRuleList() const override { return true; }
    bool loadContentBlockRuleList() const override { return true; }
    bool loadNotImageRuleList() const override { return false; }
    std::vector<QXWContentRuleListPtr> customRuleListArray() const override;

    // Switches of the browser page.
    bool webLoadingBeforeShowWebOverView() const override {
        return WebViewController::webLoadingBeforeShowWebOverView() || source_ != nullptr;
    }
    bool siteEnable() const override { return false; }
    bool enableImagePlugin() const override { return false; }
    bool enableCustomMIMEPlugin() const override { return false; }
    bool enablePlugWebJsReaderMode() const override { return false; }
    bool plugEnable() const override { return source_ && source_->webPlugEnable; }
    bool enableJSB() const override { return source_ && source_->webEnableJSB; }
    bool enableWebJSImages() override { return false; }
    bool enableWebJSWindowScrollEvent() override { return false; }
    bool enableWebJSCheckInputPWD() override { return false; }
    std::vector<std::string> webJSScrollEventForXpaths() override { return {}; }
    std::optional<std::string> webViewInitConfigurationJS(QXWebKitView&, int) override { return std::nullopt; }
    std::optional<std::string> InitWebJS() override;
    std::optional<std::string> InitWebCss() override;
    std::string defaultWebUseragent() const override;

    // A fixed start title stays; otherwise the page's own, when it has one.
    void webViewUpdateTitle(QXWebKitView& host, const std::optional<std::string>& title) override;
    // No history records for source pages.
    void startRecord() override {}
    void saveRecord(bool) override {}
    // A new user agent loads the current source again.
    void agentChangedWebReload() override { reloadCurrentSource(); }
    // Inside a navigation stack the screen pops itself.
    void goBackAndClean() override;

    void viewDidAppear(bool animated) override;
    // No link previews and no back and forward swipes on the web view.
    void loadWebView() override;
    void webLoadingBeforeViewDidLoad() override;
    void willShouldLoadStartInfo() override;
    void webViewLoadMainURLWithState(QXWebKitView& host, const QXURL& url, long state, bool history,
                                     const std::optional<pf::Error>& error) override;

protected:
    void _reportStartUrl(const QXURL& url, bool success) override;
    // A new source was set: it prepares its page data and reports to the screen.
    virtual void sourceChanged();
    // The scheduled reload after a change of the start information.
    void autoReloadStartInfo(bool force);

private:
    std::weak_ptr<PABaseViewController> weakSelf();
    QXPSourcePtr source_;
    std::shared_ptr<ui::QXLoadingProgressView> progressView_;
    // A change of the start information waits for its reload.
    bool startInfoPending_ = false;
    bool startLoadAsked_ = false;
};

}  // namespace lunvex::browser
