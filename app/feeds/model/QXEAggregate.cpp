#include "app/feeds/model/QXEAggregate.h"

#include "app/feeds/model/QXERecordFields.h"
#include "corvik/QXDispatch.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace qxe_aggregate_detail {

using A = QXEAggregate;
using record_fields::Field;

const pf::CodingRegistration kReg(QXEAggregate::kClassName, &QXEAggregate::initWithCoder);

// Column fields (others, rsid and nextCount are handled apart), coder key first.
const std::vector<Field<A>>& fields() {
    using namespace record_fields;
    static const std::vector<Field<A>> f{
        intField<A>("idx", "idx", &A::idx),
        intField<A>("aggid", "aggid", &A::aggid),
        textField<A>("name", "name", &A::name),
        textField<A>("ids", "ids", &A::ids),
        realField<A>("cdate", "cdate", &A::cdate),
        realField<A>("udate", "udate", &A::udate),
        dataField<A>("iconData", "icondata", &A::iconData),
        intField<A>("conf", "conf", &A::conf),
        intField<A>("bAutoupdate", "autoupdate", &A::bAutoupdate),
        intField<A>("ttl", "ttl", &A::ttl),
        intField<A>("btopFlag", "topflag", &A::btopFlag),
        realField<A>("ftopDate", "topdate", &A::ftopDate),
        intField<A>("bAllowsCellularAccess", "allowsCellularAccess", &A::bAllowsCellularAccess),
        intField<A>("iReadType", "readtype", &A::iReadType),
        intField<A>("iBrowserType", "browsertype", &A::iBrowserType),
        realField<A>("flastRead", "lastread", &A::flastRead),
        textField<A>("remarks", "remarks", &A::remarks_),
        intField<A>("bremindFlag", "remind", &A::bremindFlag),
        intField<A>("bDotDisturb", "dotDisturb", &A::bDotDisturb),
        intField<A>("bSubscribe", "subscribe", &A::bSubscribe),
        realField<A>("fSubscribeDate", "subscribedate", &A::fSubscribeDate),
        textField<A>("latestDesc", "latestDesc", &A::latestDesc),
        intField<A>("lastReadId", "lastReadId", &A::lastReadId),
        intField<A>("llsmaxid", "llsmaxid", &A::llsmaxid),
        intField<A>("llsid", "llsid", &A::llsid),
    };
    return f;
}

OptDateValue dateAbove(const OptReal& s, double t) {
    if (!s || *s <= t) return std::nullopt;
    return pf::Date{*s};
}

}  // namespace qxe_aggregate_detail

const pf::ClassSet& QXEAggregate::archiveClasses() {
    static const pf::ClassSet s{"QXEAggregate", "QXEAggregateAppNews", "NSString", "NSNumber", "NSData"};
    return s;
}

QXEAggregate::QXEAggregate() : conf(1), bAutoupdate(1), bAllowsCellularAccess(1), bremindFlag(1), nextCount(-1) {}

QXEAggregatePtr QXEAggregate::_DBResultSet(const pf::sql::ResultSet& rs) {
    auto a = make();
    a->_updateFromResultSet(rs);
    return a;
}

void QXEAggregate::_updateFromResultSet(const pf::sql::ResultSet& rs) {
    for (const auto& f : qxe_aggregate_detail::fields()) {
        std::string key = f.key;
        if (key == "latestDesc") {
            setLatestDesc(rs.optionalString("latestDesc"));
            continue;
        }
        if (key == "flastRead") {
            auto n = rs.numberForColumnName("lastread");
            setFlastRead(n ? OptReal(n->doubleValue()) : std::nullopt);
            continue;
        }
        if (key == "remarks") {
            setRemarks(rs.optionalString("remarks"));
            continue;
        }
        if (key == "llsmaxid") {
            auto n = rs.numberForColumnName("llsmaxid");
            setLlsmaxid(n ? OptInt(n->integerValue()) : std::nullopt);
            continue;
        }
        record_fields::readColumn<QXEAggregate>(*this, f, rs, false);
    }
    auto n = rs.numberForColumnName("nextCount");
    nextCount = n ? OptInt(n->integerValue()) : std::nullopt;
    if (auto o = rs.optionalString("others"))
        if (auto d = jsonDictionaryFromText(*o)) others = std::move(*d);
    rsid_ = rs.optionalString("rsid");
    if (rsid_ && sourceIdString() != rsid_) rsid_.reset();
}

