#pragma once
// QXEAggregate: the stored record of one aggregate (a row of mg_aggregate_tb):
// an interest folder, a filter set or the in-app news aggregate.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/feeds/model/QXEAutoDBProtocol.h"
#include "app/feeds/model/QXEItemSetProtocol.h"
#include "app/feeds/model/SourceStyleCache.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"

namespace lunvex {

class QXEAggregate;
using QXEAggregatePtr = std::shared_ptr<QXEAggregate>;

class QXEAggregate : public pf::Object, public pf::Coding, public QXEAutoDBProtocol, public QXEItemSetProtocol {
public:
    static constexpr const char* kClassName = "QXEAggregate";
    std::string className() const override { return kClassName; }
    static bool supportsSecureCoding() { return true; }
    static const pf::ClassSet& archiveClasses();

    QXEAggregate();
    static QXEAggregatePtr make() { return std::make_shared<QXEAggregate>(); }
    static QXEAggregatePtr _DBResultSet(const pf::sql::ResultSet& rs);

    // --- stored fields ---
    OptInt idx, aggid;
    OptText name, ids;
    OptReal cdate, udate;
    OptData iconData;
    OptInt conf, bAutoupdate, ttl, btopFlag;
    OptReal ftopDate;
    OptInt bAllowsCellularAccess, iReadType, iBrowserType;
    OptText remarks_;
    OptInt bremindFlag, bDotDisturb, bSubscribe;
    OptReal fSubscribeDate;
    std::optional<pf::Dictionary> others;
    OptInt lastReadId;
    OptText latestDesc;
    OptReal flastRead;
    OptInt llsmaxid, nextCount, llsid;
    OptText rsid_;
    TagList tags;

private:
    std::atomic<std::int64_t> downloadState_{0}, inDownloadQueueCount_{0};

public:

    void _updateFromResultSet(const pf::sql::ResultSet& rs) override;
    void _onlyUpdateFromResultSet(const pf::sql::ResultSet&) override {}
    pf::Dictionary _updateDBKV() override;
    std::vector<std::string> _updateKeysFromDB() override;
    bool _fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) override;
    using QXEAutoDBProtocol::_fillValueFromResultSet;

    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    QXEAggregatePtr copy() const;

    // --- derived ---
    OptText dbId() const override;
    OptText sourceIdString() const override;
    OptText rsid();
    std::int64_t defaultConfig() const;
    virtual bool isInnerNews() const { return false; }
    OptText getOthersString() const;
    void setOthersString(const OptText& text);

    // --- signalled setters ---
    void setLatestDesc(OptText v);
    void setFlastRead(OptReal v);
    void setRemarks(OptText v);
    void setLlsmaxid(OptInt v);
    void setNextCount(OptInt v);
    OptText changedSelectorStr() const override;
    void setChangedSelectorStr(OptText name) override;

