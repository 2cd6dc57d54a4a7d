#include "app/ui/sources/add/RBSelecteSourceController.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/site/sitedb/QXEgConfigure.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/add/RBAddOptionFactories.h"
#include "corvik/QXDispatch.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex {

using corvik::QXDispatch;
using pf::ui::IndexPath;

std::shared_ptr<RBSelecteSourceController> RBSelecteSourceController::create(Environment environment) {
    return std::shared_ptr<RBSelecteSourceController>(new RBSelecteSourceController(std::move(environment)));
}

RBSelecteSourceController::RBSelecteSourceController(Environment environment) : env_(std::move(environment)) {}

void RBSelecteSourceController::setDataSource(std::vector<RBAddOptionPtr> rows) {
    sections_.clear();
    sections_.emplace_back(std::string(), std::move(rows));
    twoLevel_ = false;
    selected_.clear();
    if (rowsChanged) rowsChanged();
}

void RBSelecteSourceController::setSections(std::vector<Section> sections) {
    sections_ = std::move(sections);
    twoLevel_ = true;
    selected_.clear();
    if (rowsChanged) rowsChanged();
}

long RBSelecteSourceController::numberOfRows(long section) const {
    if (section < 0 || section >= long(sections_.size())) return 0;
    return long(sections_[std::size_t(section)].second.size());
}

const std::string& RBSelecteSourceController::sectionTitle(long section) const {
    static const std::string none;
    if (section < 0 || section >= long(sections_.size())) return none;
    return sections_[std::size_t(section)].first;
}

RBAddOptionPtr RBSelecteSourceController::getDatasourceFromIndex(IndexPath indexPath) const {
    if (indexPath.row < 0 || indexPath.row >= numberOfRows(indexPath.section)) return nullptr;
    return sections_[std::size_t(indexPath.section)].second[std::size_t(indexPath.row)];
}

bool RBSelecteSourceController::empty() const {
    return std::all_of(sections_.begin(), sections_.end(), [](const Section& s) { return s.second.empty(); });
}

void RBSelecteSourceController::loadFixedList(std::int64_t ops) {
    if (!empty() || loading_) return;
    loading_ = true;
    ops_ = ops;
    std::weak_ptr<RBSelecteSourceController> weak = shared_from_this();
    auto manager = env_.manager;
    auto* db = env_.siteDB ? env_.siteDB : &QXEgConfigure::sharedConfigure();
    auto folder = env_.iconFolderURL;
    QXDispatch::ASYN_UIBg([weak, manager, db, folder, ops] {
        auto subscribed = [manager](const SiteDirectoryEntry& e) { return manager && manager->isSubscribeForUrl(e.url); };
        std::vector<Section> sections;
        if (ops != 1 && ops != 2) {
            Section s;
            if (manager)
                for (const auto& source : manager->allDeletedSources().value_or(std::vector<RBSourceItemPtr>{})) {
                    auto record = source ? source->item() : nullptr;
                    if (!record) continue;
                    auto option = RBAddOption::make();
                    option->siteUrl = record->url.value_or("");
                    option->title = source->title();
                    option->subTitle = option->siteUrl;
                    option->from = record->fromId.value_or(kRBAddOptionFromURL);
                    bindSourceState(option, source);
                    s.second.push_back(std::move(option));
                }
            sections.push_back(std::move(s));
        } else if (ops == 1) {
            for (const auto& [title, entries] : db->getRssSite(subscribed)) {
                Section s{title, {}};
                for (const auto& e : entries)
                    if (auto o = AddOptionFromDirectoryEntry(e, folder)) s.second.push_back(o);
                sections.push_back(std::move(s));
            }
        } else {
            Section s;
            for (const auto& e : db->getRssTopSite(subscribed))
                if (auto o = AddOptionFromDirectoryEntry(e, folder)) s.second.push_back(o);
            sections.push_back(std::move(s));
        }
        QXDispatch::ASYN_Main([weak, ops, sections = std::move(sections)]() mutable {
            auto self = weak.lock();
            if (!self) return;
            self->loading_ = false;
            if (ops == 1) self->setSections(std::move(sections));
            else self->setDataSource(std::move(sections.front().second));
        });
    });
}

void RBSelecteSourceController::rightNavButtonAction() {
    if (empty()) return;
    editing_ = !editing_;
    if (!editing_) selected_.clear();
    if (env_.batchSubscribeRemind && env_.batchSubscribeRemind())
        if (auto p = presenter_.lock())
            p->toast(RBToastKind::Information, yw::localized(editing_ ? "批量订阅模式开启" : "批量订阅模式结束"));
    notifySelection();
}

