#include "app/feeds/model/QXEModelDb.h"
#include "app/feeds/model/RecordColumns.h"

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace {
const pf::CodingRegistration kQXEModelDbRegistration(QXEModelDb::kClassName, &QXEModelDb::initWithCoder);

std::string orEmpty(const OptText& t) { return t ? *t : std::string(); }

// Archive helpers: absent fields record nothing.
void putText(pf::Coder& c, const OptText& v, const char* key) {
    if (v) c.encodeString(*v, key);
}
void putInt(pf::Coder& c, const OptInt& v, const char* key) {
    if (v) c.encodeObject(pf::Value(static_cast<long long>(*v)), key);
}
void putReal(pf::Coder& c, const OptReal& v, const char* key) {
    if (v) c.encodeObject(pf::Value(*v), key);
}
void putDate(pf::Coder& c, const OptDate& v, const char* key) {
    if (v) c.encodeDate(*v, key);
}
OptText getText(pf::Coder& c, const char* key) { return c.decodeString(key); }
OptInt getInt(pf::Coder& c, const char* key) {
    if (c.storedTypeForKey(key).value_or(pf::Value::Type::Null) == pf::Value::Type::String) return std::nullopt;
    pf::Value v = c.decodeObject(key);
    if (!v.isNumber()) return std::nullopt;
    return v.integerValue();
}
OptReal getReal(pf::Coder& c, const char* key) {
    if (c.storedTypeForKey(key).value_or(pf::Value::Type::Null) == pf::Value::Type::String) return std::nullopt;
    pf::Value v = c.decodeObject(key);
    if (!v.isNumber()) return std::nullopt;
    return v.doubleValue();
}
OptDate getDate(pf::Coder& c, const char* key) { return c.decodeDate(key); }
}  // namespace

const pf::ClassSet& QXEModelDb::archiveClasses() {
    static const pf::ClassSet s = [] {
        pf::ClassSet set = pf::propertyListClasses();
        set.insert({"QXEModel", "QXEModelDb"});
        return set;
    }();
    return s;
}

QXEModelDbPtr QXEModelDb::copy() const {
    auto r = make();
    r->dbNid_ = dbNid_;
    r->dbUUID_ = dbUUID_;
    r->dbGuid_ = dbGuid_;
    r->dbUrl_ = dbUrl_;
    r->dbTitle_ = dbTitle_;
    r->dbReferer_ = dbReferer_;
    r->dbDesc_ = dbDesc_;
    r->dbSource_ = dbSource_;
    r->dbSourceid_ = dbSourceid_;
    r->dbImageCount_ = dbImageCount_;
    r->dbImages_ = dbImages_;  // a list of its own
    r->dbImageLayoutType_ = dbImageLayoutType_;
    r->dbPdate_ = dbPdate_;
    r->dbUpdate_ = dbUpdate_;
    r->dbPTime_ = dbPTime_;
    r->dbUTime_ = dbUTime_;
    r->dbDownloadDate_ = dbDownloadDate_;
    r->dbCdate_ = dbCdate_;
    r->dbUdate_ = dbUdate_;
    r->dbSubDesc1_ = dbSubDesc1_;
    r->dbSubDesc2_ = dbSubDesc2_;
    r->dbSubDesc3_ = dbSubDesc3_;
    r->dbAllDescLen_ = dbAllDescLen_;
    r->dbcontentLen_ = dbcontentLen_;
    r->dbAllDesc_ = dbAllDesc_;
    r->dbContent_ = dbContent_;
    r->dbOLen_ = dbOLen_;
    r->dbOExtractLen_ = dbOExtractLen_;
    r->dbType_ = dbType_;
    r->dbDisable_ = dbDisable_;
    r->dbDel_ = dbDel_;
    r->dbDelTime_ = dbDelTime_;
    r->dbPermaLink_ = dbPermaLink_;
    r->dbIfid_ = dbIfid_;
    r->dbIfgid_ = dbIfgid_;
    r->dbIfcateid_ = dbIfcateid_;
    r->dbIfcontentid_ = dbIfcontentid_;
    r->dbReveal_ = dbReveal_;
    r->dbAccess_ = dbAccess_;
    r->dbReaded_ = dbReaded_;
    r->dbLastread_ = dbLastread_;
    r->dbContentType_ = dbContentType_;
    r->dbLiked_ = dbLiked_;
    r->dbLikedTime_ = dbLikedTime_;
    r->dbModeItemType_ = dbModeItemType_;
    r->dbSubscribe_ = dbSubscribe_;
    r->existenceInDb_ = existenceInDb_;
    r->setDbOtherinfo(dbOtherinfo_);
    return r;
}

