#include "app/ui/reader/ReaderScreens.h"

#include "app/shell/router/RBRouter.h"
#include "app/ui/reader/RBReaderRouterScreen.h"
#include "app/ui/reader/fonts/FontsManager.h"
#include "app/ui/reader/viewers/RBDocumentViewers.h"
#include "app/webview/QXWebKitView.h"

namespace lunvex::ui {

void registerReaderScreens() {
    using shell::RBRouter;
    // Read models of the program work with its news database and source manager.
    reader::RBReadModel::setServices({nullptr, nullptr, true, nullptr});
    // The detail column's reader and the stand-alone one; the router hands them their source.
    RBRouter::registerScreen(RBRouter::kReaderClass, [](const pf::Dictionary&) -> shell::RBScreenPtr {
        return std::make_shared<reader::RBReaderRouterScreen>(std::make_shared<reader::RBWebViewController>());
    });
    RBRouter::registerScreen("RBNormalWebViewController", [](const pf::Dictionary&) -> shell::RBScreenPtr {
        return std::make_shared<reader::RBReaderRouterScreen>(std::make_shared<reader::RBNormalWebViewController>());
    });
    // Local Markdown, XML and JSON files show as viewer pages.
    QXWebKitView::setDocumentPageBuilder([](const std::string& url) { return reader::documentViewerPage(url); });
    // The font chooser lists the reader's fonts from the start.
    reader::FontsManager::sharedFontsManager();
}

}  // namespace lunvex::ui
