#pragma once
// QXESiteWorksManager: one work queue per site plug-in, and listeners that
// hear about every queue. The list of queues is guarded by one lock; every
// listener is called after the lock is released, on a snapshot of the
// listeners, so a listener may call back into the manager.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/site/download/QXESiteWorks.h"

namespace lunvex {

struct QXEWKSEvt {
    const void* obj = nullptr;  // the owner, compared by identity only
    std::function<void(const QXESiteWorksPtr&, const QXEWorkPtr&)> sblock;
    std::function<void(const QXESiteWorksPtr&, const QXEWorkPtr&, const pf::Dictionary&, const std::string&,
                       const std::string&, double)>
        pblock;
    std::function<void(const QXESiteWorksPtr&, const QXEWorkPtr&, const pf::Value&)> cblock;
    // (queue, queue state, work, work state)
    std::function<void(const QXESiteWorksPtr&, std::int64_t, const QXEWorkPtr&, std::int64_t)> scblock;
};

class QXESiteWorksManager : public pf::Object {
public:
    using GetCallback = std::function<void(const QXESiteWorksPtr&, const QXEWorkPtr&)>;
    using AddCallback = std::function<void(const QXESiteWorksPtr&, const QXEWorkPtr&, std::int64_t)>;

    std::string className() const override { return "QXESiteWorksManager"; }

    void addWKSEvent(const void* owner, QXEWKSEvt evt);
    void removeWKSEvent(const void* owner);
    void removeAllWKSEvent();
    void removeAllEvent(const pf::ObjectPtr& owner);

    std::vector<QXESiteWorksPtr> allSiteWorks() const;
    QXESiteWorksPtr getSiteWorksFromSite(const std::shared_ptr<QXSite>& site) const;
    QXESiteWorksPtr getSiteWorksFrom(const QXEWorkPtr& work) const;
    QXEWorkPtr getWorkFrom(const QXEWorkItemPtr& item) const;
    bool inWorking(const QXEWorkItemPtr& item) const { return getWorkFrom(item) != nullptr; }
    void getWork(const QXEWorkItemPtr& item, const GetCallback& callback) const;
    // 1 when the item is already at work, 0 when a work was added, -1 when none could be.
    std::int64_t addWork(const QXEWorkItemPtr& item, const std::shared_ptr<QXSite>& site, const AddCallback& callback);
    void addWKS(const QXESiteWorksPtr& queue);
    void removeWKS(const QXESiteWorksPtr& queue);
    void removeWK(const QXEWorkPtr& work);

private:
    std::vector<QXEWKSEvt> listeners() const;
    void notifyState(const QXESiteWorksPtr& q, std::int64_t qs, const QXEWorkPtr& w, std::int64_t ws) const;

    mutable std::mutex lock_;
    std::vector<QXEWKSEvt> centerBlocks_;
    std::vector<QXESiteWorksPtr> worksList_;
};

}  // namespace lunvex
