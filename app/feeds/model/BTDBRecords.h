#pragma once
// The stored records of the source tree: the shared base of groups,
// categories and sources, and the source record with its settings, counters,
// tags, styles and change signal. The records never touch the database; the
// news manager reads and writes them through QXEAutoDBProtocol.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/feeds/model/QXEAutoDBProtocol.h"
#include "app/feeds/model/QXEItemSetProtocol.h"
#include "app/feeds/model/QXEValueUpdate.h"
#include "app/feeds/model/SourceStyleCache.h"
#include "app/feeds/newsdb/FilterFragment.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"

namespace lunvex {

class BTDBBase : public pf::Object, public pf::Coding, public QXEAutoDBProtocol {
public:
    static constexpr const char* kClassName = "BTDBBase";
    std::string className() const override { return kClassName; }
    static bool supportsSecureCoding() { return true; }
    // The classes an unarchiver allows for the source-tree records.
    static const pf::ClassSet& archiveClasses();

    OptInt idx;
    OptText name;
    OptInt conf, disable, del, state;
    OptReal udate, cdate;
    OptInt orderby;
    OptText ver;

    // A new record of T read from the current row.
    template <class T>
    static std::shared_ptr<T> _DBResultSet(const pf::sql::ResultSet& rs) {
        auto r = std::make_shared<T>();
        r->_updateFromResultSet(rs);
        return r;
    }

    void _updateFromResultSet(const pf::sql::ResultSet& rs) override;
    void _onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) override;
    pf::Dictionary _updateDBKV() override;
    std::vector<std::string> _updateKeysFromDB() override;
    bool _fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) override;
    using QXEAutoDBProtocol::_fillValueFromResultSet;

    // Copies the differing base values of another record of this class (or a
    // subclass); answers how many fields it took.
    virtual std::int64_t updateFromObject(const BTDBBase& other);

    void setName(OptText value);
    virtual void nameChanged() {}
    bool isDynRecommend() const { return conf && *conf == 9; }
    std::int64_t defaultConfig() const;
    bool isDeletedFromDB() const { return del && *del != 0; }
    virtual std::string description() const;
    virtual bool isEqual(const pf::Object* other) const { return other == this; }

    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

protected:
    void copyBaseTo(BTDBBase& to) const;
    void decodeBase(pf::Coder& coder);
};

class BTDBGroup : public BTDBBase {
public:
    static constexpr const char* kClassName = "BTDBGroup";
    std::string className() const override { return kClassName; }
    std::vector<std::string> archiveSuperclasses() const override { return {"BTDBBase"}; }
    OptInt gid;

    void _updateFromResultSet(const pf::sql::ResultSet& rs) override;
    void _onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) override;
    pf::Dictionary _updateDBKV() override;
    std::vector<std::string> _updateKeysFromDB() override;
    bool _fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) override;
    using QXEAutoDBProtocol::_fillValueFromResultSet;
    bool isEqual(const pf::Object* other) const override;
    std::shared_ptr<BTDBGroup> copy() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
};
using BTDBGroupPtr = std::shared_ptr<BTDBGroup>;

class BTDBCategory : public BTDBBase {
public:
    static constexpr const char* kClassName = "BTDBCategory";
    std::string className() const override { return kClassName; }
    std::vector<std::string> archiveSuperclasses() const override { return {"BTDBBase"}; }
    OptInt gid;
    OptInt cateid;
    OptText cateval;

    void _updateFromResultSet(const pf::sql::ResultSet& rs) override;
    void _onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) override;
    pf::Dictionary _updateDBKV() override;
    std::vector<std::string> _updateKeysFromDB() override;
    bool _fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) override;
    using QXEAutoDBProtocol::_fillValueFromResultSet;
    bool isEqual(const pf::Object* other) const override;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
};
using BTDBCategoryPtr = std::shared_ptr<BTDBCategory>;

class BTDBItem;
using BTDBItemPtr = std::shared_ptr<BTDBItem>;

// The stored record of one subscribed source (a row of mg_item_tb).
class BTDBItem : public BTDBBase, public QXEItemSetProtocol {
public:
    static constexpr const char* kClassName = "BTDBItem";
    std::string className() const override { return kClassName; }
    std::vector<std::string> archiveSuperclasses() const override { return {"BTDBBase"}; }

    // --- stored fields (columns of mg_item_tb) ---
    OptText rsid_;  // read through rsid()
    OptInt rid, cateid, gid, conftype, content_type;
    OptText title, subtitle, url, link, desc, icon;
    OptData data;
    OptInt ttl, uttl, bAutoupdate, btopFlag;
    OptReal ftopDate;
    OptInt bAllowsCellularAccess, iReadType, iBrowserType;
    OptText remarks_;
    OptInt bremindFlag, bDotDisturb, bSubscribe;
    OptReal fSubscribeDate;
    OptInt fromId;
    std::optional<pf::Dictionary> others;
    OptText lasturl;
    OptInt lasetresult;
    OptReal lastdate;
    OptInt lasetAddResult, totalAddedResult;
    OptReal lpubdate, luptime, flastAddDate;
    OptInt lupdateFirstId, lupdateLastId;
    OptText lupdateTitle;
    OptInt lastReadId;
    OptText latestDesc;
    OptReal flastRead, flsessionDate;
    OptInt readCount, collectCount;
    OptReal browsetime;
    OptInt llsmaxid, nextCount, llsid;

    // --- memory only ---
    TagList tags;

    // Number of stored fields (the columns above).
    static std::size_t storedFieldCount();

