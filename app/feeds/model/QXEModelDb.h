#pragma once
// QXEModelDb: the stored half of one article, one row of the article table
// with the body-row values the database joins onto it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/feeds/model/QXEProperty.h"
#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/archive/Coder.h"
#include "foundation/sql/Database.h"
#include "foundation/object/Object.h"

namespace lunvex {

class QXEModelDb;
using QXEModelDbPtr = std::shared_ptr<QXEModelDb>;
using OptDate = std::optional<pf::Date>;
using OptArray = std::optional<pf::Array>;
using OptDictionary = std::optional<pf::Dictionary>;

// What an article asks of its stored row (the row and other cached rows adopt it).
class QXEModelDBCacheProtocol {
public:
    virtual ~QXEModelDBCacheProtocol() = default;
    virtual pf::Dictionary& dbOthers() = 0;
    virtual void makeOthersToInfo() = 0;
    virtual std::uint64_t contentType() const = 0;
    virtual void setContentType(std::uint64_t type) = 0;
    virtual std::int64_t modeItemType() const = 0;
    virtual void setModeItemType(std::int64_t type) = 0;
    virtual std::int64_t imageLayoutType() const = 0;
    virtual void setImageLayoutType(std::int64_t type) = 0;
    virtual bool showed() const = 0;
    virtual bool browsed() const = 0;
    virtual bool readed() const = 0;
    virtual bool deleted() const = 0;
    virtual bool isOnDB() const = 0;
    virtual bool recommend() const = 0;
    virtual void addReveal() = 0;
    virtual void addAccess() = 0;
    virtual bool reportShowInfo() const = 0;
    virtual bool favored() const = 0;
    virtual void autoFavor() = 0;
    virtual std::int64_t isPermaLink() = 0;
    virtual OptText guid() = 0;
    virtual OptText makeUUID() = 0;
};

class QXEModelDb : public pf::Object, public pf::Coding, public QXEModelDBCacheProtocol {
public:
    // Change callback: the row and the name of the field that changed.
    using ValueChanged = std::function<void(QXEModelDb& row, const std::string& key)>;

    static constexpr const char* kClassName = "QXEModelDb";
    std::string className() const override { return kClassName; }

    QXEModelDb() = default;
    static QXEModelDbPtr make() { return std::make_shared<QXEModelDb>(); }

    // Every stored field copied (the image list as its own list); extras,
    // body extras and the callback are not.
    QXEModelDbPtr copy() const;

    // Keyed archive under the property names.
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    // The classes an unarchiver must allow to read rows and articles.
    static const pf::ClassSet& archiveClasses();

    // A row read from a query of the article table (body columns joined in
    // are taken when the query has them); nid and existence are set first.
    static QXEModelDbPtr fromResultSet(const pf::sql::ResultSet& rs);
    // Column name to value for every present stored field of the article
    // table (never nid, never the body columns); dates as seconds since 1970.
    pf::Dictionary dbColumnValues() const;

    // Equality of rows: by nid when the other row has one, else by identity key.
    bool isEqual(const pf::Object* other) const;

