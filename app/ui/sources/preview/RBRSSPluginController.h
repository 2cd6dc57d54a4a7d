#pragma once
// RBRSSPluginController: the feed preview a browser page lays over itself
// when its response is a feed. It is the preview screen adapted to the
// page: the page's title shows the feed's title while it is on show, the
// page's menu offers subscribing and saving the feed file, articles opened
// here come from a source that is not subscribed, and leaving goes through
// the page. Main thread only (the preview's load as in its base).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/popmenu/QXPopMenuHost.h"
#include "app/ui/browser/QXPluginProtocol.h"
#include "app/ui/sources/preview/RBImportRSSURLController.h"

namespace lunvex::ui {

// What the preview asks of the page that shows it.
class RBRSSPluginPageHost {
public:
    virtual ~RBRSSPluginPageHost() = default;
    // The title of the page's navigation header.
    virtual std::string navTitle() const = 0;
    virtual void updateNavTitle(const std::string& title) = 0;
    // Offers to open the offline pages after a save.
    virtual void asynAlertGotoOfflineViewController_1(const std::string& message) = 0;
    // The folder of saved offline pages.
    virtual std::string offlineFolder() const;
};

class RBRSSPluginController : public RBImportRSSURLController,
                              public browser::QXPluginProtocol,
                              public shell::QXPopMenuHost {
public:
    static std::shared_ptr<RBRSSPluginController> NewImportFileController(
        std::optional<std::string> fileUrl, std::string originUrl, std::optional<pf::HTTPURLResponse> originResponse,
        Environment environment = {});

    // The page showing the preview (set by the page).
    std::weak_ptr<RBRSSPluginPageHost> pageHost;
    // Leaves the plug-in: the page back in its normal reading mode.
    std::function<void(RBRSSPluginController&)> exitPlugin;
    // A picture of the list for the share information; empty: none.
    std::function<std::optional<std::string>()> snapshotImage;

    const std::optional<std::string>& webTitleBk() const { return webTitleBk_; }
    const std::optional<std::string>& webTitleNew() const { return webTitleNew_; }
    std::shared_ptr<RBRSSPluginPageHost> webViewController() const { return pageHost.lock(); }

    bool tempSource() const override { return true; }
    bool enableAutoNavigationView() const override { return false; }
    bool useAddTableViewLayout() const { return false; }
    bool isFeedPreviewScreen() const override { return true; }
    void readyDataEnd() override;
    void viewWillDisappear();
    void emptyAction() override;

    // {"title", "url", "image"}: null without a title or an origin.
    pf::Value pluginShareInfo() override;
    std::optional<pf::Array> basePopMenuItems() override;
    shell::PopMenuReply shouldClosePopMenuDidClick(const pf::Value& action) override;
    std::string markText() override;
    std::optional<std::string> markHost() override;

    // The save sheet's entry: copies the feed file among the offline pages.
    void saveFeedFile();

private:
    using RBImportRSSURLController::RBImportRSSURLController;
    std::optional<std::string> webTitleBk_;
    std::optional<std::string> webTitleNew_;
};

}  // namespace lunvex::ui