void QXEModelDb::encodeWithCoder(pf::Coder& c) const {
    putInt(c, dbPermaLink_, "dbPermaLink");
    putText(c, dbUUID_, "dbUUID");
    putInt(c, dbNid_, "dbNid");
    putText(c, dbAllDesc_, "dbAllDesc");
    putText(c, dbGuid_, "dbGuid");
    putText(c, dbUrl_, "dbUrl");
    putText(c, dbTitle_, "dbTitle");
    putText(c, dbReferer_, "dbReferer");
    putText(c, dbDesc_, "dbDesc");
    putText(c, dbSource_, "dbSource");
    putText(c, dbSourceid_, "dbSourceid");
    putInt(c, dbImageCount_, "dbImageCount");
    if (dbImages_) {
        if (auto json = pf::jsonSerialize(pf::Value(*dbImages_))) c.encodeString(*json, "dbImages");
    }
    putText(c, dbPdate_, "dbPdate");
    putText(c, dbUpdate_, "dbUpdate");
    putReal(c, dbPTime_, "dbPTime");
    putReal(c, dbUTime_, "dbUTime");
    putDate(c, dbDownloadDate_, "dbDownloadDate");
    putDate(c, dbCdate_, "dbCdate");
    putDate(c, dbUdate_, "dbUdate");
    putText(c, dbSubDesc1_, "dbSubDesc1");
    putText(c, dbSubDesc2_, "dbSubDesc2");
    putText(c, dbSubDesc3_, "dbSubDesc3");
    putText(c, dbContent_, "dbContent");
    putInt(c, dbType_, "dbType");
    putInt(c, dbDisable_, "dbDisable");
    putInt(c, dbDel_, "dbDel");
    putDate(c, dbDelTime_, "dbDelTime");
    putInt(c, dbIfid_, "dbIfid");
    putInt(c, dbIfgid_, "dbIfgid");
    putInt(c, dbIfcateid_, "dbIfcateid");
    putInt(c, dbIfcontentid_, "dbIfcontentid");
    putInt(c, dbReveal_, "dbReveal");
    putInt(c, dbAccess_, "dbAccess");
    putText(c, dbOtherinfo_, "dbOtherinfo");
    putInt(c, dbContentType_, "dbContentType");
    putInt(c, dbLiked_, "dbLiked");
    putDate(c, dbLikedTime_, "dbLikedTime");
    putDate(c, dbLastread_, "dbLastread");
    putInt(c, dbModeItemType_, "dbModeItemType");
    putInt(c, dbImageLayoutType_, "dbImageLayoutType");
    c.encodeBool(existenceInDb_, "existenceInDb");
    putInt(c, dbcontentLen_, "dbcontentLen");
    putInt(c, dbAllDescLen_, "dbAllDescLen");
    putInt(c, dbReaded_, "dbReaded");
    putInt(c, dbOLen_, "dbOLen");
    putInt(c, dbOExtractLen_, "dbOExtractLen");
    putInt(c, dbSubscribe_, "dbSubscribe");
}

