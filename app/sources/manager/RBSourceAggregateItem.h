#pragma once
// RBSourceAggregateItem: a live interest folder or filter aggregate over its
// stored aggregate record. The member list has a lock of its own, taken
// below the manager's lockers (never the reverse).
#include <memory>
#include <mutex>
#include <vector>

#include "YWKit/Network/LockedValue.h"
#include "app/feeds/model/QXEAggregate.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceLocker.h"

namespace lunvex {

class QXNewsManager;

class RBSourceAggregateItem;
using RBSourceAggregateItemPtr = std::shared_ptr<RBSourceAggregateItem>;

class RBSourceAggregateItem : public RBRssAggregateProtocol {
public:
    static RBSourceAggregateItemPtr make(QXEAggregatePtr item = nullptr);
    std::string className() const override { return "RBSourceAggregateItem"; }

    QXEAggregatePtr item() const;
    void setItem(QXEAggregatePtr item);

    std::string title() const override;
    bool fold() const override { return true; }
    bool isSubscribed() const override;
    bool isTop() const override;
    std::string dbIdString() const override;
    bool bsession() const override { return bsession_.load(); }
    void setBsession(bool on) override;
    bool bsubscribe() const override { return bsubscribe_.load(); }
    void setBsubscribe(bool on) override;

    std::size_t sourceCount() const override;
    bool isFilterFlag() const override;
    bool isOnlyFilter() const override;

    // Member list; each change is signalled with the operation's name.
    std::vector<RBSourceItemPtr> sourceItems() const;
    bool containsSource(const RBSourceItemPtr& source) const;
    bool addSource(const RBSourceItemPtr& source);
    bool removeSource(const RBSourceItemPtr& source);
    // Past the end appends; NO for none or a member already present.
    bool insertSource(const RBSourceItemPtr& source, std::size_t index);
    // Skips members already present (by id string) and repeats in the list.
    void addSourcesInArray(const std::vector<RBSourceItemPtr>& sources);
    void removeSourcesInArray(const std::vector<RBSourceItemPtr>& sources);
    void removeAllSources();
    // Members ordered by activity, highest first.
    std::vector<RBSourceItemPtr> frequentReadingfeeds() const;

    // Batch marks (9, 10) of unrelated sources, added (20) and deleted (21)
    // feeds make the aggregate reload its counts when they can change them.
    void sourceAssociateEvent(const RBRssPtr& source, std::int64_t code, const pf::Dictionary& info) override;
    // Stores now as the aggregate's last update date, in the record's others.
    void reflushUpdateDate();
    // An article of the aggregate was opened; the record keeps what its row took.
    bool updateAccessLastNid(QXNewsManager& news, const OptInt& nid, const OptText& desc, const OptReal& date);
    // Reloads the counts through the count loader, off the caller's thread.
    void refreshAsynLoading();
    using CountLoader = std::function<void(const RBSourceAggregateItemPtr&)>;
    void setCountLoader(CountLoader loader);

protected:
    RBSourceAggregateItem() = default;

private:
    bool insertMember(const RBSourceItemPtr& source, std::size_t index);
    bool memberIndexLocked(const RBSourceItemPtr& source, std::size_t* index) const;

    mutable std::mutex itemMutex_;
    QXEAggregatePtr item_;
    // Guards members_ only.
    mutable RBSourceLocker membersLocker_{RBSourceLocker::Level::Folder, "folder members"};
    std::vector<RBSourceItemPtr> members_;
    yw::LockedValue<CountLoader> countLoader_;
    std::atomic<bool> bsession_{false};
    std::atomic<bool> bsubscribe_{false};
};

// The single in-app news aggregate.
class RBSourceAggregateItemAppNews : public RBSourceAggregateItem {
public:
    static std::shared_ptr<RBSourceAggregateItemAppNews> make(QXEAggregatePtr item = nullptr);
    std::string className() const override { return "RBSourceAggregateItemAppNews"; }
    bool isAppInnerNews() const override { return true; }
    bool canEdit() const override { return false; }
    // The in-app news ignores every event.
    void sourceAssociateEvent(const RBRssPtr&, std::int64_t, const pf::Dictionary&) override {}

private:
    RBSourceAggregateItemAppNews() = default;
};

}  // namespace lunvex
