// The home list's row actions and its add menu.
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/home/RBMainViewController.h"
#include "app/ui/sources/picker/RBSelectInterestClip.h"
#include "corvik/QXDispatch.h"

namespace lunvex::ui {

namespace {

const char* kDeleteQuestion = "Are you sure you want to delete it?";

bool isFolderWithMembers(const RBRssPtr& source) {
    auto* a = dynamic_cast<RBRssAggregateProtocol*>(source.get());
    return a && a->sourceCount() > 0;
}

}  // namespace

// ---------------------------------------------------------------- pin

void RBMainViewController::_makeTopTableViewIndexPath(long row) {
    auto source = sourceAt(row);
    if (sourceLeafKind(source.get()) == RBSourceLeaf::None) return;
    auto mg = manager();
    if (!mg) return;
    swipeOption_ = 1;
    ++rowOperations_;
    auto p = peer();
    if (!source->isTop()) {
        mg->setSessionSubscribe(source, true);
        if (row == 0) {
            if (p) p->reloadRow(0);
            swipeOption_ = 0;
            return;
        }
        if (p) p->setInteractionEnabled(false);
        {
            std::lock_guard lock(dataSourceLocker_);
            dataSource_.erase(dataSource_.begin() + row);
            dataSource_.insert(dataSource_.begin(), source);
        }
        if (p) p->moveRow(row, 0);
        later(env_.rowUpdateDelay, [](RBMainViewController& c) {
            if (auto q = c.peer()) {
                q->reloadRow(0);
                q->setInteractionEnabled(true);
                q->reloadData();
            }
            c.swipeOption_ = 0;
        });
        return;
    }
    // Unpinning: just after the last pinned source (this one still counts).
    long target = -1;
    {
        std::lock_guard lock(dataSourceLocker_);
        for (std::size_t i = 0; i < dataSource_.size(); ++i)
            if (!dataSource_[i]->isTop()) {
                target = static_cast<long>(i) - 1;
                break;
            }
        if (target < 0) target = static_cast<long>(dataSource_.size()) - 1;
    }
    mg->setSessionSubscribe(source, false);
    if (target == row) {
        if (p) p->reloadRow(row);
    } else {
        if (p) p->setInteractionEnabled(false);
        {
            std::lock_guard lock(dataSourceLocker_);
            dataSource_.erase(dataSource_.begin() + row);
            dataSource_.insert(dataSource_.begin() + target, source);
        }
        if (p) p->moveRow(row, target);
        later(env_.rowUpdateDelay, [target](RBMainViewController& c) {
            if (auto q = c.peer()) {
                q->reloadRow(target);
                q->setInteractionEnabled(true);
                q->reloadData();
            }
            c.swipeOption_ = 0;
        });
    }
    swipeOption_ = 0;
}

// ---------------------------------------------------------------- folders

void RBMainViewController::_addToAggregateFromIndexPath(long row, Completion completion) {
    auto source = std::dynamic_pointer_cast<RBSourceItem>(sourceAt(row));
    auto p = peer();
    if (!source || !p) {
        if (completion) completion(false);
        return;
    }
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    p->actionSheet({}, {}, {yw::localized("加入兴趣夹"), yw::localized("移到兴趣夹")},
                   [weak, source, completion](long index) {
                       auto self = weak.lock();
                       if (!self || index < 2 || !self->folderPicker) {
                           if (completion) completion(false);
                           return;
                       }
                       const bool move = index == 3;
                       self->folderPicker(source, [weak, source, move, completion](bool ok) {
                           auto me = weak.lock();
                           if (ok && move && me) {
                               me->swipeOption_ = 1;
                               if (auto mg = me->manager()) mg->removeSourceItemFromSession(source);
                               me->removeSourceRow(source);
                               me->swipeOption_ = 0;
                               me->_private_auto_update_empty_Data();
                           }
                           if (completion) completion(ok);
                       });
                   });
}

// ---------------------------------------------------------------- marks

void RBMainViewController::_marksReaded(bool read, const Row& source, Completion completion) {
    if (bMarkReadedDoing_) {
        if (completion) completion(true);
        if (auto p = peer()) p->showMessage(yw::localized("请稍后..."));
        return;
    }
    auto mg = manager();
    // Account feeds keep their own read states: the manager leaves them alone.
    const auto kind = sourceLeafKind(source.get());
    if (!mg || kind == RBSourceLeaf::None || kind == RBSourceLeaf::Account) {
        if (completion) completion(false);
        return;
    }
    bMarkReadedDoing_ = true;
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    mg->batchModelsMarkToReaded(read, source,
                                [weak, completion](const RBRssPtr&, bool, std::int64_t, bool ok,
                                                   const std::optional<std::vector<std::int64_t>>&, const OptInt&) {
                                    corvik::QXDispatch::ASYN_Main([weak, completion, ok] {
                                        if (auto self = weak.lock()) self->bMarkReadedDoing_ = false;
                                        if (completion) completion(ok);
                                    });
                                });
}

// ---------------------------------------------------------------- removal

void RBMainViewController::_removeTableViewIndexPath(long row, std::int64_t option, Completion completion) {
    auto source = sourceAt(row);
    const auto kind = sourceLeafKind(source.get());
    if (kind == RBSourceLeaf::None) {
        if (completion) completion(true);
        return;
    }
    if (kind == RBSourceLeaf::Source || kind == RBSourceLeaf::Account) {
        _prvate_removeSourceItem(source, completion, nullptr);
        return;
    }
    auto succeed = [weak = weak_from_this()] {
        if (auto self = weak.lock())
            if (auto p = self->peer()) p->showMessage(yw::localized("Succeed"));
    };
    if (!isFolderWithMembers(source) || option == 1)
        _prvate_delSourceItem(source, completion, succeed);
    else if (option == 2)
        deleteFolderWithFeeds(source, completion);
}

void RBMainViewController::deleteFolderWithFeeds(const Row& source, Completion completion) {
    swipeOption_ = 3;
    if (auto p = peer()) {
        p->setInteractionEnabled(false);
        p->showMessage(yw::localized("请稍后..."));
    }
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    auto mg = manager();
    corvik::QXDispatch::ASYN_UIBg([weak, mg, source, completion] {
        const bool ok = mg && mg->deleteSourceAggregateItem(source, true, [weak](const RBRssPtr& gone) {
            if (auto self = weak.lock()) {
                std::lock_guard lock(self->dataSourceLocker_);
                ++self->rowOperations_;
                auto& rows = self->dataSource_;
                rows.erase(std::remove(rows.begin(), rows.end(), gone), rows.end());
            }
        });
        corvik::QXDispatch::ASYN_MainForce([weak, completion, ok] {
            if (completion) completion(ok);
            auto self = weak.lock();
            if (!self) return;
            self->later(self->env_.rowUpdateDelay, [ok](RBMainViewController& c) {
                c.swipeOption_ = 0;
                if (auto p = c.peer()) {
                    p->setInteractionEnabled(true);
                    if (ok) p->reloadData();
                    p->showMessage(yw::localized(ok ? "Succeed" : "Failure"));
                }
                c._private_auto_update_empty_Data();
            });
        });
    });
}

void RBMainViewController::_prvate_delSourceItem(const Row& source, Completion delected,
                                                 std::function<void()> completion) {
    swipeOption_ = 3;
    if (auto p = peer()) p->setInteractionEnabled(false);
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    auto mg = manager();
    corvik::QXDispatch::ASYN_UIBg([weak, mg, source, delected, completion] {
        if (mg) mg->deleteSourceItem(source);
        corvik::QXDispatch::ASYN_MainForce([weak, source, delected, completion] {
            if (delected) delected(true);
            auto self = weak.lock();
            if (!self) return;
            // The row goes by identity: a reload meanwhile may have moved it.
            self->later(self->env_.rowUpdateDelay, [source, completion](RBMainViewController& c) {
                c.removeSourceRow(source);
                c.later(c.env_.rowUpdateDelay, [completion](RBMainViewController& c2) {
                    if (completion) completion();
                    c2._private_auto_update_empty_Data();
                    if (auto p = c2.peer()) p->setInteractionEnabled(true);
                    c2.swipeOption_ = 0;
                });
            });
        });
    });
}

void RBMainViewController::_prvate_removeSourceItem(const Row& source, Completion delected,
                                                    std::function<void()> completion) {
    swipeOption_ = 3;
    if (auto p = peer()) p->setInteractionEnabled(false);
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    auto mg = manager();
    corvik::QXDispatch::ASYN_UIBg([weak, mg, source, delected, completion] {
        if (mg) mg->removeSourceItemFromSession(source);
        corvik::QXDispatch::ASYN_MainForce([weak, source, delected, completion] {
            if (delected) delected(true);
            auto self = weak.lock();
            if (!self) return;
            self->later(self->env_.rowUpdateDelay, [source, completion](RBMainViewController& c) {
                c.removeSourceRow(source);
                c.later(c.env_.rowUpdateDelay, [completion](RBMainViewController& c2) {
                    if (completion) completion();
                    c2._private_auto_update_empty_Data();
                    if (auto p = c2.peer()) p->setInteractionEnabled(true);
                    c2.swipeOption_ = 0;
                });
            });
        });
    });
}

void RBMainViewController::askDelete(const Row& source, Completion completion) {
    auto p = peer();
    const auto kind = sourceLeafKind(source.get());
    if (!p || kind == RBSourceLeaf::None) {
        if (completion) completion(true);
        return;
    }
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    auto act = [weak, source, completion](long option) {
        auto self = weak.lock();
        if (!self || option <= 0) {
            if (completion) completion(true);
            return;
        }
        // A row of the search results acts on the source's home row, found by identity.
        auto row = self->rowOf(source);
        if (!row) {
            if (completion) completion(true);
            return;
        }
        self->_removeTableViewIndexPath(*row, option, nullptr);
        if (completion) completion(false);
    };
    if (kind == RBSourceLeaf::Account) {
        act(1);
        return;
    }
    if (isFolderWithMembers(source))
        p->actionSheet({}, yw::localized("删除兴趣夹"), {yw::localized("删除兴趣夹和订阅源")}, act);
    else
        p->actionSheet(yw::localized(kDeleteQuestion), yw::localized("删除"), {}, act);
}

// ---------------------------------------------------------------- swipe, hover and menu actions

std::vector<std::string> RBMainViewController::leadingActions(const Row& source, bool results) const {
    std::vector<std::string> out;
    if (!source) return out;
    if (!source->isTop()) out.push_back("top");
    if (source->canAddToGroup() && !results) out.push_back("addToAgg");
    return out;
}

std::vector<std::string> RBMainViewController::trailingActions(const Row& source) const {
    std::vector<std::string> out;
    if (!source) return out;
    out.push_back("del");
    if (source->canSetReaded())
        out.push_back("markRead");
    else if (source->canSetUnReaded())
        out.push_back("markUnRead");
    return out;
}

bool RBMainViewController::performAction(const std::string& identifier, const Row& source, bool results,
                                         Completion completion) {
    auto row = rowOf(source);
    if (identifier == "top" || identifier == "untop") {
        if (completion) completion(true);
        // In the results a source off the home list is left alone.
        if (row && source->isTop() == (identifier == "untop")) _makeTopTableViewIndexPath(*row);
        return true;
    }
    if (identifier == "addToAgg") {
        if (!row || results) {
            if (completion) completion(false);
            return true;
        }
        _addToAggregateFromIndexPath(*row, completion);
        return true;
    }
    if (identifier == "markRead" || identifier == "markUnRead") {
        _marksReaded(identifier == "markRead", source, completion);
        return true;
    }
    if (identifier == "del") {
        askDelete(source, completion);
        return true;
    }
    return false;
}

bool RBMainViewController::contextMenuItem(const std::string& identifier, const Row& source) {
    if (identifier == "top" || identifier == "untop") {
        later(std::chrono::milliseconds(500),
              [identifier, source](RBMainViewController& c) { c.performAction(identifier, source, false, nullptr); });
        return true;
    }
    if (identifier == "addToAgg" || identifier == "markRead" || identifier == "markUnRead") {
        later(env_.menuDelay,
              [identifier, source](RBMainViewController& c) { c.performAction(identifier, source, false, nullptr); });
        return true;
    }
    if (identifier == "del") {
        askDelete(source, nullptr);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- add menu

std::vector<RBMainViewController::AddMenuEntry> RBMainViewController::addMenuEntries() const {
    std::vector<AddMenuEntry> out = {
        {yw::localized("添加订阅源"), "add_po_ADD_w", "add"},
        {yw::localized("创建兴趣夹"), "add_po_Group_w", "folder"},
        {yw::localized("创建过滤集"), "add_po_Filter_w", "filter"},
    };
    if (env_.cameraAvailable && env_.cameraAvailable()) out.push_back({yw::localized("扫一扫"), "add_po_QR_w", "qr"});
    return out;
}

void RBMainViewController::chooseAddMenu(const std::string& identifier) {
    if (identifier == "add")
        gotoAddRssSourceFromCommon();
    else if (identifier == "folder")
        gotoMakeRssInterestClip();
    else if (identifier == "filter")
        gotoAddRssFilterSet();
    else if (identifier == "qr")
        gotoAddRssSourceFromQR();
}

void RBMainViewController::gotoAddRssSourceFromCommon() {
    shell::RBRouter::RouterToAddSourceController(shell::RBRouter::RootNav());
}

void RBMainViewController::gotoMakeRssInterestClip() {
    RouterToCreateInterestClipViewController(
        [](std::uint64_t, bool, std::function<void(bool)> finish) { finish(true); });
}

void RBMainViewController::gotoAddRssFilterSet() {
    auto p = peer();
    if (!p) return;
    std::weak_ptr<RBMainViewController> weak = weak_from_this();
    p->askText(yw::localized("创建过滤集"), [weak](const std::optional<std::string>& name) {
        auto self = weak.lock();
        if (!self || !name || name->empty()) return;
        if (auto mg = self->manager()) mg->createNullFilterSourceAggregateName(*name);
    });
}

void RBMainViewController::gotoAddRssSourceFromQR() { shell::RBRouter::RouterGoToQR(); }

}  // namespace lunvex::ui
