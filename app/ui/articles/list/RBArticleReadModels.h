#pragma once
// How the article lists make the read model the reader shows: factories the
// program sets to the reader's own model. The article form knows only the
// article; the source form also gets the row's source, the aggregate it
// opens under and the aggregates it may accept afterwards (it keeps the
// first one it accepts). Without a factory no article opens.
#include <functional>
#include <vector>

#include "app/feeds/model/QXEModel.h"
#include "app/shell/router/RBReadModel.h"
#include "app/sources/manager/RBSourceProtocols.h"

namespace lunvex::ui {

struct RBArticleReadRequest {
    QXEModelPtr article;
    RBRssPtr source;
    RBRssPtr aggregate;
    std::vector<RBRssPtr> laterAggregates;
};

using RBArticleReadModelFactory = std::function<shell::RBReadModelPtr(const QXEModelPtr&)>;
using RBArticleSourceReadModelFactory = std::function<shell::RBReadModelPtr(const RBArticleReadRequest&)>;
void setArticleReadModelFactory(RBArticleReadModelFactory factory);
void setArticleSourceReadModelFactory(RBArticleSourceReadModelFactory factory);
// The read model of an article, or null (no article, no factory).
shell::RBReadModelPtr articleReadModel(const QXEModelPtr& article);
// The source form when set, else the article form with the request's article.
shell::RBReadModelPtr articleReadModel(const RBArticleReadRequest& request);

}  // namespace lunvex::ui
