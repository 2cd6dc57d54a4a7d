#pragma once
// Background works of site plug-ins: a work item (the online book's offline
// download adopts the interface), one work with its listeners, and the work
// queue of one site, which runs at most `maxOperation` works at a time on the
// default-priority global queue. Listeners and blocks are always called with
// no lock held, on a snapshot, so they may call back into the queue.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace lunvex {

class QXSite;
class QXEWork;
class QXESiteWorks;
using QXEWorkPtr = std::shared_ptr<QXEWork>;
using QXESiteWorksPtr = std::shared_ptr<QXESiteWorks>;

class QXEWorkItemProtocol {
public:
    using ItemPtr = std::shared_ptr<QXEWorkItemProtocol>;
    // (item, user info, title, subtitle, progress)
    using ProgressBlock = std::function<void(const ItemPtr&, const pf::Dictionary&, const std::string&,
                                             const std::string&, double)>;
    using CancelBlock = std::function<bool()>;
    // (item, cancelled, info)
    using CompletionBlock = std::function<void(const ItemPtr&, bool, const pf::Value&)>;

    virtual ~QXEWorkItemProtocol() = default;
    virtual std::string workItemId() const = 0;
    virtual ItemPtr copy() const = 0;
    virtual std::shared_ptr<QXSite> site() const = 0;
    virtual void updateSite(const std::shared_ptr<QXSite>& site) = 0;
    virtual bool valid() const = 0;
    virtual void startWork(ProgressBlock progress, CancelBlock cancel, CompletionBlock completion) = 0;
    virtual void stopWork() = 0;
    virtual bool isEqualItem(const QXEWorkItemProtocol& other) const { return workItemId() == other.workItemId(); }
};
using QXEWorkItemPtr = QXEWorkItemProtocol::ItemPtr;

// Same plug-in: the same object or equal plug-in identifiers.
bool isSameSite(const std::shared_ptr<QXSite>& a, const std::shared_ptr<QXSite>& b);

// One listener of a work.
struct QXEEvt {
    using StartBlock = std::function<void(const QXEWorkPtr&)>;
    using ProgressBlock = std::function<void(const QXEWorkPtr&, const pf::Dictionary&, const std::string&,
                                             const std::string&, double)>;
    using CompletionBlock = std::function<void(const QXEWorkPtr&, bool, const pf::Value&)>;
    using StateBlock = std::function<void(const QXEWorkPtr&, bool)>;

    std::string wid;
    pf::ObjectPtr betoObject;
    StartBlock sblock;
    ProgressBlock pblock;
    CompletionBlock cblock;
    StateBlock scblock;
};

class QXEWork : public pf::Object {
public:
    std::string className() const override { return "QXEWork"; }
    // None for an invalid item, or a site without its rule document.
    static QXEWorkPtr initWithSite(const std::shared_ptr<QXSite>& site, const QXEWorkItemPtr& item);

    std::string workId() const { return item_->workItemId(); }
    std::shared_ptr<QXSite> site() const { return site_; }
    QXEWorkItemPtr item() const { return item_; }
    bool isEqual(const QXEWork& other) const;
    bool isWorkForItem(const QXEWorkItemProtocol& item) const;
    bool isWorking() const { return isStart_; }

    void startWork(QXEEvt::StartBlock start, QXEEvt::ProgressBlock progress, QXEWorkItemProtocol::CancelBlock cancel,
                   QXEEvt::CompletionBlock completion);
    void stopWork() { item_->stopWork(); }
    void didAddQueue();
    void removeQueue();
    void removeAllEvObServer();
    bool addEvent(const std::string& wid, const pf::ObjectPtr& owner, QXEEvt::StateBlock state, QXEEvt::StartBlock start,
                  QXEEvt::ProgressBlock progress, QXEEvt::CompletionBlock completion);
    // A text key removes the listeners of that id; an object those it owns.
    void removeObjectEvent(const pf::Value& key);
    std::size_t listenerCount() const;

private:
    std::vector<QXEEvt> listeners() const;
    QXEWorkPtr self() { return std::static_pointer_cast<QXEWork>(shared_from_this()); }

    std::atomic<bool> isStart_{false};
    std::atomic<bool> started_{false};
    std::shared_ptr<QXSite> site_;
    QXEWorkItemPtr item_;
    mutable std::mutex lock_;
    std::vector<QXEEvt> centerBlocks_;
};

class QXESiteWorks : public pf::Object {
public:
    using StartBlock = std::function<void(const QXESiteWorksPtr&, const QXEWorkPtr&)>;
    using CompletionBlock = std::function<void(const QXESiteWorksPtr&, const QXEWorkPtr&, const pf::Value&, bool)>;
    using ProgressBlock = std::function<void(const QXESiteWorksPtr&, const QXEWorkPtr&, const pf::Dictionary&,
                                             const std::string&, const std::string&, double)>;
    using ChangedBlock = std::function<void(const QXESiteWorksPtr&, std::int64_t)>;
    using ConfigBlock = std::function<void(const QXESiteWorksPtr&, const QXEWorkPtr&)>;

    std::string className() const override { return "QXESiteWorks"; }
    ~QXESiteWorks() override;
    static QXESiteWorksPtr initWithSite(const std::shared_ptr<QXSite>& site, const QXEWorkItemPtr& item,
                                        const ConfigBlock& config, StartBlock start, ProgressBlock progress,
                                        ChangedBlock changed, CompletionBlock completion);

    std::shared_ptr<QXSite> site() const { return site_; }
    bool betoSite(const std::shared_ptr<QXSite>& site) const { return isSameSite(site_, site); }
    bool betoSiteWork(const QXEWorkPtr& work) const { return work && isSameSite(site_, work->site()); }
    bool containWork(const QXEWorkPtr& work) const;
    QXEWorkPtr workForItem(const QXEWorkItemProtocol& item) const;
    bool addSiteWork(const QXEWorkPtr& work, bool start = true);
    bool removeSiteWork(const QXEWorkPtr& work);
    bool removeSiteWorkAndStop(const QXEWorkPtr& work);
    std::size_t workingCount() const;
    std::size_t workCount() const;
    std::vector<QXEWorkPtr> workList() const;
    QXEWorkPtr currentwork() const;

    void startWorkItem(const QXEWorkPtr& work);
    void asyAutoStart();
    void pause(bool paused);
    void cancel() { cancelFlag_ = true; }
    void cancelAll();
    void start();
    void removeBlockObject(const pf::ObjectPtr& owner);

    std::atomic<std::size_t> maxOperation{2};
    bool isPaused() const { return pauseflag_; }
    bool isCancelled() const { return cancelFlag_; }

private:
    QXESiteWorksPtr self() { return std::static_pointer_cast<QXESiteWorks>(shared_from_this()); }
    bool removeWork(const QXEWorkPtr& work, bool stop);

    std::atomic<bool> pauseflag_{false};
    std::atomic<bool> cancelFlag_{false};
    std::shared_ptr<QXSite> site_;
    mutable std::mutex lock_;
    std::vector<QXEWorkPtr> works_;
    QXEWorkPtr currentwork_;
    StartBlock workStartBlock_;
    CompletionBlock workCompletionBlock_;
    ProgressBlock workProgressBlock_;
    ChangedBlock worksChangedBlock_;
};

}  // namespace lunvex
