// The home list's search: sources of the list by name (type 0) and articles
// of all sources by keyword (type 1), paged; the reader's stepping through
// the article results; the actions on article results. An answer is kept
// only while its generation is still the search's: a newer keyword, a type
// change or the end of the search makes every older answer stale.
#include <algorithm>
#include <cctype>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelDb.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/RBSourceArticleReader.h"
#include "app/ui/sources/home/RBMainViewController.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A folder answers for itself; other sources by title, subtitle and address.
bool matches(const RBRssProtocol& source, const std::string& key) {
    if (auto* folder = dynamic_cast<const RBSourceAggregateItem*>(&source)) return folder->matcheSearchKey(key);
    const std::string k = lower(key);
    for (const std::string& text : {source.title(), source.subTitle(), source.rssUrl()})
        if (lower(text).find(k) != std::string::npos) return true;
    return false;
}

OptInt lastNid(const std::vector<RBMainViewController::SearchResult>& results) {
    if (results.empty() || !results.back().article) return std::nullopt;
    const auto& db = results.back().article->cacheDBObject();
    return db ? db->dbNid() : std::nullopt;
}

}  // namespace

std::int64_t RBMainViewController::searchType() const {
    std::lock_guard lock(searchLocker_);
    return searchType_;
}

std::optional<std::string> RBMainViewController::keyword() const {
    std::lock_guard lock(searchLocker_);
    return keyword_;
}

std::vector<RBMainViewController::SearchResult> RBMainViewController::searchResults() const {
    std::lock_guard lock(searchLocker_);
    return results_;
}

void RBMainViewController::setSearchNextMoreCount(std::int64_t count) {
    if (count == searchNextMoreCount_) return;
    searchNextMoreCount_ = count;
    if (auto p = peer()) p->searchResultsChanged();
}

void RBMainViewController::searchEndClean() {
    {
        std::lock_guard lock(searchLocker_);
        keyword_.reset();
        results_.clear();
        ++*searchGeneration_;
    }
    setSearchNextMoreCount(0);
    if (auto p = peer()) p->searchResultsChanged();
}

void RBMainViewController::updateSearchResults(const std::string& text) {
    const std::string key = trimmed(text);
    std::int64_t type = 0;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(searchLocker_);
        if (!key.empty() && keyword_ && *keyword_ == key) return;
        if (key.empty()) {
            keyword_.reset();
            results_.clear();
        } else {
            keyword_ = key;
        }
        type = searchType_;
        generation = ++*searchGeneration_;
    }
    if (key.empty()) {
        setSearchNextMoreCount(0);
        if (auto p = peer()) p->searchResultsChanged();
        return;
    }
    runSearch(key, type, generation);
}

void RBMainViewController::searchTypeChange(std::int64_t type) {
    {
        std::lock_guard lock(searchLocker_);
        searchType_ = type;
        keyword_.reset();
        results_.clear();
        ++*searchGeneration_;
    }
    if (auto p = peer()) {
        p->searchTextCleared();
        p->searchResultsChanged();
    }
    setSearchNextMoreCount(0);
}

std::vector<RBMainViewController::Row> RBMainViewController::_searchSiteKeyword(const std::string& keyword) const {
    std::vector<Row> out;
    for (const auto& s : dataSourceList())
        if (s && matches(*s, keyword)) out.push_back(s);
    return out;
}

void RBMainViewController::runSearch(const std::string& keyword, std::int64_t type, std::uint64_t generation) {
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    auto gen = searchGeneration_;
    // Keeps an answer only while it is the search's newest.
    auto deliver = [weak, gen, generation](std::vector<SearchResult> results, std::int64_t more, std::int64_t shown) {
        corvik::QXDispatch::ASYN_Main([weak, gen, generation, results = std::move(results), more, shown]() mutable {
            auto self = weak.lock();
            if (!self || gen->load() != generation) return;
            {
                std::lock_guard lock(self->searchLocker_);
                self->results_ = std::move(results);
            }
            self->setSearchNextMoreCount(more);
            if (auto p = self->peer()) {
                p->searchResultsChanged();
                if (shown >= 0) {
                    std::string text = yw::localized("找到[%@]");
                    if (auto at = text.find("%@"); at != std::string::npos)
                        text.replace(at, 2, std::to_string(more + shown));
                    p->showMessage(text);
                }
            }
        });
    };
    if (type == 0) {
        corvik::QXDispatch::ASYN_UIBg([weak, keyword, deliver] {
            auto self = weak.lock();
            if (!self) return;
            std::vector<SearchResult> results;
            for (auto& s : self->_searchSiteKeyword(keyword)) results.push_back({s, nullptr});
            deliver(std::move(results), 0, -1);
        });
        return;
    }
    auto mg = manager();
    if (!mg) return;
    auto settings = Settings::set();
    const bool reverse = settings->listReverseOrder();
    const std::int64_t filters = settings->getSearchModelsFilters();
    corvik::QXDispatch::ASYN_UIBg([mg, keyword, reverse, filters, gen, generation, deliver] {
        mg->queryDBModelsKeyword(
            keyword, nullptr, OptInt(0), kFirstSearchPage, 0, reverse, filters, std::nullopt,
            [gen, generation](const std::string&) { return gen->load() != generation; },
            [deliver](const std::string&, const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t,
                      RBSourceManager::ModelList& page, std::int64_t, std::int64_t after, bool) {
                std::vector<SearchResult> results;
                for (auto& m : page) results.push_back({nullptr, m});
                const auto shown = static_cast<std::int64_t>(results.size());
                deliver(std::move(results), after, shown);
            });
    });
}

