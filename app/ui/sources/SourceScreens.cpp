#include "app/ui/sources/SourceScreens.h"

#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/add/RBAddSourceViewController.h"
#include "app/ui/sources/add/RBSelecteSourceViewController.h"
#include "app/ui/sources/opml/RBImportOPMLScreens.h"
#include "app/ui/sources/preview/RBImportRSSURLScreen.h"
#include "app/ui/sources/home/RBMainScreen.h"
#include "app/ui/sources/home/RBMainViewController.h"
#include "app/ui/sources/lists/RBRSViewController.h"
#include "app/ui/sources/lists/RBSourceListScreen.h"
#include "app/ui/sources/lists/RBSourceListViewController.h"
#include "app/ui/sources/lists/RBComSourcesController.h"
#include "app/ui/sources/lists/RBComSourcesScreen.h"
#include "app/sources/manager/RBSourceAggregateItem.h"

namespace lunvex::ui {

void registerSourceScreens() {
    using shell::RBRouter;
    RBRouter::registerScreen("RBAddSourceViewController", [](const pf::Dictionary& p) -> shell::RBScreenPtr {
        auto screen = RBAddSourceViewController::NewAddSourceViewController();
        // An address handed over (a subscribe link) is the screen's typed text.
        if (const auto* text = p.find(RBRouter::kAddSourceTextKey); text && text->isString() && !text->asString().empty())
            screen->setSearchText(text->asString());
        return screen;
    });
    RBRouter::registerScreen("RBSourceOptionViewController", [](const pf::Dictionary& p) -> shell::RBScreenPtr {
        const auto& title = p.get("title");
        return std::make_shared<RBSourceOptionViewController>(
            RBSelecteSourceViewController::defaultEnvironment(RBSourceManager::mg()),
            title.isString() ? title.asString() : std::string(), p.get("ops").integerValue());
    });
    RBRouter::registerScreen(RBRouter::kImportRSSFileClass, [](const pf::Dictionary& parameters) -> shell::RBScreenPtr {
        return std::make_shared<RBImportRSSURLScreen>(parameters);
    });
    RBRouter::registerScreen(RBRouter::kImportOPMLFileClass, [](const pf::Dictionary& parameters) -> shell::RBScreenPtr {
        return std::make_shared<RBImportOPMLFileScreen>(parameters);
    });
    RBRouter::registerScreen(RBRouter::kImportOPMLFilesClass,
                             [](const pf::Dictionary& parameters) -> shell::RBScreenPtr {
                                 return std::make_shared<RBImportOPMLFilesScreen>(parameters);
                             });
    RBRouter::registerScreen("RBSourceListViewController", [](const pf::Dictionary&) {
        return std::make_shared<RBSourceListScreen>(RBSourceListViewController::make());
    });
    RBRouter::registerScreen("RBMainViewController", [](const pf::Dictionary&) {
        return std::make_shared<RBMainScreen>(RBMainViewController::make());
    });
    RBRouter::registerScreen("RBRSViewController", [](const pf::Dictionary&) {
        return std::make_shared<RBSourceListScreen>(RBRSViewController::make(), true);
    });
    // A folder's member feeds; the opener hands over the folder as "source".
    RBRouter::registerScreen("RBComSourcesController", [](const pf::Dictionary& p) -> shell::RBScreenPtr {
        const auto* value = p.find("source");
        auto folder = value && value->isObject() ? std::dynamic_pointer_cast<RBSourceAggregateItem>(value->asObject())
                                                 : nullptr;
        if (!folder) return nullptr;
        return std::make_shared<RBComSourcesScreen>(RBComSourcesController::make(folder), p);
    });
}

}  // namespace lunvex::ui
