// Search of the aggregate list: member feeds by name, or the aggregate's articles.
#include <algorithm>
#include <cctype>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/articles/aggregate/RBSAggregateListController.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

namespace aggregate_search_detail {

std::string trimmed(const std::string& text) {
    const char* blank = " \t\r\n";
    auto first = text.find_first_not_of(blank);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::optional<std::vector<QXFConditionEntry>> ownConditions(const RBSourceAggregateItemPtr& aggregate) {
    auto record = aggregate ? aggregate->item() : nullptr;
    auto styles = record ? record->filterStyles() : nullptr;
    return styles ? styles->dbLoadMFilterConditionList() : std::nullopt;
}

}  // namespace aggregate_search_detail

using namespace aggregate_search_detail;

std::optional<std::string> RBSAggregateListController::keyword() const {
    std::lock_guard lock(keywordMutex_);
    return keyword_;
}

bool RBSAggregateListController::isCurrentSearch(std::uint64_t generation) const {
    std::lock_guard lock(keywordMutex_);
    return keyword_ && searchGeneration_ == generation;
}

std::uint64_t RBSAggregateListController::searchGeneration() const {
    std::lock_guard lock(keywordMutex_);
    return searchGeneration_;
}

std::vector<pf::ObjectPtr> RBSAggregateListController::searchResults() {
    std::vector<pf::ObjectPtr> out;
    searchLocker().lock([&] { out = searchResults_; });
    return out;
}

void RBSAggregateListController::searchEndClean() {
    {
        std::lock_guard lock(keywordMutex_);
        keyword_.reset();
        ++searchGeneration_;
    }
    searchLocker().lock([&] { searchResults_.clear(); });
    setSearchNextMoreCount(0);
}

void RBSAggregateListController::searchTypeChange(std::int64_t type) {
    searchType_.store(type);
    searchEndClean();
    if (auto* t = table()) t->refreshControlsChanged();
}

void RBSAggregateListController::updateSearchText(const std::string& text) {
    const std::string word = trimmed(text);
    if (word.empty()) {
        searchEndClean();
        if (auto* t = table()) t->refreshControlsChanged();
        return;
    }
    {
        std::lock_guard lock(keywordMutex_);
        if (keyword_ && *keyword_ == word) return;
        keyword_ = word;
        ++searchGeneration_;
    }
    const std::int64_t type = searchType_.load();
    const std::uint64_t generation = searchGeneration();
    auto weak = weakSelf<RBSAggregateListController>();
    searchSiteKeyword(
        word, type,
        [weak, generation](std::int64_t, const std::string&) {
            auto self = weak.lock();
            return !self || !self->isCurrentSearch(generation);
        },
        [weak, generation](std::int64_t, const std::string&, const std::vector<pf::ObjectPtr>& results,
                           std::int64_t further) {
            auto self = weak.lock();
            if (!self || !self->isCurrentSearch(generation)) return;
            self->searchLocker().lock([&] { self->searchResults_ = results; });
            self->setSearchNextMoreCount(further);
            if (auto* t = self->table()) t->refreshControlsChanged();
        });
}

std::vector<RBSourceItemPtr> RBSAggregateListController::_searchSiteKeyword(const std::string& word) {
    std::vector<RBSourceItemPtr> out;
    auto aggregate = getRssSourceAggregate();
    if (!aggregate) return out;
    const std::string key = lowered(word);
    for (auto& feed : aggregate->sourceItems())
        if (feed && lowered(feed->title()).find(key) != std::string::npos) out.push_back(feed);
    return out;
}

void RBSAggregateListController::searchSiteKeyword(const std::string& word, std::int64_t type, SearchCancel cancel,
                                                   SearchCompletion completion) {
    auto weak = weakSelf<RBSAggregateListController>();
    const bool reverse = modelListDBReverseOrder();
    const std::uint64_t generation = searchGeneration();
    corvik::QXDispatch::ASYN_UIBg([weak, word, type, cancel, completion, reverse, generation] {
        auto self = weak.lock();
        if (!self) return;
        if (!self->articleSearch(type)) {
            std::vector<pf::ObjectPtr> feeds;
            for (auto& f : self->_searchSiteKeyword(word)) feeds.push_back(f);
            corvik::QXDispatch::ASYN_MainForce([type, word, feeds, completion] {
                if (completion) completion(type, word, feeds, 0);
            });
            return;
        }
        auto aggregate = self->getRssSourceAggregate();
        auto mg = aggregate ? aggregate->sourceManager() : nullptr;
        if (!mg) return;
        mg->queryDBModelsKeyword(
            word, aggregate, std::nullopt, 30, 0, reverse, Settings::set()->getSearchModelsFilters(),
            ownConditions(aggregate), [cancel, type](const std::string& k) { return cancel && cancel(type, k); },
            [&](const std::string& asked, const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t,
                std::vector<QXEModelPtr>& page, std::int64_t, std::int64_t after, bool) {
                if (asked != word || !self->isCurrentSearch(generation)) return;
                std::vector<pf::ObjectPtr> results(page.begin(), page.end());
                const std::int64_t further = std::max<std::int64_t>(after, 0);
                corvik::QXDispatch::ASYN_MainForce([weak, type, word, results, further, completion] {
                    auto me = weak.lock();
                    if (!me) return;
                    if (completion) completion(type, word, results, further);
                    const std::int64_t total = further + static_cast<std::int64_t>(results.size());
                    if (me->searchModelsTotal) {
                        me->searchModelsTotal(total);
                    } else if (auto* t = me->table()) {
                        std::string text = yw::localized("找到[%@]");
                        if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, std::to_string(total));
                        t->showInfo(text);
                    }
                });
            });
    });
}

