#include "app/ui/sources/add/RBAddSourceController.h"

#include <cmath>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/site/sitedb/QXEgConfigure.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/common/url/URLClassification.h"
#include "app/ui/sources/add/RBAddOptionSubscribe.h"
#include "app/ui/sources/add/RBNSAddCell.h"
#include "corvik/QXDispatch.h"
#include "foundation/url/URL.h"

namespace lunvex {

using corvik::QXDispatch;

namespace add_source_controller_detail {

std::string trimmedText(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r\n\f\v");
    if (begin == std::string::npos) return {};
    auto end = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(begin, end - begin + 1);
}

}  // namespace add_source_controller_detail

using namespace add_source_controller_detail;

std::shared_ptr<RBAddSourceController> RBAddSourceController::create(Environment environment) {
    return std::shared_ptr<RBAddSourceController>(new RBAddSourceController(std::move(environment)));
}

RBAddSourceController::RBAddSourceController(Environment environment)
    : env_(std::move(environment)), menu_(RBAddSelectOption::AddSelectOptionList()) {}

QXEgConfigure& RBAddSourceController::siteDB() const {
    return env_.siteDB ? *env_.siteDB : QXEgConfigure::sharedConfigure();
}

std::optional<std::int64_t> RBAddSourceController::sourceOptionOps(std::int64_t type) {
    if (type == 0) return 2;
    if (type == 2) return 1;
    return std::nullopt;
}

std::vector<RBAddOptionPtr> RBAddSourceController::results() const {
    std::lock_guard g(locker_);
    return results_;
}

RBAddCellKind RBAddSourceController::cellKind(const RBAddOption& option) {
    if (option.className() == "RBAddSelectOption") return RBAddCellKind::Menu;
    if (isKeywordOption(option)) return RBAddCellKind::Keyword;
    return RBAddCellKind::Add;
}

double RBAddSourceController::rowHeight(RBAddCellKind kind) {
    switch (kind) {
        case RBAddCellKind::Menu: return std::ceil(ui::RBNSAddMenuCell::DefaultHeight());
        case RBAddCellKind::Keyword: return std::ceil(ui::RBNSAddKeywordCell::DefaultHeight());
        case RBAddCellKind::Add: break;
    }
    return std::ceil(ui::RBNSAddCell::DefaultHeight());
}

void RBAddSourceController::updateSearchText(const std::string& text) {
    const std::string t = trimmedText(text);
    if (t.empty()) {
        bool cleared = false;
        {
            std::lock_guard g(locker_);
            cleared = !results_.empty();
            results_.clear();
        }
        key_ = t;
        {
            std::lock_guard g(keyLock_);
            workerKey_ = t;
        }
        if (cleared && resultsChanged) resultsChanged();
        return;
    }
    if (key_ && *key_ == t) return;
    key_ = t;
    {
        std::lock_guard g(keyLock_);
        workerKey_ = t;
    }
    ++searchesStarted_;
    std::weak_ptr<RBAddSourceController> weak = shared_from_this();
    QXDispatch::ASYN_UIBg([weak, t] {
        auto self = weak.lock();
        if (!self) return;
        std::optional<std::string> k;
        {
            std::lock_guard g(self->keyLock_);
            k = self->workerKey_;
        }
        if (!k) return;
        auto found = self->searchSiteKeyword(*k, [weak](const std::string& asked) {
            auto s = weak.lock();
            if (!s) return true;
            std::lock_guard g(s->keyLock_);
            return !s->workerKey_ || *s->workerKey_ != asked;
        });
        self.reset();
        if (!found) return;
        QXDispatch::ASYN_Main([weak, t, found = std::move(*found)] {
            auto self = weak.lock();
            // An answer for an older text is dropped.
            if (!self || !self->key_ || *self->key_ != t) return;
            {
                std::lock_guard g(self->locker_);
                self->results_ = found;
            }
            if (self->resultsChanged) self->resultsChanged();
        });
    });
}

std::optional<std::vector<RBAddOptionPtr>> RBAddSourceController::searchSiteKeyword(
    const std::string& text, const std::function<bool(const std::string&)>& cancel) {
    auto manager = env_.manager;
    auto keyword = RBAddOptionKeyword::make();
    updateKeyword(static_cast<RBAddOptionKeyword&>(*keyword), text);
    auto safe = RBAddOptionSafeKeyword::make();
    updateKeyword(static_cast<RBAddOptionSafeKeyword&>(*safe), text);
    for (const auto& k : {keyword, safe})
        if (manager && !k->siteUrl.empty()) k->setIsSubscribed(manager->isSubscribeForUrl(k->siteUrl));
    bool keepKeyword = true, keepSafe = true, cancelled = false;
    auto entries = siteDB().getRssSiteFromKeyword(
        text,
        [&](const SiteDirectoryEntry& entry) { return manager && manager->isSubscribeForUrl(entry.url); },
        [&](const SiteDirectoryEntry& entry) {
            if (!keyword->siteUrl.empty() && entry.url == keyword->siteUrl) keepKeyword = false;
            else if (!safe->siteUrl.empty() && entry.url == safe->siteUrl) keepSafe = false;
            return true;
        },
        [&](const std::string& asked) {
            cancelled = cancel && cancel(asked);
            return cancelled;
        });
    if (cancelled || (cancel && cancel(text))) return std::nullopt;
    std::vector<RBAddOptionPtr> out;
    if (keepKeyword && !keyword->siteUrl.empty()) out.push_back(keyword);
    if (keepSafe && !safe->siteUrl.empty()) out.push_back(safe);
    for (const auto& entry : entries)
        if (auto option = AddOptionFromDirectoryEntry(entry, env_.iconFolderURL)) out.push_back(option);
    if (manager)
        if (auto appNews = RBAddOptionInnerAppNews::AddOptionInnerAppNewsForKey(*manager, text)) out.push_back(appNews);
    return out;
}

void RBAddSourceController::didSelectMenuRow(long row) {
    if (row < 0 || row >= long(menu_.size())) return;
    if (menuEntryChosen) menuEntryChosen(menu_[std::size_t(row)]);
}

void RBAddSourceController::didSelectResult(long row) {
    auto list = results();
    auto presenter = presenter_.lock();
    if (row < 0 || row >= long(list.size()) || !presenter) return;
    auto option = list[std::size_t(row)];
    if (option->className() == "RBAddOptionInnerAppNews") {
        // The candidate carries the channel's subscribed mark from the search.
        if (option->isSubscribed()) {
            presenter->toast(RBToastKind::Information, yw::localized("Subscribed"));
            return;
        }
        subscribeInnerAppNews(option, presenter_, env_.manager, {});
        return;
    }
    auto url = option->siteUrl.empty() ? std::nullopt : yw::URLWithCommonString(option->siteUrl);
    if (!url) {
        presenter->toast(RBToastKind::Information, yw::localized("Invalid"));
        return;
    }
    if (isFeedScheme(*url)) {
        option = AddOptionFromVFeedURL(*url);
        if (!option) {
            presenter->toast(RBToastKind::Information, yw::localized("Invalid"));
            return;
        }
    }
    std::weak_ptr<RBAddPresenter> weakPresenter = presenter_;
    auto manager = env_.manager;
    std::weak_ptr<RBAddSourceController> weakSelf = weak_from_this();
    confirmFeedURLOption(option, *presenter, [option, weakPresenter, manager, weakSelf](bool accepted) {
        auto presenter = weakPresenter.lock();
        if (!accepted || !presenter || !manager) return;
        std::shared_ptr<RBSourceItem> found;
        option->getExistSourceItem(*manager, [&](const RBAddOptionPtr&, const std::shared_ptr<RBSourceItem>& source,
                                                 bool) { found = source; });
        if (found) {
            bindSourceState(option, found, [weakSelf] {
                if (auto self = weakSelf.lock(); self && self->resultsChanged) self->resultsChanged();
            });
            presenter->openSourceDetail(found, option);
        }
        else presenter->toast(RBToastKind::Information, yw::localized("Invalid"));
    });
}

void RBAddSourceController::addAction(const RBAddOptionPtr& option, RBAddOptionCompletion shown) {
    if (!option || option->isSubscribed()) return;
    optionSubscribe(option, presenter_, env_.manager, std::move(shown));
}

}  // namespace lunvex