bool RBSelecteSourceController::isSelected(IndexPath indexPath) const {
    return std::find(selected_.begin(), selected_.end(), indexPath) != selected_.end();
}

void RBSelecteSourceController::didSelectRow(IndexPath indexPath) {
    if (!editing_ || !getDatasourceFromIndex(indexPath) || isSelected(indexPath)) return;
    selected_.push_back(indexPath);
    notifySelection();
}

void RBSelecteSourceController::didDeselectRow(IndexPath indexPath) {
    auto it = std::find(selected_.begin(), selected_.end(), indexPath);
    if (it == selected_.end()) return;
    selected_.erase(it);
    notifySelection();
}

void RBSelecteSourceController::selectAllSelectedItemsFromTable() {
    selected_.clear();
    for (long s = 0; s < numberOfSections(); ++s)
        for (long r = 0; r < numberOfRows(s); ++r) selected_.push_back(IndexPath{s, r});
    notifySelection();
}

void RBSelecteSourceController::deselectSelectedItemsFromTable() {
    selected_.clear();
    notifySelection();
}

void RBSelecteSourceController::notifySelection() {
    if (selectionChanged) selectionChanged();
}

std::vector<std::pair<long, std::string>> RBSelecteSourceController::optionSheetEntries() const {
    std::vector<std::pair<long, std::string>> out;
    const bool any = !selected_.empty();
    if (any) {
        out.emplace_back(kNewFolder, yw::localized("创建兴趣夹"));
        out.emplace_back(kAddToFolder, yw::localized("加入兴趣夹"));
        out.emplace_back(kSubscribeSelected, yw::localized("订阅选中"));
    }
    out.emplace_back(kSelectAll, yw::localized("选中所有"));
    if (any) out.emplace_back(kDeselect, yw::localized("取消选中"));
    if (any && ops_ == 0) out.emplace_back(kRemoveForGood, yw::localized("删除"));
    return out;
}

void RBSelecteSourceController::chooseOption(long id) {
    auto presenter = presenter_.lock();
    if (!presenter) return;
    if (id == kSelectAll) {
        selectAllSelectedItemsFromTable();
        return;
    }
    if (id == kDeselect) {
        deselectSelectedItemsFromTable();
        return;
    }
    if (id == kRemoveForGood) {
        if (ops_ != 0) return;
        // Removal for good cannot be undone: it asks first.
        std::weak_ptr<RBSelecteSourceController> weak = shared_from_this();
        presenter->confirm(yw::localized("Are you sure you want to delete it?"), "", yw::localized("删除"),
                           [weak](bool ok) {
                               if (auto self = weak.lock(); self && ok) self->removeSelectedForGood();
                           });
        return;
    }
    if (id != kNewFolder && id != kAddToFolder && id != kSubscribeSelected) return;
    // Feed addresses that carry scripts or requests are shown and accepted first.
    std::string message;
    for (const auto& option : selectedOptions())
        for (const auto& [key, value] : feedURLReview(*option))
            message += (message.empty() ? "" : "\n") + option->title + " " + key + ": " + value;
    std::weak_ptr<RBSelecteSourceController> weak = shared_from_this();
    auto proceed = [weak, id](bool accepted) {
        auto self = weak.lock();
        if (accepted && self) self->runOption(id);
    };
    if (message.empty()) proceed(true);
    else presenter->confirm(yw::localized("This feed runs its own settings. Subscribe?"), message,
                            yw::localized("Subscribe"), proceed);
}

void RBSelecteSourceController::runOption(long id) {
    auto presenter = presenter_.lock();
    if (!presenter) return;
    std::weak_ptr<RBSelecteSourceController> weak = shared_from_this();
    switch (id) {
        case kNewFolder:
            presenter->inputText(yw::localized("请输入兴趣夹名称"), [weak](std::optional<std::string> name) {
                auto self = weak.lock();
                if (!self || !name) return;
                self->runBatch([weak, name](std::function<void(bool)> done) {
                    if (auto self = weak.lock()) self->setSectedItemToNewAggregateItem(name, done);
                    else done(false);
                });
            });
            break;
        case kAddToFolder:
            presenter->selectInterestClip([weak](const std::shared_ptr<RBSourceAggregateItem>& folder, bool cancelled,
                                                 std::function<void(bool)> dismiss) {
                auto self = weak.lock();
                if (self && folder && !cancelled) {
                    self->runBatch([weak, folder](std::function<void(bool)> done) {
                        if (auto self = weak.lock()) self->addSectedItemToAggregateItem(folder, done);
                        else done(false);
                    });
                }
                if (dismiss) dismiss(true);
            });
            break;
        case kSubscribeSelected:
            runBatch([weak](std::function<void(bool)> done) {
                if (auto self = weak.lock()) self->subscriteAllSelectedItem(done);
                else done(false);
            });
            break;
        default: break;
    }
}

