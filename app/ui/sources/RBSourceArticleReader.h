#pragma once
// How a source list opens the reader on a news article: the reading views
// give the read model maker when they register (they build on this library,
// so they hand it in); without one nothing opens. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelDb.h"
#include "app/shell/router/RBRouter.h"

namespace lunvex::ui {

struct RBSourceArticleReader {
    static inline std::function<shell::RBReadModelPtr(const std::shared_ptr<QXEModel>&)> readModel;

    // The stored number of an article: what a read model's qxemode answers.
    static std::optional<std::int64_t> nidOf(const std::shared_ptr<QXEModel>& article) {
        const auto& db = article ? article->cacheDBObject() : nullptr;
        return db ? db->dbNid() : std::nullopt;
    }
    static shell::RBReadModelPtr modelOf(const std::shared_ptr<QXEModel>& article) {
        return article && readModel ? readModel(article) : nullptr;
    }
    static bool open(const std::shared_ptr<QXEModel>& article, shell::RBRouter::NavOptions navigation) {
        auto model = modelOf(article);
        return model && shell::RBRouter::RouterToRssReadMode(model, std::move(navigation));
    }
};

}  // namespace lunvex::ui
