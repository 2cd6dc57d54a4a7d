#include "app/site/download/QXESiteWorks.h"

#include <algorithm>

#include "app/site/center/QXSite.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

bool isSameSite(const std::shared_ptr<QXSite>& a, const std::shared_ptr<QXSite>& b) {
    if (!a || !b) return false;
    return a == b || a->plugIdentifier() == b->plugIdentifier();
}

// --- QXEWork ----------------------------------------------------------------------

QXEWorkPtr QXEWork::initWithSite(const std::shared_ptr<QXSite>& site, const QXEWorkItemPtr& item) {
    if (!site || !item || !site->siteDoc || !item->valid()) return nullptr;
    auto work = std::make_shared<QXEWork>();
    work->site_ = site;
    work->item_ = item->copy();
    if (!work->item_) return nullptr;
    work->item_->updateSite(site);
    return work;
}

bool QXEWork::isEqual(const QXEWork& other) const {
    return other.item_ && isSameSite(site_, other.site_) && workId() == other.workId();
}

bool QXEWork::isWorkForItem(const QXEWorkItemProtocol& item) const {
    return isSameSite(site_, item.site()) && item.workItemId() == workId();
}

std::vector<QXEEvt> QXEWork::listeners() const {
    std::lock_guard g(lock_);
    return centerBlocks_;
}

std::size_t QXEWork::listenerCount() const {
    std::lock_guard g(lock_);
    return centerBlocks_.size();
}

void QXEWork::startWork(QXEEvt::StartBlock start, QXEEvt::ProgressBlock progress, QXEWorkItemProtocol::CancelBlock cancel,
                        QXEEvt::CompletionBlock completion) {
    // A work runs once: a completed one waiting to leave its queue is never restarted.
    if (started_.exchange(true)) return;
    isStart_ = true;
    auto me = self();
    if (start) start(me);
    for (const auto& l : listeners()) {
        if (l.sblock) l.sblock(me);
    }
    std::weak_ptr<QXEWork> weak = me;
    item_->startWork(
        [weak, progress](const QXEWorkItemPtr&, const pf::Dictionary& info, const std::string& title,
                         const std::string& subtitle, double value) {
            auto w = weak.lock();
            if (!w) return;
            if (progress) progress(w, info, title, subtitle, value);
            for (const auto& l : w->listeners()) {
                if (l.pblock) l.pblock(w, info, title, subtitle, value);
            }
        },
        std::move(cancel),
        [weak, completion](const QXEWorkItemPtr&, bool cancelled, const pf::Value& info) {
            auto w = weak.lock();
            if (!w) return;
            w->isStart_ = false;
            for (const auto& l : w->listeners()) {
                if (l.cblock) l.cblock(w, cancelled, info);
            }
            if (completion) completion(w, cancelled, info);
        });
}

void QXEWork::didAddQueue() {
    auto me = self();
    for (const auto& l : listeners()) {
        if (l.scblock) l.scblock(me, true);
    }
}

void QXEWork::removeQueue() {
    auto me = self();
    for (const auto& l : listeners()) {
        if (l.scblock) l.scblock(me, false);
    }
}

void QXEWork::removeAllEvObServer() {
    std::lock_guard g(lock_);
    centerBlocks_.clear();
}

bool QXEWork::addEvent(const std::string& wid, const pf::ObjectPtr& owner, QXEEvt::StateBlock state,
                       QXEEvt::StartBlock start, QXEEvt::ProgressBlock progress, QXEEvt::CompletionBlock completion) {
    if (wid.empty() || wid != workId()) return false;
    QXEEvt evt;
    evt.wid = wid;
    // A work listening to itself would keep itself alive.
    if (owner.get() != this) evt.betoObject = owner;
    evt.scblock = std::move(state);
    evt.sblock = std::move(start);
    evt.pblock = std::move(progress);
    evt.cblock = std::move(completion);
    std::lock_guard g(lock_);
    centerBlocks_.push_back(std::move(evt));
    return true;
}

void QXEWork::removeObjectEvent(const pf::Value& key) {
    std::vector<QXEEvt> dropped;  // released after the lock
    std::lock_guard g(lock_);
    auto match = [&](const QXEEvt& e) {
        if (key.isString()) return e.wid.empty() ? false : e.wid == key.asString();
        return key.isObject() && e.betoObject && e.betoObject == key.asObject();
    };
    auto end = std::stable_partition(centerBlocks_.begin(), centerBlocks_.end(), [&](const QXEEvt& e) { return !match(e); });
    dropped.assign(std::make_move_iterator(end), std::make_move_iterator(centerBlocks_.end()));
    centerBlocks_.erase(end, centerBlocks_.end());
}

// --- QXESiteWorks -------------------------------------------------------------------

QXESiteWorksPtr QXESiteWorks::initWithSite(const std::shared_ptr<QXSite>& site, const QXEWorkItemPtr& item,
                                           const ConfigBlock& config, StartBlock start, ProgressBlock progress,
                                           ChangedBlock changed, CompletionBlock completion) {
    auto q = std::make_shared<QXESiteWorks>();
    q->site_ = site;
    q->workStartBlock_ = std::move(start);
    q->workProgressBlock_ = std::move(progress);
    q->worksChangedBlock_ = std::move(changed);
    q->workCompletionBlock_ = std::move(completion);
    if (auto work = QXEWork::initWithSite(site, item)) {
        if (config) config(q, work);
        q->addSiteWork(work, false);
    }
    return q;
}

QXESiteWorks::~QXESiteWorks() {
    for (const auto& w : works_) w->removeAllEvObServer();
}

