#include "app/ui/sources/lists/RBSourceListViewController.h"

#include <cmath>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/shell/router/RBNavigation.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBRSSheaderItem.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/cells/BRBaseListEmpty.h"
#include "app/ui/sources/picker/RBSelectInterestClip.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

namespace source_list_detail {

std::optional<pf::ui::IndexPath> find(const std::vector<RBFirstLetter::Section>& sections,
                                      const RBFirstLetter::Row& row) {
    for (std::size_t s = 0; s < sections.size(); ++s)
        for (std::size_t r = 0; r < sections[s].second.size(); ++r)
            if (sections[s].second[r] == row) return pf::ui::IndexPath{static_cast<long>(s), static_cast<long>(r)};
    return std::nullopt;
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Title, subtitle, then the feed address; a folder answers for itself.
bool matches(const RBRssProtocol& source, const std::string& key) {
    if (auto* folder = dynamic_cast<const RBSourceAggregateItem*>(&source)) return folder->matcheSearchKey(key);
    const std::string k = lower(key);
    for (const std::string& text : {source.title(), source.subTitle(), source.rssUrl()})
        if (lower(text).find(k) != std::string::npos) return true;
    return false;
}

}  // namespace source_list_detail

namespace sld = source_list_detail;

std::shared_ptr<RBSourceListViewController> RBSourceListViewController::make(Environment environment) {
    return std::shared_ptr<RBSourceListViewController>(new RBSourceListViewController(std::move(environment)));
}

RBSourceListViewController::RBSourceListViewController(Environment environment) : env_(std::move(environment)) {}

RBSourceListViewController::~RBSourceListViewController() {
    for (auto token : tokens_) center().removeObserver(token);
}

std::shared_ptr<RBSourceManager> RBSourceListViewController::manager() const {
    return env_.manager ? env_.manager : RBSourceManager::mg();
}

pf::NotificationCenter& RBSourceListViewController::center() const {
    return env_.center ? *env_.center : pf::NotificationCenter::defaultCenter();
}

void RBSourceListViewController::later(std::chrono::milliseconds delay,
                                       std::function<void(RBSourceListViewController&)> work) {
    std::weak_ptr<RBSourceListViewController> weak = weak_from_this();
    pf::DispatchQueue::main()->after(std::chrono::duration<double>(delay).count(), [weak, work = std::move(work)] {
        if (auto self = weak.lock()) work(*self);
    });
}

std::string RBSourceListViewController::firstLetterTitle() const { return yw::localized("Feeds"); }

std::shared_ptr<RBFirstLetter> RBSourceListViewController::firstLetterLoading() {
    auto mg = manager();
    if (!mg) {
        const auto headers = RBRSSheaderItem::RSSSourceHeaderItems();
        return std::make_shared<RBFirstLetter>(std::vector<Row>{}, std::vector<Row>(headers.begin(), headers.end()));
    }
    return std::make_shared<RBFirstLetter>(mg->allSourceItemFirstLetter());
}

std::shared_ptr<BRBaseListEmpty> RBSourceListViewController::loadEmptyObject() {
    return std::make_shared<BRSourceListEmpty>();
}

void RBSourceListViewController::viewDidLoad() {
    if (!tokens_.empty()) return;
    swipeOption_ = 0;
    std::weak_ptr<RBSourceListViewController> weak = weak_from_this();
    tokens_.push_back(center().addObserver(kRSMUserSourceAddNotification, nullptr, nullptr,
                                           [weak](const pf::Notification& n) {
                                               if (auto self = weak.lock()) self->addItemNotification(n);
                                           }));
    tokens_.push_back(center().addObserver(kRSMUserSourceDelNotification, nullptr, nullptr,
                                           [weak](const pf::Notification& n) {
                                               if (auto self = weak.lock()) self->delItemNotification(n);
                                           }));
}

void RBSourceListViewController::viewWillAppear() {
    viewDidLoad();
    if (numberOfSections() > 0 || inloading_) return;
    inloading_ = true;
    const bool firstShow = !loaded_;
    loaded_ = true;
    if (firstShow)
        if (auto p = peer()) p->showWait(yw::localized("请稍后..."));
    std::weak_ptr<RBSourceListViewController> weak = weak_from_this();
    corvik::QXDispatch::ASYN_UIBg([weak, firstShow] {
        auto self = weak.lock();
        if (!self) return;
        auto grouping = self->firstLetterLoading();
        corvik::QXDispatch::ASYN_MainForce([weak, grouping, firstShow] {
            auto me = weak.lock();
            if (!me) return;
            me->updateFirstLetterObject(grouping);
            if (firstShow)
                me->later(std::chrono::seconds(1), [](RBSourceListViewController& c) {
                    if (auto p = c.peer()) p->hideWait();
                });
            me->inloading_ = false;
            me->later(std::chrono::seconds(1), [](RBSourceListViewController& c) { c._private_auto_update_empty_Data(); });
        });
    });
}

void RBSourceListViewController::updateFirstLetterObject(const std::shared_ptr<RBFirstLetter>& grouping) {
    if (!grouping || grouping == firstLetter_) return;
    firstLetter_ = grouping;
    {
        std::lock_guard lock(locker_);
        dataSource_ = grouping->outDataSource();
        ++generation_;
    }
    rightLetters_ = grouping->letterKeys();
    setItemTotoal(static_cast<long>(grouping->outDataSourceRssCount()));
    if (auto p = peer()) p->reloadData();
    _private_auto_update_empty_Data();
}

void RBSourceListViewController::addItemNotification(const pf::Notification&) {
    auto grouping = firstLetterLoading();
    std::weak_ptr<RBSourceListViewController> weak = weak_from_this();
    corvik::QXDispatch::ASYN_Main([weak, grouping] {
        if (auto self = weak.lock()) self->updateFirstLetterObject(grouping);
    });
}

void RBSourceListViewController::delItemNotification(const pf::Notification& notification) {
    if (std::dynamic_pointer_cast<RBSourceAggregateItem>(notification.object)) return;
    if (swipeOption_ == 3) return;
    addItemNotification(notification);
}

std::vector<RBSourceListViewController::Section> RBSourceListViewController::dataSource() const {
    std::lock_guard lock(locker_);
    return dataSource_;
}

long RBSourceListViewController::numberOfSections() const {
    std::lock_guard lock(locker_);
    return static_cast<long>(dataSource_.size());
}

long RBSourceListViewController::numberOfRows(long section) const {
    std::lock_guard lock(locker_);
    if (section < 0 || section >= static_cast<long>(dataSource_.size())) return 0;
    return static_cast<long>(dataSource_[section].second.size());
}

RBSourceListViewController::Row RBSourceListViewController::_objectFromDataSource(pf::ui::IndexPath p) const {
    std::lock_guard lock(locker_);
    if (p.section < 0 || p.section >= static_cast<long>(dataSource_.size())) return nullptr;
    const auto& rows = dataSource_[p.section].second;
    if (p.row < 0 || p.row >= static_cast<long>(rows.size())) return nullptr;
    return rows[p.row];
}

std::optional<pf::ui::IndexPath> RBSourceListViewController::indexPathOf(const Row& row) const {
    std::lock_guard lock(locker_);
    return sld::find(dataSource_, row);
}

std::optional<long> RBSourceListViewController::sectionForIndexTitle(const std::string& title) const {
    for (std::size_t i = 0; i < rightLetters_.size(); ++i)
        if (rightLetters_[i] == title) return static_cast<long>(i);
    return std::nullopt;
}

void RBSourceListViewController::setItemTotoal(std::optional<long> total) {
    if (total == itemTotoal_) return;
    itemTotoal_ = total;
    if (auto p = peer()) p->footerChanged();
}

std::string RBSourceListViewController::footerText() const {
    if (!itemTotoal_ || *itemTotoal_ <= 0) return {};
    std::string format = yw::localized("%@个订阅源");
    const std::string number = std::to_string(*itemTotoal_);
    if (auto at = format.find("%@"); at != std::string::npos) format.replace(at, 2, number);
    return format;
}

bool RBSourceListViewController::fistSectionNotShow() const {
    return rightLetters_.empty() || rightLetters_.front() == kUITableViewIndexSearch;
}

bool RBSourceListViewController::shouldShowPlaceholder() const { return numberOfSections() == 0 && !inloading_; }

void RBSourceListViewController::_private_auto_update_empty_Data() {
    if (!shouldShowPlaceholder()) return;
    if (!placeholder_) placeholder_ = loadEmptyObject();
    if (auto p = peer()) p->placeholderChanged();
}

void RBSourceListViewController::didSelectRow(pf::ui::IndexPath indexPath) {
    auto row = _objectFromDataSource(indexPath);
    if (!row) return;
    if (auto header = std::dynamic_pointer_cast<RBRSSheaderItem>(row)) {
        const std::string id = header->dbIdString();
        if (id == "0") gotoAddController();
        else if (id == "1") gotoAddInterestClipNavController();
        else if (id == "3") gotoAccountListController();
        return;
    }
    if (auto source = std::dynamic_pointer_cast<RBRssProtocol>(row)) openSourceSettings(source);
}

void RBSourceListViewController::tapBadge(pf::ui::IndexPath indexPath) {
    if (auto source = std::dynamic_pointer_cast<RBRssProtocol>(_objectFromDataSource(indexPath)))
        openArticleList(source);
}

bool RBSourceListViewController::canAddToSession(pf::ui::IndexPath indexPath) const {
    auto row = _objectFromDataSource(indexPath);
    return row && !row->bsession() && row->canEdit() && std::dynamic_pointer_cast<RBRssProtocol>(row);
}

bool RBSourceListViewController::canViewAndDelete(pf::ui::IndexPath indexPath) const {
    auto row = _objectFromDataSource(indexPath);
    return row && row->canEdit() && std::dynamic_pointer_cast<RBRssProtocol>(row);
}

void RBSourceListViewController::_makeSessionTableViewIndexPath(pf::ui::IndexPath indexPath, Completion completion) {
    std::weak_ptr<RBSourceListViewController> weak = weak_from_this();
    corvik::QXDispatch::ASYN_UIBg([weak, indexPath, completion] {
        auto self = weak.lock();
        if (!self) return;
        auto feed = std::dynamic_pointer_cast<RBRssSourceProtocol>(self->_objectFromDataSource(indexPath));
        if (feed)
            if (auto mg = self->manager()) mg->setSubscribSourceItemToSession(feed);
        self->later(std::chrono::milliseconds(400), [completion](RBSourceListViewController&) {
            if (completion) completion(true);
        });
    });
}

void RBSourceListViewController::_gotoSessionTableViewIndexPath(pf::ui::IndexPath indexPath, Completion completion) {
    std::weak_ptr<RBSourceListViewController> weak = weak_from_this();
    corvik::QXDispatch::ASYN_UIBg([weak, indexPath, completion] {
        auto self = weak.lock();
        if (!self) return;
        auto row = self->_objectFromDataSource(indexPath);
        RBRssPtr found;
        if (std::dynamic_pointer_cast<RBRssSourceProtocol>(row) || std::dynamic_pointer_cast<RBRssCommonProtocol>(row))
            found = std::dynamic_pointer_cast<RBRssProtocol>(row);
        auto settings = Settings::set();
        if (found && settings && settings->autoAddToHome())
            if (auto mg = self->manager()) mg->setSubscribSourceItemToSession(found);
        corvik::QXDispatch::ASYN_Main([weak, found, completion] {
            if (completion) completion(true);
            auto me = weak.lock();
            if (!me || !found) return;
            me->later(std::chrono::milliseconds(400), [found](RBSourceListViewController& c) { c.openArticleList(found); });
        });
    });
}

void RBSourceListViewController::swipeDelete(pf::ui::IndexPath indexPath, Completion completion) {
    // The source is taken now: the list may be rebuilt while the user answers.
    Row source = canViewAndDelete(indexPath) ? _objectFromDataSource(indexPath) : nullptr;
    auto p = peer();
    if (!source || !p) {
        if (completion) completion(false);
        return;
    }
    std::weak_ptr<RBSourceListViewController> weak = weak_from_this();
    p->confirmSheet(yw::localized("Are you sure you want to delete it?"), yw::localized("删除"),
                    [weak, source, completion](bool yes) {
                        auto self = weak.lock();
                        if (!yes || !self) {
                            if (completion) completion(false);
                            return;
                        }
                        // The screen removes the row itself: the swipe reports no.
                        self->_deleteTableViewIndexPath(source, true, [completion](bool) {
                            if (completion) completion(false);
                        });
                    });
}

void RBSourceListViewController::_deleteTableViewIndexPath(const Row& source, bool shouldDelRow,
                                                           Completion completion) {
    auto p = peer();
    if (!p) {
        if (completion) completion(false);
        return;
    }
    std::weak_ptr<RBSourceListViewController> weak = weak_from_this();
    p->confirmMessage(yw::localized("Delete and unsubscribe from this feed?"), yw::localized("确认"),
                      [weak, source, shouldDelRow, completion](bool yes) {
                          auto self = weak.lock();
                          if (!yes || !self) {
                              if (completion) completion(false);
                              return;
                          }
                          if (auto peer = self->peer()) peer->setInteractionEnabled(false);
                          corvik::QXDispatch::ASYN_MainForce([weak, source, shouldDelRow, completion] {
                              auto me = weak.lock();
                              if (!me) return;
                              me->pv_deleteTableViewIndexPath(source, shouldDelRow, [weak, completion](bool done) {
                                  if (auto again = weak.lock())
                                      if (auto peer = again->peer()) peer->setInteractionEnabled(true);
                                  if (completion) completion(done);
                              });
                          });
                      });
}

void RBSourceListViewController::pv_deleteTableViewIndexPath(const Row& source, bool shouldDelRow,
                                                             Completion completion) {
    auto rss = std::dynamic_pointer_cast<RBRssProtocol>(source);
    auto mg = manager();
    if (!rss || !mg || !indexPathOf(source)) {
        if (completion) completion(false);
        return;
    }
    swipeOption_ = 3;
    // Not under the lock: the manager posts the delete notification and
    // calls back into the sources before it returns.
    if (!mg->deleteSourceItem(rss)) {
        swipeOption_ = 0;
        if (completion) completion(false);
        return;
    }
    std::optional<pf::ui::IndexPath> removed;
    bool sectionGone = false;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(locker_);
        removed = sld::find(dataSource_, source);
        if (removed && shouldDelRow) {
            auto& rows = dataSource_[removed->section].second;
            rows.erase(rows.begin() + removed->row);
            if (rows.empty()) {
                sectionGone = true;
                dataSource_.erase(dataSource_.begin() + removed->section);
            }
        }
        generation = generation_;
    }
    if (sectionGone && removed && removed->section < static_cast<long>(rightLetters_.size())) {
        auto letters = rightLetters_;
        letters.erase(letters.begin() + removed->section);
        rightLetters_ = std::move(letters);
    }
    if (completion) completion(true);
    later(env_.rowUpdateDelay, [removed, sectionGone, generation](RBSourceListViewController& c) {
        // A reload since then already shows the list without the row.
        if (removed && generation == c.generation_) {
            if (auto p = c.peer()) sectionGone ? p->deleteSection(removed->section) : p->deleteRow(*removed);
            if (c.itemTotoal_ && *c.itemTotoal_ > 0) c.setItemTotoal(*c.itemTotoal_ - 1);
        }
        c._private_auto_update_empty_Data();
        c.swipeOption_ = 0;
    });
}

