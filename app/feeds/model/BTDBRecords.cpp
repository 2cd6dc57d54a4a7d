#include "app/feeds/model/BTDBRecords.h"

#include "app/feeds/model/QXERecordFields.h"
#include "app/feeds/model/SourceIconAddress.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace btdb_records_detail {

using record_fields::Field;
using record_fields::intField;
using record_fields::realField;
using record_fields::textField;

const pf::CodingRegistration kBaseReg(BTDBBase::kClassName, &BTDBBase::initWithCoder);
const pf::CodingRegistration kGroupReg(BTDBGroup::kClassName, &BTDBGroup::initWithCoder);
const pf::CodingRegistration kCategoryReg(BTDBCategory::kClassName, &BTDBCategory::initWithCoder);
const pf::CodingRegistration kItemReg(BTDBItem::kClassName, &BTDBItem::initWithCoder);

// Base fields in the order the record reads and fills them.
const std::vector<Field<BTDBBase>>& baseFields() {
    static const std::vector<Field<BTDBBase>> f{
        intField<BTDBBase>("idx", "idx", &BTDBBase::idx),
        textField<BTDBBase>("name", "name", &BTDBBase::name),
        intField<BTDBBase>("conf", "conf", &BTDBBase::conf),
        intField<BTDBBase>("disable", "disable", &BTDBBase::disable),
        intField<BTDBBase>("del", "del", &BTDBBase::del),
        intField<BTDBBase>("state", "state", &BTDBBase::state),
        realField<BTDBBase>("cdate", "cdate", &BTDBBase::cdate),
        realField<BTDBBase>("udate", "udate", &BTDBBase::udate),
        textField<BTDBBase>("ver", "ver", &BTDBBase::ver),
        intField<BTDBBase>("orderby", "orderby", &BTDBBase::orderby),
    };
    return f;
}

const std::vector<Field<BTDBGroup>>& groupFields() {
    static const std::vector<Field<BTDBGroup>> f{intField<BTDBGroup>("gid", "gid", &BTDBGroup::gid)};
    return f;
}

const std::vector<Field<BTDBCategory>>& categoryFields() {
    static const std::vector<Field<BTDBCategory>> f{
        intField<BTDBCategory>("gid", "gid", &BTDBCategory::gid),
        intField<BTDBCategory>("cateid", "cateid", &BTDBCategory::cateid),
        textField<BTDBCategory>("cateval", "cateval", &BTDBCategory::cateval),
    };
    return f;
}

// Source fields other than rsid and others (handled apart), archive key first.
const std::vector<Field<BTDBItem>>& itemFields() {
    using I = BTDBItem;
    static const std::vector<Field<I>> f{
        intField<I>("rid", "rid", &I::rid),
        intField<I>("cateid", "cateid", &I::cateid),
        intField<I>("gid", "gid", &I::gid),
        intField<I>("conftype", "conftype", &I::conftype),
        intField<I>("content_type", "content_type", &I::content_type),
        textField<I>("title", "title", &I::title),
        textField<I>("subtitle", "subtitle", &I::subtitle),
        textField<I>("url", "url", &I::url),
        textField<I>("link", "link", &I::link),
        textField<I>("desc", "desc", &I::desc),
        textField<I>("icon", "icon", &I::icon),
        record_fields::dataField<I>("data", "data", &I::data),
        intField<I>("ttl", "ttl", &I::ttl),
        intField<I>("uttl", "uttl", &I::uttl),
        intField<I>("bAutoupdate", "autoupdate", &I::bAutoupdate),
        intField<I>("btopFlag", "topflag", &I::btopFlag),
        realField<I>("ftopDate", "topdate", &I::ftopDate),
        intField<I>("bAllowsCellularAccess", "allowsCellularAccess", &I::bAllowsCellularAccess),
        intField<I>("iReadType", "readtype", &I::iReadType),
        intField<I>("iBrowserType", "browsertype", &I::iBrowserType),
        textField<I>("remarks", "remarks", &I::remarks_),
        intField<I>("bremindFlag", "remind", &I::bremindFlag),
        intField<I>("bDotDisturb", "dotDisturb", &I::bDotDisturb),
        intField<I>("bSubscribe", "subscribe", &I::bSubscribe),
        realField<I>("fSubscribeDate", "subscribedate", &I::fSubscribeDate),
        intField<I>("fromId", "fromId", &I::fromId),
        textField<I>("lasturl", "lasturl", &I::lasturl),
        intField<I>("lasetresult", "lasetresult", &I::lasetresult),
        realField<I>("lastdate", "lastdate", &I::lastdate),
        intField<I>("lasetAddResult", "lasetaddresult", &I::lasetAddResult),
        intField<I>("totalAddedResult", "totalAddedResult", &I::totalAddedResult),
        realField<I>("lpubdate", "lpubdate", &I::lpubdate),
        realField<I>("luptime", "luptime", &I::luptime),
        realField<I>("flastAddDate", "flastAddDate", &I::flastAddDate),
        intField<I>("lupdateFirstId", "lupdateFirstId", &I::lupdateFirstId),
        intField<I>("lupdateLastId", "lupdateLastId", &I::lupdateLastId),
        textField<I>("lupdateTitle", "lupdateTitle", &I::lupdateTitle),
        intField<I>("lastReadId", "lastReadId", &I::lastReadId),
        textField<I>("latestDesc", "latestDesc", &I::latestDesc),
        realField<I>("flastRead", "lastread", &I::flastRead),
        realField<I>("flsessionDate", "flsessionDate", &I::flsessionDate),
        intField<I>("readCount", "readCount", &I::readCount),
        intField<I>("collectCount", "collectCount", &I::collectCount),
        realField<I>("browsetime", "browsetime", &I::browsetime),
        intField<I>("llsmaxid", "llsmaxid", &I::llsmaxid),
        intField<I>("nextCount", "nextCount", &I::nextCount),
        intField<I>("llsid", "llsid", &I::llsid),
    };
    return f;
}

