#include "app/ui/sources/picker/RBAICViewController.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/sources/manager/RBSourceManager.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

namespace rb_aic_detail {

std::string lowerAscii(std::string text) {
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

bool matches(const RBAICViewController::Row& row, const std::string& key) {
    return lowerAscii(row->title()).find(lowerAscii(key)) != std::string::npos;
}

}  // namespace rb_aic_detail

std::shared_ptr<RBAICViewController> RBAICViewController::create(std::shared_ptr<RBSIPickerData> picker,
                                                                 std::shared_ptr<RBSourceManager> manager) {
    return std::shared_ptr<RBAICViewController>(new RBAICViewController(std::move(picker), std::move(manager)));
}

RBAICViewController::RBAICViewController(std::shared_ptr<RBSIPickerData> data, std::shared_ptr<RBSourceManager> manager)
    : picker(data ? std::move(data) : std::make_shared<RBSIPickerData>()),
      manager_(manager ? std::move(manager) : RBSourceManager::mg()) {}

void RBAICViewController::changed() {
    if (onChange) onChange();
}

std::string RBAICViewController::title() const {
    if (isSelectCreaterInterest()) return yw::localized("添加兴趣夹");
    if (isSelectInterestMode()) return yw::localized("选择兴趣夹");
    return yw::localized("Select");
}

// ---------------------------------------------------------------- loading

void RBAICViewController::viewWillAppear() {
    {
        std::lock_guard lock(locker_);
        if (!dataSource_.empty()) return;
    }
    if (inloading_.exchange(true)) return;
    std::weak_ptr<RBAICViewController> weak = weak_from_this();
    auto manager = manager_;
    const bool folders = isSelectInterestMode();
    Filter sources = filterSources, aggregates = filterAggregates;
    pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([weak, manager, folders, sources, aggregates] {
        std::shared_ptr<RBFirstLetter> index;
        if (folders) {
            index = std::make_shared<RBFirstLetter>(manager->interestClipAgItemFirstLetter([aggregates](const RBRssPtr& s) {
                return aggregates && std::dynamic_pointer_cast<RBSourceAggregateItem>(s) && aggregates(s);
            }));
        } else {
            index = std::make_shared<RBFirstLetter>(manager->interestSourceItemFirstLetter([sources](const RBRssPtr& s) {
                return sources && std::dynamic_pointer_cast<RBSourceItem>(s) && sources(s);
            }));
        }
        pf::DispatchQueue::main()->async([weak, index] {
            auto self = weak.lock();
            if (!self) return;
            self->inloading_ = false;
            self->loaded_ = true;
            self->pv_updateFirstLetterObject(index);
        });
    });
}

void RBAICViewController::pv_updateFirstLetterObject(std::shared_ptr<RBFirstLetter> index) {
    if (!index || index == firstLetter_) {
        updateEmpty();
        return;
    }
    {
        std::lock_guard lock(locker_);
        firstLetter_ = index;
        dataSource_ = index->outDataSource();
        rightLetters_ = index->letterKeys();
    }
    updateEmpty();
    changed();
}

void RBAICViewController::pv_addInterestObject(const Row& object) {
    if (!object) return;
    std::vector<Row> rows;
    {
        std::lock_guard lock(locker_);
        for (const auto& [key, list] : dataSource_) rows.insert(rows.end(), list.begin(), list.end());
    }
    rows.push_back(object);
    pv_updateFirstLetterObject(std::make_shared<RBFirstLetter>(rows, std::vector<Row>{}));
}

std::vector<RBFirstLetter::Section> RBAICViewController::sections() const {
    std::lock_guard lock(locker_);
    return dataSource_;
}

std::vector<std::string> RBAICViewController::rightLetters() const {
    std::lock_guard lock(locker_);
    return rightLetters_;
}

RBAICViewController::Row RBAICViewController::_rowDataFromIndexPath(std::size_t section, std::size_t row) const {
    std::lock_guard lock(locker_);
    if (section >= dataSource_.size() || row >= dataSource_[section].second.size()) return nullptr;
    return dataSource_[section].second[row];
}

void RBAICViewController::updateEmpty() {
    bool empty;
    {
        std::lock_guard lock(locker_);
        empty = dataSource_.empty();
    }
    emptyShown_ = empty && loaded_ && !inloading_;
}

std::string RBAICViewController::placeholderName() const {
    if (isSelectCreaterInterest()) return "BRCreateInterestClipEmpty";
    if (isSelectInterestMode()) return "BRInterestClipListEmpty";
    return "BRSourceListEmpty";
}

void RBAICViewController::emptyAction() {
    if (!isSelectInterestMode()) {
        dismiss(std::nullopt, true, true);
        return;
    }
    if (!feedback.prompt) return;
    std::weak_ptr<RBAICViewController> weak = weak_from_this();
    feedback.prompt(yw::localized("请输入兴趣夹名称"), [weak](const std::string& name, bool cancelled) {
        auto self = weak.lock();
        if (!self || cancelled) return;
        auto manager = self->manager_;
        pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([weak, manager, name] {
            auto folder = manager->createNullSourceAggregateName(name);
            pf::DispatchQueue::main()->async([weak, folder] {
                auto me = weak.lock();
                if (!me) return;
                if (folder) {
                    me->pv_addInterestObject(folder);
                    me->feedback.show(RBToastKind::Success, yw::localized("创建成功"));
                } else {
                    me->feedback.show(RBToastKind::Failure, yw::localized("创建失败"));
                }
            });
        });
    });
}

// ---------------------------------------------------------------- the choice

bool RBAICViewController::isSelectedItemFrom(const Row& object) const {
    auto rss = std::dynamic_pointer_cast<RBRssProtocol>(object);
    return rss && std::find(selectedItems_.begin(), selectedItems_.end(), rss) != selectedItems_.end();
}

bool RBAICViewController::addToSelectedItem(const Row& object) {
    auto rss = std::dynamic_pointer_cast<RBRssProtocol>(object);
    if (!rss) return false;
    if (!isSelectedItemFrom(object)) selectedItems_.push_back(rss);
    return true;
}

bool RBAICViewController::removeFromSelectedItem(const Row& object) {
    auto rss = std::dynamic_pointer_cast<RBRssProtocol>(object);
    if (!rss) return false;
    selectedItems_.erase(std::remove(selectedItems_.begin(), selectedItems_.end(), rss), selectedItems_.end());
    return true;
}

void RBAICViewController::clickRow(std::size_t section, std::size_t row) {
    auto object = _rowDataFromIndexPath(section, row);
    if (!object) return;
    if (isSelectedItemFrom(object)) {
        removeFromSelectedItem(object);
    } else {
        if (!picker->allowsMultipleSelection) selectedItems_.clear();
        addToSelectedItem(object);
    }
    changed();
}

std::string RBAICViewController::rightNavButtonTitle() const {
    const std::string done = yw::localized("Done");
    if (!isSelectInterestMode() && !selectedItems_.empty()) return done + "(" + std::to_string(selectedItems_.size()) + ")";
    return done;
}

bool RBAICViewController::doneEnabled() const {
    return selectedItems_.size() >= (isSelectCreaterInterest() ? 2u : 1u);
}

// ---------------------------------------------------------------- searching

std::vector<RBAICViewController::Row> RBAICViewController::_searchSiteKeyword(
    const std::string& key, const std::function<bool(const std::string&)>& cancel) const {
    std::vector<RBFirstLetter::Section> copy = sections();
    std::vector<Row> found;
    for (const auto& [letter, rows] : copy) {
        for (const auto& row : rows) {
            auto rss = std::dynamic_pointer_cast<RBRssProtocol>(row);
            if (rss && row->canEdit() && !isSelectedItemFrom(row) && rb_aic_detail::matches(row, key))
                found.push_back(row);
            if (cancel && cancel(key)) return {};
        }
    }
    return found;
}

void RBAICViewController::updateSearch(const std::string& text) {
    key_ = yw::trim(text);
    if (key_.empty()) {
        {
            std::lock_guard lock(locker_);
            searchResultDataSource_.clear();
        }
        changed();
        return;
    }
    std::weak_ptr<RBAICViewController> weak = weak_from_this();
    const std::string key = key_;
    // The choice is read on the main thread only: the search gets a copy.
    auto chosen = std::make_shared<std::vector<RBRssPtr>>(selectedItems_);
    pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([weak, key, chosen] {
        auto self = weak.lock();
        if (!self) return;
        std::vector<Row> found;
        for (const auto& [letter, rows] : self->sections())
            for (const auto& row : rows) {
                auto rss = std::dynamic_pointer_cast<RBRssProtocol>(row);
                if (!rss || !row->canEdit() || !rb_aic_detail::matches(row, key)) continue;
                if (std::find(chosen->begin(), chosen->end(), rss) != chosen->end()) continue;
                found.push_back(row);
            }
        self.reset();
        pf::DispatchQueue::main()->async([weak, key, found = std::move(found)] {
            auto me = weak.lock();
            // An older key's answer is dropped.
            if (!me || me->key_ != key) return;
            {
                std::lock_guard lock(me->locker_);
                me->searchResultDataSource_ = found;
            }
            me->changed();
        });
    });
}

std::vector<RBAICViewController::Row> RBAICViewController::searchResults() const {
    std::lock_guard lock(locker_);
    return searchResultDataSource_;
}

void RBAICViewController::chooseSearchResult(std::size_t index) {
    auto results = searchResults();
    if (index >= results.size()) return;
    const auto& object = results[index];
    if (isSelectedItemFrom(object)) {
        feedback.show(RBToastKind::Information, yw::localized("已经选中"));
        return;
    }
    if (!picker->allowsMultipleSelection) selectedItems_.clear();
    addToSelectedItem(object);
    updateSearch("");
}

// ---------------------------------------------------------------- closing

RBSIPickerData::Finish RBAICViewController::finishBlock(bool animated) {
    std::weak_ptr<RBAICViewController> weak = weak_from_this();
    return [weak, animated](bool) {
        auto close = [weak, animated] {
            auto self = weak.lock();
            if (!self) return;
            self->userMainAction_ = true;
            if (self->dismissPicker) self->dismissPicker(animated);
        };
        if (pf::DispatchQueue::isMainThread())
            close();
        else
            pf::DispatchQueue::main()->async(close);
    };
}

void RBAICViewController::dismiss(const std::optional<RBPickerResult>& result, bool cancelled, bool animated) {
    if (auto completion = picker->completionBlock) {
        // The caller closes the picker through the finish block.
        answered_ = true;
        completion(picker->mode, result, cancelled, finishBlock(animated));
        return;
    }
    userMainAction_ = true;
    if (dismissPicker) dismissPicker(animated);
}

void RBAICViewController::viewDidDisappear() {
    if (userMainAction_.exchange(true)) return;
    // An answer already given (Cancel, Done) is not followed by a second, cancelled one.
    if (answered_) return;
    if (auto completion = picker->completionBlock) completion(picker->mode, std::nullopt, true, [](bool) {});
}

void RBAICViewController::leftNavButtonAction() { dismiss(std::nullopt, true); }

void RBAICViewController::rightNavButtonAction() {
    if (!doneEnabled()) return;
    if (isSelectCreaterInterest()) {
        _fun_createSourceAggregateFromSelectedItems();
    } else if (isSelectInterestMode()) {
        dismiss(RBPickerResult{{}, selectedItems_.front()}, false);
    } else {
        dismiss(RBPickerResult{selectedItems_, nullptr}, false);
    }
}

void RBAICViewController::_fun_createSourceAggregateFromSelectedItems() {
    std::vector<RBSourceItemPtr> sources;
    for (const auto& item : selectedItems_)
        if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(item)) sources.push_back(feed);
    if (sources.size() < 2 || !feedback.prompt) return;
    std::weak_ptr<RBAICViewController> weak = weak_from_this();
    feedback.prompt(yw::localized("请输入兴趣夹名称"), [weak, sources](const std::string& name, bool cancelled) {
        auto self = weak.lock();
        if (!self || cancelled) return;
        self->feedback.show(RBToastKind::Wait, yw::localized("请稍后..."));
        self->manager_->createSourceAggregateName(
            name, sources, [weak](const RBSourceAggregateItemPtr& folder, bool ok, bool existed) {
                auto me = weak.lock();
                if (!me) return;
                if (!ok || !folder) {
                    me->feedback.show(RBToastKind::Failure, yw::localized("创建失败"));
                    return;
                }
                me->feedback.show(RBToastKind::Success, existed ? yw::localized("Already exist") + ":" + folder->title()
                                                                : yw::localized("创建成功"));
                pf::DispatchQueue::main()->after(0.65, [weak, folder] {
                    if (auto again = weak.lock()) again->dismiss(RBPickerResult{{}, folder}, false);
                });
            });
    });
}

void RBAICViewController::setTopSection(std::optional<long> section) {
    const long count = static_cast<long>(sections().size());
    // Only the headers of sections after the first can carry the mark.
    auto markable = [count](std::optional<long> s) { return s && *s > 0 && *s < count; };
    if (section != topSection_) {
        topSection_ = section;
        markedSection_ = markable(section) ? section : std::nullopt;
        return;
    }
    if (markable(section)) markedSection_ = section;
}

}  // namespace lunvex::ui
