#include "app/ui/articles/rows/RBAggregateMemberRemoval.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/sources/manager/RBSourceManager.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::ui {

std::shared_ptr<RBAggregateMemberRemoval> RBAggregateMemberRemoval::make(RBSourceAggregateItemPtr aggregate,
                                                                         std::shared_ptr<RBSourceManager> manager) {
    return std::shared_ptr<RBAggregateMemberRemoval>(new RBAggregateMemberRemoval(std::move(aggregate), std::move(manager)));
}

std::shared_ptr<RBSourceManager> RBAggregateMemberRemoval::manager() const {
    return manager_ ? manager_ : RBSourceManager::mg();
}

void RBAggregateMemberRemoval::post(std::int64_t flag, const RBSourceItemPtr& feed) const {
    pf::Dictionary info;
    info.set("flag", pf::Value(flag));
    info.set("object", aggregate_ ? pf::Value(pf::ObjectPtr(aggregate_)) : pf::Value());
    if (feed) info.set("del", pf::Value(pf::ObjectPtr(feed)));
    pf::NotificationCenter::defaultCenter().post(kRBAggregateDeleteItemNotification, nullptr, info);
}

void RBAggregateMemberRemoval::finish() {
    interaction(true);
    optionFlag_.store(0);
    post(0, nullptr);
}

void RBAggregateMemberRemoval::remove(const RBSourceItemPtr& feed, std::function<void(bool)> completion) {
    std::weak_ptr<RBAggregateMemberRemoval> weak = weak_from_this();
    auto answered = [weak, feed, completion](bool confirmed) {
        auto self = weak.lock();
        auto mg = self ? self->manager() : nullptr;
        if (!self || !confirmed || !feed || !self->aggregate_ || !mg) {
            if (completion) completion(false);
            return;
        }
        self->interaction(false);
        corvik::QXDispatch::ASYN_UIBg([weak, feed, mg, completion] {
            auto self = weak.lock();
            if (!self) return;
            self->optionFlag_.store(1);
            self->post(1, feed);
            mg->removeSourceItems(
                {feed}, self->aggregate_,
                [weak, feed, completion](const std::vector<RBSourceItemPtr>&, std::int64_t removed, std::int64_t,
                                         std::int64_t, bool ok) {
                    auto self = weak.lock();
                    const bool taken = ok && removed > 0;
                    if (self) {
                        self->optionFlag_.store(ok ? 2 : 9);
                        self->post(ok ? 2 : 9, feed);
                    }
                    // The caller hears what happened, not a fixed answer.
                    if (completion) corvik::QXDispatch::ASYN_MainForce([completion, taken] { completion(taken); });
                    if (!self) return;
                    pf::DispatchQueue::main()->after(0.1, [weak, feed, taken] {
                        auto self = weak.lock();
                        if (!self) return;
                        if (taken) {
                            const long section = self->removeSection ? self->removeSection(feed) : -1;
                            if (section > 0) {
                                if (self->deleteTableSection) self->deleteTableSection(section);
                                pf::DispatchQueue::main()->after(0.25, [weak] {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    self->finish();
                                    if (self->reloadTable) self->reloadTable();
                                });
                                return;
                            }
                            if (self->reloadTable) self->reloadTable();
                        }
                        self->finish();
                    });
                });
        });
    };
    if (confirm) confirm(yw::localized("Are you sure you want to delete it?"), answered);
    else answered(false);
}

}  // namespace lunvex::ui
