#include "app/site/download/QXESiteWorksManager.h"

#include <algorithm>

namespace lunvex {

void QXESiteWorksManager::addWKSEvent(const void* owner, QXEWKSEvt evt) {
    if (!owner) return;
    evt.obj = owner;
    std::lock_guard g(lock_);
    centerBlocks_.push_back(std::move(evt));
}

void QXESiteWorksManager::removeWKSEvent(const void* owner) {
    if (!owner) return;
    std::vector<QXEWKSEvt> dropped;
    std::lock_guard g(lock_);
    auto end = std::stable_partition(centerBlocks_.begin(), centerBlocks_.end(),
                                     [&](const QXEWKSEvt& e) { return e.obj != owner; });
    dropped.assign(std::make_move_iterator(end), std::make_move_iterator(centerBlocks_.end()));
    centerBlocks_.erase(end, centerBlocks_.end());
}

void QXESiteWorksManager::removeAllWKSEvent() {
    std::vector<QXEWKSEvt> dropped;
    std::lock_guard g(lock_);
    dropped.swap(centerBlocks_);
}

void QXESiteWorksManager::removeAllEvent(const pf::ObjectPtr& owner) {
    if (!owner) return;
    removeWKSEvent(owner.get());
    for (const auto& q : allSiteWorks()) q->removeBlockObject(owner);
}

std::vector<QXEWKSEvt> QXESiteWorksManager::listeners() const {
    std::lock_guard g(lock_);
    return centerBlocks_;
}

void QXESiteWorksManager::notifyState(const QXESiteWorksPtr& q, std::int64_t qs, const QXEWorkPtr& w, std::int64_t ws) const {
    for (const auto& l : listeners()) {
        if (l.scblock) l.scblock(q, qs, w, ws);
    }
}

std::vector<QXESiteWorksPtr> QXESiteWorksManager::allSiteWorks() const {
    std::lock_guard g(lock_);
    return worksList_;
}

QXESiteWorksPtr QXESiteWorksManager::getSiteWorksFromSite(const std::shared_ptr<QXSite>& site) const {
    for (const auto& q : allSiteWorks()) {
        if (q->betoSite(site)) return q;
    }
    return nullptr;
}

QXESiteWorksPtr QXESiteWorksManager::getSiteWorksFrom(const QXEWorkPtr& work) const {
    for (const auto& q : allSiteWorks()) {
        if (q->containWork(work)) return q;
    }
    return nullptr;
}

QXEWorkPtr QXESiteWorksManager::getWorkFrom(const QXEWorkItemPtr& item) const {
    if (!item) return nullptr;
    for (const auto& q : allSiteWorks()) {
        if (!q->betoSite(item->site())) continue;
        for (const auto& w : q->workList()) {
            if (w->item() && w->item()->isEqualItem(*item)) return w;
        }
    }
    return nullptr;
}

void QXESiteWorksManager::getWork(const QXEWorkItemPtr& item, const GetCallback& callback) const {
    QXESiteWorksPtr queue;
    QXEWorkPtr work;
    if (item) {
        for (const auto& q : allSiteWorks()) {
            if (!q->betoSite(item->site())) continue;
            queue = q;
            work = q->workForItem(*item);
            break;
        }
    }
    if (callback) callback(queue, work);
}

std::int64_t QXESiteWorksManager::addWork(const QXEWorkItemPtr& item, const std::shared_ptr<QXSite>& site,
                                          const AddCallback& callback) {
    std::int64_t index = -1;
    if (!item || !item->valid() || !site) {
        if (callback) callback(nullptr, nullptr, -1);
        return -1;
    }
    QXESiteWorksPtr queue;
    QXEWorkPtr work;
    getWork(item, [&](const QXESiteWorksPtr& q, const QXEWorkPtr& w) {
        queue = q;
        work = w;
    });
    if (queue && work) {
        if (callback) callback(queue, work, 1);
        return 1;
    }
    if (queue) {
        auto fresh = QXEWork::initWithSite(queue->site(), item);
        if (!fresh) {
            if (callback) callback(nullptr, nullptr, -1);
            return -1;
        }
        if (callback) callback(queue, fresh, 0);
        queue->addSiteWork(fresh);
        return 0;
    }
    std::weak_ptr<QXESiteWorksManager> weak = std::static_pointer_cast<QXESiteWorksManager>(shared_from_this());
    auto created = QXESiteWorks::initWithSite(
        site, item,
        [&](const QXESiteWorksPtr& q, const QXEWorkPtr& w) {
            index = 0;
            if (callback) callback(q, w, 0);
        },
        [weak](const QXESiteWorksPtr& q, const QXEWorkPtr& w) {
            if (auto m = weak.lock()) {
                for (const auto& l : m->listeners()) {
                    if (l.sblock) l.sblock(q, w);
                }
            }
        },
        [weak](const QXESiteWorksPtr& q, const QXEWorkPtr& w, const pf::Dictionary& info, const std::string& title,
               const std::string& subtitle, double value) {
            if (auto m = weak.lock()) {
                for (const auto& l : m->listeners()) {
                    if (l.pblock) l.pblock(q, w, info, title, subtitle, value);
                }
            }
        },
        [weak](const QXESiteWorksPtr& q, std::int64_t code) {
            if (auto m = weak.lock()) m->notifyState(q, code, nullptr, -2);
        },
        [weak](const QXESiteWorksPtr& q, const QXEWorkPtr& w, const pf::Value& info, bool allDone) {
            auto m = weak.lock();
            if (!m) return;
            for (const auto& l : m->listeners()) {
                if (l.cblock) l.cblock(q, w, info);
            }
            if (allDone || q->workCount() == 0) m->removeWKS(q);
        });
    if (created->workCount() == 0) {
        if (callback) callback(nullptr, nullptr, -1);
        return -1;
    }
    addWKS(created);
    created->asyAutoStart();
    return index;
}

void QXESiteWorksManager::addWKS(const QXESiteWorksPtr& queue) {
    if (!queue) return;
    {
        std::lock_guard g(lock_);
        if (std::any_of(worksList_.begin(), worksList_.end(), [&](const QXESiteWorksPtr& q) { return q->betoSite(queue->site()); }))
            return;
        worksList_.push_back(queue);
    }
    notifyState(queue, 1, nullptr, 2);
}

void QXESiteWorksManager::removeWKS(const QXESiteWorksPtr& queue) {
    if (!queue) return;
    QXESiteWorksPtr found;
    {
        std::lock_guard g(lock_);
        auto it = std::find_if(worksList_.begin(), worksList_.end(), [&](const QXESiteWorksPtr& q) { return q->betoSite(queue->site()); });
        if (it == worksList_.end()) return;
        found = *it;
        worksList_.erase(it);
    }
    found->cancelAll();
    notifyState(found, -1, nullptr, 2);
}

void QXESiteWorksManager::removeWK(const QXEWorkPtr& work) {
    QXESiteWorksPtr queue = getSiteWorksFrom(work);
    if (!queue || !queue->removeSiteWork(work)) return;
    bool left = false;
    if (queue->workCount() == 0) {
        std::lock_guard g(lock_);
        auto it = std::find(worksList_.begin(), worksList_.end(), queue);
        if (it != worksList_.end()) {
            worksList_.erase(it);
            left = true;
        }
    }
    notifyState(queue, left ? -1 : 2, work, -1);
}

}  // namespace lunvex
