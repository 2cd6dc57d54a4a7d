#pragma once
// RBComSourcesScreen: the folder contents screen as the router places it.
// Its widget, made when first shown, is a list view over a store of the
// folder's feed rows, a search bar with the "Feeds"/"Article" scope over its
// own results list with a load-more button, toasts and message dialogs.
// Hover buttons, the row menu and keys (Delete, <Primary>m, <Primary>f) stand
// for the swipe actions. The store loses one row per removal. When its folder
// is deleted elsewhere the screen leaves the navigation it is in. The
// controller does the rest. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/shell/router/RBScreen.h"

namespace lunvex::ui {

class RBComSourcesController;

class RBComSourcesScreen : public shell::RBScreen {
public:
    explicit RBComSourcesScreen(std::shared_ptr<RBComSourcesController> controller, pf::Dictionary parameters = {});
    ~RBComSourcesScreen() override;
    std::string className() const override { return "RBComSourcesController"; }
    std::string title() const override;
    const pf::Dictionary& parameters() const override { return parameters_; }
    const std::shared_ptr<RBComSourcesController>& controller() const { return controller_; }

    // For tests: the titles of the shown rows and results, the search bar,
    // and whether the screen was asked to close.
    std::vector<std::string> shownTitles() const;
    std::vector<std::string> shownResultTitles() const;
    void showSearch(const std::string& text);
    bool closed() const { return closed_; }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    class Peer;
    void close();
    std::shared_ptr<RBComSourcesController> controller_;
    pf::Dictionary parameters_;
    std::shared_ptr<Peer> peer_;
    bool closed_ = false;
    // Lets a deferred close see whether the screen still lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lunvex::ui
