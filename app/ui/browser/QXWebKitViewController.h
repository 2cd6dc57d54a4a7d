#pragma once
// QXWebKitViewController: the first link of the web screens' chain, a screen
// built around one web view host. The host, its start information and its
// load handling live in WebViewController for now; this link is where the
// screens share their web view base.
#include <string>

#include "app/ui/framework/controllers/BaseViewController.h"

namespace lunvex::browser {

class QXWebKitViewController : public ui::BaseViewController {
public:
    std::string className() const override { return "QXWebKitViewController"; }
};

}  // namespace lunvex::browser