    // --- stored fields ---
    QXE_PROPERTY(OptInt, dbNid, setDbNid)
    QXE_PROPERTY(OptText, dbUUID, setDbUUID)
    QXE_PROPERTY(OptText, dbGuid, setDbGuid)
    QXE_PROPERTY(OptText, dbUrl, setDbUrl)
    QXE_PROPERTY(OptText, dbTitle, setDbTitle)
    QXE_PROPERTY(OptText, dbReferer, setDbReferer)
    QXE_PROPERTY(OptText, dbDesc, setDbDesc)
    QXE_PROPERTY(OptText, dbSource, setDbSource)
    QXE_PROPERTY(OptText, dbSourceid, setDbSourceid)
    QXE_PROPERTY(OptInt, dbImageCount, setDbImageCount)
    QXE_PROPERTY(OptArray, dbImages, setDbImages)
    QXE_PROPERTY(OptInt, dbImageLayoutType, setDbImageLayoutType)
    QXE_PROPERTY(OptText, dbPdate, setDbPdate)
    QXE_PROPERTY(OptText, dbUpdate, setDbUpdate)
    QXE_PROPERTY(OptReal, dbPTime, setDbPTime)
    QXE_PROPERTY(OptReal, dbUTime, setDbUTime)
    QXE_PROPERTY(OptDate, dbDownloadDate, setDbDownloadDate)
    QXE_PROPERTY(OptDate, dbCdate, setDbCdate)
    QXE_PROPERTY(OptDate, dbUdate, setDbUdate)
    QXE_PROPERTY(OptText, dbSubDesc1, setDbSubDesc1)
    QXE_PROPERTY(OptText, dbSubDesc2, setDbSubDesc2)
    QXE_PROPERTY(OptText, dbSubDesc3, setDbSubDesc3)
    QXE_PROPERTY(OptInt, dbAllDescLen, setDbAllDescLen)
    QXE_PROPERTY(OptInt, dbcontentLen, setDbcontentLen)
    QXE_PROPERTY(OptText, dbAllDesc, setDbAllDesc)
    QXE_PROPERTY(OptText, dbContent, setDbContent)
    QXE_PROPERTY(OptDictionary, dbContentOthers, setDbContentOthers)
    QXE_PROPERTY(OptInt, dbOLen, setDbOLen)
    QXE_PROPERTY(OptInt, dbOExtractLen, setDbOExtractLen)
    QXE_PROPERTY(OptInt, dbType, setDbType)
    QXE_PROPERTY(OptInt, dbDisable, setDbDisable)
    QXE_PROPERTY(OptDate, dbDelTime, setDbDelTime)
    QXE_PROPERTY(OptInt, dbPermaLink, setDbPermaLink)
    QXE_PROPERTY(OptInt, dbIfid, setDbIfid)
    QXE_PROPERTY(OptInt, dbIfgid, setDbIfgid)
    QXE_PROPERTY(OptInt, dbIfcateid, setDbIfcateid)
    QXE_PROPERTY(OptInt, dbIfcontentid, setDbIfcontentid)
    QXE_PROPERTY(OptInt, dbReveal, setDbReveal)
    QXE_PROPERTY(OptDate, dbLastread, setDbLastread)
    QXE_PROPERTY(OptInt, dbContentType, setDbContentType)
    QXE_PROPERTY(OptDate, dbLikedTime, setDbLikedTime)
    QXE_PROPERTY(OptInt, dbModeItemType, setDbModeItemType)
    QXE_PROPERTY(OptInt, dbSubscribe, setDbSubscribe)

    // --- signalling fields ---
    const OptInt& dbAccess() const { return dbAccess_; }
    void setDbAccess(OptInt value);
    const OptInt& dbReaded() const { return dbReaded_; }
    void setDbReaded(OptInt value);
    const OptInt& dbDel() const { return dbDel_; }
    void setDbDel(OptInt value);
    const OptInt& dbLiked() const { return dbLiked_; }
    void setDbLiked(OptInt value);
    bool existenceInDb() const { return existenceInDb_; }
    void setExistenceInDb(bool value);

    const ValueChanged& dbValueChanged() const { return dbValueChanged_; }
    void setDbValueChanged(ValueChanged callback) { dbValueChanged_ = std::move(callback); }

    // --- extra fields ---
    const OptText& dbOtherinfo() const { return dbOtherinfo_; }
    void setDbOtherinfo(OptText text);
    pf::Dictionary& others();
    pf::Dictionary& dbOthers() override { return others(); }
    bool hasOthers() const { return others_.has_value(); }
    void makeOthersToInfo() override;

    // --- typed views ---
    std::uint64_t contentType() const override;
    void setContentType(std::uint64_t type) override;
    std::int64_t modeItemType() const override;
    void setModeItemType(std::int64_t type) override;
    std::int64_t imageLayoutType() const override;
    void setImageLayoutType(std::int64_t type) override;

    // --- flags and counters ---
    bool showed() const override;
    bool browsed() const override;
    bool readed() const override;
    bool deleted() const override;
    bool isOnDB() const override;
    bool recommend() const override;
    bool reportShowInfo() const override { return true; }
    bool canDBCache() const { return true; }
    bool favored() const override;
    void addReveal() override;
    void addAccess() override;
    void autoFavor() override;

    // --- identity ---
    std::int64_t isPermaLink() override;
    OptText guid() override;
    OptText makeUUID() override;
    static OptText MakeModleUUID(std::int64_t kind, const OptText& url, const OptText& title, const OptText& sourcid,
                                 const OptText& guid);

    pf::Value valueForKey(const std::string& key) const override;

private:
    void signal(const char* key);
    bool setSignalling(OptInt& field, OptInt value);

    OptInt dbAccess_, dbReaded_, dbDel_, dbLiked_;
    bool existenceInDb_ = false;
    OptText dbOtherinfo_;
    OptDictionary others_;
    ValueChanged dbValueChanged_;
};

}  // namespace lunvex
