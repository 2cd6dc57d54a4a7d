#include "app/ui/sources/lists/RBComSourcesController.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelDb.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/RBSourceArticleReader.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

namespace com_sources_detail {

// Posted by feeds and folders once some of their articles were deleted.
constexpr const char* kArticlesDestroyedNotification = "__RBSourceItemArticleDestoryNotification__";

template <typename T>
std::optional<std::size_t> indexOf(const std::vector<T>& list, const std::function<bool(const T&)>& is) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (is(list[i])) return i;
    return std::nullopt;
}

}  // namespace com_sources_detail

namespace csdt = com_sources_detail;

std::shared_ptr<RBComSourcesController> RBComSourcesController::make(FolderPtr source, Environment environment) {
    return std::shared_ptr<RBComSourcesController>(new RBComSourcesController(std::move(source), std::move(environment)));
}

RBComSourcesController::RBComSourcesController(FolderPtr source, Environment environment)
    : source_(std::move(source)), env_(std::move(environment)) {
    searchTypeList_ = {yw::localized("Feeds"), yw::localized("Article")};
}

RBComSourcesController::~RBComSourcesController() {
    for (auto token : tokens_) center().removeObserver(token);
}

std::shared_ptr<RBSourceManager> RBComSourcesController::manager() const {
    return env_.manager ? env_.manager : RBSourceManager::mg();
}

pf::NotificationCenter& RBComSourcesController::center() const {
    return env_.center ? *env_.center : pf::NotificationCenter::defaultCenter();
}

void RBComSourcesController::later(std::chrono::milliseconds delay,
                                   std::function<void(RBComSourcesController&)> work) {
    std::weak_ptr<RBComSourcesController> weak = weak_from_this();
    pf::DispatchQueue::main()->after(std::chrono::duration<double>(delay).count(), [weak, work = std::move(work)] {
        if (auto self = weak.lock()) work(*self);
    });
}

// ---------------------------------------------------------------- the folder

RBRssPtr RBComSourcesController::getRssSource() const { return source_; }

std::string RBComSourcesController::getRssSourceTitle() const { return source_ ? source_->title() : std::string(); }

std::vector<RBSourceItemPtr> RBComSourcesController::frequentReadingfeeds() const {
    return source_ ? source_->frequentReadingfeeds() : std::vector<RBSourceItemPtr>{};
}

std::vector<RBSourceItemPtr> RBComSourcesController::getSourceContainsItems() const {
    return source_ ? source_->sourceItems() : std::vector<RBSourceItemPtr>{};
}

std::string RBComSourcesController::navigationTitle() const {
    const auto title = getRssSourceTitle();
    return title.empty() ? yw::localized("列表") : title;
}

std::string RBComSourcesController::rightNavButtonImage() const {
    return source_ ? "theme_nav_bar_more_icon_tint" : std::string();
}

void RBComSourcesController::rightNavButtonAction() {
    if (source_) shell::RBRouter::RouterToRSSSourceSets(source_);
}

void RBComSourcesController::gotoSelectItemContent(const RBRssPtr& source) {
    if (source) shell::RBRouter::RouterToRSSContentList(source);
}

void RBComSourcesController::setUpdataSource() {
    if (!source_) return;
    for (auto& feed : frequentReadingfeeds()) dataSource_.push_back(feed);
}

// ---------------------------------------------------------------- life cycle

void RBComSourcesController::viewDidLoad() {
    if (loaded_) return;
    loaded_ = true;
    std::weak_ptr<RBComSourcesController> weak = weak_from_this();
    auto observe = [&](const char* name, std::function<void(RBComSourcesController&, const pf::Notification&)> fn) {
        tokens_.push_back(center().addObserver(name, nullptr, nullptr, [weak, fn](const pf::Notification& n) {
            corvik::QXDispatch::ASYN_Main([weak, fn, n] {
                if (auto self = weak.lock()) fn(*self, n);
            });
        }));
    };
    observe(csdt::kArticlesDestroyedNotification,
            [](RBComSourcesController& c, const pf::Notification&) { c.shouldCheckDataSourceDestroyModels(); });
    observe(kRSMUserSourceDelNotification,
            [](RBComSourcesController& c, const pf::Notification& n) { c.sourceDeletedNotification(n); });
    setUpdataSource();
}

// ---------------------------------------------------------------- the main list

std::vector<RBRssPtr> RBComSourcesController::dataSource() const { return dataSource_; }

