#pragma once
// QXTNBaseViewController and its table twin: plain screens shown inside the
// transition navigation controller, with the bottom-toolbar life cycle of the
// content screens and no search. Main thread only.
#include <string>

#include "app/ui/framework/controllers/QXBaseContentViewController.h"

namespace lunvex::ui {

class QXTNBaseViewController : public QXTNSubViewController {
public:
    std::string className() const override { return "QXTNBaseViewController"; }
    void viewDidLoad() override {
        QXTNBaseVCPotocol_viewDidLoad_before();
        QXTNSubViewController::viewDidLoad();
        QXTNBaseVCPotocol_viewDidLoad_end();
    }
    void viewWillAppear(bool animated) override {
        QXTNSubViewController::viewWillAppear(animated);
        QXTNBaseVCPotocol_viewWillAppear(animated);
    }
    // Not handled: the toolbar falls back to the main controller.
    virtual bool handleToolBarEvent(long tag) { (void)tag; return false; }
    virtual bool shouldHandleToolBarAction() const { return true; }
};

class QXTNBaseTableViewController : public QXTNBaseViewController {
public:
    std::string className() const override { return "QXTNBaseTableViewController"; }
    std::string defaultCasClass() const override { return "bgTView"; }
};

}  // namespace lunvex::ui
