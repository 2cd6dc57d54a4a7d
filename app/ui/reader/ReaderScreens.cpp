#include "app/ui/reader/ReaderScreens.h"

#include "app/shell/router/RBRouter.h"
#include "app/ui/reader/RBArticleExtractor.h"
#include "app/ui/reader/RBReaderRouterScreen.h"
#include "app/ui/reader/fonts/FontsManager.h"
#include "app/ui/reader/viewers/RBDocumentViewers.h"
#include "app/webview/QXWebKitView.h"
#include "app/ui/sources/preview/RBImportRSSURLController.h"
#include "app/ui/sources/RBSourceArticleReader.h"

namespace lunvex::ui {

namespace reader_screens_detail {

using Preview = RBImportRSSURLController;

reader::RBReadModelPtr readModel(const Preview::Page& page) {
    auto model = reader::RBReadModel::initWithPVModel(page.article, page.source, nullptr);
    model->setTempSource(page.tempSource);
    return model;
}

// A feed preview's article in the reader; its neighbours come from the preview.
void openPreviewArticle(const Preview::Page& page, Preview::PagingBlock paging) {
    if (!page.article) return;
    shell::RBRouter::RouterToRssReadMode(
        readModel(page), [paging](const shell::RBReadModelPtr& current, std::int64_t direction,
                                  std::function<void(const shell::RBReadModelPtr&)> completion) {
            auto model = std::dynamic_pointer_cast<reader::RBReadModel>(current);
            if (!paging || !model) {
                if (completion) completion(nullptr);
                return;
            }
            Preview::Page now{model->mode(), std::dynamic_pointer_cast<RBSourceItem>(model->source()),
                              model->tempSource()};
            paging(now, direction, [completion](const std::optional<Preview::Page>& next, std::int64_t) {
                if (completion) completion(next && next->article ? readModel(*next) : nullptr);
            });
        });
}

}  // namespace reader_screens_detail

void registerReaderScreens() {
    using shell::RBRouter;
    // Read models of the program work with its news database and source
    // manager; a partial feed's stored page is extracted when it is opened.
    // The extractor's queue is reached until exit: never destroyed.
    static auto* extractor = new std::shared_ptr<reader::RBArticleExtractor>(reader::RBArticleExtractor::create());
    reader::RBReadModel::setServices({nullptr, nullptr, true, (*extractor)->hook()});
    // The detail column's reader and the stand-alone one; the router hands them their source.
    RBRouter::registerScreen(RBRouter::kReaderClass, [](const pf::Dictionary&) -> shell::RBScreenPtr {
        return std::make_shared<reader::RBReaderRouterScreen>(std::make_shared<reader::RBWebViewController>());
    });
    RBRouter::registerScreen("RBNormalWebViewController", [](const pf::Dictionary&) -> shell::RBScreenPtr {
        return std::make_shared<reader::RBReaderRouterScreen>(std::make_shared<reader::RBNormalWebViewController>());
    });
    // Local Markdown, XML and JSON files show as viewer pages.
    QXWebKitView::setDocumentPageBuilder([](const std::string& url) { return reader::documentViewerPage(url); });
    // A feed preview's article taps open the reader.
    RBImportRSSURLController::openArticle = reader_screens_detail::openPreviewArticle;
    // Found articles of the source lists open in the reader.
    RBSourceArticleReader::readModel = [](const QXEModelPtr& article) -> shell::RBReadModelPtr {
        return reader::RBReadModel::initWithModel(article);
    };
    // The font chooser lists the reader's fonts; the manager is made when first asked.
    ui::FontsManager::setSharedMaker([] { return reader::FontsManager::sharedFontsManager(); });
}

}  // namespace lunvex::ui
