#pragma once
// QXWebKitViewController: the first link of the web screens' chain, a screen
// built around one web view host. The host, its start information and its
// load handling live in WebViewController for now; this link is where the
// screens share their web view base and the switches that say which content
// rule lists their web view takes.
#include <string>
#include <vector>

#include "app/ui/framework/controllers/BaseViewController.h"
#include "app/webview/QXWContentRuleList.h"

namespace lunvex::browser {

class QXWebKitViewController : public ui::BaseViewController {
public:
    std::string className() const override { return "QXWebKitViewController"; }

    // Web screens hear reachability changes.
    bool enableNetworkChangedNotification() const override { return true; }

    // Content rule lists: whether the screen follows rule-list changes at all
    // and takes rule lists, which of the store's lists it takes (none here),
    // and lists of its own.
    virtual bool handleKVORuleListEvent() const { return true; }
    virtual bool shouldLoadWebRuleList() const { return true; }
    virtual bool loadAdBlockRuleList() const { return false; }
    virtual bool loadContentBlockRuleList() const { return false; }
    virtual bool loadNotImageRuleList() const { return false; }
    virtual std::vector<QXWContentRuleListPtr> customRuleListArray() const { return {}; }
};

}  // namespace lunvex::browser