pf::Dictionary QXEAggregate::_updateDBKV() {
    pf::Dictionary kv;
    for (const auto& f : qxe_aggregate_detail::fields())
        if (record_fields::isSet<QXEAggregate>(*this, f)) kv.set(f.column, record_fields::valueOf<QXEAggregate>(*this, f));
    kv.remove("idx");
    if (nextCount && *nextCount >= 0) kv.set("nextCount", static_cast<long long>(*nextCount));
    if (auto s = rsid()) kv.set("rsid", *s);
    if (auto o = getOthersString()) kv.set("others", *o);
    return kv;
}

std::vector<std::string> QXEAggregate::_updateKeysFromDB() {
    std::vector<std::string> keys;
    if (!llsmaxid || *llsmaxid < 0) keys.emplace_back("llsmaxid");
    if (!llsid) keys.emplace_back("llsid");
    if (nextCount && *nextCount < 0) keys.emplace_back("nextCount");
    for (const auto& f : qxe_aggregate_detail::fields()) {
        std::string key = f.key;
        if (key == "remarks" || key == "llsmaxid" || key == "llsid") continue;
        if (!record_fields::isSet<QXEAggregate>(*this, f)) keys.emplace_back(f.column);
    }
    if (!others) keys.emplace_back("others");
    if (!rsid_) keys.emplace_back("rsid");
    return keys;
}

bool QXEAggregate::_fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) {
    bool changed = false;
    for (const auto& f : qxe_aggregate_detail::fields())
        changed |= record_fields::fill<QXEAggregate>(*this, f, row, overrideFlag);
    if (!nextCount || (overrideFlag && row.contains("nextCount"))) {
        OptInt n = integerFromValue(row.get("nextCount"));
        if (n != nextCount) {
            nextCount = n;
            changed = true;
        }
    }
    if (!others || (overrideFlag && row.contains("others"))) {
        const pf::Value& v = row.get("others");
        if (v.isString())
            if (auto d = jsonDictionaryFromText(v.asString())) {
                if (!others) others = pf::Dictionary();
                for (const auto& [k, val] : *d) others->set(k, val);
                changed = true;
            }
    }
    OptText current = rsid();
    if (!current || (overrideFlag && row.contains("rsid"))) {
        OptText v = textFromValue(row.get("rsid"));
        if (v != current) {
            rsid_ = v;
            changed = true;
        }
    }
    return changed;
}

void QXEAggregate::encodeWithCoder(pf::Coder& coder) const {
    for (const auto& f : qxe_aggregate_detail::fields()) record_fields::encode<QXEAggregate>(*this, f, coder);
    if (auto o = getOthersString()) coder.encodeString(*o, "others");
    if (rsid_) coder.encodeString(*rsid_, "rsid");
    else if (auto s = sourceIdString()) coder.encodeString(*s, "rsid");
    if (nextCount) coder.encodeInteger(*nextCount, "nextCount");
}

pf::ObjectPtr QXEAggregate::initWithCoder(pf::Coder& coder) {
    auto a = make();
    for (const auto& f : qxe_aggregate_detail::fields()) record_fields::decode<QXEAggregate>(*a, f, coder);
    if (auto o = coder.decodeString("others"))
        if (auto d = jsonDictionaryFromText(*o)) a->others = std::move(*d);
    a->rsid_ = coder.decodeString("rsid");
    pf::Value n = coder.decodeObjectOfClasses(pf::ClassSet{"NSNumber"}, "nextCount");
    a->nextCount = n.isNumber() ? OptInt(n.integerValue()) : std::nullopt;
    return a;
}

QXEAggregatePtr QXEAggregate::copy() const {
    QXEAggregatePtr c = isInnerNews() ? std::make_shared<QXEAggregateAppNews>() : make();
    for (const auto& f : qxe_aggregate_detail::fields()) record_fields::copyField<QXEAggregate>(*c, *this, f);
    c->others = others;
    c->rsid_ = rsid_;
    c->nextCount = nextCount;
    return c;
}

OptText QXEAggregate::dbId() const { return aggid ? OptText(std::to_string(*aggid)) : std::nullopt; }

OptText QXEAggregate::sourceIdString() const {
    auto id = dbId();
    return id ? OptText("a_" + *id + "_a") : std::nullopt;
}

OptText QXEAggregate::rsid() {
    if (!rsid_ && aggid) rsid_ = sourceIdString();
    return rsid_;
}

std::int64_t QXEAggregate::defaultConfig() const {
    if (!conf) return 1;
    if (*conf == 0) return 0;
    if (*conf == 9) return 9;
    return 1;
}

OptText QXEAggregate::getOthersString() const {
    if (!others) return std::nullopt;
    return jsonTextOf(pf::Value(*others));
}

