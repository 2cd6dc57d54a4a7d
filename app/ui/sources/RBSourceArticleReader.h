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
#include "corvik/QXDispatch.h"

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

    using Article = std::shared_ptr<QXEModel>;
    using ArticleReply = std::function<void(const Article&)>;
    // The reader's steps through a list's found articles: on the main queue
    // the shown one is looked up among the list's searchResults() by its
    // stored number, and step (given the list, that article or none, and the
    // direction) answers with the one to show; a gone list answers none.
    template <class List>
    static shell::RBRouter::NavOptions resultsNavigation(
        std::weak_ptr<List> weak, std::function<void(List&, const Article&, std::int64_t, ArticleReply)> step) {
        return [weak, step](const shell::RBReadModelPtr& current, std::int64_t direction,
                            std::function<void(const shell::RBReadModelPtr&)> completion) {
            ArticleReply reply = [completion](const Article& next) {
                if (completion) completion(modelOf(next));
            };
            const auto nid = current ? current->qxemode() : std::nullopt;
            corvik::QXDispatch::ASYN_Main([weak, step, nid, direction, reply] {
                auto self = weak.lock();
                if (!self || !nid) return reply(nullptr);
                Article article;
                for (const auto& r : self->searchResults())
                    if (r.article && nidOf(r.article) == nid) article = r.article;
                step(*self, article, direction, reply);
            });
        };
    }
};

}  // namespace lunvex::ui
