#include "app/ui/sources/SourceScreens.h"

#include "app/shell/router/RBRouter.h"
#include "app/ui/sources/opml/RBImportOPMLScreens.h"
#include "app/ui/sources/preview/RBImportRSSURLScreen.h"

namespace lunvex::ui {

void registerSourceScreens() {
    using shell::RBRouter;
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
}

}  // namespace lunvex::ui
