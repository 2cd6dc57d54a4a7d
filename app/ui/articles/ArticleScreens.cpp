#include "app/ui/articles/ArticleScreens.h"

#include "app/shell/router/RBRouter.h"
#include "app/ui/articles/aggregate/RBSAggregateListScreen.h"
#include "app/ui/articles/flags/RBFlagTableScreen.h"
#include "app/ui/articles/list/RBSCAppListController.h"
#include "app/ui/articles/list/RBSCListScreen.h"

namespace lunvex::ui {

void registerArticleScreens() {
    shell::RBRouter::registerScreen("RBSCListController", [](const pf::Dictionary& parameters) -> shell::RBScreenPtr {
        return std::make_shared<RBSCListScreen>(parameters);
    });
    shell::RBRouter::registerScreen("RBSCAppListController", [](const pf::Dictionary& parameters) -> shell::RBScreenPtr {
        return std::make_shared<RBSCListScreen>(parameters, RBSCAppListController::make(), "RBSCAppListController");
    });
    shell::RBRouter::registerScreen("RBSAggregateListController", [](const pf::Dictionary& parameters) -> shell::RBScreenPtr {
        return std::make_shared<RBSAggregateListScreen>(parameters);
    });
    shell::RBRouter::registerScreen("RBFlagTableViewController", [](const pf::Dictionary& parameters) -> shell::RBScreenPtr {
        return std::make_shared<RBFlagTableScreen>(parameters);
    });
}

}  // namespace lunvex::ui