    // --- settings ---
    OptDateValue cDate() const override;
    OptDateValue uDate() const override { return std::nullopt; }
    bool isTop() const override { return btopFlag.value_or(0) != 0; }
    void setTop(bool on) override;
    OptDateValue topDate() const override;
    void setTopDate(const OptDateValue& date) override { ftopDate = date ? date->secondsSince1970 : 0.0; }
    std::int64_t readType() const override { return iReadType.value_or(0); }
    void setReadType(std::int64_t type) override;
    std::int64_t browserType() const override { return iBrowserType.value_or(0); }
    void setBrowserType(std::int64_t type) override { iBrowserType = type; }
    OptDateValue lastRead() const override;
    void setLastRead(const OptDateValue& date) override { setFlastRead(date ? date->secondsSince1970 : 0.0); }
    bool isRemind() const override { return bremindFlag.value_or(0) != 0; }
    void setRemind(bool on) override { bremindFlag = on ? 1 : 0; }
    bool doNotDisturb() const override { return bDotDisturb.value_or(0) != 0; }
    void setDoNotDisturb(bool on) override;
    bool canReport() const override;
    bool canExportInfo() const override { return canReport(); }
    bool autoUpdate() const override { return bAutoupdate.value_or(0) != 0; }
    void setAutoUpdate(bool on) override;
    bool allowsCellularAccess() const override { return bAllowsCellularAccess.value_or(1) != 0; }
    void setAllowsCellularAccess(bool on) override;
    OptText fromString() const override { return std::nullopt; }
    bool isSubscribed() const override { return bSubscribe.value_or(0) != 0; }
    void setSubscribe(bool on) override;
    OptText remarks() const override { return remarks_; }
    void setRemarksText(const OptText& text) override { setRemarks(text); }
    // --- download fields (memory only; the in-app news run sets them) ---
    std::int64_t downloadState() const { return downloadState_.load(); }
    void setDownloadState(std::int64_t state) { downloadState_ = state; }
    std::int64_t inDownloadQueueCount() const { return inDownloadQueueCount_.load(); }
    void setInDownloadQueueCount(std::int64_t count) { inDownloadQueueCount_ = count; }
    // The last download date (seconds since 1970) in others; nil removes it.
    OptReal lastdateFromOthers() const;
    void setLastdateToOthers(const OptReal& seconds);
    // How often the aggregate's articles were opened, in others; nil is ignored.
    OptInt readCountFromOther() const;
    void setReadCountToOthers(const OptInt& count);

    // The member id strings of ids: pieces of 3 characters or more, first occurrence only.
    std::vector<std::string> idlist() const;
    // Whether ids holds the id string (as text).
    bool containsIdString(const std::string& sid) const;

    OptText tagString() const override { return item_tags::tagString(tags); }
    bool setTagString(const OptText& tag) override { return item_tags::setTagString(tags, tag); }
    bool containTagString(const OptText& tag) const override { return item_tags::containTagString(tags, tag); }
    bool addTagString(const OptText& tag) override { return item_tags::addTagString(tags, tag); }
    bool removeTagString(const OptText& tag) override { return item_tags::removeTagString(tags, tag); }
    bool replaceTagString(const OptText& from, const OptText& to) override {
        return item_tags::replaceTagString(tags, from, to);
    }

    bool hasStyles() const override;
    QXEItStylesPtr styles() override;
    QXEItConfigStylesPtr configStyles() override;
    void saveConfigStyles() override;
    void cleanStyles() override;

    // Whole record through the news database (insert on the first save).
    bool saveToDb();

    // ---- members, titles and new-article counters ----
    using CommonChangedBlock = std::function<void(QXEAggregate&, const std::string& event, const pf::Dictionary& info)>;
    void setIds(const OptText& text);
    bool containItemRid(const OptInt& rid) const;
    std::int64_t addIdString(const OptText& sid);
    std::int64_t removeIdString(const OptText& sid);
    bool addIdStrings(const std::vector<std::string>& sids);
    bool isEqualIdList(const std::vector<std::string>& sids) const;
    OptText titleFromOthers() const;
    void setTitleToOthers(const OptText& text);
    void setTitlesToOthers(const std::vector<std::string>& titles);
    bool addTitleFromOthers(const OptText& title);
    bool removeTitleFromOthers(const OptText& title);
    OptInt collectCount;  // live favourites (memory only)
    std::int64_t nextMoreCount() const { return nextCount && *nextCount >= 0 ? *nextCount : 0; }
    void sendKVONextMoreCount() { setChangedSelectorStr(std::string("nextMoreCount")); }
    void updateItemsNextCount(const OptInt& count);
    OptInt getItemNextCount(const OptInt& rid);
    std::int64_t setItem(const OptInt& rid, const OptInt& count);
    std::int64_t _setItem(const OptInt& rid, const OptInt& count);
    void removeItemNextCount(const OptInt& rid);
    void cleanAllItemNextCount();
    void queryAllItemNextCount(const std::function<std::int64_t(std::map<std::int64_t, std::int64_t>&)>& block);
    void updateAllItemNextCount(const std::function<std::int64_t(std::map<std::int64_t, std::int64_t>&)>& block);
    // A copy of the per-member table (built from "_d_onci" on first use).
    std::map<std::int64_t, std::int64_t> idsNextMoreCountInfo();
    std::optional<pf::Dictionary> other_idsNextMoreCountInfo() const;
    bool setOther_idsNextMoreCountInfo(const std::map<std::int64_t, std::int64_t>& table);
    void upOther_idsNextMoreCountInfo();
    void setCommonChangedBlock(CommonChangedBlock block) { commonChangedBlock_ = std::move(block); }
    // Column writes through the news database (on a background queue from the counters).
    bool saveNextCountToDb();
    bool saveOthersToDb();

