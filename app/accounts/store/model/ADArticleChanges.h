#pragma once
// ADArticleChanges: what an update of the article database stored: new,
// changed and deleted articles (any may be absent).
#include <optional>

#include "app/accounts/store/model/RBArticle.h"

namespace lunvex {

struct ADArticleChanges {
    std::optional<RBArticles> mNewArticles;
    std::optional<RBArticles> updatedArticles;
    std::optional<RBArticles> deletedArticles;
};

}  // namespace lunvex
