#pragma once
// QXEItStyles: the per-source option groups of one feed or aggregate (offline
// download, configuration, filter set), one row of the style table keyed by
// the owner's source id string.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/feeds/model/QXEFilterStyle.h"
#include "app/feeds/model/QXEItConfigStyles.h"
#include "app/feeds/model/QXEItOfflineStyle.h"
#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/object/Object.h"

namespace lunvex {

class QXEItStyles;
using QXEItStylesPtr = std::shared_ptr<QXEItStyles>;
class QXEAggregate;

inline constexpr const char* kStylesOfflineKey = "ols_object";
inline constexpr const char* kStylesConfigKey = "cs_object";
inline constexpr const char* kStylesFilterKey = "fl_object";

// What the style records and the aggregate need of the news database; the
// database registers itself (the records sit below it and cannot include it).
class QXENewsRecordStore {
public:
    virtual ~QXENewsRecordStore() = default;
    virtual QXEItStylesPtr getStylesForKey(const std::string& sid) = 0;
    virtual void setStyles(QXEItStyles& styles) = 0;
    virtual bool synAggregateToDB(const std::shared_ptr<QXEAggregate>& aggregate) = 0;
    // Single columns of an aggregate's row (by aggid); false when not stored.
    virtual bool synAggregateColumns(const OptInt&, const pf::Dictionary&) { return false; }
};
void setNewsRecordStore(std::shared_ptr<QXENewsRecordStore> store);
std::shared_ptr<QXENewsRecordStore> newsRecordStore();

class QXEItStyles : public pf::Object {
public:
    std::string className() const override { return "QXEItStyles"; }
    QXEItStyles() = default;
    static QXEItStylesPtr make() { return std::make_shared<QXEItStyles>(); }
    // From a row dictionary ("idx", "sid", "styles"); nil gives an empty record.
    static QXEItStylesPtr initWithStyleDictionary(const std::optional<pf::Dictionary>& row);

    OptInt idx;
    OptText sid;
    OptText lastStyleHash;

    void updateDictionary(const pf::Dictionary& row);
    virtual void subUpdateDictionary(const pf::Dictionary&) {}
    pf::Dictionary& styles() { return styles_; }
    void setStyles(pf::Dictionary d) { styles_ = std::move(d); }
    virtual pf::Dictionary willStyles() const;
    // The JSON text of willStyles with sorted keys (equal dictionaries give
    // equal texts), nil when empty.
    OptText stylesString() const;
    std::optional<pf::Value> objectForKey(const std::string& key) const;
    std::optional<pf::Dictionary> dictionaryForKey(const std::string& key) const;
    virtual bool setDictionary(const std::optional<pf::Dictionary>& d, const std::string& key);

    QXEItConfigStylesPtr configStyle() const;
    bool setConfigStyle(const QXEItConfigStyles& s) { return setDictionary(s.dict(), kStylesConfigKey); }
    // The offline style and filter set as their dictionaries (their option
    // classes belong to the update engine and the source manager).
    std::optional<pf::Dictionary> offlineStyleDictionary() const;
    bool setOfflineStyleDictionary(const std::optional<pf::Dictionary>& d) { return setDictionary(d, kStylesOfflineKey); }
    std::optional<pf::Dictionary> filterStyleDictionary() const;
    bool setFilterStyleDictionary(const std::optional<pf::Dictionary>& d) { return setDictionary(d, kStylesFilterKey); }
    bool hasFilterStyle() const;

    void updateHash(OptText hash) { lastStyleHash = std::move(hash); }
    // The MD5 hex digest of a text.
    static std::string MD5String(const std::string& text);
    // Hash of the style text last loaded from or written to the row.
    const OptText& storedStylesHash() const { return storedStylesHash_; }
    void setStoredStylesHash(OptText h) { storedStylesHash_ = std::move(h); }

    // Through the news database's setStyles.
    virtual void saveToDB();

private:
    pf::Dictionary styles_;
    OptText storedStylesHash_;

    // ==== the offline style and the filter set as their option objects ====
public:
    // Made from the dictionary under their key; none when it is absent or empty.
    QXEItOfflineStylePtr offlineStyle() const;
    QXEFilterStylePtr filterStyle() const;
    // Store the object's dictionary under its key; true when it differed.
    bool setOfflineStyle(const QXEItOfflineStyle& s) { return setDictionary(s.dict(), kStylesOfflineKey); }
    bool setFilterStyle(const QXEFilterStyle& s) { return setDictionary(s.dict(), kStylesFilterKey); }
};

}  // namespace lunvex