template <class R>
void readAll(R& r, const std::vector<Field<R>>& fields, const pf::sql::ResultSet& rs, bool onlyNotNull) {
    for (const auto& f : fields) record_fields::readColumn(r, f, rs, onlyNotNull);
}

template <class R>
void kvAll(const R& r, const std::vector<Field<R>>& fields, pf::Dictionary& kv) {
    for (const auto& f : fields)
        if (record_fields::isSet(r, f)) kv.set(f.column, record_fields::valueOf(r, f));
}

template <class R>
void keysAll(const R& r, const std::vector<Field<R>>& fields, std::vector<std::string>& keys) {
    for (const auto& f : fields)
        if (!record_fields::isSet(r, f)) keys.emplace_back(f.column);
}

template <class R>
bool fillAll(R& r, const std::vector<Field<R>>& fields, const pf::Dictionary& row, bool override) {
    bool changed = false;
    for (const auto& f : fields) changed |= record_fields::fill(r, f, row, override);
    return changed;
}

template <class R>
void encodeAll(const R& r, const std::vector<Field<R>>& fields, pf::Coder& c) {
    for (const auto& f : fields) record_fields::encode(r, f, c);
}

template <class R>
void decodeAll(R& r, const std::vector<Field<R>>& fields, pf::Coder& c) {
    for (const auto& f : fields) record_fields::decode(r, f, c);
}

std::string numText(const OptInt& v) { return v ? std::to_string(*v) : "(null)"; }

OptText othersText(const std::optional<pf::Dictionary>& others) {
    if (!others) return std::nullopt;
    return jsonTextOf(pf::Value(*others));
}

// A date from seconds when above the threshold.
OptDateValue dateAbove(const OptReal& seconds, double threshold) {
    if (!seconds || *seconds <= threshold) return std::nullopt;
    return pf::Date{*seconds};
}

}  // namespace btdb_records_detail

// ---- BTDBBase ------------------------------------------------------------------

const pf::ClassSet& BTDBBase::archiveClasses() {
    static const pf::ClassSet s{"BTDBBase", "BTDBGroup", "BTDBCategory", "BTDBItem", "NSArray", "NSString",
                                "NSNumber", "NSData"};
    return s;
}

void BTDBBase::_updateFromResultSet(const pf::sql::ResultSet& rs) {
    btdb_records_detail::readAll<BTDBBase>(*this, btdb_records_detail::baseFields(), rs, false);
}

void BTDBBase::_onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) {
    btdb_records_detail::readAll<BTDBBase>(*this, btdb_records_detail::baseFields(), rs, true);
}

pf::Dictionary BTDBBase::_updateDBKV() {
    pf::Dictionary kv;
    btdb_records_detail::kvAll<BTDBBase>(*this, btdb_records_detail::baseFields(), kv);
    kv.remove("idx");
    return kv;
}

