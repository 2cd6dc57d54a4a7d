#include "app/ui/articles/ArticleScreens.h"

#include "app/shell/router/RBRouter.h"
#include "app/ui/articles/list/RBSCListScreen.h"

namespace lunvex::ui {

void registerArticleScreens() {
    shell::RBRouter::registerScreen("RBSCListController", [](const pf::Dictionary& parameters) -> shell::RBScreenPtr {
        return std::make_shared<RBSCListScreen>(parameters);
    });
}

}  // namespace lunvex::ui