void RBSelecteSourceController::removeSelectedForGood() {
    std::vector<std::pair<RBAddOptionPtr, RBSourceItemPtr>> doomed;
    for (const auto& indexPath : selected_) {
        auto option = getDatasourceFromIndex(indexPath);
        if (auto source = option ? std::dynamic_pointer_cast<RBSourceItem>(getBindSourceState(*option)) : nullptr)
            doomed.emplace_back(option, source);
    }
    if (doomed.empty() || !env_.manager) return;
    if (auto p = presenter_.lock()) p->setUserInteractionEnabled(false);
    std::weak_ptr<RBSelecteSourceController> weak = shared_from_this();
    auto manager = env_.manager;
    QXDispatch::ASYN_UIAcitve([weak, manager, doomed] {
        for (const auto& [option, source] : doomed) manager->removeAndCleanSourceItem(source);
        QXDispatch::ASYN_Main([weak, doomed] {
            auto self = weak.lock();
            if (!self) return;
            for (auto& section : self->sections_)
                std::erase_if(section.second, [&](const RBAddOptionPtr& o) {
                    return std::any_of(doomed.begin(), doomed.end(), [&](const auto& d) { return d.first == o; });
                });
            self->selected_.clear();
            if (auto p = self->presenter_.lock()) p->setUserInteractionEnabled(true);
            if (self->rowsChanged) self->rowsChanged();
            self->notifySelection();
        });
    });
}

void RBSelecteSourceController::runBatch(std::function<void(std::function<void(bool)>)> work) {
    if (auto p = presenter_.lock()) p->setUserInteractionEnabled(false);
    std::weak_ptr<RBSelecteSourceController> weak = shared_from_this();
    QXDispatch::ASYN_UIBg([weak, work] {
        work([weak](bool success) {
            QXDispatch::ASYN_Main([weak, success] {
                auto self = weak.lock();
                if (!self) return;
                if (success) self->deselectSelectedItemsFromTable();
                if (auto p = self->presenter_.lock()) p->setUserInteractionEnabled(true);
                if (self->rowsChanged) self->rowsChanged();
            });
        });
    });
}

std::vector<RBAddOptionPtr> RBSelecteSourceController::selectedOptions() const {
    std::vector<RBAddOptionPtr> out;
    for (const auto& indexPath : selected_)
        for (auto& o : getAllOptions(getDatasourceFromIndex(indexPath))) out.push_back(std::move(o));
    return out;
}

void RBSelecteSourceController::viewDidAppear(pf::UserDefaults& defaults) {
    const auto count = defaults.integerForKey(kFirstUseDefaultsKey);
    if (count > 0) return;
    defaults.setInteger(count + 1, kFirstUseDefaultsKey);
    defaults.synchronize();
    if (!editing_) rightNavButtonAction();
}

std::string RBSelecteSourceController::addFeedsText(std::int64_t count) {
    auto text = yw::localized("Add %@ Feeds");
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, std::to_string(count));
    return text;
}

RBAddOutcome RBSelecteSourceController::batchSubscribeOutcome(std::int64_t added, std::int64_t existed,
                                                              std::int64_t invalid, std::int64_t failed) {
    if (added > 0) return {RBToastKind::Success, addFeedsText(added), true};
    if (invalid > 0 || failed > 0) return {RBToastKind::Failure, yw::localized("添加失败"), false};
    if (existed == 0) return {RBToastKind::Failure, yw::localized("无效源"), false};
    return {RBToastKind::Information, yw::localized("已经添加"), true};
}

RBAddOutcome RBSelecteSourceController::batchFolderOutcome(bool success, std::int64_t added, std::int64_t existed,
                                                           std::int64_t failed) {
    (void)existed;
    if (success && added > 0) return {RBToastKind::Success, addFeedsText(added), true};
    if (success && failed == 0) return {RBToastKind::Information, yw::localized("已经添加"), true};
    return {RBToastKind::Failure, yw::localized("添加失败"), success};
}