std::vector<RBSourceListViewController::Row> RBSourceListViewController::searchResultDataSource() const {
    std::lock_guard lock(locker_);
    return searchResults_;
}

std::vector<RBSourceListViewController::Row> RBSourceListViewController::_searchSiteKeyword(
    const std::string& key, const std::function<bool()>& cancelled) const {
    const auto sections = dataSource();
    std::vector<Row> results;
    for (const auto& [_, rows] : sections) {
        for (const auto& row : rows) {
            if (cancelled && cancelled()) return {};
            auto source = std::dynamic_pointer_cast<RBRssProtocol>(row);
            if (!source || !source->canEdit()) continue;
            if (sld::matches(*source, key)) results.push_back(row);
        }
    }
    return results;
}

void RBSourceListViewController::updateSearchText(const std::string& text) {
    const auto b = text.find_first_not_of(" \t\r\n");
    const std::string trimmed = b == std::string::npos ? std::string() : text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
    if (trimmed == key_) return;
    key_ = trimmed;
    const std::uint64_t generation = ++*searchGeneration_;
    if (key_.empty()) {
        bool had = false;
        {
            std::lock_guard lock(locker_);
            had = !searchResults_.empty();
            searchResults_.clear();
        }
        if (had && searchResultsChanged) searchResultsChanged();
        return;
    }
    std::weak_ptr<RBSourceListViewController> weak = weak_from_this();
    const std::string searching = key_;
    auto current = searchGeneration_;
    corvik::QXDispatch::ASYN_UIBg([weak, searching, current, generation] {
        auto self = weak.lock();
        if (!self) return;
        auto results = self->_searchSiteKeyword(searching, [current, generation] { return current->load() != generation; });
        if (current->load() != generation) return;
        corvik::QXDispatch::ASYN_Main([weak, searching, results = std::move(results)]() mutable {
            auto me = weak.lock();
            if (!me || me->key_ != searching) return;
            {
                std::lock_guard lock(me->locker_);
                me->searchResults_ = std::move(results);
            }
            if (me->searchResultsChanged) me->searchResultsChanged();
        });
    });
}

void RBSourceListViewController::gotoAddController() { shell::RBRouter::RouterToAddSourceController(shell::RBRouter::RootNav()); }

void RBSourceListViewController::gotoAddInterestClipNavController() {
    RouterToCreateInterestClipViewController(
        [](std::uint64_t, bool, std::function<void(bool)> finish) { finish(true); });
}

void RBSourceListViewController::openSourceSettings(const RBRssPtr& source) {
    shell::RBRouter::RouterToRSSSourceDefaultSets(source);
}

void RBSourceListViewController::openArticleList(const RBRssPtr& source) {
    shell::RBRouter::RouterToRSSContentList(source);
}

}  // namespace lunvex::ui
