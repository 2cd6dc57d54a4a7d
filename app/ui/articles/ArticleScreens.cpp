#include "app/ui/articles/ArticleScreens.h"

#include "app/shell/router/RBRouter.h"

namespace lunvex::ui {

void registerArticleScreens() {}

}  // namespace lunvex::ui
