#pragma once
// QXMainSiteNavController: the site directory page. Links open in new tabs
// (except from a local file), the page draws only once loaded, the progress
// bar shows from the page's start to its end, and it takes no content rule
// lists. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "app/shell/popmenu/QXPopMenuHost.h"
#include "app/ui/browser/PABaseViewController.h"
#include "app/ui/browsershell/PA_SMViewController.h"

namespace lunvex::browser {

class QXMainSiteNavController : public PABaseViewController, public shell::QXPopMenuHost {
public:
    std::string className() const override { return "QXMainSiteNavController"; }

    // The directory at the URL, titled "大全".
    static std::shared_ptr<QXMainSiteNavController> NewViewController(const std::optional<pf::URL>& url);

    long defaultWebTabType() const override { return 1; }
    void loadWebView() override;
    bool newOpenTabMainURL(const QXURL& mainURL, const QXURL& url, int loadType) override;
    void web_start() override;
    void web_finished() override;
    std::optional<pf::Array> basePopMenuItems() override { return app_webPluginSitesControllerPopMenuItems(); }
    bool shouldLoadWebRuleList() const override { return false; }
    bool shouldShowPopMenu() override { return true; }
    bool _haveImageReadMode() override { return WebViewController::_haveImageReadMode(); }
    bool _haveWebImages() override { return WebViewController::_haveWebImages(); }
    pf::ui::ViewController* popMenuController() override { return this; }
    void pushBottomPopMenu() override { pushPageMenu(*this, *this); }
};

}  // namespace lunvex::browser