    void _updateFromResultSet(const pf::sql::ResultSet& rs) override;
    void _onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) override;
    pf::Dictionary _updateDBKV() override;
    std::vector<std::string> _updateKeysFromDB() override;
    bool _fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) override;
    using QXEAutoDBProtocol::_fillValueFromResultSet;
    std::int64_t updateFromObject(const BTDBBase& other) override;
    BTDBItemPtr copy() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    bool isEqual(const pf::Object* other) const override;
    std::string description() const override { return BTDBBase::description(); }

    // --- identifiers ---
    OptText dbId() const override;
    OptText sourceIdString() const override;
    // The stored id string; derived from rid (and kept) when absent.
    OptText rsid();
    bool isInnerNews() const { return rid && *rid < 5000; }

    // --- setters with a change signal or hook ---
    void setTitle(OptText v);
    void setIcon(OptText v);
    void setRemarks(OptText v);
    void setLatestDesc(OptText v);
    void setFlastRead(OptReal v);
    void setLupdateTitle(OptText v);
    void setFlastAddDate(OptReal v);
    void setLlsmaxid(OptInt v);
    void setNextCount(OptInt v);
    void setOthers(std::optional<pf::Dictionary> v);
    void setLastdate(OptReal v);
    void sendKVONextMoreCount() { setChangedSelectorStr(std::string("nextMoreCount")); }
    void nameChanged() override { setChangedSelectorStr(std::string("name")); }
    // Hooks for the update engine's record.
    virtual void otherChanged() {}
    virtual void lastDateFrom(const OptReal&, const OptReal&) {}
    virtual void nextCountChangeTo(const OptInt&) {}
    virtual void allowsCellularAccessChanged() {}

    // --- change signal ---
    OptText changedSelectorStr() const override;
    void setChangedSelectorStr(OptText name) override;
    pf::Value valueForKey(const std::string& key) const override;

    // --- settings (QXEItemSetProtocol) ---
    OptDateValue cDate() const override;
    OptDateValue uDate() const override;
    bool isTop() const override { return btopFlag.value_or(0) != 0; }
    void setTop(bool on) override { btopFlag = on ? 1 : 0; }
    OptDateValue topDate() const override;
    void setTopDate(const OptDateValue& date) override;
    std::int64_t readType() const override { return iReadType.value_or(0); }
    void setReadType(std::int64_t type) override;
    std::int64_t browserType() const override { return iBrowserType.value_or(0); }
    void setBrowserType(std::int64_t type) override;
    OptDateValue lastRead() const override;
    void setLastRead(const OptDateValue& date) override;
    bool isRemind() const override { return bremindFlag.value_or(0) != 0; }
    void setRemind(bool on) override { bremindFlag = on ? 1 : 0; }
    bool doNotDisturb() const override { return bDotDisturb.value_or(0) != 0; }
    void setDoNotDisturb(bool on) override;
    bool canReport() const override { return dbId() && url; }
    bool canExportInfo() const override { return canReport(); }
    bool autoUpdate() const override { return bAutoupdate.value_or(0) != 0; }
    void setAutoUpdate(bool on) override;
    bool allowsCellularAccess() const override { return bAllowsCellularAccess.value_or(1) != 0; }
    void setAllowsCellularAccess(bool on) override;
    std::int64_t from() const;
    OptText fromString() const override;
    std::int64_t defaultConfigType() const;
    bool isSubscribed() const override { return bSubscribe.value_or(0) != 0; }
    void setSubscribe(bool on) override;
    std::int64_t nextMoreCount() const { return nextCount && *nextCount >= 0 ? *nextCount : 0; }
    OptText remarks() const override { return remarks_; }
    void setRemarksText(const OptText& text) override { setRemarks(text); }

    // Resets the list markers after deletions and hands the columns to write to save.
    void updateDeletedArticles(std::int64_t deleted, std::int64_t remaining, std::int64_t unread,
                               std::int64_t unaccess, std::int64_t state,
                               const std::function<void(BTDBItem&, const pf::Dictionary&)>& save);
    virtual pf::Dictionary subUpdateDeletedArticles(std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                                    std::int64_t) {
        return {};
    }

    // --- tags ---
    OptText tagString() const override { return item_tags::tagString(tags); }
    bool setTagString(const OptText& tag) override { return item_tags::setTagString(tags, tag); }
    bool containTagString(const OptText& tag) const override { return item_tags::containTagString(tags, tag); }
    bool addTagString(const OptText& tag) override { return item_tags::addTagString(tags, tag); }
    bool removeTagString(const OptText& tag) override { return item_tags::removeTagString(tags, tag); }
    bool replaceTagString(const OptText& from, const OptText& to) override {
        return item_tags::replaceTagString(tags, from, to);
    }

    // --- styles ---
    bool hasStyles() const override;
    QXEItStylesPtr styles() override;
    QXEItConfigStylesPtr configStyles() override;
    void saveConfigStyles() override;
    void cleanStyles() override;

private:
    void signal(const char* name) { setChangedSelectorStr(std::string(name)); }
    void afterFieldChange(const std::string& key);

    mutable std::recursive_mutex locker_;
    OptText changedSelectorStr_;
    SourceStyleCache styleCache_;

    // ==== the offline style and the filter set ====
public:
    // A new offline style copies the source's cellular permission.
    QXEItOfflineStylePtr olStyles() override;
    void saveOlStyles() override;
    QXEFilterStylePtr filterStyles() override;
    void saveFilterStyles() override;
    void cleanCacheFilterStyles() override;
    // The article condition of the filter set: kind 1 when subscribed, else 2;
    // none without a filter set.
    std::optional<FilterFragment> dbLoadFilterConsider();
    std::optional<FilterFragment> dbLoadFilterConsider(std::int64_t kind);
    // Whether the filter set's condition depends on the article events; false
    // without a filter set.
    bool dbLoadFilterEvent(std::int64_t code);
    bool dbLoadFilterEventList(const std::vector<std::int64_t>& codes);
};

}  // namespace lunvex