pf::ObjectPtr QXEModelDb::initWithCoder(pf::Coder& c) {
    auto r = make();
    r->setDbPermaLink(getInt(c, "dbPermaLink"));
    r->setDbUUID(getText(c, "dbUUID"));
    r->setDbNid(getInt(c, "dbNid"));
    r->setDbAllDesc(getText(c, "dbAllDesc"));
    r->setDbGuid(getText(c, "dbGuid"));
    r->setDbUrl(getText(c, "dbUrl"));
    r->setDbTitle(getText(c, "dbTitle"));
    r->setDbReferer(getText(c, "dbReferer"));
    r->setDbDesc(getText(c, "dbDesc"));
    r->setDbSource(getText(c, "dbSource"));
    r->setDbSourceid(getText(c, "dbSourceid"));
    r->setDbImageCount(getInt(c, "dbImageCount"));
    if (auto json = getText(c, "dbImages")) {
        auto v = pf::jsonParse(*json);
        if (v && v->isArray()) r->setDbImages(v->asArray());
    }
    r->setDbPdate(getText(c, "dbPdate"));
    r->setDbUpdate(getText(c, "dbUpdate"));
    r->setDbPTime(getReal(c, "dbPTime"));
    r->setDbUTime(getReal(c, "dbUTime"));
    r->setDbDownloadDate(getDate(c, "dbDownloadDate"));
    r->setDbCdate(getDate(c, "dbCdate"));
    r->setDbUdate(getDate(c, "dbUdate"));
    r->setDbSubDesc1(getText(c, "dbSubDesc1"));
    r->setDbSubDesc2(getText(c, "dbSubDesc2"));
    r->setDbSubDesc3(getText(c, "dbSubDesc3"));
    r->setDbContent(getText(c, "dbContent"));
    r->setDbType(getInt(c, "dbType"));
    r->setDbDisable(getInt(c, "dbDisable"));
    r->setDbDel(getInt(c, "dbDel"));
    r->setDbDelTime(getDate(c, "dbDelTime"));
    r->setDbIfid(getInt(c, "dbIfid"));
    r->setDbIfgid(getInt(c, "dbIfgid"));
    r->setDbIfcateid(getInt(c, "dbIfcateid"));
    r->setDbIfcontentid(getInt(c, "dbIfcontentid"));
    r->setDbReveal(getInt(c, "dbReveal"));
    r->setDbAccess(getInt(c, "dbAccess"));
    r->setDbOtherinfo(getText(c, "dbOtherinfo"));
    r->setDbContentType(getInt(c, "dbContentType"));
    r->setDbLiked(getInt(c, "dbLiked"));
    r->setDbLikedTime(getDate(c, "dbLikedTime"));
    r->setDbLastread(getDate(c, "dbLastread"));
    r->setDbModeItemType(getInt(c, "dbModeItemType"));
    r->setDbImageLayoutType(getInt(c, "dbImageLayoutType"));
    if (auto e = getInt(c, "existenceInDb")) r->setExistenceInDb(*e != 0);
    r->setDbcontentLen(getInt(c, "dbcontentLen"));
    r->setDbAllDescLen(getInt(c, "dbAllDescLen"));
    r->setDbReaded(getInt(c, "dbReaded"));
    r->setDbOLen(getInt(c, "dbOLen"));
    r->setDbOExtractLen(getInt(c, "dbOExtractLen"));
    r->setDbSubscribe(getInt(c, "dbSubscribe"));
    return r;
}

bool QXEModelDb::isEqual(const pf::Object* other) const {
    auto* o = dynamic_cast<const QXEModelDb*>(other);
    if (!o) return false;
    if (o == this) return true;
    if (o->dbNid_) return dbNid_ && *dbNid_ == *o->dbNid_;
    auto self = const_cast<QXEModelDb*>(this);
    auto peer = const_cast<QXEModelDb*>(o);
    OptText otherKey = o->dbUUID_ ? o->dbUUID_ : peer->makeUUID();
    OptText key = dbUUID_ ? dbUUID_ : self->makeUUID();
    return StringEqual(key, otherKey);
}

// --- signalling setters ---

void QXEModelDb::signal(const char* key) {
    if (dbValueChanged_) dbValueChanged_(*this, key);
}

bool QXEModelDb::setSignalling(OptInt& field, OptInt value) {
    if (field == value) return false;
    field = value;
    return true;
}