bool QXESiteWorks::containWork(const QXEWorkPtr& work) const {
    if (!betoSiteWork(work)) return false;
    std::lock_guard g(lock_);
    return std::any_of(works_.begin(), works_.end(), [&](const QXEWorkPtr& w) { return w->isEqual(*work); });
}

QXEWorkPtr QXESiteWorks::workForItem(const QXEWorkItemProtocol& item) const {
    std::lock_guard g(lock_);
    for (const auto& w : works_) {
        if (w->isWorkForItem(item)) return w;
    }
    return nullptr;
}

bool QXESiteWorks::addSiteWork(const QXEWorkPtr& work, bool startNow) {
    if (!betoSiteWork(work)) return false;
    ChangedBlock changed;
    {
        std::lock_guard g(lock_);
        if (std::any_of(works_.begin(), works_.end(), [&](const QXEWorkPtr& w) { return w->isEqual(*work); })) return true;
        works_.push_back(work);
        changed = worksChangedBlock_;
    }
    work->didAddQueue();
    if (changed) changed(self(), 2);
    if (startNow) start();
    return true;
}

bool QXESiteWorks::removeWork(const QXEWorkPtr& work, bool stop) {
    if (!betoSiteWork(work)) return false;
    ChangedBlock changed;
    QXEWorkPtr found;
    {
        std::lock_guard g(lock_);
        auto it = std::find_if(works_.begin(), works_.end(), [&](const QXEWorkPtr& w) { return w->isEqual(*work); });
        if (it == works_.end()) return false;
        found = *it;
        works_.erase(it);
        changed = worksChangedBlock_;
    }
    if (stop) found->stopWork();
    found->removeQueue();
    if (stop) found->removeAllEvObServer();
    if (changed) changed(self(), 2);
    return true;
}

bool QXESiteWorks::removeSiteWork(const QXEWorkPtr& work) { return removeWork(work, false); }
bool QXESiteWorks::removeSiteWorkAndStop(const QXEWorkPtr& work) { return removeWork(work, true); }

std::size_t QXESiteWorks::workingCount() const {
    std::lock_guard g(lock_);
    return static_cast<std::size_t>(std::count_if(works_.begin(), works_.end(), [](const QXEWorkPtr& w) { return w->isWorking(); }));
}

std::size_t QXESiteWorks::workCount() const {
    std::lock_guard g(lock_);
    return works_.size();
}

std::vector<QXEWorkPtr> QXESiteWorks::workList() const {
    std::lock_guard g(lock_);
    return works_;
}

QXEWorkPtr QXESiteWorks::currentwork() const {
    std::lock_guard g(lock_);
    return currentwork_;
}

void QXESiteWorks::startWorkItem(const QXEWorkPtr& work) {
    StartBlock startBlock;
    ProgressBlock progressBlock;
    {
        std::lock_guard g(lock_);
        currentwork_ = work;
        startBlock = workStartBlock_;
        progressBlock = workProgressBlock_;
    }
    auto strong = self();
    std::weak_ptr<QXESiteWorks> weak = strong;
    work->startWork(
        [weak, startBlock](const QXEWorkPtr& w) {
            if (auto q = weak.lock(); q && startBlock) startBlock(q, w);
        },
        [weak, progressBlock](const QXEWorkPtr& w, const pf::Dictionary& info, const std::string& title,
                              const std::string& subtitle, double value) {
            if (auto q = weak.lock(); q && progressBlock) progressBlock(q, w, info, title, subtitle, value);
        },
        [strong] { return strong->cancelFlag_.load(); },
        [weak](const QXEWorkPtr& w, bool, const pf::Value& info) {
            auto q = weak.lock();
            if (!q) return;
            q->removeSiteWork(w);
            std::size_t left;
            CompletionBlock completion;
            {
                std::lock_guard g(q->lock_);
                left = q->works_.size();
                completion = q->workCompletionBlock_;
                q->currentwork_.reset();
            }
            if (completion) completion(q, w, info, left == 0);
            if (left > 0) q->asyAutoStart();
        });
}

void QXESiteWorks::asyAutoStart() {
    if (pauseflag_ || cancelFlag_) return;
    std::weak_ptr<QXESiteWorks> weak = self();
    pf::DispatchQueue::global(pf::QoS::Default)->async([weak] {
        auto q = weak.lock();
        if (!q) return;
        // Only the first maxOperation works of the list ever run.
        std::size_t counter = 0;
        for (const auto& w : q->workList()) {
            if (q->pauseflag_ || q->cancelFlag_ || counter >= q->maxOperation) break;
            if (!w->isWorking()) q->startWorkItem(w);
            ++counter;
        }
    });
}

void QXESiteWorks::pause(bool paused) {
    if (pauseflag_ == paused) return;
    pauseflag_ = paused;
    if (!paused) start();
}

void QXESiteWorks::cancelAll() {
    cancelFlag_ = true;
    QXEWorkPtr current;
    {
        std::lock_guard g(lock_);
        current = currentwork_;
        works_.clear();
    }
    if (current) current->stopWork();
    std::weak_ptr<QXESiteWorks> weak = self();
    pf::DispatchQueue::main()->after(1.0, [weak] {
        if (auto q = weak.lock()) {
            std::lock_guard g(q->lock_);
            q->currentwork_.reset();
        }
    });
}

void QXESiteWorks::start() {
    cancelFlag_ = false;
    asyAutoStart();
}

void QXESiteWorks::removeBlockObject(const pf::ObjectPtr& owner) {
    for (const auto& w : workList()) w->removeObjectEvent(pf::Value(owner));
}

}  // namespace lunvex