std::optional<long> RBComSourcesController::rowOf(const RBRssPtr& source) const {
    auto at = std::find(dataSource_.begin(), dataSource_.end(), source);
    if (at == dataSource_.end()) return std::nullopt;
    return static_cast<long>(at - dataSource_.begin());
}

void RBComSourcesController::didSelectRow(long row, bool inSearch) {
    if (inSearch) {
        didSelectSearchRow(row);
        return;
    }
    if (row >= 0 && row < static_cast<long>(dataSource_.size()))
        gotoSelectItemContent(dataSource_[static_cast<std::size_t>(row)]);
}

void RBComSourcesController::removeFromMainList(const RBRssPtr& source) {
    auto at = rowOf(source);
    if (!at) return;
    dataSource_.erase(dataSource_.begin() + *at);
    if (auto p = peer()) p->deleteRow(*at);
}

// ---------------------------------------------------------------- notifications

void RBComSourcesController::sourceDeletedNotification(const pf::Notification& notification) {
    auto object = std::dynamic_pointer_cast<RBRssProtocol>(notification.object);
    if (!object || userDel_) return;
    if (source_ && object == std::static_pointer_cast<RBRssProtocol>(source_)) {
        closeVc_ = true;
        if (auto p = peer()) p->closeScreen();
        return;
    }
    bool resultsChanged = false;
    {
        std::lock_guard lock(searchLocker_);
        if (searchType_ == 0) {
            auto before = results_.size();
            results_.erase(std::remove_if(results_.begin(), results_.end(),
                                          [&](const SearchResult& r) { return r.source == object; }),
                           results_.end());
            resultsChanged = before != results_.size();
        }
    }
    if (resultsChanged)
        if (auto p = peer()) p->searchResultsChanged();
    removeFromMainList(object);
}

void RBComSourcesController::shouldCheckDataSourceDestroyModels() {
    bool removed = false;
    {
        std::lock_guard lock(searchLocker_);
        if (results_.empty()) return;
        auto before = results_.size();
        results_.erase(std::remove_if(results_.begin(), results_.end(),
                                      [](const SearchResult& r) { return r.article && !r.article->isOnDB(); }),
                       results_.end());
        removed = before != results_.size();
    }
    if (removed)
        if (auto p = peer()) p->searchResultsChanged();
}

// ---------------------------------------------------------------- marks and removal

void RBComSourcesController::_marksReaded(bool read, const RBRssPtr& source, Completion completion) {
    if (bMarkReadedDoing_) {
        if (completion) completion(true);
        if (auto p = peer()) p->hudInfo(yw::localized("请稍后..."));
        return;
    }
    auto feed = std::dynamic_pointer_cast<RBSourceItem>(source);
    if (!feed) {
        if (completion) completion(false);
        return;
    }
    bMarkReadedDoing_ = true;
    std::weak_ptr<RBComSourcesController> weak = weak_from_this();
    feed->asynMakeRead(read, [weak, completion](const RBRssPtr&, bool, std::int64_t, bool ok) {
        corvik::QXDispatch::ASYN_Main([weak, completion, ok] {
            if (auto self = weak.lock()) self->bMarkReadedDoing_ = false;
            if (completion) completion(ok);
        });
    });
}

void RBComSourcesController::_removeTableViewIndexPath(long row, bool inSearch, Completion completion) {
    auto p = peer();
    if (!p) {
        if (completion) completion(false);
        return;
    }
    std::weak_ptr<RBComSourcesController> weak = weak_from_this();
    p->actionSheet({yw::localized("从兴趣夹中删除"), yw::localized("删除并且取消订阅")},
                   [weak, row, inSearch, completion](long index) {
                       auto self = weak.lock();
                       if (!self || (index != 2 && index != 3)) {
                           if (completion) completion(false);
                           return;
                       }
                       self->private_removeTableViewAndDeleteFromDB(index == 3, row, inSearch, completion);
                   });
}