void RBSAggregateListController::asyn_loadSearchPreOrNext(bool previous, SearchPageCompletion completion) {
    auto fail = [completion] {
        corvik::QXDispatch::ASYN_MainForce([completion] {
            if (completion) completion(false, 0, false, nullptr);
        });
    };
    const auto word = keyword();
    const std::int64_t type = searchType_.load();
    const std::uint64_t generation = searchGeneration();
    if (previous || searchNextMoreCount_ <= 0 || !word || word->empty() || !articleSearch(type)) return fail();
    OptInt last;
    searchLocker().lock([&] {
        if (searchResults_.empty()) return;
        if (auto m = std::dynamic_pointer_cast<QXEModel>(searchResults_.back())) last = articleNid(*m);
    });
    if (!last || *last <= 0) return fail();
    auto weak = weakSelf<RBSAggregateListController>();
    const bool reverse = modelListDBReverseOrder();
    corvik::QXDispatch::ASYN_UIBg([weak, word = *word, generation, last, reverse, completion, fail] {
        auto self = weak.lock();
        auto aggregate = self ? self->getRssSourceAggregate() : nullptr;
        auto mg = aggregate ? aggregate->sourceManager() : nullptr;
        if (!mg) return fail();
        bool appended = false;
        mg->queryDBModelsKeyword(
            word, aggregate, last, 10, 2, reverse, Settings::set()->getSearchModelsFilters(), ownConditions(aggregate),
            [weak, generation](const std::string&) {
                auto me = weak.lock();
                return !me || !me->isCurrentSearch(generation);
            },
            [&](const std::string& asked, const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t,
                std::vector<QXEModelPtr>& page, std::int64_t, std::int64_t after, bool) {
                if (asked != word || page.empty()) return;
                // Checked and appended in one step: a new search empties the results under the same lock.
                self->searchLocker().lock([&] {
                    if (!self->isCurrentSearch(generation)) return;
                    appended = true;
                    self->searchResults_.insert(self->searchResults_.end(), page.begin(), page.end());
                });
                if (!appended) return;
                const long count = static_cast<long>(page.size());
                auto first = page.front();
                const std::int64_t further = std::max<std::int64_t>(after, 0);
                corvik::QXDispatch::ASYN_MainForce([weak, count, first, further, completion] {
                    auto me = weak.lock();
                    if (!me) return;
                    me->setSearchNextMoreCount(further);
                    if (auto* t = me->table()) t->refreshControlsChanged();
                    if (completion) completion(false, count, true, first);
                });
            });
        if (!appended) fail();
    });
}

void RBSAggregateListController::setSearchNextMoreCount(std::int64_t n) {
    if (n == searchNextMoreCount_) return;
    searchNextMoreCount_ = n;
    if (n <= 0) {
        if (searchFooter_.installed) searchFooter_.state = RBRefreshControl::State::NoMoreData;
        return;
    }
    if (!searchFooter_.installed) {
        searchFooter_.installed = true;
        auto weak = weakSelf<RBSAggregateListController>();
        searchFooter_.action = [weak] {
            if (auto self = weak.lock())
                self->asyn_loadSearchPreOrNext(false, [weak](bool, long, bool, const QXEModelPtr&) {
                    if (auto me = weak.lock(); me && me->searchFooter_.refreshing())
                        me->searchFooter_.state = RBRefreshControl::State::Idle;
                });
        };
    } else if (searchFooter_.state == RBRefreshControl::State::NoMoreData) {
        searchFooter_.state = RBRefreshControl::State::Idle;
    }
}

}  // namespace lunvex::ui
