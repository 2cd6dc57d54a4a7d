// The folder screen's search: the folder's feeds by name (type 0) and its
// articles by keyword (type 1, a first page of 50, then pages of 10), and the
// reader's stepping through the found articles. An answer counts only while
// the search still asks the same keyword in the same scope.
#include <cctype>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelDb.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/RBSourceArticleReader.h"
#include "app/ui/sources/lists/RBComSourcesController.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

namespace com_sources_search_detail {

std::string lowered(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimText(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace com_sources_search_detail

namespace cssd = com_sources_search_detail;

std::int64_t RBComSourcesController::searchType() const {
    std::lock_guard lock(searchLocker_);
    return searchType_;
}

std::optional<std::string> RBComSourcesController::keyword() const {
    std::lock_guard lock(searchLocker_);
    return keyword_;
}

std::vector<RBComSourcesController::SearchResult> RBComSourcesController::searchResults() const {
    std::lock_guard lock(searchLocker_);
    return results_;
}

int RBComSourcesController::footerState() const {
    if (!hasFooter_ || searchType() == 0) return 0;
    return noMoreData_ ? 2 : 1;
}

void RBComSourcesController::RB_didPresentSearchController() { setSearchNextMoreCount(0); }

void RBComSourcesController::RB_didDismissSearchController() { searchEndClean(); }

void RBComSourcesController::searchEndClean() {
    {
        std::lock_guard lock(searchLocker_);
        keyword_.reset();
        results_.clear();
    }
    setSearchNextMoreCount(0);
    if (auto p = peer()) p->searchResultsChanged();
}

void RBComSourcesController::setSearchNextMoreCount(std::int64_t count) {
    if (count == searchNextMoreCount_) return;
    searchNextMoreCount_ = count;
    if (count <= 0) {
        if (hasFooter_) noMoreData_ = true;
    } else {
        hasFooter_ = true;
        noMoreData_ = false;
    }
    if (auto p = peer()) p->searchResultsChanged();
}

void RBComSourcesController::searchModelsTotal(std::int64_t total) {
    std::string text = yw::localized("找到[%@]");
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, std::to_string(total));
    if (auto p = peer()) p->hudInfo(text);
}

void RBComSourcesController::searchTypeChange(std::int64_t type) {
    {
        std::lock_guard lock(searchLocker_);
        searchType_ = type;
        keyword_.reset();
        results_.clear();
    }
    if (auto p = peer()) {
        p->searchTextCleared();
        p->searchResultsChanged();
    }
    setSearchNextMoreCount(0);
}

void RBComSourcesController::RB_updateSearchResultsForSearchController(const std::string& text) {
    const std::string key = cssd::trimText(text);
    if (key.empty()) {
        {
            std::lock_guard lock(searchLocker_);
            keyword_.reset();
            results_.clear();
        }
        if (auto p = peer()) p->searchResultsChanged();
        setSearchNextMoreCount(0);
        return;
    }
    std::int64_t type = 0;
    {
        std::lock_guard lock(searchLocker_);
        if (keyword_ && *keyword_ == key) return;
        keyword_ = key;
        type = searchType_;
    }
    std::weak_ptr<RBComSourcesController> weak = weak_from_this();
    // Still the question the search asks?
    auto current = [weak](std::int64_t t, const std::string& k) {
        auto self = weak.lock();
        if (!self) return false;
        std::lock_guard lock(self->searchLocker_);
        return self->keyword_ && *self->keyword_ == k && self->searchType_ == t;
    };
    searchSiteKeyword(
        key, type, [current](std::int64_t t, const std::string& k) { return !current(t, k); },
        [weak, current](std::int64_t t, const std::string& k, std::vector<SearchResult> results, std::int64_t more) {
            auto self = weak.lock();
            if (!self) return;
            {
                std::lock_guard lock(self->searchLocker_);
                if (!self->keyword_ || *self->keyword_ != k || self->searchType_ != t) return;
                self->results_ = std::move(results);
            }
            self->setSearchNextMoreCount(more);
            if (auto p = self->peer()) p->searchResultsChanged();
        });
}

std::vector<RBRssPtr> RBComSourcesController::_searchSiteKeyword(const std::string& keyword) const {
    std::vector<RBRssPtr> out;
    const std::string k = cssd::lowered(keyword);
    // The folder hands out a copy of its members, taken under its own lock.
    for (const auto& feed : getSourceContainsItems()) {
        if (!feed) continue;
        for (const std::string& text : {feed->title(), feed->subTitle(), feed->rssUrl()})
            if (cssd::lowered(text).find(k) != std::string::npos) {
                out.push_back(feed);
                break;
            }
    }
    return out;
}

void RBComSourcesController::searchSiteKeyword(const std::string& keyword, std::int64_t type, SearchCancel cancel,
                                               SearchCompletion completion) {
    std::weak_ptr<RBComSourcesController> weak = weak_from_this();
    auto answer = [completion](std::int64_t t, std::string k, std::vector<SearchResult> results, std::int64_t more) {
        corvik::QXDispatch::ASYN_Main([completion, t, k = std::move(k), results = std::move(results), more]() mutable {
            if (completion) completion(t, k, std::move(results), more);
        });
    };
    if (type == 0) {
        corvik::QXDispatch::ASYN_UIBg([weak, keyword, answer] {
            auto self = weak.lock();
            if (!self) return;
            std::vector<SearchResult> results;
            for (auto& s : self->_searchSiteKeyword(keyword)) results.push_back({s, nullptr});
            answer(0, keyword, std::move(results), 0);
        });
        return;
    }
    auto mg = manager();
    if (!source_ || !mg) {
        answer(type, keyword, {}, 0);
        return;
    }
    auto settings = Settings::set();
    const bool reverse = settings->listReverseOrder();
    const std::int64_t filters = settings->getSearchModelsFilters();
    corvik::QXDispatch::ASYN_UIBg([weak, mg, folder = source_, keyword, type, reverse, filters, cancel, answer] {
        mg->queryDBModelsKeyword(
            keyword, folder, std::nullopt, kFirstSearchPage, 0, reverse, filters, std::nullopt,
            [cancel, type](const std::string& k) { return cancel && cancel(type, k); },
            [weak, keyword, type, answer](const std::string& k, const RBRssPtr&, const OptInt&, std::uint64_t,
                                          std::int64_t, RBSourceManager::ModelList& page, std::int64_t,
                                          std::int64_t after, bool) {
                auto self = weak.lock();
                if (!self || k != keyword || self->keyword() != keyword) return;
                std::vector<SearchResult> results;
                for (auto& m : page) results.push_back({nullptr, m});
                const auto shown = static_cast<std::int64_t>(results.size());
                answer(type, keyword, std::move(results), after);
                corvik::QXDispatch::ASYN_Main([weak, total = after + shown] {
                    if (auto me = weak.lock()) me->searchModelsTotal(total);
                });
            });
    });
}

std::optional<std::int64_t> RBComSourcesController::_synSearchLastNid() const {
    std::lock_guard lock(searchLocker_);
    if (results_.empty() || !results_.back().article) return std::nullopt;
    return RBSourceArticleReader::nidOf(results_.back().article);
}

void RBComSourcesController::asyn_loadSearchPreOrNext(bool previous, PageCompletion completion) {
    auto nothing = [completion] {
        if (completion) corvik::QXDispatch::ASYN_MainForce([completion] { completion(false, 0, false, nullptr); });
    };
    const auto key = keyword();
    auto mg = manager();
    if (previous || pageLoading_ || searchNextMoreCount_ <= 0 || !key || key->empty() || searchType() == 0 || !mg ||
        !source_) {
        nothing();
        return;
    }
    const auto nid = _synSearchLastNid();
    if (!nid || *nid <= 0) {
        nothing();
        return;
    }
    pageLoading_ = true;
    std::weak_ptr<RBComSourcesController> weak = weak_from_this();
    auto settings = Settings::set();
    const bool reverse = settings->listReverseOrder();
    const std::int64_t filters = settings->getSearchModelsFilters();
    corvik::QXDispatch::ASYN_UIBg([weak, mg, folder = source_, key = *key, nid, reverse, filters, completion] {
        mg->queryDBModelsKeyword(
            key, folder, nid, kNextSearchPage, 2, reverse, filters, std::nullopt,
            [weak](const std::string&) { return weak.expired(); },
            [weak, completion](const std::string& k, const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t,
                               RBSourceManager::ModelList& page, std::int64_t, std::int64_t after, bool) {
                std::vector<ArticlePtr> added(page.begin(), page.end());
                corvik::QXDispatch::ASYN_MainForce([weak, completion, k, added, after] {
                    auto self = weak.lock();
                    if (self) self->pageLoading_ = false;
                    if (!self || added.empty() || self->keyword() != k) {
                        if (completion) completion(false, 0, true, nullptr);
                        return;
                    }
                    {
                        std::lock_guard lock(self->searchLocker_);
                        for (auto& m : added) self->results_.push_back({nullptr, m});
                    }
                    if (auto p = self->peer()) p->searchResultsChanged();
                    self->setSearchNextMoreCount(after);
                    if (completion) completion(false, static_cast<long>(added.size()), true, added.front());
                });
            });
    });
}

void RBComSourcesController::searchNavigation(const ArticlePtr& current, std::int64_t direction,
                                              std::function<void(const ArticlePtr&)> reply) {
    auto answer = [reply](const ArticlePtr& a) {
        corvik::QXDispatch::ASYN_Main([reply, a] {
            if (reply) reply(a);
        });
    };
    if (!current || (direction != 0 && direction != 1 && direction != -1)) {
        answer(nullptr);
        return;
    }
    const auto nid = RBSourceArticleReader::nidOf(current);
    auto same = [&](const SearchResult& r) {
        if (!r.article) return false;
        if (r.article == current) return true;
        return nid && RBSourceArticleReader::nidOf(r.article) == nid;
    };
    std::optional<std::size_t> at;
    ArticlePtr candidate;
    bool candidateIsPrevious = false;
    {
        std::lock_guard lock(searchLocker_);
        for (std::size_t i = 0; i < results_.size() && !at; ++i)
            if (same(results_[i])) at = i;
        auto articleAt = [&](std::size_t j) { return j < results_.size() ? results_[j].article : nullptr; };
        if (at) {
            if (direction == 1) {
                candidate = articleAt(*at + 1);
            } else if (direction == 0) {
                candidate = *at > 0 ? articleAt(*at - 1) : nullptr;
            } else {
                candidate = articleAt(*at + 1);
                if (!candidate && *at > 0) {
                    candidate = articleAt(*at - 1);
                    candidateIsPrevious = true;
                }
            }
        }
    }
    auto loadNext = [this, answer](ArticlePtr fallback) {
        asyn_loadSearchPreOrNext(false, [answer, fallback](bool, long added, bool, const ArticlePtr& first) {
            answer(added > 0 ? first : fallback);
        });
    };
    if (direction == 1) {
        if (candidate) return answer(candidate);
        return loadNext(nullptr);
    }
    if (direction == 0 || !at) return answer(candidate);
    // The current article left the list: its row goes too.
    {
        std::lock_guard lock(searchLocker_);
        if (*at < results_.size() && same(results_[*at])) results_.erase(results_.begin() + static_cast<long>(*at));
    }
    if (auto p = peer()) p->searchRowDeleted(static_cast<long>(*at));
    if (candidateIsPrevious && searchNextMoreCount_ > 0) return loadNext(candidate);
    answer(candidate);
}

shell::RBRouter::NavOptions RBComSourcesController::navigationBlock() {
    return RBSourceArticleReader::resultsNavigation<RBComSourcesController>(
        weak_from_this(), [](RBComSourcesController& self, const ArticlePtr& article, std::int64_t direction,
                             const RBSourceArticleReader::ArticleReply& reply) {
            if (!article) {
                // Not in the list: a next step loads the next page.
                if (direction != 1) return reply(nullptr);
                self.asyn_loadSearchPreOrNext(false, [reply](bool, long added, bool, const ArticlePtr& first) {
                    reply(added > 0 ? first : nullptr);
                });
                return;
            }
            self.searchNavigation(article, direction, reply);
        });
}

void RBComSourcesController::didSelectSearchRow(long row) {
    const auto results = searchResults();
    if (row < 0 || row >= static_cast<long>(results.size())) return;
    const auto& r = results[static_cast<std::size_t>(row)];
    if (r.source) {
        gotoSelectItemContent(r.source);
        // The search ends a moment later, once the list has opened.
        later(env_.searchHideDelay, [](RBComSourcesController& c) {
            if (auto p = c.peer()) p->hideAndClean();
        });
        return;
    }
    if (!r.article) return;
    if (auto p = peer()) p->hideKeyboard();
    if (openArticle) {
        openArticle(r.article, navigationBlock());
        return;
    }
    RBSourceArticleReader::open(r.article, navigationBlock());
}

}  // namespace lunvex::ui