void RBSelecteSourceController::setSectedItemToNewAggregateItem(const std::optional<std::string>& name,
                                                               std::function<void(bool)> completion) {
    auto options = selectedOptions();
    auto presenter = presenter_.lock();
    if (options.empty() || !env_.manager) {
        if (presenter) presenter->toast(RBToastKind::Failure, yw::localized("无效源"));
        if (completion) completion(false);
        return;
    }
    // Without a name (not an empty one) the first group row names the folder.
    std::string folderName = name.value_or("");
    if (!name)
        for (const auto& indexPath : selected_)
            if (auto row = getDatasourceFromIndex(indexPath); row && isFoldOption(*row)) {
                folderName = row->title;
                break;
            }
    bool ok = false, existed = false;
    env_.manager->createSourceAggregate(folderName, options, nullptr,
                                        [&](const std::shared_ptr<RBSourceAggregateItem>&, bool o, bool e, std::int64_t) {
                                            ok = o;
                                            existed = e;
                                        });
    if (presenter) {
        if (ok) presenter->toast(RBToastKind::Success, yw::localized(existed ? "Already exist" : "创建成功"));
        else presenter->toast(RBToastKind::Failure, yw::localized("创建失败"));
    }
    if (completion) completion(ok);
}

void RBSelecteSourceController::addSectedItemToAggregateItem(const std::shared_ptr<RBSourceAggregateItem>& folder,
                                                            std::function<void(bool)> completion) {
    auto options = selectedOptions();
    auto presenter = presenter_.lock();
    if (options.empty() || !env_.manager) {
        if (presenter) presenter->toast(RBToastKind::Failure, yw::localized("无效源"));
        if (completion) completion(false);
        return;
    }
    RBAddOutcome outcome{RBToastKind::Failure, yw::localized("添加失败"), false};
    env_.manager->addOptionFromItems(options, folder,
                                     [&](const std::shared_ptr<RBSourceAggregateItem>&, std::int64_t added,
                                         std::int64_t existed, std::int64_t failed, bool ok) {
                                         outcome = batchFolderOutcome(ok, added, existed, failed);
                                     });
    if (presenter) presenter->toast(outcome.kind, outcome.text);
    if (completion) completion(outcome.done);
}

void RBSelecteSourceController::subscriteAllSelectedItem(std::function<void(bool)> completion) {
    auto options = selectedOptions();
    auto presenter = presenter_.lock();
    if (options.empty() || !env_.manager) {
        if (presenter) presenter->toast(RBToastKind::Failure, yw::localized("无效源"));
        if (completion) completion(false);
        return;
    }
    RBAddOutcome outcome{RBToastKind::Failure, yw::localized("无效源"), false};
    env_.manager->subscribeAddOptionList(options, [&](const std::vector<RBAddOptionPtr>&, std::int64_t added,
                                                      std::int64_t existed, std::int64_t invalid, std::int64_t failed) {
        outcome = batchSubscribeOutcome(added, existed, invalid, failed);
    });
    if (presenter) presenter->toast(outcome.kind, outcome.text);
    if (completion) completion(outcome.done);
}

void RBSelecteSourceController::didTapRow(IndexPath indexPath) {
    if (editing_) return;
    auto option = getDatasourceFromIndex(indexPath);
    if (auto fold = std::dynamic_pointer_cast<RBAddOptionFold>(option)) {
        if (foldChosen) foldChosen(fold);
        return;
    }
    auto presenter = presenter_.lock();
    if (!option || !presenter || !env_.manager) return;
    std::shared_ptr<RBSourceItem> found;
    option->getExistSourceItem(*env_.manager,
                               [&](const RBAddOptionPtr&, const std::shared_ptr<RBSourceItem>& s, bool) { found = s; });
    if (found) {
        bindSourceState(option, found, [weak = weak_from_this()] {
            if (auto self = weak.lock(); self && self->rowsChanged) self->rowsChanged();
        });
        presenter->openSourceDetail(found, option);
    }
    else presenter->toast(RBToastKind::Information, yw::localized("Invalid"));
}

void RBSelecteSourceController::addAction(const RBAddOptionPtr& option) {
    if (!option || option->isSubscribed()) return;
    optionSubscribe(option, presenter_, env_.manager, [weak = weak_from_this()](const RBAddOptionPtr&, bool) {
        if (auto self = weak.lock(); self && self->rowsChanged) self->rowsChanged();
    });
}

}  // namespace lunvex
