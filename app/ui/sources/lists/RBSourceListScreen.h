#pragma once
// RBSourceListScreen: the feeds list (or the Feeds tab) as the router places
// it. Its widget, made when first shown, is a list view over a store of
// header and row items (one builder per row kind), the letter strip beside it
// that scrolls to a section, the feed count below, a status page when the list
// is empty, and message dialogs for the questions. Row widgets mirror their
// source cells, which follow the live sources; the store changes by one
// splice per rebuild and one removal per deletion. The controller does the
// rest. Main thread only.
#include <memory>
#include <string>

#include "app/shell/router/RBScreen.h"

namespace lunvex::ui {

class RBSourceListViewController;

class RBSourceListScreen : public shell::RBScreen {
public:
    // tab: the Feeds tab's controller and class name, else the feeds list's.
    explicit RBSourceListScreen(std::shared_ptr<RBSourceListViewController> controller, bool tab = false);
    ~RBSourceListScreen() override;
    std::string className() const override;
    std::string title() const override;
    const std::shared_ptr<RBSourceListViewController>& controller() const { return controller_; }

    // For tests: items in the store, letters in the strip, the footer text.
    long shownItemCount() const;
    long shownLetterCount() const;
    std::string shownFooter() const;

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    class Peer;
    std::shared_ptr<RBSourceListViewController> controller_;
    std::shared_ptr<Peer> peer_;
    bool tab_;
};

}  // namespace lunvex::ui
