#pragma once
// PA_SMViewController: a plain source page for settings links, local files
// and plug-in pages that open a new window. It opens no other pages from its
// pop menu and takes no content rule lists; in simple mode it has no pop
// menu and a toolbar of previous and next only. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "app/shell/popmenu/QXPopMenuHost.h"
#include "app/ui/browser/PABaseViewController.h"

namespace lunvex::browser {

// Opens the host's page menu over the page's view, once the view is on screen.
void pushPageMenu(pf::ui::ViewController& page, shell::QXPopMenuHost& host);

class PA_SMViewController : public PABaseViewController, public shell::QXPopMenuHost {
public:
    std::string className() const override { return "PA_SMViewController"; }

    static std::shared_ptr<PA_SMViewController> NewViewController(
        const std::optional<pf::URL>& url = std::nullopt, const std::optional<std::string>& title = std::nullopt,
        const std::optional<std::string>& doc = std::nullopt, bool history = true, const pf::Dictionary* userInfo = nullptr) {
        return PABaseViewController::NewViewController<PA_SMViewController>(url, title, doc, history, userInfo);
    }

    bool simpleModal = false;

    void viewDidLoad() override;
    bool shouldLoadWebRuleList() const override { return false; }
    bool loadAdBlockRuleList() const override { return false; }
    bool loadContentBlockRuleList() const override { return false; }
    bool enableDravonPlugin() const override { return false; }
    bool shouldShowPopMenu() override { return !simpleModal; }
    // The page and the shell's menu host both know these.
    bool _haveImageReadMode() override { return WebViewController::_haveImageReadMode(); }
    bool _haveWebImages() override { return WebViewController::_haveWebImages(); }
    pf::ui::ViewController* popMenuController() override { return this; }
    // The page shown is a local file.
    bool isFileLoad() const;
    std::optional<pf::Array> basePopMenuItems() override;
    std::vector<pf::ui::BarButtonItemPtr> bottomToolBarItems() override;
    void pushBottomPopMenu() override { pushPageMenu(*this, *this); }
};

}  // namespace lunvex::browser
