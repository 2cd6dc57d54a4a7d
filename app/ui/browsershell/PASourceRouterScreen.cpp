#include "app/ui/browsershell/PASourceRouterScreen.h"

#include <gtkmm.h>

#include "app/shell/router/RBRouter.h"
#include "app/ui/browser/PAPageHostWidget.h"
#include "app/ui/browsershell/PA_SMViewController.h"

namespace lunvex::browser {

namespace pa_source_router_screen_detail {

std::optional<std::string> stringParameter(const pf::Dictionary& parameters, const char* key) {
    const pf::Value* value = parameters.find(key);
    if (!value || !value->isString() || value->asString().empty()) return std::nullopt;
    return value->asString();
}

bool boolParameter(const pf::Dictionary& parameters, const char* key, bool fallback) {
    const pf::Value* value = parameters.find(key);
    return value && value->isNumber() ? value->boolValue() : fallback;
}

}  // namespace pa_source_router_screen_detail

namespace pasrs = pa_source_router_screen_detail;

std::string PASourceRouterScreen::title() const {
    if (!page_->title().empty()) return page_->title();
    if (page_->startURLTitle && !page_->startURLTitle->empty()) return *page_->startURLTitle;
    return page_->className();
}

std::unique_ptr<Gtk::Widget> PASourceRouterScreen::makeWidget() {
    return makePageHostWidget(page_);
}

std::shared_ptr<PABaseViewController> makeRoutedSourcePage(const pf::Dictionary& parameters) {
    auto text = pasrs::stringParameter(parameters, "url");
    auto url = text ? pf::URL::parse(*text) : std::nullopt;
    if (!url) return nullptr;
    auto title = pasrs::stringParameter(parameters, "title");
    auto page = PA_SMViewController::NewViewController(url, title, std::nullopt, true);
    // A fixed title stays over the page's own.
    page->source()->fixedInitTitle = pasrs::boolParameter(parameters, "fixedInitTitle", title.has_value());
    page->simpleModal = pasrs::boolParameter(parameters, "simpleModal", false);
    return page;
}

void registerBrowserScreens() {
    shell::RBRouter::registerScreen("PA_SMViewController", [](const pf::Dictionary& parameters) -> shell::RBScreenPtr {
        auto page = makeRoutedSourcePage(parameters);
        if (!page) return std::make_shared<shell::RBPlaceholderScreen>("PA_SMViewController", "", parameters);
        return std::make_shared<PASourceRouterScreen>(page);
    });
}

}  // namespace lunvex::browser
