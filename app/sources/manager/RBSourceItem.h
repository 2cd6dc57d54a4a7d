#pragma once
// RBSourceItem: the live feed or site plug-in source over its stored record.
// The record's change signals are relayed as the source's own.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "YWKit/Network/LockedValue.h"
#include "app/feeds/model/BTDBRecords.h"
#include "app/sources/manager/RBSourceProtocols.h"

namespace lunvex {

class QXNewsManager;

inline constexpr const char* kRBSourceItemArticleAddedNotification = "__RBSourceItemArticleAddedNotification__";
inline constexpr const char* kRBSourceItemNextCountChangedNotification =
    "__RBSourceItemNextCountChangedNotification__";
inline constexpr const char* kRBSourceItemTitleChangedNotification = "__RBSourceItemTitleChangedNotification__";

class RBSourceItem;
using RBSourceItemPtr = std::shared_ptr<RBSourceItem>;

class RBSourceItem : public RBRssSourceProtocol {
public:
    static RBSourceItemPtr make(BTDBItemPtr item = nullptr);
    ~RBSourceItem() override;
    std::string className() const override { return "RBSourceItem"; }

    BTDBItemPtr item() const;
    // Binds the source to a record; the old record's signals stop reaching it.
    void setItem(BTDBItemPtr item);

    std::string title() const override;
    std::string subTitle() const override;
    bool isSubscribed() const override;
    bool canEdit() const override { return true; }
    bool isTop() const override;
    bool canAddToGroup() const override { return true; }
    std::string dbIdString() const override;
    bool bsession() const override { return bsession_.load(); }
    void setBsession(bool on) override;
    bool bsubscribe() const override;
    void setBsubscribe(bool on) override;
    std::string rssUrl() const override;
    bool canSetReaded() const override { return true; }
    bool canSetUnReaded() const override { return true; }
    bool isSuppertFeedUrlPrefixReplace() const override { return true; }

    double lastAddedDate() const override;
    double lastAddedPublicDate() const override;
    // Activity score ordering a folder's members.
    double hot() const override;

    // Batch marks (9, 10) recount the unread articles; other codes are ignored.
    void sourceItemAssociateEvent(const RBRssPtr& source, std::int64_t code, const pf::Dictionary& info) override;
    void updateNextCountFromDB();
    // An article of the source was opened: the read count goes up by one and
    // the given id, description and date are stored, in memory only once the
    // row took them. Answers whether the row was written.
    bool updateAccessLastNid(QXNewsManager& news, const OptInt& nid, const OptText& desc, const OptReal& date);
    using CountLoader = std::function<void(const RBSourceItemPtr&)>;
    void setCountLoader(CountLoader loader);

    // "flastAddDate" only posts the article-added notification; the other
    // keys are stored and announced.
    void setChangedSelectorStr(OptText key) override;

private:
    RBSourceItem() = default;

    mutable std::mutex itemMutex_;
    BTDBItemPtr item_;
    pf::Object::Token itemToken_ = 0;
    std::atomic<bool> bsession_{false};
    std::atomic<bool> bsubscribe_{false};
    yw::LockedValue<CountLoader> countLoader_;
};

}  // namespace lunvex