void RBMainViewController::asyn_loadSearchNext(std::function<void(long, const ArticlePtr&)> completion) {
    auto none = [completion] {
        if (completion) corvik::QXDispatch::ASYN_MainForce([completion] { completion(0, nullptr); });
    };
    std::optional<std::string> key;
    OptInt nid;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(searchLocker_);
        key = keyword_;
        if (searchType_ == 1) nid = lastNid(results_);
        generation = searchGeneration_->load();
    }
    auto mg = manager();
    if (pageLoading_ || searchNextMoreCount_ <= 0 || !key || key->empty() || !nid || *nid <= 0 || !mg) {
        none();
        return;
    }
    pageLoading_ = true;
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    auto gen = searchGeneration_;
    auto settings = Settings::set();
    const bool reverse = settings->listReverseOrder();
    const std::int64_t filters = settings->getSearchModelsFilters();
    corvik::QXDispatch::ASYN_UIBg([weak, mg, key = *key, nid, reverse, filters, gen, generation, completion] {
        mg->queryDBModelsKeyword(
            key, nullptr, nid, kNextSearchPage, 2, reverse, filters, std::nullopt,
            [weak, gen, generation](const std::string&) { return weak.expired() || gen->load() != generation; },
            [weak, gen, generation, completion](const std::string&, const RBRssPtr&, const OptInt&, std::uint64_t,
                                                std::int64_t, RBSourceManager::ModelList& page, std::int64_t,
                                                std::int64_t after, bool) {
                std::vector<ArticlePtr> added(page.begin(), page.end());
                corvik::QXDispatch::ASYN_MainForce([weak, gen, generation, completion, added, after] {
                    auto self = weak.lock();
                    if (self) self->pageLoading_ = false;
                    if (!self || gen->load() != generation || added.empty()) {
                        if (completion) completion(0, nullptr);
                        return;
                    }
                    {
                        std::lock_guard lock(self->searchLocker_);
                        for (auto& m : added) self->results_.push_back({nullptr, m});
                    }
                    self->setSearchNextMoreCount(after);
                    if (auto p = self->peer()) p->searchResultsChanged();
                    if (completion) completion(static_cast<long>(added.size()), added.front());
                });
            });
    });
}

void RBMainViewController::searchNavigation(const ArticlePtr& current, RBReaderNavigationAction action,
                                            std::function<void(const ArticlePtr&, std::int64_t)> reply) {
    auto answer = [reply](const ArticlePtr& a, std::int64_t state) {
        corvik::QXDispatch::ASYN_Main([reply, a, state] {
            if (reply) reply(a, state);
        });
    };
    if (!current || action == RBReaderNavigationAction::None) {
        answer(nullptr, kRBReaderNavigationCannot);
        return;
    }
    std::optional<std::size_t> at;
    ArticlePtr neighbour;
    bool wasLast = false;
    {
        std::lock_guard lock(searchLocker_);
        for (std::size_t i = 0; i < results_.size(); ++i)
            if (results_[i].article == current) at = i;
        if (at) {
            const std::size_t i = *at;
            auto articleAt = [&](std::size_t j) { return j < results_.size() ? results_[j].article : nullptr; };
            if (action == RBReaderNavigationAction::DeleteAndMove) {
                neighbour = articleAt(i + 1);
                if (!neighbour && i > 0) {
                    neighbour = articleAt(i - 1);
                    wasLast = true;
                }
            } else if (action == RBReaderNavigationAction::Previous) {
                neighbour = i > 0 ? articleAt(i - 1) : nullptr;
            } else {
                neighbour = articleAt(i + 1);
                wasLast = !neighbour;
            }
        }
    }
    if (!at) {
        answer(nullptr, kRBReaderNavigationNotInList);
        return;
    }
    if (action == RBReaderNavigationAction::DeleteAndMove) {
        {
            std::lock_guard lock(searchLocker_);
            if (*at < results_.size() && results_[*at].article == current)
                results_.erase(results_.begin() + static_cast<long>(*at));
        }
        if (auto p = peer()) p->searchRowDeleted(static_cast<long>(*at));
    }
    if (wasLast && searchNextMoreCount_ > 0) {
        asyn_loadSearchNext([answer, neighbour, action](long added, const ArticlePtr& first) {
            if (added > 0) return answer(first, kRBReaderNavigationFound);
            const bool keep = action == RBReaderNavigationAction::DeleteAndMove && neighbour;
            answer(keep ? neighbour : nullptr, keep ? kRBReaderNavigationFound : kRBReaderNavigationNone);
        });
        return;
    }
    answer(neighbour, neighbour ? kRBReaderNavigationFound : kRBReaderNavigationNone);
}

