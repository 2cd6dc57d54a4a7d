// lunvex: the feed reader's program.
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/routes/ShellRoutes.h"
#include "app/ui/articles/ArticleScreens.h"
#include "app/ui/articles/list/RBArticleReadModels.h"
#include "app/ui/browsershell/PASourceRouterScreen.h"
#include "app/ui/reader/RBReadModel.h"
#include "app/ui/reader/ReaderScreens.h"
#include "app/ui/sources/SourceScreens.h"
#include "app/webview/QXWContentRuleListStore.h"

int main(int argc, char** argv) {
    lunvex::ui::registerSourceScreens();
    lunvex::ui::registerArticleScreens();
    // The article lists open their articles with the reader's read model.
    lunvex::ui::setArticleReadModelFactory([](const lunvex::QXEModelPtr& article) -> lunvex::shell::RBReadModelPtr {
        return lunvex::reader::RBReadModel::initWithModel(article);
    });
    lunvex::ui::setArticleSourceReadModelFactory(
        [](const lunvex::ui::RBArticleReadRequest& r) -> lunvex::shell::RBReadModelPtr {
            auto model = lunvex::reader::RBReadModel::initWithModel(r.article, r.source, r.aggregate);
            if (model)
                for (const auto& aggregate : r.laterAggregates) model->updateAggregateSource(aggregate);
            return model;
        });
    lunvex::ui::registerReaderScreens();
    lunvex::browser::registerBrowserScreens();
    lunvex::shell::installShellRoutes();
    lunvex::QXWContentRuleListStore::installForSites();
    lunvex::shell::AppDelegate delegate;
    return delegate.run(argc, argv);
}
