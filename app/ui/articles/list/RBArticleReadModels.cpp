#include "app/ui/articles/list/RBArticleReadModels.h"

#include <mutex>

namespace lunvex::ui {

namespace {
std::mutex& readModelFactoryMutex() {
    static std::mutex m;
    return m;
}
RBArticleReadModelFactory& readModelFactorySlot() {
    static RBArticleReadModelFactory f;
    return f;
}
RBArticleSourceReadModelFactory& sourceReadModelFactorySlot() {
    static RBArticleSourceReadModelFactory f;
    return f;
}
}  // namespace

void setArticleReadModelFactory(RBArticleReadModelFactory factory) {
    std::lock_guard lock(readModelFactoryMutex());
    readModelFactorySlot() = std::move(factory);
}

void setArticleSourceReadModelFactory(RBArticleSourceReadModelFactory factory) {
    std::lock_guard lock(readModelFactoryMutex());
    sourceReadModelFactorySlot() = std::move(factory);
}

shell::RBReadModelPtr articleReadModel(const QXEModelPtr& article) {
    if (!article) return nullptr;
    RBArticleReadModelFactory f;
    {
        std::lock_guard lock(readModelFactoryMutex());
        f = readModelFactorySlot();
    }
    return f ? f(article) : nullptr;
}

shell::RBReadModelPtr articleReadModel(const RBArticleReadRequest& request) {
    if (!request.article) return nullptr;
    RBArticleSourceReadModelFactory f;
    {
        std::lock_guard lock(readModelFactoryMutex());
        f = sourceReadModelFactorySlot();
    }
    return f ? f(request) : articleReadModel(request.article);
}

}  // namespace lunvex::ui