void QXEModelDb::setDbAccess(OptInt value) {
    if (setSignalling(dbAccess_, value)) signal("dbAccess");
}
void QXEModelDb::setDbReaded(OptInt value) {
    if (setSignalling(dbReaded_, value)) signal("dbReaded");
}
void QXEModelDb::setDbDel(OptInt value) {
    if (setSignalling(dbDel_, value)) signal("dbDel");
}
void QXEModelDb::setDbLiked(OptInt value) {
    if (setSignalling(dbLiked_, value)) signal("dbLiked");
}
void QXEModelDb::setExistenceInDb(bool value) {
    if (existenceInDb_ == value) return;
    existenceInDb_ = value;
    signal("existenceInDb");
}

// --- extra fields ---

void QXEModelDb::setDbOtherinfo(OptText text) {
    if (text == dbOtherinfo_) return;
    others_ = pf::Dictionary();
    dbOtherinfo_ = std::move(text);
    if (dbOtherinfo_) {
        if (auto d = jsonDictionaryFromText(*dbOtherinfo_)) *others_ = std::move(*d);
    }
}

pf::Dictionary& QXEModelDb::others() {
    if (!others_) others_ = pf::Dictionary();
    return *others_;
}

void QXEModelDb::makeOthersToInfo() {
    if (!others_) {
        dbOtherinfo_.reset();
        return;
    }
    dbOtherinfo_ = jsonTextOf(pf::Value(*others_));
}

// --- typed views ---

std::uint64_t QXEModelDb::contentType() const {
    return dbContentType_ ? static_cast<std::uint64_t>(*dbContentType_) : 3;
}
void QXEModelDb::setContentType(std::uint64_t type) {
    if (type != contentType()) dbContentType_ = static_cast<std::int64_t>(type);
}
std::int64_t QXEModelDb::modeItemType() const { return dbModeItemType_.value_or(1); }
void QXEModelDb::setModeItemType(std::int64_t type) {
    if (type != modeItemType()) dbModeItemType_ = type;
}
std::int64_t QXEModelDb::imageLayoutType() const { return dbImageLayoutType_.value_or(0); }
void QXEModelDb::setImageLayoutType(std::int64_t type) {
    if (type != imageLayoutType()) dbImageLayoutType_ = type;
}

// --- flags ---

bool QXEModelDb::showed() const { return dbReveal_.value_or(0) > 0; }
bool QXEModelDb::browsed() const { return dbAccess_.value_or(0) > 0; }
bool QXEModelDb::readed() const { return dbReaded_.value_or(0) != 0; }
bool QXEModelDb::deleted() const { return dbDel_.value_or(0) > 0; }
bool QXEModelDb::isOnDB() const { return dbNid_ && *dbNid_ >= 0; }
bool QXEModelDb::recommend() const {
    auto m = modeItemType();
    return m == 2 || m == 3;
}
bool QXEModelDb::favored() const { return dbLiked_.value_or(0) != 0; }
void QXEModelDb::addReveal() { setDbReveal(dbReveal_ ? *dbReveal_ + 1 : 1); }
void QXEModelDb::addAccess() { setDbAccess(dbAccess_ ? *dbAccess_ + 1 : 1); }
void QXEModelDb::autoFavor() {
    setDbLikedTime(pf::Date::now());
    setDbLiked(favored() ? 0 : 1);
}

// --- identity ---

std::int64_t QXEModelDb::isPermaLink() {
    const pf::Value& v = others().get("isPermaLink");
    if (v.isNumber()) return v.integerValue();
    if (dbPermaLink_) return *dbPermaLink_;
    return 1;
}

OptText QXEModelDb::guid() {
    const pf::Value& v = others().get("guid");
    if (v.isString()) return v.asString();
    if (v.isNumber()) return v.description();
    return std::nullopt;
}

OptText QXEModelDb::makeUUID() { return MakeModleUUID(isPermaLink(), dbUrl_, dbTitle_, dbSourceid_, dbGuid_); }