void QXEAggregate::setOthersString(const OptText& text) {
    auto d = text ? jsonDictionaryFromText(*text) : std::nullopt;
    if (d) {
        if (others) {
            others = *d;
            others->remove("ywfpmc");
            others->remove("ywfnmc");
        } else {
            others = *d;
        }
    } else if (others) {
        others->clear();
    }
}

void QXEAggregate::setLatestDesc(OptText v) {
    if (v == latestDesc) return;
    latestDesc = std::move(v);
    setChangedSelectorStr(std::string("latestDesc"));
}

void QXEAggregate::setFlastRead(OptReal v) {
    if (v == flastRead) return;
    flastRead = v;
    setChangedSelectorStr(std::string("flastRead"));
}

void QXEAggregate::setRemarks(OptText v) {
    if (v == remarks_) return;
    remarks_ = std::move(v);
    setChangedSelectorStr(std::string("remarks"));
}

void QXEAggregate::setLlsmaxid(OptInt v) {
    if (v == llsmaxid) return;
    llsmaxid = v;
    setChangedSelectorStr(std::string("llsmaxid"));
}

void QXEAggregate::setNextCount(OptInt v) {
    if (v == nextCount) return;
    nextCount = v;
    setChangedSelectorStr(std::string("nextCount"));
    setChangedSelectorStr(std::string("nextMoreCount"));
    if (!v || !aggid || *aggid < 0) return;
    // Written later, and only while the count is still this one.
    std::weak_ptr<pf::Object> weak = weak_from_this();
    if (weak.expired()) return;
    OptInt given = v;
    corvik::QXDispatch::ASYN_FBackground([weak, given] {
        auto self = std::static_pointer_cast<QXEAggregate>(weak.lock());
        if (self && self->nextCount == given) self->saveNextCountToDb();
    });
}

OptText QXEAggregate::changedSelectorStr() const {
    std::lock_guard lk(locker_);
    return changedSelectorStr_;
}

void QXEAggregate::setChangedSelectorStr(OptText name) {
    std::lock_guard lk(locker_);
    setObservable("changedSelectorStr", changedSelectorStr_, std::move(name), pf::NotifyMode::EverySet);
}

OptDateValue QXEAggregate::cDate() const { return qxe_aggregate_detail::dateAbove(cdate, 100); }
OptDateValue QXEAggregate::topDate() const { return qxe_aggregate_detail::dateAbove(ftopDate, 100); }
OptDateValue QXEAggregate::lastRead() const { return qxe_aggregate_detail::dateAbove(flastRead, 0); }

void QXEAggregate::setTop(bool on) {
    if (!btopFlag || (*btopFlag != 0) != on) btopFlag = on ? 1 : 0;
}
void QXEAggregate::setReadType(std::int64_t type) {
    if (!iReadType || *iReadType != type) iReadType = type;
}
void QXEAggregate::setDoNotDisturb(bool on) {
    if (!bDotDisturb || (*bDotDisturb != 0) != on) bDotDisturb = on ? 1 : 0;
}
void QXEAggregate::setAutoUpdate(bool on) {
    if (!bAutoupdate || (*bAutoupdate != 0) != on) bAutoupdate = on ? 1 : 0;
}
void QXEAggregate::setAllowsCellularAccess(bool on) {
    if (!bAllowsCellularAccess || (*bAllowsCellularAccess != 0) != on) bAllowsCellularAccess = on ? 1 : 0;
}
void QXEAggregate::setSubscribe(bool on) {
    bSubscribe = on ? 1 : 0;
    fSubscribeDate = pf::Date::now().secondsSince1970;
}

bool QXEAggregate::canReport() const { return dbId() && !idlist().empty(); }

bool QXEAggregate::hasStyles() const {
    auto s = sourceIdString();
    return s && s->size() > 4;
}

// An aggregate's new style row allows cellular downloads.
QXEItStylesPtr QXEAggregate::styles() {
    bool has = hasStyles();
    return styleCache_.styles(has, has ? *sourceIdString() : std::string(), true);
}

QXEItConfigStylesPtr QXEAggregate::configStyles() {
    bool has = hasStyles();
    return styleCache_.configStyles(has, has ? *sourceIdString() : std::string(), true);
}

void QXEAggregate::saveConfigStyles() { styleCache_.saveConfigStyles(); }

void QXEAggregate::cleanStyles() { styleCache_.clean(); }

bool QXEAggregate::saveToDb() {
    auto store = newsRecordStore();
    if (!store) return false;
    return store->synAggregateToDB(std::static_pointer_cast<QXEAggregate>(shared_from_this()));
}

}  // namespace lunvex