std::vector<std::string> BTDBBase::_updateKeysFromDB() {
    std::vector<std::string> keys;
    btdb_records_detail::keysAll<BTDBBase>(*this, btdb_records_detail::baseFields(), keys);
    return keys;
}

bool BTDBBase::_fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) {
    OptText oldName = name;
    bool changed = btdb_records_detail::fillAll<BTDBBase>(*this, btdb_records_detail::baseFields(), row, overrideFlag);
    if (oldName != name) nameChanged();
    return changed;
}

std::int64_t BTDBBase::updateFromObject(const BTDBBase& other) {
    std::int64_t n = 0;
    for (const auto& f : btdb_records_detail::baseFields()) {
        if (std::string(f.key) == "ver") continue;
        if (record_fields::differs<BTDBBase>(*this, other, f)) {
            if (std::string(f.key) == "name") setName(other.name);
            else record_fields::copyField<BTDBBase>(*this, other, f);
            ++n;
        }
    }
    return n;
}

void BTDBBase::setName(OptText value) {
    if (value == name) return;
    name = std::move(value);
    nameChanged();
}

std::int64_t BTDBBase::defaultConfig() const {
    if (conf && *conf == 1) return 1;
    if (conf && *conf == 9) return 9;
    return 0;
}

std::string BTDBBase::description() const {
    return "version:" + ver.value_or("(null)") + ";name:" + name.value_or("(null)") +
           ";idx" + btdb_records_detail::numText(idx) + ";";
}

void BTDBBase::encodeWithCoder(pf::Coder& coder) const {
    btdb_records_detail::encodeAll<BTDBBase>(*this, btdb_records_detail::baseFields(), coder);
}

void BTDBBase::decodeBase(pf::Coder& coder) {
    btdb_records_detail::decodeAll<BTDBBase>(*this, btdb_records_detail::baseFields(), coder);
}

pf::ObjectPtr BTDBBase::initWithCoder(pf::Coder& coder) {
    auto r = std::make_shared<BTDBBase>();
    r->decodeBase(coder);
    return r;
}

void BTDBBase::copyBaseTo(BTDBBase& to) const {
    for (const auto& f : btdb_records_detail::baseFields()) record_fields::copyField<BTDBBase>(to, *this, f);
}

// ---- BTDBGroup -----------------------------------------------------------------

void BTDBGroup::_updateFromResultSet(const pf::sql::ResultSet& rs) {
    BTDBBase::_updateFromResultSet(rs);
    btdb_records_detail::readAll<BTDBGroup>(*this, btdb_records_detail::groupFields(), rs, false);
}

void BTDBGroup::_onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) {
    BTDBBase::_onlyUpdateFromResultSet(rs);
    btdb_records_detail::readAll<BTDBGroup>(*this, btdb_records_detail::groupFields(), rs, true);
}

pf::Dictionary BTDBGroup::_updateDBKV() {
    auto kv = BTDBBase::_updateDBKV();
    btdb_records_detail::kvAll<BTDBGroup>(*this, btdb_records_detail::groupFields(), kv);
    return kv;
}

std::vector<std::string> BTDBGroup::_updateKeysFromDB() {
    auto keys = BTDBBase::_updateKeysFromDB();
    btdb_records_detail::keysAll<BTDBGroup>(*this, btdb_records_detail::groupFields(), keys);
    return keys;
}

bool BTDBGroup::_fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) {
    bool changed = BTDBBase::_fillValueFromResultSet(row, overrideFlag);
    changed |= btdb_records_detail::fillAll<BTDBGroup>(*this, btdb_records_detail::groupFields(), row, overrideFlag);
    return changed;
}

bool BTDBGroup::isEqual(const pf::Object* other) const {
    auto* o = dynamic_cast<const BTDBGroup*>(other);
    if (!o) return false;
    if (o == this) return true;
    return gid && o->gid && *gid == *o->gid;
}

std::shared_ptr<BTDBGroup> BTDBGroup::copy() const {
    auto c = std::make_shared<BTDBGroup>();
    copyBaseTo(*c);
    c->gid = gid;
    return c;
}

void BTDBGroup::encodeWithCoder(pf::Coder& coder) const {
    BTDBBase::encodeWithCoder(coder);
    btdb_records_detail::encodeAll<BTDBGroup>(*this, btdb_records_detail::groupFields(), coder);
}

