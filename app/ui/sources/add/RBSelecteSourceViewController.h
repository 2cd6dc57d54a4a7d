#pragma once
// RBSelecteSourceViewController: the candidate selection screen on GTK, and
// RBSourceOptionViewController, the same screen over the site database's
// featured (ops 2) and recommended (ops 1) feeds or the deleted feeds (ops 0),
// loaded when first shown.
// A bar above the list switches batch mode and opens the options sheet; the
// rows and their selection come from RBSelecteSourceController. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/router/RBScreen.h"
#include "app/ui/sources/add/RBAddOptionFactories.h"
#include "app/ui/sources/add/RBSelecteSourceController.h"

namespace lunvex::ui {

class RBAddListView;
class RBAddScreenPresenter;

class RBSelecteSourceViewController : public shell::RBScreen {
public:
    RBSelecteSourceViewController(RBSelecteSourceController::Environment environment, std::string title);
    ~RBSelecteSourceViewController() override;
    std::string className() const override { return "RBSelecteSourceViewController"; }
    std::string title() const override { return title_; }

    RBSelecteSourceController& controller() { return *controller_; }
    RBAddListView* listView() { return list_; }
    RBAddScreenPresenter* presenter() { return presenter_.get(); }
    // The options button: the sheet of the batch options.
    void rightNavButtonOptionAction();
    // The members of a group row on a screen of their own.
    void gotoFoldAddOptions(const std::shared_ptr<RBAddOptionFold>& fold);
    // The shared manager and site database, the reminder from the settings.
    static RBSelecteSourceController::Environment defaultEnvironment(std::shared_ptr<RBSourceManager> manager);

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;
    virtual void willShow() {}
    std::shared_ptr<RBSelecteSourceController> controller_;

private:
    void showRows();
    void showSelection();

    std::string title_;
    RBSelecteSourceController::Environment environment_;
    std::shared_ptr<RBAddScreenPresenter> presenter_;
    bool appeared_ = false;
    struct Widgets;
    Widgets* widgets_ = nullptr;
    RBAddListView* list_ = nullptr;
};

class RBSourceOptionViewController : public RBSelecteSourceViewController {
public:
    RBSourceOptionViewController(RBSelecteSourceController::Environment environment, std::string title,
                                 std::int64_t ops);
    std::string className() const override { return "RBSourceOptionViewController"; }
    std::int64_t ops() const { return ops_; }
    const pf::Dictionary& parameters() const override { return parameters_; }

protected:
    void willShow() override;

private:
    std::int64_t ops_;
    pf::Dictionary parameters_;
};

}  // namespace lunvex::ui
