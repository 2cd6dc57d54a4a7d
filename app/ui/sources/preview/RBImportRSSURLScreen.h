#pragma once
// The feed preview as a screen of the router: its controller, and its
// list drawn only once the screen is shown (the load starts then). Main thread only.
#include <memory>

#include "app/shell/router/RBScreen.h"
#include "app/ui/sources/preview/RBImportRSSURLController.h"

namespace lunvex::ui {

class RBSourceRowListView;

class RBImportRSSURLScreen : public shell::RBScreen {
public:
    // Parameters: "url" (the file, or empty), "originURL" and "originResponse" (unused text).
    explicit RBImportRSSURLScreen(pf::Dictionary parameters,
                                  RBImportRSSURLController::Environment environment = {});
    std::string className() const override { return "RBImportRSSURLController"; }
    std::string title() const override { return controller_->title(); }
    const pf::Dictionary& parameters() const override { return parameters_; }
    const std::shared_ptr<RBImportRSSURLController>& controller() const { return controller_; }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    void refresh();
    pf::Dictionary parameters_;
    std::shared_ptr<RBImportRSSURLController> controller_;
    RBSourceRowListView* view_ = nullptr;
};

}  // namespace lunvex::ui