OptText QXEModelDb::MakeModleUUID(std::int64_t kind, const OptText& url, const OptText& title, const OptText& sourcid,
                                  const OptText& guid) {
    std::string text;
    if (kind == -1) {
        text = "ex_yw_" + orEmpty(title) + "_yw" + orEmpty(sourcid) + "_yw" + orEmpty(guid) + "_yw";
    } else if (kind == 1) {
        if (notEmpty(url)) text = *url;
        else if (notEmpty(title)) text = "yw_" + *title + "_" + orEmpty(sourcid);
        else if (notEmpty(sourcid)) text = "yw_sourceid_" + *sourcid;
        else if (notEmpty(guid)) text = "yw_guid_" + *guid;
        else return std::nullopt;
    } else {
        text = "yw_" + orEmpty(url) + "_yw" + orEmpty(title) + "_yw" + orEmpty(guid) + "_yw";
    }
    return yw::MD5String(text);
}

pf::Value QXEModelDb::valueForKey(const std::string& key) const {
    auto num = [](const OptInt& v) { return v ? pf::Value(static_cast<long long>(*v)) : pf::Value(); };
    if (key == "dbAccess") return num(dbAccess_);
    if (key == "dbReaded") return num(dbReaded_);
    if (key == "dbDel") return num(dbDel_);
    if (key == "dbLiked") return num(dbLiked_);
    if (key == "dbNid") return num(dbNid_);
    if (key == "existenceInDb") return pf::Value(existenceInDb_);
    return pf::Object::valueForKey(key);
}

}  // namespace lunvex

// --- rows of the article table ---