void RBMainViewController::didSelectSearchRow(long row) {
    const auto results = searchResults();
    if (row < 0 || row >= static_cast<long>(results.size())) return;
    const auto& r = results[static_cast<std::size_t>(row)];
    if (r.source) {
        gotoSelectItemContent(r.source);
        return;
    }
    if (!r.article) return;
    if (openArticle) {
        openArticle(r.article);
        return;
    }
    // The reader steps through the results by asking the list.
    RBSourceArticleReader::open(
        r.article, RBSourceArticleReader::resultsNavigation<RBMainViewController>(
                       weak_from_this(), [](RBMainViewController& self, const ArticlePtr& article,
                                            std::int64_t direction, const RBSourceArticleReader::ArticleReply& reply) {
                           self.searchNavigation(article, readerNavigationActionFromDirection(direction),
                                                 [reply](const ArticlePtr& next, std::int64_t) { reply(next); });
                       }));
}

namespace {
RBMainViewController::ArticlePtr articleAtRow(const std::vector<RBMainViewController::SearchResult>& results,
                                              long row) {
    return row >= 0 && row < static_cast<long>(results.size()) ? results[static_cast<std::size_t>(row)].article
                                                               : nullptr;
}
}  // namespace

void RBMainViewController::_marksFavorSearchRow(long row, std::function<void(const ArticlePtr&, bool)> completion) {
    auto article = articleAtRow(searchResults(), row);
    auto mg = manager();
    if (!article || !mg) {
        if (completion) completion(article, false);
        return;
    }
    if (auto p = peer()) p->setInteractionEnabled(false);
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    mg->trySaveModelFavor(article, !article->favored(), [weak, completion](const ArticlePtr& a, bool ok) {
        if (auto self = weak.lock())
            if (auto p = self->peer()) {
                if (ok) p->searchResultsChanged();
                p->setInteractionEnabled(true);
            }
        if (completion) completion(a, ok);
    });
}

void RBMainViewController::_marksReadmarkSearchRow(long row,
                                                   std::function<void(const ArticlePtr&, bool)> completion) {
    auto article = articleAtRow(searchResults(), row);
    auto mg = manager();
    if (!article || !mg) {
        if (completion) completion(article, false);
        return;
    }
    if (auto p = peer()) p->setInteractionEnabled(false);
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    mg->trySaveModelMarkReaded(article, !article->readed(), [weak, completion](const ArticlePtr& a, bool ok) {
        if (auto self = weak.lock())
            if (auto p = self->peer()) {
                if (ok) p->searchResultsChanged();
                p->setInteractionEnabled(true);
            }
        if (completion) completion(a, ok);
    });
}

void RBMainViewController::_removeSearchRow(long row, std::function<void(const ArticlePtr&, bool)> completion) {
    auto article = articleAtRow(searchResults(), row);
    auto mg = manager();
    if (!article || !mg) {
        if (completion) completion(article, false);
        return;
    }
    if (auto p = peer()) p->setInteractionEnabled(false);
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    mg->trySaveModelDelete(article, true, nullptr, [weak, completion](const ArticlePtr& a, bool ok) {
        auto self = weak.lock();
        if (self && ok) {
            // By identity: the results may have moved since the row was read.
            std::optional<long> at;
            {
                std::lock_guard lock(self->searchLocker_);
                for (std::size_t i = 0; i < self->results_.size(); ++i)
                    if (self->results_[i].article == a) {
                        self->results_.erase(self->results_.begin() + static_cast<long>(i));
                        at = static_cast<long>(i);
                        break;
                    }
            }
            if (at)
                if (auto p = self->peer()) p->searchRowDeleted(*at);
        }
        if (self)
            if (auto p = self->peer()) p->setInteractionEnabled(true);
        if (completion) completion(a, ok);
    });
}

}  // namespace lunvex::ui