pf::ObjectPtr BTDBGroup::initWithCoder(pf::Coder& coder) {
    auto r = std::make_shared<BTDBGroup>();
    r->decodeBase(coder);
    btdb_records_detail::decodeAll<BTDBGroup>(*r, btdb_records_detail::groupFields(), coder);
    return r;
}

// ---- BTDBCategory --------------------------------------------------------------

void BTDBCategory::_updateFromResultSet(const pf::sql::ResultSet& rs) {
    BTDBBase::_updateFromResultSet(rs);
    btdb_records_detail::readAll<BTDBCategory>(*this, btdb_records_detail::categoryFields(), rs, false);
}

void BTDBCategory::_onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) {
    BTDBBase::_onlyUpdateFromResultSet(rs);
    btdb_records_detail::readAll<BTDBCategory>(*this, btdb_records_detail::categoryFields(), rs, true);
}

pf::Dictionary BTDBCategory::_updateDBKV() {
    auto kv = BTDBBase::_updateDBKV();
    btdb_records_detail::kvAll<BTDBCategory>(*this, btdb_records_detail::categoryFields(), kv);
    return kv;
}

std::vector<std::string> BTDBCategory::_updateKeysFromDB() {
    auto keys = BTDBBase::_updateKeysFromDB();
    btdb_records_detail::keysAll<BTDBCategory>(*this, btdb_records_detail::categoryFields(), keys);
    return keys;
}

bool BTDBCategory::_fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) {
    bool changed = BTDBBase::_fillValueFromResultSet(row, overrideFlag);
    changed |=
        btdb_records_detail::fillAll<BTDBCategory>(*this, btdb_records_detail::categoryFields(), row, overrideFlag);
    return changed;
}

bool BTDBCategory::isEqual(const pf::Object* other) const {
    auto* o = dynamic_cast<const BTDBCategory*>(other);
    if (!o) return false;
    if (o == this) return true;
    if (cateid && o->cateid) return *cateid == *o->cateid;
    if (cateval && o->cateval) return *cateval == *o->cateval;
    return false;
}

void BTDBCategory::encodeWithCoder(pf::Coder& coder) const {
    BTDBBase::encodeWithCoder(coder);
    btdb_records_detail::encodeAll<BTDBCategory>(*this, btdb_records_detail::categoryFields(), coder);
}

pf::ObjectPtr BTDBCategory::initWithCoder(pf::Coder& coder) {
    auto r = std::make_shared<BTDBCategory>();
    r->decodeBase(coder);
    btdb_records_detail::decodeAll<BTDBCategory>(*r, btdb_records_detail::categoryFields(), coder);
    return r;
}

// ---- BTDBItem ------------------------------------------------------------------

std::size_t BTDBItem::storedFieldCount() { return btdb_records_detail::itemFields().size() + 2; }

void BTDBItem::afterFieldChange(const std::string& key) {
    static const std::vector<std::string> signalled{"title", "icon", "remarks", "latestDesc", "flastRead",
                                                    "lupdateTitle", "flastAddDate", "llsmaxid"};
    for (const auto& s : signalled)
        if (s == key) {
            setChangedSelectorStr(key);
            return;
        }
    if (key == "nextCount") {
        signal("nextCount");
        signal("nextMoreCount");
        nextCountChangeTo(nextCount);
    } else if (key == "bAllowsCellularAccess") {
        allowsCellularAccessChanged();
    }
}

void BTDBItem::_updateFromResultSet(const pf::sql::ResultSet& rs) {
    BTDBBase::_updateFromResultSet(rs);
    for (const auto& f : btdb_records_detail::itemFields()) {
        std::string key = f.key;
        if (key == "subtitle") {
            auto t = rs.optionalString("subtitle");
            if (t && !t->empty() && t->rfind("http", 0) != 0) subtitle = t;
            continue;
        }
        if (key == "icon") {
            if (!rs.isNull("icon")) setIcon(sourceIconFromStoredAddress(rs.optionalString("icon")));
            continue;
        }
        if (key == "nextCount") {  // stored directly: reading a row raises no signal
            auto n = rs.numberForColumnName("nextCount");
            nextCount = n ? OptInt(n->integerValue()) : std::nullopt;
            continue;
        }
        if (key == "lastdate") {
            auto n = rs.numberForColumnName("lastdate");
            setLastdate(n ? OptReal(n->doubleValue()) : std::nullopt);
            continue;
        }
        bool had = record_fields::isSet<BTDBItem>(*this, f);
        pf::Value old = record_fields::valueOf<BTDBItem>(*this, f);
        record_fields::readColumn<BTDBItem>(*this, f, rs, false);
        if (had != record_fields::isSet<BTDBItem>(*this, f) || old != record_fields::valueOf<BTDBItem>(*this, f))
            afterFieldChange(key);
    }
    if (auto o = rs.optionalString("others")) {
        if (auto d = jsonDictionaryFromText(*o)) setOthers(std::move(*d));
    }
    rsid_ = rs.optionalString("rsid");
    if (rsid_ && sourceIdString() != rsid_) rsid_.reset();
}

