#pragma once
// PASourceRouterScreen: a source page as the router places it (the file
// viewer, settings links, a plug-in page's new window). The screen owns the
// page controller and hosts its view in a GTK widget made on first show: the
// widget's size becomes the view's frame and mapping the widget is the
// page's appearance. registerBrowserScreens gives the router the plain page
// under "PA_SMViewController", made from the parameters "url", "title",
// "fixedInitTitle" and "simpleModal". Main thread only.
#include <memory>
#include <string>

#include "app/shell/router/RBScreen.h"
#include "app/ui/browser/PABaseViewController.h"

namespace lunvex::browser {

class PASourceRouterScreen : public shell::RBScreen {
public:
    explicit PASourceRouterScreen(std::shared_ptr<PABaseViewController> page) : page_(std::move(page)) {}
    std::string className() const override { return page_->className(); }
    // The page's title, else its start title, else its class.
    std::string title() const override;
    const std::shared_ptr<PABaseViewController>& page() const { return page_; }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    std::shared_ptr<PABaseViewController> page_;
};

// The plain source page of a router request (null without a usable URL).
std::shared_ptr<PABaseViewController> makeRoutedSourcePage(const pf::Dictionary& parameters);
void registerBrowserScreens();

}  // namespace lunvex::browser