namespace lunvex {

namespace {
bool hasColumn(const pf::sql::ResultSet& rs, const char* c) { return rs.columnIndex(c) >= 0 && !rs.isNull(c); }
OptInt colInt(const pf::sql::ResultSet& rs, const char* c) {
    return hasColumn(rs, c) ? integerFromValue(rs.value(c)) : std::nullopt;
}
OptReal colReal(const pf::sql::ResultSet& rs, const char* c) {
    return hasColumn(rs, c) ? realFromValue(rs.value(c)) : std::nullopt;
}
OptText colText(const pf::sql::ResultSet& rs, const char* c) {
    return hasColumn(rs, c) ? OptText(rs.string(c)) : std::nullopt;
}
OptDate colDate(const pf::sql::ResultSet& rs, const char* c) {
    auto t = colReal(rs, c);
    return t ? OptDate(pf::Date{*t}) : std::nullopt;
}
}  // namespace

QXEModelDbPtr QXEModelDb::fromResultSet(const pf::sql::ResultSet& rs) {
    auto r = make();
    r->dbNid_ = colInt(rs, "nid");
    r->existenceInDb_ = r->dbNid_.has_value();
    r->dbUUID_ = colText(rs, "uuid");
    r->dbGuid_ = colText(rs, "guid");
    r->dbUrl_ = colText(rs, "url");
    r->dbTitle_ = colText(rs, "title");
    r->dbReferer_ = colText(rs, "referer");
    r->dbDesc_ = colText(rs, "desc");
    r->dbSource_ = colText(rs, "source");
    r->dbSourceid_ = colText(rs, "sourceid");
    r->dbImageCount_ = colInt(rs, "image_count");
    if (auto images = colText(rs, "images")) {
        auto v = pf::jsonParse(*images);
        if (v && v->isArray()) r->dbImages_ = v->asArray();
    }
    r->dbImageLayoutType_ = colInt(rs, "image_layout");
    r->dbPdate_ = colText(rs, "pdate");
    r->dbUpdate_ = colText(rs, "updatestr");
    r->dbPTime_ = colReal(rs, "ptime");
    r->dbUTime_ = colReal(rs, "uptime");
    r->dbDownloadDate_ = colDate(rs, "ddate");
    r->dbCdate_ = colDate(rs, "cdate");
    r->dbUdate_ = colDate(rs, "udate");
    r->dbSubDesc1_ = colText(rs, "subDesc1");
    r->dbSubDesc2_ = colText(rs, "subDesc2");
    r->dbSubDesc3_ = colText(rs, "subDesc3");
    r->dbcontentLen_ = colInt(rs, "contentLen");
    r->dbType_ = colInt(rs, "type");
    r->dbDisable_ = colInt(rs, "disable");
    r->dbDel_ = colInt(rs, "del");
    r->dbDelTime_ = colDate(rs, "deltime");
    r->dbPermaLink_ = colInt(rs, "permaLink");
    r->dbIfid_ = colInt(rs, "ifid");
    r->dbIfgid_ = colInt(rs, "ifgid");
    r->dbIfcateid_ = colInt(rs, "ifcateid");
    r->dbIfcontentid_ = colInt(rs, "ifcontentid");
    r->dbReveal_ = colInt(rs, "reveal");
    r->dbAccess_ = colInt(rs, "access");
    r->dbReaded_ = colInt(rs, "readed");
    r->dbLastread_ = colDate(rs, "lastread");
    r->setDbOtherinfo(colText(rs, "otherinfo"));
    r->dbContentType_ = colInt(rs, "content_type");
    r->dbLiked_ = colInt(rs, "liked");
    r->dbLikedTime_ = colDate(rs, "likedtime");
    r->dbModeItemType_ = colInt(rs, "modetype");
    r->dbSubscribe_ = colInt(rs, "subscribe");
    // Body values, when the query joined the body row in.
    r->dbAllDescLen_ = colInt(rs, "excontentlen");
    r->dbAllDesc_ = colText(rs, "excontent");
    r->dbContent_ = colText(rs, "content");
    r->dbOLen_ = colInt(rs, "oLen");
    r->dbOExtractLen_ = colInt(rs, "oextractlen");
    if (auto o = colText(rs, "others")) {
        if (auto d = jsonDictionaryFromText(*o)) r->dbContentOthers_ = std::move(*d);
    }
    return r;
}

pf::Dictionary QXEModelDb::dbColumnValues() const {
    pf::Dictionary kv;
    auto i = [&](const OptInt& v, const char* c) {
        if (v) kv.set(c, pf::Value(static_cast<long long>(*v)));
    };
    auto t = [&](const OptText& v, const char* c) {
        if (v) kv.set(c, *v);
    };
    auto r = [&](const OptReal& v, const char* c) {
        if (v) kv.set(c, *v);
    };
    auto d = [&](const OptDate& v, const char* c) {
        if (v) kv.set(c, v->secondsSince1970);
    };
    t(dbUUID_, "uuid");
    t(dbGuid_, "guid");
    t(dbUrl_, "url");
    t(dbTitle_, "title");
    t(dbReferer_, "referer");
    t(dbDesc_, "desc");
    t(dbSource_, "source");
    t(dbSourceid_, "sourceid");
    i(dbImageCount_, "image_count");
    if (dbImages_) {
        if (auto json = pf::jsonSerialize(pf::Value(*dbImages_))) kv.set("images", *json);
    }
    i(dbImageLayoutType_, "image_layout");
    t(dbPdate_, "pdate");
    t(dbUpdate_, "updatestr");
    r(dbPTime_, "ptime");
    r(dbUTime_, "uptime");
    d(dbDownloadDate_, "ddate");
    d(dbCdate_, "cdate");
    d(dbUdate_, "udate");
    t(dbSubDesc1_, "subDesc1");
    t(dbSubDesc2_, "subDesc2");
    t(dbSubDesc3_, "subDesc3");
    i(dbcontentLen_, "contentLen");
    i(dbType_, "type");
    i(dbDisable_, "disable");
    i(dbDel_, "del");
    d(dbDelTime_, "deltime");
    i(dbPermaLink_, "permaLink");
    i(dbIfid_, "ifid");
    i(dbIfgid_, "ifgid");
    i(dbIfcateid_, "ifcateid");
    i(dbIfcontentid_, "ifcontentid");
    i(dbReveal_, "reveal");
    i(dbAccess_, "access");
    i(dbReaded_, "readed");
    d(dbLastread_, "lastread");
    t(dbOtherinfo_, "otherinfo");
    i(dbContentType_, "content_type");
    i(dbLiked_, "liked");
    d(dbLikedTime_, "likedtime");
    i(dbModeItemType_, "modetype");
    i(dbSubscribe_, "subscribe");
    return kv;
}

}  // namespace lunvex
