#pragma once
// The OPML import screens of the router: one file's candidates (a fold
// opens its own screen) and the list of several files. Widgets are made only
// when shown. Main thread only.
#include <memory>

#include "app/shell/router/RBScreen.h"
#include "app/ui/sources/opml/RBImportOPMLFileController.h"

namespace lunvex::ui {

class RBSourceRowListView;
class RBSelecteSourceViewController;

class RBImportOPMLFileScreen : public shell::RBScreen {
public:
    // Parameters: "url".
    explicit RBImportOPMLFileScreen(pf::Dictionary parameters, std::shared_ptr<RBSourceManager> manager = nullptr);
    RBImportOPMLFileScreen(std::shared_ptr<RBImportOPMLFileController> controller, pf::Dictionary parameters,
                           std::shared_ptr<RBSourceManager> manager = nullptr);
    std::string className() const override { return "RBImportOPMLFileController"; }
    std::string title() const override { return controller_->title(); }
    const pf::Dictionary& parameters() const override { return parameters_; }
    const std::shared_ptr<RBImportOPMLFileController>& controller() const { return controller_; }
    // The batch options over this screen's candidates: a selection screen in
    // batch mode (none while there are no candidates).
    std::shared_ptr<RBSelecteSourceViewController> batchScreen() const;

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    void refresh();
    pf::Dictionary parameters_;
    std::shared_ptr<RBSourceManager> manager_;
    std::shared_ptr<RBImportOPMLFileController> controller_;
    RBSourceRowListView* view_ = nullptr;
};

class RBImportOPMLFilesScreen : public shell::RBScreen {
public:
    // Parameters: "urls" (an array of file URLs).
    explicit RBImportOPMLFilesScreen(pf::Dictionary parameters);
    std::string className() const override { return "RBImportOPMLFilesController"; }
    std::string title() const override { return controller_.refreshTitle(); }
    const pf::Dictionary& parameters() const override { return parameters_; }
    RBImportOPMLFilesController& controller() { return controller_; }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    pf::Dictionary parameters_;
    RBImportOPMLFilesController controller_;
};

}  // namespace lunvex::ui
