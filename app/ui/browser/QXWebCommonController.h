#pragma once
// QXWebCommonController: the link of the web screens' chain that the browser
// shell gives its share and save; the browser page builds on it.
#include <string>

#include "app/ui/browser/QXWebKitViewController.h"

namespace lunvex::browser {

class QXWebCommonController : public QXWebKitViewController {
public:
    std::string className() const override { return "QXWebCommonController"; }
};

}  // namespace lunvex::browser
