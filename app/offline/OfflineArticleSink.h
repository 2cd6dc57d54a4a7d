#pragma once
// OfflineArticleSink: how the feed update engine hands a source's newly
// saved articles to offline reading. Called on the engine's save queue,
// never from inside a data.db block.
#include <cstdint>
#include <vector>

#include "app/offline/tasks/QXNewsOfflineTasks.h"

namespace lunvex {

class OfflineArticleSink {
public:
    virtual ~OfflineArticleSink() = default;
    // The new articles (id, link, source id) of one source.
    virtual void sourceDidSaveNewArticles(std::int64_t rid, const std::vector<OfflineNewArticle>& articles) = 0;
};

}  // namespace lunvex
