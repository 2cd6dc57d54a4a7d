#pragma once
// QXEAggregate: the stored record of one aggregate (a row of mg_aggregate_tb):
// an interest folder, a filter set or the in-app news aggregate.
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
    // The member id strings of ids.
    std::vector<std::string> idlist() const;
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

private:
    mutable std::recursive_mutex locker_;
    OptText changedSelectorStr_;
    SourceStyleCache styleCache_;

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
};

}  // namespace lunvex
