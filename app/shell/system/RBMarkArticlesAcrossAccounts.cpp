#include "app/shell/system/RBMarkArticlesAcrossAccounts.h"

#include <map>
#include <set>
#include <string>

namespace lunvex::shell {

RBArticles RBMarkArticlesAcrossAccounts(const RBArticles& articles, const RBArticleStatusKey& statusKey, bool flag) {
    return RBMarkArticlesAcrossAccounts(accounts::RBAccountManager::shared(), articles, statusKey, flag);
}

RBArticles RBMarkArticlesAcrossAccounts(accounts::RBAccountManager& manager, const RBArticles& articles,
                                        const RBArticleStatusKey& statusKey, bool flag) {
    // The input is a set: an article listed twice is handed on once.
    std::map<std::string, RBArticles> byAccount;
    std::set<const RBArticle*> seen;
    for (const auto& article : articles) {
        if (!article || !article->accountID) continue;
        if (!seen.insert(article.get()).second) continue;
        byAccount[*article->accountID].push_back(article);
    }

    RBArticles changed;
    std::set<const RBArticle*> inResult;
    for (const auto& [accountID, own] : byAccount) {
        auto account = manager.existingAccountWith(accountID);
        if (!account) continue;
        auto marked = account->markArticles(own, statusKey, flag);
        if (!marked) continue;
        for (const auto& article : *marked)
            if (article && inResult.insert(article.get()).second) changed.push_back(article);
    }
    return changed;
}

}  // namespace lunvex::shell