void BTDBItem::_onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) { BTDBBase::_onlyUpdateFromResultSet(rs); }

pf::Dictionary BTDBItem::_updateDBKV() {
    auto kv = BTDBBase::_updateDBKV();
    btdb_records_detail::kvAll<BTDBItem>(*this, btdb_records_detail::itemFields(), kv);
    // The derived id string is written too, so the row's owner key always matches its rid.
    if (auto s = rsid()) kv.set("rsid", *s);
    if (auto t = btdb_records_detail::othersText(others)) kv.set("others", *t);
    return kv;
}

std::vector<std::string> BTDBItem::_updateKeysFromDB() {
    auto keys = BTDBBase::_updateKeysFromDB();
    btdb_records_detail::keysAll<BTDBItem>(*this, btdb_records_detail::itemFields(), keys);
    if (!rsid_) keys.emplace_back("rsid");
    if (!others) keys.emplace_back("others");
    return keys;
}

bool BTDBItem::_fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) {
    bool changed = BTDBBase::_fillValueFromResultSet(row, overrideFlag);
    for (const auto& f : btdb_records_detail::itemFields()) {
        if (record_fields::fill<BTDBItem>(*this, f, row, overrideFlag)) {
            changed = true;
            afterFieldChange(f.key);
        }
    }
    // others: only a JSON dictionary is taken.
    if (!others || (overrideFlag && row.contains("others"))) {
        const pf::Value& v = row.get("others");
        if (v.isString()) {
            if (auto d = jsonDictionaryFromText(v.asString())) {
                if (!others || !(*others == *d)) {
                    setOthers(std::move(*d));
                    changed = true;
                }
            }
        }
    }
    // rsid: the current one through the getter; a differing one is stored only when it is ours.
    OptText current = rsid();
    if (!current || (overrideFlag && row.contains("rsid"))) {
        OptText v = textFromValue(row.get("rsid"));
        if (v != current) {
            if (v && v == sourceIdString()) rsid_ = v;
            changed = true;
        }
    }
    return changed;
}

std::int64_t BTDBItem::updateFromObject(const BTDBBase& otherBase) {
    std::int64_t n = BTDBBase::updateFromObject(otherBase);
    auto* o = dynamic_cast<const BTDBItem*>(&otherBase);
    if (!o) return n;
    for (const auto& f : btdb_records_detail::itemFields()) {
        std::string key = f.key;
        if (key == "title") continue;
        if (!record_fields::differs<BTDBItem>(*this, *o, f)) continue;
        record_fields::copyField<BTDBItem>(*this, *o, f);
        afterFieldChange(key);
        ++n;
    }
    if (o->rsid_ != rsid_) {
        rsid_ = o->rsid_;
        ++n;
    }
    if (o->others && !(others && *others == *o->others)) {
        setOthers(*o->others);
        ++n;
    }
    return n;
}

BTDBItemPtr BTDBItem::copy() const {
    auto c = std::make_shared<BTDBItem>();
    copyBaseTo(*c);
    for (const auto& f : btdb_records_detail::itemFields()) record_fields::copyField<BTDBItem>(*c, *this, f);
    c->rsid_ = rsid_;
    c->others = others;
    c->tags = tags;  // shared with the copy
    return c;
}

void BTDBItem::encodeWithCoder(pf::Coder& coder) const {
    BTDBBase::encodeWithCoder(coder);
    btdb_records_detail::encodeAll<BTDBItem>(*this, btdb_records_detail::itemFields(), coder);
    if (rsid_) coder.encodeString(*rsid_, "rsid");
    if (auto t = btdb_records_detail::othersText(others)) coder.encodeString(*t, "others");
    if (tags) {
        pf::Array a;
        for (const auto& t : *tags) a.emplace_back(t);
        coder.encodeArray(a, "tags");
    }
}