void RBComSourcesController::private_removeTableViewAndDeleteFromDB(bool unsubscribe, long row, bool inSearch,
                                                                    Completion completion) {
    RBRssPtr object;
    if (inSearch) {
        std::lock_guard lock(searchLocker_);
        if (row >= 0 && row < static_cast<long>(results_.size())) object = results_[static_cast<std::size_t>(row)].source;
    } else if (row >= 0 && row < static_cast<long>(dataSource_.size())) {
        object = dataSource_[static_cast<std::size_t>(row)];
    }
    auto feed = std::dynamic_pointer_cast<RBSourceItem>(object);
    auto mg = manager();
    if (!feed || !mg || !source_) {
        if (completion) completion(false);
        return;
    }
    userDel_ = true;
    if (auto p = peer()) p->setInteractionEnabled(false);
    std::weak_ptr<RBComSourcesController> weak = weak_from_this();
    // The store writes run off the main thread; the view stays locked meanwhile.
    corvik::QXDispatch::ASYN_UIBg([weak, mg, feed, folder = source_, unsubscribe, inSearch, completion] {
        bool removed = false;
        mg->removeSourceItems({feed}, folder,
                              [&removed](const std::vector<RBSourceItemPtr>&, std::int64_t, std::int64_t, std::int64_t,
                                         bool ok) { removed = ok; });
        bool unsubscribed = true;
        if (removed && unsubscribe) unsubscribed = mg->deleteSourceItem(feed);
        corvik::QXDispatch::ASYN_MainForce([weak, feed, removed, unsubscribed, inSearch, completion] {
            auto self = weak.lock();
            if (!self) {
                if (completion) completion(removed);
                return;
            }
            auto p = self->peer();
            if (!removed && p) p->hudFail(yw::localized("Failure"));
            if (removed && self->sourceItemRemoveFromList) self->sourceItemRemoveFromList(feed);
            // The feed is no member any more: its row goes even when the unsubscribe failed.
            if (!unsubscribed && p) p->hudFail(yw::localized("Failure"));
            if (removed) {
                const RBRssPtr gone = feed;
                if (inSearch) {
                    std::optional<std::size_t> at;
                    {
                        std::lock_guard lock(self->searchLocker_);
                        at = csdt::indexOf<SearchResult>(self->results_,
                                                   [&](const SearchResult& r) { return r.source == gone; });
                        if (at) self->results_.erase(self->results_.begin() + static_cast<long>(*at));
                    }
                    if (at && p) p->searchRowDeleted(static_cast<long>(*at));
                    // It leaves the main list too, wherever it stands there.
                    auto main = self->rowOf(gone);
                    if (main) {
                        self->dataSource_.erase(self->dataSource_.begin() + *main);
                        if (p) p->reloadData();
                    }
                } else {
                    self->removeFromMainList(gone);
                }
            }
            if (p) p->setInteractionEnabled(true);
            self->userDel_ = false;
            if (completion) completion(removed);
        });
    });
}

void RBComSourcesController::articleWrite(long row, int what, ArticleCompletion completion) {
    ArticlePtr article;
    {
        std::lock_guard lock(searchLocker_);
        if (row >= 0 && row < static_cast<long>(results_.size())) article = results_[static_cast<std::size_t>(row)].article;
    }
    auto mg = manager();
    if (!article || !mg) {
        if (completion) completion(article, row, false);
        return;
    }
    if (auto p = peer()) p->setInteractionEnabled(false);
    std::weak_ptr<RBComSourcesController> weak = weak_from_this();
    if (what != 2) {
        auto done = [weak, row, completion](const ArticlePtr& a, bool ok) {
            if (completion) completion(a, row, ok);
            if (auto self = weak.lock())
                if (auto p = self->peer()) {
                    if (ok) p->searchResultsChanged();
                    p->setInteractionEnabled(true);
                }
        };
        if (what == 0)
            mg->trySaveModelFavor(article, !article->favored(), done);
        else
            mg->trySaveModelMarkReaded(article, !article->readed(), done);
        return;
    }
    userDel_ = true;
    auto delay = env_.articleRowDelay;
    mg->trySaveModelDelete(
        article, true,
        [article, row, completion](bool ok) {
            if (completion) completion(article, row, ok);
        },
        [weak, delay](const ArticlePtr& a, bool ok) {
            auto self = weak.lock();
            if (!self) return;
            self->later(delay, [a, ok](RBComSourcesController& c) {
                if (ok) {
                    // By identity: the results may have moved since the row was read.
                    std::optional<std::size_t> at;
                    {
                        std::lock_guard lock(c.searchLocker_);
                        at = csdt::indexOf<SearchResult>(c.results_, [&](const SearchResult& r) { return r.article == a; });
                        if (at) c.results_.erase(c.results_.begin() + static_cast<long>(*at));
                    }
                    if (at)
                        if (auto p = c.peer()) p->searchRowDeleted(static_cast<long>(*at));
                }
                if (auto p = c.peer()) p->setInteractionEnabled(true);
                c.userDel_ = false;
            });
        });
}

