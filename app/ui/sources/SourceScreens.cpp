#include "app/ui/sources/SourceScreens.h"

#include "app/shell/router/RBRouter.h"
#include "app/ui/sources/lists/RBRSViewController.h"
#include "app/ui/sources/lists/RBSourceListScreen.h"
#include "app/ui/sources/lists/RBSourceListViewController.h"

namespace lunvex::ui {

void registerSourceScreens() {
    using shell::RBRouter;
    RBRouter::registerScreen("RBSourceListViewController", [](const pf::Dictionary&) {
        return std::make_shared<RBSourceListScreen>(RBSourceListViewController::make());
    });
    RBRouter::registerScreen("RBRSViewController", [](const pf::Dictionary&) {
        return std::make_shared<RBSourceListScreen>(RBRSViewController::make(), true);
    });
}

}  // namespace lunvex::ui
