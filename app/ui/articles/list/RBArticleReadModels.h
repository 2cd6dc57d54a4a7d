#pragma once
// How the article lists make the read model the reader shows: a factory the
// program sets to the reader's own model. Without one no article opens.
#include <functional>

#include "app/feeds/model/QXEModel.h"
#include "app/shell/router/RBReadModel.h"

namespace lunvex::ui {

using RBArticleReadModelFactory = std::function<shell::RBReadModelPtr(const QXEModelPtr&)>;
void setArticleReadModelFactory(RBArticleReadModelFactory factory);
// The read model of an article, or null (no article, no factory).
shell::RBReadModelPtr articleReadModel(const QXEModelPtr& article);

}  // namespace lunvex::ui