void RBComSourcesController::_marksFavorSearchTableViewIndexPath(long row, ArticleCompletion completion) {
    articleWrite(row, 0, std::move(completion));
}

void RBComSourcesController::_marksReadmarkSearchTableViewIndexPath(long row, ArticleCompletion completion) {
    articleWrite(row, 1, std::move(completion));
}

void RBComSourcesController::_removeSearchTableViewIndexPath(long row, ArticleCompletion completion) {
    articleWrite(row, 2, std::move(completion));
}

// ---------------------------------------------------------------- swipe, hover and menu actions

std::vector<std::string> RBComSourcesController::leadingActions(long row, bool inSearch) const {
    if (!inSearch) return {};
    const auto results = searchResults();
    if (row < 0 || row >= static_cast<long>(results.size())) return {};
    const auto& r = results[static_cast<std::size_t>(row)];
    if (!r.article) return {};
    return {r.article->favored() ? "unfavor" : "favor"};
}

std::vector<std::string> RBComSourcesController::trailingActions(long row, bool inSearch) const {
    RBRssPtr source;
    ArticlePtr article;
    if (inSearch) {
        const auto results = searchResults();
        if (row < 0 || row >= static_cast<long>(results.size())) return {};
        source = results[static_cast<std::size_t>(row)].source;
        article = results[static_cast<std::size_t>(row)].article;
    } else if (row >= 0 && row < static_cast<long>(dataSource_.size())) {
        source = dataSource_[static_cast<std::size_t>(row)];
    }
    if (article) return {"delArticle", article->readed() ? "markArticleUnRead" : "markArticleRead"};
    if (!source) return {};
    std::vector<std::string> out{"del"};
    if (source->canSetReaded())
        out.push_back("markRead");
    else if (source->canSetUnReaded())
        out.push_back("markUnRead");
    return out;
}

bool RBComSourcesController::performAction(const std::string& identifier, long row, bool inSearch,
                                           Completion completion) {
    auto articleDone = [completion](const ArticlePtr&, long, bool ok) {
        if (completion) completion(ok);
    };
    if (identifier == "favor" || identifier == "unfavor") {
        _marksFavorSearchTableViewIndexPath(row, articleDone);
        return true;
    }
    if (identifier == "delArticle") {
        _removeSearchTableViewIndexPath(row, articleDone);
        return true;
    }
    if (identifier == "markArticleRead" || identifier == "markArticleUnRead") {
        // The swipe ends at once; the row follows the store's answer.
        if (completion) completion(true);
        _marksReadmarkSearchTableViewIndexPath(row, nullptr);
        return true;
    }
    if (identifier == "del") {
        _removeTableViewIndexPath(row, inSearch, completion);
        return true;
    }
    if (identifier == "markRead" || identifier == "markUnRead") {
        RBRssPtr source;
        if (inSearch) {
            const auto results = searchResults();
            if (row >= 0 && row < static_cast<long>(results.size())) source = results[static_cast<std::size_t>(row)].source;
        } else if (row >= 0 && row < static_cast<long>(dataSource_.size())) {
            source = dataSource_[static_cast<std::size_t>(row)];
        }
        _marksReaded(identifier == "markRead", source, completion);
        return true;
    }
    return false;
}

bool RBComSourcesController::contextMenuItem(const std::string& identifier, const RBRssPtr& source, bool inSearch) {
    if (identifier == "markRead" || identifier == "markUnRead") {
        later(env_.menuDelay, [identifier, source](RBComSourcesController& c) {
            c._marksReaded(identifier == "markRead", source, [](bool) {});
        });
        return true;
    }
    if (identifier == "del") {
        later(env_.menuDelay, [source, inSearch](RBComSourcesController& c) {
            std::optional<long> row;
            if (inSearch) {
                const auto results = c.searchResults();
                for (std::size_t i = 0; i < results.size(); ++i)
                    if (results[i].source == source) row = static_cast<long>(i);
            } else {
                row = c.rowOf(source);
            }
            if (row) c._removeTableViewIndexPath(*row, inSearch, [](bool) {});
        });
        return true;
    }
    return false;
}

}  // namespace lunvex::ui