pf::ObjectPtr BTDBItem::initWithCoder(pf::Coder& coder) {
    auto r = std::make_shared<BTDBItem>();
    r->decodeBase(coder);
    btdb_records_detail::decodeAll<BTDBItem>(*r, btdb_records_detail::itemFields(), coder);
    r->rsid_ = coder.decodeString("rsid");
    if (auto o = coder.decodeString("others"))
        if (auto d = jsonDictionaryFromText(*o)) r->others = std::move(*d);
    // Tags: a list of texts only; anything else is refused.
    pf::Value t = coder.decodeObjectOfClasses(pf::ClassSet{"NSArray", "NSString"}, "tags");
    if (t.isArray()) {
        auto list = std::make_shared<std::vector<std::string>>();
        for (const auto& v : t.asArray())
            if (v.isString()) list->push_back(v.asString());
        r->tags = list;
    }
    return r;
}

bool BTDBItem::isEqual(const pf::Object* other) const {
    auto* o = dynamic_cast<const BTDBItem*>(other);
    if (!o) return false;
    if (o == this) return true;
    if (!rid || !o->rid) return false;
    if (gid && o->gid && *gid != *o->gid) return false;
    if (cateid && o->cateid && *cateid != *o->cateid) return false;
    return *rid == *o->rid;
}

OptText BTDBItem::dbId() const { return rid ? OptText(std::to_string(*rid)) : std::nullopt; }

OptText BTDBItem::sourceIdString() const {
    auto id = dbId();
    return id ? OptText("s_" + *id + "_s") : std::nullopt;
}

OptText BTDBItem::rsid() {
    if (!rsid_ && rid) rsid_ = sourceIdString();
    return rsid_;
}

void BTDBItem::setTitle(OptText v) {
    if (v == title) return;
    title = std::move(v);
    signal("title");
}

void BTDBItem::setIcon(OptText v) {
    if (v == icon) return;
    icon = std::move(v);
    signal("icon");
}

void BTDBItem::setRemarks(OptText v) {
    if (v == remarks_) return;
    remarks_ = std::move(v);
    signal("remarks");
}

void BTDBItem::setLatestDesc(OptText v) {
    if (v == latestDesc) return;
    latestDesc = std::move(v);
    signal("latestDesc");
}

void BTDBItem::setFlastRead(OptReal v) {
    if (v == flastRead) return;
    flastRead = v;
    signal("flastRead");
}

void BTDBItem::setLupdateTitle(OptText v) {
    if (v == lupdateTitle) return;
    lupdateTitle = std::move(v);
    signal("lupdateTitle");
}

void BTDBItem::setFlastAddDate(OptReal v) {
    if (v == flastAddDate) return;
    flastAddDate = v;
    signal("flastAddDate");
}

void BTDBItem::setLlsmaxid(OptInt v) {
    if (v == llsmaxid) return;
    llsmaxid = v;
    signal("llsmaxid");
}

void BTDBItem::setNextCount(OptInt v) {
    if (v == nextCount) return;
    nextCount = v;
    afterFieldChange("nextCount");
}

void BTDBItem::setOthers(std::optional<pf::Dictionary> v) {
    others = std::move(v);
    otherChanged();
}

void BTDBItem::setLastdate(OptReal v) {
    if (v == lastdate) return;
    OptReal old = lastdate;
    lastdate = v;
    lastDateFrom(old, lastdate);
}

OptText BTDBItem::changedSelectorStr() const {
    std::lock_guard lk(locker_);
    return changedSelectorStr_;
}

void BTDBItem::setChangedSelectorStr(OptText name) {
    std::lock_guard lk(locker_);
    setObservable("changedSelectorStr", changedSelectorStr_, std::move(name), pf::NotifyMode::EverySet);
}

pf::Value BTDBItem::valueForKey(const std::string& key) const {
    if (key == "changedSelectorStr") {
        auto v = changedSelectorStr();
        return v ? pf::Value(*v) : pf::Value();
    }
    return BTDBBase::valueForKey(key);
}

OptDateValue BTDBItem::cDate() const { return btdb_records_detail::dateAbove(cdate, 100); }

