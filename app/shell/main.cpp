// lunvex: the feed reader's program.
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/routes/ShellRoutes.h"
#include "app/ui/articles/ArticleScreens.h"
#include "app/ui/reader/ReaderScreens.h"
#include "app/ui/sources/SourceScreens.h"
#include "app/webview/QXWContentRuleListStore.h"

int main(int argc, char** argv) {
    lunvex::ui::registerSourceScreens();
    lunvex::ui::registerArticleScreens();
    lunvex::ui::registerReaderScreens();
    lunvex::shell::installShellRoutes();
    lunvex::QXWContentRuleListStore::installForSites();
    lunvex::shell::AppDelegate delegate;
    return delegate.run(argc, argv);
}
