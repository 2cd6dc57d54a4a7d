#include "app/feeds/model/QXETag.h"

namespace lunvex {

namespace qxe_tag_detail {
const pf::CodingRegistration kTagReg(QXETag::kClassName, &QXETag::initWithCoder);

OptInt intColumn(const pf::sql::ResultSet& rs, const char* c) {
    auto n = rs.numberForColumnName(c);
    return n ? OptInt(n->integerValue()) : std::nullopt;
}
OptReal realColumn(const pf::sql::ResultSet& rs, const char* c) {
    auto n = rs.numberForColumnName(c);
    return n ? OptReal(n->doubleValue()) : std::nullopt;
}
}  // namespace qxe_tag_detail

QXETagPtr QXETag::_DBResultSet(const pf::sql::ResultSet& rs) {
    auto t = make();
    t->_updateFromResultSet(rs);
    return t;
}

void QXETag::setIds(const OptText& text) {
    std::lock_guard lk(locker_);
    if (text == ids_) return;
    idlist_.clear();
    ids_ = text;
    if (!text) return;
    std::string cur;
    auto flush = [&] {
        if (cur.size() > 2) idlist_.push_back(cur);
        cur.clear();
    };
    for (char c : *text) {
        if (c == ',') flush();
        else cur += c;
    }
    flush();
}

bool QXETag::containsSourceId(const OptText& sid) const {
    if (!sid) return false;
    std::lock_guard lk(locker_);
    for (const auto& s : idlist_)
        if (s == *sid) return true;
    return false;
}

bool QXETag::addSourceId(const OptText& sid) {
    if (!sid || containsSourceId(sid)) return false;
    {
        std::lock_guard lk(locker_);
        idlist_.push_back(*sid);
    }
    std::string text = _buildIds();
    std::lock_guard lk(locker_);
    ids_ = text;
    return true;
}

bool QXETag::removeSourceId(const OptText& sid) {
    if (!sid || !containsSourceId(sid)) return false;
    {
        std::lock_guard lk(locker_);
        std::erase(idlist_, *sid);
    }
    std::string text = _buildIds();
    std::lock_guard lk(locker_);
    ids_ = text;
    return true;
}

std::string QXETag::_buildIds() const {
    std::lock_guard lk(locker_);
    if (idlist_.empty()) return {};
    std::string out = ",";
    for (const auto& s : idlist_) out += s + ",";
    return out;
}

QXETagPtr QXETag::copy() const {
    auto t = make();
    t->idx = idx;
    t->tagid = tagid;
    t->name = name;
    t->cdate = cdate;
    t->udate = udate;
    t->setIds(ids());
    return t;
}

void QXETag::_updateFromResultSet(const pf::sql::ResultSet& rs) {
    idx = qxe_tag_detail::intColumn(rs, "idx");
    tagid = qxe_tag_detail::intColumn(rs, "tagid");
    name = rs.optionalString("name");
    cdate = qxe_tag_detail::realColumn(rs, "cdate");
    udate = qxe_tag_detail::realColumn(rs, "udate");
    setIds(rs.optionalString("ids"));
}

void QXETag::_onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) {
    if (auto v = qxe_tag_detail::intColumn(rs, "idx")) idx = v;
    if (auto v = qxe_tag_detail::intColumn(rs, "tagid")) tagid = v;
    if (auto v = rs.optionalString("name")) name = v;
    if (auto v = qxe_tag_detail::realColumn(rs, "cdate")) cdate = v;
    if (auto v = qxe_tag_detail::realColumn(rs, "udate")) udate = v;
    if (auto v = rs.optionalString("ids")) setIds(v);
}

pf::Dictionary QXETag::_updateDBKV() {
    pf::Dictionary kv;
    if (tagid) kv.set("tagid", static_cast<long long>(*tagid));
    if (auto s = ids()) kv.set("ids", *s);
    if (name) kv.set("name", *name);
    if (cdate) kv.set("cdate", *cdate);
    if (udate) kv.set("udate", *udate);
    return kv;
}

std::vector<std::string> QXETag::_updateKeysFromDB() {
    std::vector<std::string> keys;
    if (!idx) keys.emplace_back("idx");
    if (!tagid) keys.emplace_back("tagid");
    if (!cdate) keys.emplace_back("cdate");
    if (!udate) keys.emplace_back("udate");
    if (!name) keys.emplace_back("name");
    if (!ids()) keys.emplace_back("ids");
    return keys;
}

bool QXETag::_fillValueFromResultSet(const pf::Dictionary& row, bool overrideFlag) {
    bool changed = false;
    auto take = [&](bool isNil, const char* column) { return isNil || (overrideFlag && row.contains(column)); };
    if (take(!idx, "idx")) {
        OptInt v = integerFromValue(row.get("idx"));
        changed |= v != idx;
        idx = v;
    }
    if (take(!tagid, "tagid")) {
        OptInt v = integerFromValue(row.get("tagid"));
        changed |= v != tagid;
        tagid = v;
    }
    if (take(!name, "name")) {
        OptText v = textFromValue(row.get("name"));
        changed |= v != name;
        name = v;
    }
    if (take(!cdate, "cdate")) {
        OptReal v = realFromValue(row.get("cdate"));
        changed |= v != cdate;
        cdate = v;
    }
    if (take(!udate, "udate")) {
        OptReal v = realFromValue(row.get("udate"));
        changed |= v != udate;
        udate = v;
    }
    if (take(!ids(), "ids")) {
        OptText v = textFromValue(row.get("ids"));
        changed |= v != ids();
        setIds(v);
    }
    return changed;
}

void QXETag::encodeWithCoder(pf::Coder& coder) const {
    if (idx) coder.encodeInteger(*idx, "idx");
    if (tagid) coder.encodeInteger(*tagid, "tagid");
    if (cdate) coder.encodeDouble(*cdate, "cdate");
    if (udate) coder.encodeDouble(*udate, "udate");
    if (name) coder.encodeString(*name, "name");
    if (auto s = ids()) coder.encodeString(*s, "ids");
}

pf::ObjectPtr QXETag::initWithCoder(pf::Coder& coder) {
    auto t = make();
    auto num = [&](const char* key) { return coder.decodeObjectOfClasses(pf::ClassSet{"NSNumber"}, key); };
    if (auto v = num("idx"); v.isNumber()) t->idx = v.integerValue();
    if (auto v = num("tagid"); v.isNumber()) t->tagid = v.integerValue();
    if (auto v = num("cdate"); v.isNumber()) t->cdate = v.doubleValue();
    if (auto v = num("udate"); v.isNumber()) t->udate = v.doubleValue();
    t->name = coder.decodeString("name");
    t->setIds(coder.decodeString("ids"));
    return t;
}

}  // namespace lunvex
