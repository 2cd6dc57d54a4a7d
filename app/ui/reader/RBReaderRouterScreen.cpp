#include "app/ui/reader/RBReaderRouterScreen.h"

#include <gtkmm.h>

#include "app/shell/router/RBNavigation.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/browser/PAPageHostWidget.h"

namespace lunvex::reader {

RBReaderRouterScreen::RBReaderRouterScreen(std::shared_ptr<RBBaseWebViewController> reader)
    : reader_(std::move(reader)) {
    // Closing takes the screen out of the detail navigation.
    reader_->closeReader = [this] {
        auto* nav = shell::RBRouter::RootDetailNav();
        if (nav && nav->popToViewController(this, false)) nav->popViewController(true);
    };
}

RBReaderRouterScreen::~RBReaderRouterScreen() { reader_->closeReader = nullptr; }

std::string RBReaderRouterScreen::title() const {
    auto model = reader_->readMode();
    auto text = model ? model->title() : std::nullopt;
    return text && !text->empty() ? *text : std::string("Reader");
}

std::unique_ptr<Gtk::Widget> RBReaderRouterScreen::makeWidget() {
    return browser::makePageHostWidget(reader_);
}

}  // namespace lunvex::reader
