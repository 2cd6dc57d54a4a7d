// The asynchronous random pick of recommended articles.
#include "app/feeds/newsdb/QXNewsManager.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

void QXNewsManager::asynGetDBRecommendModelsRandom(
    std::int64_t count, std::function<void(std::int64_t, std::vector<QXEModelPtr>)> completion) {
    auto self = shared_from_this();
    pf::DispatchQueue::global(pf::QoS::Default)->async([self, count, completion = std::move(completion)] {
        auto models = self->getDBRecommendModelsRandom(count);
        if (completion) completion(count, std::move(models));
    });
}

}  // namespace lunvex
