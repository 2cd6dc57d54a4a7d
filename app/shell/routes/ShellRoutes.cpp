#include "app/shell/routes/ShellRoutes.h"

#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/RBRouter.h"
#include "app/shell/share/QXSShareCenter.h"
#include "app/ui/browser/WebViewController.h"
#include "app/ui/reader/RBReadModel.h"
#include "app/ui/sources/add/RBAddOptionFactories.h"
#include "app/ui/sources/home/RBMainScreen.h"
#include "app/ui/sources/home/RBMainViewController.h"

namespace lunvex::shell {

namespace shell_routes_detail {

// The text into the home screen's search: its bar when it shows, else its
// controller's results.
void homeSearch(const std::optional<std::string>& text) {
    auto* root = RBRouter::RootVC();
    auto* home = root ? dynamic_cast<ui::RBMainScreen*>(root->homeViewController()) : nullptr;
    if (!home || !text) return;
    if (home->hasWidget()) home->showSearch(*text);
    else home->controller()->searchText(*text);
}

}  // namespace shell_routes_detail

void installShellRoutes() {
    RBRouter::mainSearchText = shell_routes_detail::homeSearch;
    RBRouter::vfeedHooks.addOptionFromVFeedURL = [](const pf::URL& url) { return AddOptionFromVFeedURL(url); };
    RBRouter::vfeedHooks.bindSourceState = [](const RBAddOptionPtr& option, const RBRssPtr& source) {
        bindSourceState(option, source);
    };
    RBRouter::readModelHooks.initWithModel = [](const QXEModelPtr& article, const RBRssPtr& aggregate) -> RBReadModelPtr {
        return reader::RBReadModel::initWithModel(article, nullptr, aggregate);
    };
    RBRouter::readModelHooks.initWithModelId = [](std::int64_t id) -> RBReadModelPtr {
        return reader::RBReadModel::initWithModelId(id);
    };
    RBRouter::readModelHooks.setShowAllDesc = [](const RBReadModelPtr& model, bool on) {
        if (auto m = std::dynamic_pointer_cast<reader::RBReadModel>(model)) m->setShowAllDesc(on);
    };
    browser::WebViewController::webShareHandler() = [](browser::WebViewController&,
                                                       const browser::WebViewController::WebShareRequest& r) {
        QXSShareCenter::shareMenuByTitle(r.title, r.url, r.content, r.images, r.data, true, nullptr, {});
    };
}

}  // namespace lunvex::shell
