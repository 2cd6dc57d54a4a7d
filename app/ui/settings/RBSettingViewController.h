#pragma once
// RBSettingViewController: the feed reader's settings screen. It replaces
// the browser settings screen's table and reuses its choosers and
// sub-screens; every row writes one option through the Settings store's
// setter, which saves the archive before it returns. "RBSettings" names the
// factory the router asks for. Main thread; every block holds the screen weakly.
#include <memory>
#include <string>

#include "app/ui/settings/SettingViewController.h"
#include "foundation/value/Date.h"

namespace lunvex::ui {

class RBSettingViewController : public SettingViewController {
public:
    std::string className() const override { return "RBSettingViewController"; }
    static constexpr const char* kStoryboardName = "RBSettings";
    static std::shared_ptr<RBSettingViewController> NewViewController();
    // The screen's sections, read from the current settings.
    std::vector<settings::BSSettingSectionDataPtr> BuildSections();
    void viewDidLoad() override;

    // Sub-screens; each answers the screen it pushed (null without navigation).
    std::shared_ptr<QXSetTableViewController> gotoRSSListConfig(const std::string& name);
    std::shared_ptr<QXSetTableViewController> gotoSetArticleTop(const std::string& name, settings::BSSettingDataPtr item);
    std::shared_ptr<QXSetTableViewController> gotoReadModelConfig(const std::string& name);
    std::shared_ptr<QXSetTableViewController> gotoOfflineConfig(const std::string& name);
    std::shared_ptr<QXSetTableViewController> gotoSubscribeExtensionConfig(const std::string& name);

    // OPML export of the home sessions and of every subscription.
    void exportSessionRss();
    void exportAllSubscribeRss();
    // The export's answer on the main queue.
    void exportFinished(const std::string& fileURL, bool ok, std::int64_t count);
    // The sheet offering to view or share an exported file (2 view, 3 share).
    std::shared_ptr<pf::ui::AlertController> shareOPMLFileURL(const std::string& fileURL);
    // "LVX-ALL-%@.opml" and "LVX-SESSION-%@.opml" with the UTC date in the
    // offline page folder, as a file URL.
    static std::string ExportFileURL(const std::string& pattern, const pf::Date& date);
    static std::string ExportDateText(const pf::Date& date);

    // The OPML import screen and the share sheet belong to the shell, which
    // has not landed: the base reports them as not available.
    virtual void routerToOPMLFileUrl(const std::string& fileURL);
    virtual void activityShare(const std::string& title, const std::string& fileURL);

protected:
    void loadDataSource() override;

private:
    void exportWith(bool sessions);
};

}  // namespace lunvex::ui