OptDateValue BTDBItem::uDate() const {
    if (lpubdate && *lpubdate >= 1000) return pf::Date{*lpubdate};
    if (lastdate) return btdb_records_detail::dateAbove(lastdate, 0);
    if (udate) return btdb_records_detail::dateAbove(udate, 0);
    return std::nullopt;
}

OptDateValue BTDBItem::topDate() const { return btdb_records_detail::dateAbove(ftopDate, 100); }

void BTDBItem::setTopDate(const OptDateValue& date) { ftopDate = date ? date->secondsSince1970 : 0.0; }

void BTDBItem::setReadType(std::int64_t type) {
    if (!iReadType || *iReadType != type) iReadType = type;
}

void BTDBItem::setBrowserType(std::int64_t type) {
    if (!iBrowserType || *iBrowserType != type) iBrowserType = type;
}

OptDateValue BTDBItem::lastRead() const { return btdb_records_detail::dateAbove(flastRead, 100); }

void BTDBItem::setLastRead(const OptDateValue& date) { setFlastRead(date ? date->secondsSince1970 : 0.0); }

void BTDBItem::setDoNotDisturb(bool on) {
    if (!bDotDisturb || (*bDotDisturb != 0) != on) bDotDisturb = on ? 1 : 0;
}

void BTDBItem::setAutoUpdate(bool on) {
    if (!bAutoupdate || (*bAutoupdate != 0) != on) bAutoupdate = on ? 1 : 0;
}

void BTDBItem::setAllowsCellularAccess(bool on) {
    if (bAllowsCellularAccess && (*bAllowsCellularAccess != 0) == on) return;
    bAllowsCellularAccess = on ? 1 : 0;
    allowsCellularAccessChanged();
}

std::int64_t BTDBItem::from() const {
    if (!fromId) return 0;
    switch (*fromId) {
        case 1: case 2: case 3: case 4: case 6: case 7: return *fromId;
        default: return 0;
    }
}

OptText BTDBItem::fromString() const {
    switch (from()) {
        case 1: return std::string("搜索");
        case 2: return std::string("精选");
        case 3: return std::string("网友推荐");
        case 4: return std::string("URL添加");
        case 6: return std::string("Import");
        case 7: return std::string("订阅源插件");
        default: return std::nullopt;
    }
}

std::int64_t BTDBItem::defaultConfigType() const {
    if (!conftype) return 999;
    switch (*conftype) {
        case 0: case 1: case 10: case 11: case 12: case 13: case 20: return *conftype;
        default: return 999;
    }
}

void BTDBItem::setSubscribe(bool on) {
    bSubscribe = on ? 1 : 0;
    fSubscribeDate = pf::Date::now().secondsSince1970;
}

void BTDBItem::updateDeletedArticles(std::int64_t deleted, std::int64_t remaining, std::int64_t unread,
                                     std::int64_t unaccess, std::int64_t state,
                                     const std::function<void(BTDBItem&, const pf::Dictionary&)>& save) {
    pf::Dictionary kv = subUpdateDeletedArticles(deleted, remaining, unread, unaccess, state);
    lastdate = 0.0;
    if (remaining != 0 && state != 0) {
        kv.set("lastdate", 0);
    } else {
        lupdateFirstId = lupdateLastId = llsid = llsmaxid = nextCount = lastReadId = -1;
        lupdateTitle.reset();
        kv.set("lastdate", 0);
        kv.set("lupdateFirstId", -1);
        kv.set("lupdateLastId", -1);
        kv.set("lupdateTitle", pf::Value());
        kv.set("llsid", -1);
        kv.set("llsmaxid", -1);
        kv.set("nextCount", -1);
        kv.set("lastReadId", -1);
    }
    if (save) save(*this, kv);
}

bool BTDBItem::hasStyles() const {
    auto s = sourceIdString();
    return !isInnerNews() && s && s->size() > 4;
}

QXEItStylesPtr BTDBItem::styles() {
    bool has = hasStyles();
    return styleCache_.styles(has, has ? *sourceIdString() : std::string(), allowsCellularAccess());
}

QXEItConfigStylesPtr BTDBItem::configStyles() {
    bool has = hasStyles();
    return styleCache_.configStyles(has, has ? *sourceIdString() : std::string(), allowsCellularAccess());
}

void BTDBItem::saveConfigStyles() { styleCache_.saveConfigStyles(); }

void BTDBItem::cleanStyles() { styleCache_.clean(); }

}  // namespace lunvex
