#pragma once
// QXPluginProtocol: what a page asks of a screen rendered over it (a site
// reader, a feed preview, the reading mode). Every operation has a neutral
// default; screens override what they do.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/value/Value.h"
#include "ui/ScrollView.h"

#include "foundation/error/Error.h"
#include "foundation/url/URL.h"

namespace pf::ui {
class ViewController;
}  // namespace pf::ui

namespace lunvex {
class QXWebKitView;
}  // namespace lunvex

namespace lunvex::ui {
class QXMainControllerEvents;
}  // namespace lunvex::ui

namespace lunvex::browser {

class QXTradeMarkView;

class QXPluginProtocol : public pf::ui::ScrollViewDelegate {
public:
    ~QXPluginProtocol() override;

    // The render mode the screen shows (0: none of the page's).
    virtual long renderMode() const { return 0; }
    // A screen of the plug-in stack; the reading mode and the feed preview are not.
    virtual bool isStackPlugin() const { return true; }
    virtual bool isRichTextScreen() const { return false; }
    virtual bool isFeedPreviewScreen() const { return false; }
    // What the address bar shows for the screen.
    virtual std::optional<std::string> main_url() const { return std::nullopt; }
    virtual std::optional<std::string> url() const { return std::nullopt; }
    virtual std::optional<std::string> url_title() const { return std::nullopt; }

    // The page's events.
    virtual void willClose() {}
    virtual void attachNavigationView() {}
    virtual void startLoadWeb() {}
    virtual void stopLoadWithError(const pf::Error&) {}
    virtual void refreshSite() {}
    virtual void appendData(const std::string& html) { (void)html; }
    virtual void willTobackground() {}
    // The site reader takes the page it reads: "url", "title", "main_url",
    // "wb_param", "para" and "doc"; the block answers whether it can show the
    // page and, maybe, a new start object. Answers whether the screen took the
    // page at all: a screen that reads no pages takes none and never calls the block.
    using RefreshBlock = std::function<void(bool ok, const pf::Value& startPara)>;
    virtual bool refreshUI(const pf::Dictionary& info, RefreshBlock block) {
        (void)info;
        (void)block;
        return false;
    }

    // How deep in a site's navigation the screen is (0: the first screen).
    virtual long pluginLevel() const { return 0; }
    virtual void showOption(const pf::Value& option) { (void)option; }
    // The screen's view is in a window.
    virtual bool pluginDidShow();
    virtual pf::Value pluginShareInfo() { return pf::Value(); }

    // The trade mark: the band behind the content pulled down, naming the host.
    virtual std::string markText() { return ""; }
    virtual std::optional<std::string> markHost() { return std::nullopt; }
    // The navigation header that follows the screen's scrolling.
    virtual pf::ui::ScrollViewDelegate* _pv_navigationView_s() { return nullptr; }
    // The view the trade mark goes into; none: no trade mark.
    virtual pf::ui::ViewPtr tradeMarkViewSuperView() { return nullptr; }
    // The screen's trade mark, made on first use; none without a header and a super view.
    virtual std::shared_ptr<QXTradeMarkView> tradeMarkView();

    // Scrolling: the navigation header hears of it first; then the trade mark follows.
    void scrollViewDidScroll(pf::ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(pf::ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(pf::ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(pf::ui::ScrollView& scrollView) override;

    // The page that shows the screen, and its main controller.
    std::weak_ptr<pf::ui::ViewController> betoViewController;
    std::weak_ptr<ui::QXMainControllerEvents> mainController;

    // The reading-mode screen's start information, kept while it is parked.
    std::optional<pf::URL> startURL;
    std::optional<std::string> startDoc;
    std::optional<std::string> startURLTitle;
    std::weak_ptr<QXWebKitView> fromWebView;
    // Loads its start information anew.
    virtual void reset() {}
    // Takes the page's content rule lists; true when its own changed.
    virtual bool updateFromWebView(const std::shared_ptr<QXWebKitView>& source, bool readerMode) {
        (void)source;
        (void)readerMode;
        return false;
    }

private:
    std::shared_ptr<QXTradeMarkView> tradeMark_;
};

}  // namespace lunvex::browser
