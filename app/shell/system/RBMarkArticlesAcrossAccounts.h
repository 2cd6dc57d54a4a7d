#pragma once
// RBMarkArticlesAcrossAccounts: sets one status (read or starred) to one value
// on articles drawn from several sync accounts. Each known account is handed
// its own articles once; articles without an account, or of an account the
// manager does not know, are left alone. Answers the articles whose status
// changed, without duplicates. Keeps no state; runs on the caller's thread,
// which must be the accounts' thread (the main thread).
#include "app/accounts/account/RBAccountManager.h"
#include "app/accounts/store/model/RBArticle.h"

namespace lunvex::shell {

// Against the shared account manager.
RBArticles RBMarkArticlesAcrossAccounts(const RBArticles& articles, const RBArticleStatusKey& statusKey, bool flag);
RBArticles RBMarkArticlesAcrossAccounts(accounts::RBAccountManager& manager, const RBArticles& articles,
                                        const RBArticleStatusKey& statusKey, bool flag);

}  // namespace lunvex::shell
