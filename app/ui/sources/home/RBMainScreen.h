#pragma once
// RBMainScreen: the home list as the Home tab shows it. Its widget, made
// when first shown, is a list view over a store of source rows (one builder
// per row kind), a search bar with the "Feeds"/"Article" scope and its own
// results list, a status page when the list is empty, toasts and message
// dialogs. Rows follow their sources through their cells; the store changes
// by one move, removal or splice of the differing stretch per change. A pull
// past the top edge refreshes; keys act on the selected row (Delete,
// <Primary>m mark read, <Primary>p pin, <Primary>f search). The controller
// does the rest. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/shell/router/RBScreen.h"

namespace lunvex::ui {

class RBMainViewController;

class RBMainScreen : public shell::RBScreen {
public:
    explicit RBMainScreen(std::shared_ptr<RBMainViewController> controller);
    ~RBMainScreen() override;
    std::string className() const override { return "RBMainViewController"; }
    std::string title() const override;
    const std::shared_ptr<RBMainViewController>& controller() const { return controller_; }

    // For tests: the titles of the shown rows in order, the shown results,
    // whether the status page shows, and the search bar.
    std::vector<std::string> shownTitles() const;
    long shownResultCount() const;
    bool showsPlaceholder() const;
    void showSearch(const std::string& text);
    // The edge pull as the scrolled window reports it.
    void pullAtTop();

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    class Peer;
    std::shared_ptr<RBMainViewController> controller_;
    std::shared_ptr<Peer> peer_;
};

}  // namespace lunvex::ui