    // ---- filter aggregates ----
    static QXEAggregatePtr FilterAggregate();
    bool isFilterFlag() const;
    bool isInnerItem() const;
    bool isOnlyFilter() const { return isFilterFlag() && idlist().empty(); }
    void setInnerDeFAULTFilterItem(std::int64_t kind);
    std::int64_t getInnerDeFAULTFilterItem() const;
    bool isInnerDefaltItem() const { return getInnerDeFAULTFilterItem() > 0; }
    bool isInnerDefaltFilterAggregateToday() const { return getInnerDeFAULTFilterItem() == 1; }
    bool isInnerDefaltFilterAggregateMarkRead() const { return getInnerDeFAULTFilterItem() == 2; }

private:
    mutable std::recursive_mutex locker_;
    OptText changedSelectorStr_;
    SourceStyleCache styleCache_;
    // The per-member table; every access under its own lock.
    mutable std::mutex onciLock_;
    std::optional<std::map<std::int64_t, std::int64_t>> onci_;
    std::map<std::int64_t, std::int64_t>& onciLocked();
    CommonChangedBlock commonChangedBlock_;

    // ==== the offline style and the filter set ====
public:
    QXEItOfflineStylePtr olStyles() override;
    void saveOlStyles() override;
    QXEFilterStylePtr filterStyles() override;
    // Without a cached filter set, saves the row when it still holds one.
    void saveFilterStyles() override;
    void cleanCacheFilterStyles() override;
};

// The in-app news aggregate.
class QXEAggregateAppNews : public QXEAggregate {
public:
    static constexpr const char* kClassName = "QXEAggregateAppNews";
    std::string className() const override { return kClassName; }
    std::vector<std::string> archiveSuperclasses() const override { return {"QXEAggregate"}; }
    bool isInnerNews() const override { return true; }
    static std::shared_ptr<QXEAggregateAppNews> makeNew();  // conf 0, the channel's name, ttl 600, no auto update
    OptDateValue uDate() const override;
    OptDateValue flastAddDate() const { return std::nullopt; }
    OptInt lastDownloadCountFromOthers() const;
    void setLastDownloadCountToOthers(const OptInt& v);
    OptInt lastDownloadValidCountFromOthers() const;
    void setLastDownloadValidCountToOthers(const OptInt& v);
    OptText lastAddModelTitleFromOthers() const;
    void setLastAddModelTitleToOthers(const OptText& v);
    OptInt lastAddModelIdFromOthers() const;
    void setLastAddModelIdToOthers(const OptInt& v);
    OptReal lastAddDateFromOthers() const;
    void setLastAddDateToOthers(const OptReal& v);
    std::int64_t downloadAddResult = 0;
    // The list marks after a deletion; save gets the columns to write.
    void updateDeletedArticles(std::int64_t deleted, std::int64_t remaining, std::int64_t unread,
                               std::int64_t unaccess, std::int64_t state,
                               const std::function<void(QXEAggregate&, const pf::Dictionary&)>& save);
};

}  // namespace lunvex
