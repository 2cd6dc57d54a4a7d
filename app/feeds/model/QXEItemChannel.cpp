#include "app/feeds/model/QXEItemChannel.h"
#include "app/feeds/model/RecordColumns.h"

#include <algorithm>
#include <cstdlib>

#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {
const pf::CodingRegistration kQXEItemChannelRegistration(QXEItemChannel::kClassName, &QXEItemChannel::initWithCoder);
const char kPodcastKey = 0;  // address key of the attached show

std::mutex gReaderMutex;
QXEFeedDateReader gReader;

pf::Value integerValue(const OptInt& v) { return pf::Value(static_cast<long long>(*v)); }


OptReal timeOf(const pf::Value& v) {
    if (v.isNumber()) return v.doubleValue();
    if (v.isString() && !v.asString().empty()) return std::strtod(v.asString().c_str(), nullptr);
    return std::nullopt;
}
}  // namespace

void setQXEFeedDateReader(QXEFeedDateReader reader) {
    std::lock_guard<std::mutex> g(gReaderMutex);
    gReader = std::move(reader);
}

std::optional<pf::Date> eg_commonDate(const std::string& text) {
    QXEFeedDateReader reader;
    {
        std::lock_guard<std::mutex> g(gReaderMutex);
        reader = gReader;
    }
    if (reader) return reader(text);
    return yw::YWdateFromInternetDateTimeString(text, 1);
}

const pf::ClassSet& QXEItemChannel::archiveClasses() {
    static const pf::ClassSet s = [] {
        pf::ClassSet set = pf::propertyListClasses();
        set.insert(kClassName);
        return set;
    }();
    return s;
}

QXEItemChannelPtr QXEItemChannel::_DBResultSet(const pf::sql::ResultSet& rs) {
    auto c = std::make_shared<QXEItemChannel>();
    c->_updateFromResultSet(rs);
    return c;
}

QXEItemChannelPtr QXEItemChannel::copy() const {
    auto c = std::make_shared<QXEItemChannel>();
    c->idx_ = idx_;
    c->rid_ = rid_;
    c->guid_ = guid_;
    c->cateid_ = cateid_;
    c->gid_ = gid_;
    c->title_ = title_;
    c->subtitle_ = subtitle_;
    c->url_ = url_;
    c->link_ = link_;
    c->desc_ = desc_;
    c->pubdate_ = pubdate_;
    c->updatedate_ = updatedate_;
    c->ttl_ = ttl_;
    c->icon_ = icon_;
    c->setOtherinfo(otherinfo_);
    c->others_ = others_;
    c->cdate_ = cdate_;
    c->udate_ = udate_;
    return c;
}

void QXEItemChannel::encodeWithCoder(pf::Coder& c) const {
    const_cast<QXEItemChannel*>(this)->convertOtherInfo();
    auto putInt = [&](const OptInt& v, const char* k) {
        if (v) c.encodeObject(integerValue(v), k);
    };
    auto putText = [&](const OptText& v, const char* k) {
        if (v) c.encodeString(*v, k);
    };
    putInt(idx_, "idx");
    putInt(rid_, "rid");
    putText(guid_, "guid");
    putInt(cateid_, "cateid");
    putInt(gid_, "gid");
    putText(title_, "title");
    putText(subtitle_, "subtitle");
    putText(url_, "url");
    putText(link_, "link");
    putText(desc_, "desc");
    putText(pubdate_, "pubdate");
    putText(updatedate_, "updatedate");
    putText(icon_, "icon");
    putText(otherinfo_, "otherinfo");
    putInt(ttl_, "ttl");
    if (cdate_) c.encodeObject(pf::Value(*cdate_), "cdate");
    if (udate_) c.encodeObject(pf::Value(*udate_), "udate");
}

pf::ObjectPtr QXEItemChannel::initWithCoder(pf::Coder& c) {
    auto ch = std::make_shared<QXEItemChannel>();
    auto getNum = [&](const char* k) -> pf::Value {
        if (c.storedTypeForKey(k).value_or(pf::Value::Type::Null) == pf::Value::Type::String) return {};
        pf::Value v = c.decodeObject(k);
        return v.isNumber() ? v : pf::Value();
    };
    auto getInt = [&](const char* k) -> OptInt {
        pf::Value v = getNum(k);
        return v.isNull() ? OptInt() : OptInt(v.integerValue());
    };
    auto getReal = [&](const char* k) -> OptReal {
        pf::Value v = getNum(k);
        return v.isNull() ? OptReal() : OptReal(v.doubleValue());
    };
    ch->idx_ = getInt("idx");
    ch->rid_ = getInt("rid");
    ch->ttl_ = getInt("ttl");
    ch->cateid_ = getInt("cateid");
    ch->gid_ = getInt("gid");
    ch->cdate_ = getReal("cdate");
    ch->udate_ = getReal("udate");
    ch->guid_ = c.decodeString("guid");
    ch->title_ = c.decodeString("title");
    ch->subtitle_ = c.decodeString("subtitle");
    ch->url_ = c.decodeString("url");
    ch->link_ = c.decodeString("link");
    ch->desc_ = c.decodeString("desc");
    ch->pubdate_ = c.decodeString("pubdate");
    ch->updatedate_ = c.decodeString("updatedate");
    ch->icon_ = c.decodeString("icon");
    ch->setOtherinfo(c.decodeString("otherinfo"));
    return ch;
}

// --- the others dictionary ---

void QXEItemChannel::setOtherinfo(OptText text) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (text == otherinfo_ && others_) return;
    others_ = pf::Dictionary();
    otherinfo_ = std::move(text);
    if (otherinfo_) {
        if (auto d = jsonDictionaryFromText(*otherinfo_)) *others_ = std::move(*d);
    }
}

pf::Dictionary& QXEItemChannel::others() {
    if (!others_) others_ = pf::Dictionary();
    return *others_;
}

void QXEItemChannel::convertOtherInfo() {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (others_ && !others_->empty()) otherinfo_ = jsonTextOf(pf::Value(*others_));
    else otherinfo_.reset();
}

OptText QXEItemChannel::textOf(const char* key) {
    const pf::Value& v = others().get(key);
    if (!v.isString()) return std::nullopt;
    return v.asString();
}

OptText QXEItemChannel::othersForRssKeyVersion() {
    auto v = textOf("rssversion");
    if (!v) return std::nullopt;
    std::string t = yw::trim(*v);
    if (t.empty()) return std::nullopt;
    return t;
}

OptText QXEItemChannel::othersForRssKeyPubDate() {
    if (auto v = textOf("pubDateStr")) return v;
    return textOf("dcdateStr");
}

OptReal QXEItemChannel::othersForRssKeyPubDateTime() { return timeOf(others().get("pubDateTime")); }

OptReal QXEItemChannel::othersForRssKeyUpdatedTime() {
    if (auto t = timeOf(others().get("updatedTime"))) return t;
    auto text = textOf("lastBuildDateStr");
    if (!text) return std::nullopt;
    auto d = eg_commonDate(*text);
    if (!d) return std::nullopt;
    return d->secondsSince1970;
}

OptReal QXEItemChannel::othersForRssItemPublicDate() {
    const pf::Value& v = others().get("itemPublicDate");
    return v.isNumber() ? OptReal(v.doubleValue()) : std::nullopt;
}

OptInt QXEItemChannel::othersForRssItemReverseOrder() {
    const pf::Value& v = others().get("itemReverse");
    return v.isNumber() ? OptInt(v.integerValue()) : std::nullopt;
}

OptInt QXEItemChannel::othersForRssKeyTtl() {
    auto text = textOf("ttl");
    if (!text) return std::nullopt;
    auto pos = text->find_first_of("0123456789");
    if (pos == std::string::npos) return std::nullopt;
    auto end = text->find_first_not_of("0123456789", pos);
    std::string digits = text->substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (digits.size() > 9) return std::nullopt;
    long long n = std::strtoll(digits.c_str(), nullptr, 10);
    if (n < 1 || n > 2627999) return std::nullopt;
    return n;
}

std::optional<pf::Array> QXEItemChannel::valuesWithPrefix(const std::string& prefix) {
    pf::Array out;
    for (const auto& [key, value] : others()) {
        if (key.rfind(prefix, 0) != 0) continue;
        if ((value.isString() && !value.asString().empty()) || (value.isArray() && value.count() > 0)) out.push_back(value);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// --- derived values ---

bool QXEItemChannel::isAtom() {
    if (othersForRssKeyVersion()) return false;
    const pf::Value& v = others().get("isatom");
    if (v.isNumber()) return v.boolValue();
    if (v.isString() && !v.asString().empty()) return std::strtoll(v.asString().c_str(), nullptr, 10) == 1;
    return false;
}

std::string QXEItemChannel::channelTyleDesc() {
    std::string s = isAtom() ? "ATOM" : "RSS";
    if (auto v = othersForRssKeyVersion()) s += "[" + *v + "]";
    return s;
}

OptInt QXEItemChannel::outTTL() {
    if (ttl_ && *ttl_ > 0) return ttl_;
    if (auto t = othersForRssKeyTtl()) return t;
    const pf::Value& period = others().get("updatePeriod");
    const pf::Value& frequency = others().get("updateFrequency");
    if (period.isNull() || frequency.isNull() || !period.isString()) return std::nullopt;
    std::int64_t f = frequency.integerValue();
    if (f <= 0) return std::nullopt;
    std::string p = yw::trim(period.asString());
    std::transform(p.begin(), p.end(), p.begin(), [](unsigned char c) { return std::tolower(c); });
    std::int64_t minutes = p == "hourly"    ? 60
                           : p == "daily"   ? 1440
                           : p == "weekly"  ? 10080
                           : p == "monthly" ? 43200
                           : p == "yearly"  ? 525600
                                            : 0;
    if (minutes == 0) return std::nullopt;
    return minutes / f;
}

OptReal QXEItemChannel::outLastPublicDate() {
    if (auto t = othersForRssKeyPubDateTime()) return t;
    return othersForRssKeyUpdatedTime();
}

bool QXEItemChannel::valid() const { return notEmpty(title_) && (notEmpty(url_) || notEmpty(guid_)); }

pf::Dictionary QXEItemChannel::showInformations() {
    pf::Dictionary info;
    auto L = [](const char* key) { return yw::localized(key); };
    auto addText = [&](const char* label, const OptText& v) {
        if (notEmpty(v)) info.set(L(label), *v);
    };
    std::string type = channelTyleDesc();
    info.set(L("Type"), type.empty() ? L("未知") : type);
    addText("Title", title_);
    if (textLength(subtitle_) >= 2) info.set(L("Category"), *subtitle_);
    if (url_) info.set(L("RSS URL"), *url_);
    addText("Description", desc_);
    addText("GUID", textOf("rguid"));
    addText("Link", link_);
    addText("Icon", notEmpty(icon_) ? icon_ : textOf("icon"));
    OptText label, value;
    if (textLength(pubdate_) >= 2) {
        value = pubdate_;
        label = isAtom() ? std::string("published") : L("PubDate");
    } else if (auto lb = textOf("lastBuildDateStr"); textLength(lb) >= 2) {
        value = lb;
        label = L("lastBuildDate");
    } else if (auto dc = textOf("dc:date"); textLength(dc) >= 2) {
        value = dc;
        label = L("dc:date");
    }
    if (!notEmpty(value)) {
        if (auto item = othersForRssItemPublicDateStr(); textLength(item) >= 3) {
            value = item;
            label = std::string("pubDate");
        }
    }
    if (label && value) info.set(*label, *value);
    addText("Language", othersForRssKeyLanguage());
    addText("Copyright", othersForRssKeyCopyright());
    addText("ManagingEditor", othersForRssKeyManagingEditor());
    addText("WebMaster", othersForRssKeyWebMaster());
    addText("Generator", othersForRssKeyGenerator());
    addText("Coding", othersForRssKeyCoding());
    addText("Docs", othersForRssKeyDocs());
    if (auto t = outTTL()) info.set(L("TTL"), std::to_string(*t));
    if (auto days = othersForRssKeySkipDays())
        for (const auto& v : *days) info.set(L("SkipDays"), v);
    if (auto hours = othersForRssKeySkipHours())
        for (const auto& v : *hours) info.set(L("SkipHours"), v);
    return info;
}

QXEPodcastPtr QXEItemChannel::podcast() {
    if (auto p = attachedValue(&kPodcastKey).asObjectOf<QXEPodcast>()) return p;
    const pf::Value& d = others().get("EX_OBJ_PODCAST");
    if (!d.isDictionary() || d.asDictionary().empty()) return nullptr;
    return QXEPodcast::initWithDictionary(d.asDictionary());
}

void QXEItemChannel::setPodcast(const QXEPodcastPtr& value) {
    auto present = podcast();
    if (!value || (present && present->isEqual(value.get()))) return;
    others().set("EX_OBJ_PODCAST", value->outDict());
    setAttachedValue(&kPodcastKey, pf::Value(value));
}

// --- record interface ---

void QXEItemChannel::readRow(const pf::sql::ResultSet& rs, bool onlyPresent) {
    auto present = [&](const char* c) { return !onlyPresent || (rs.columnIndex(c) >= 0 && !rs.isNull(c)); };
    if (present("idx")) idx_ = columnInt(rs, "idx");
    if (present("ttl")) ttl_ = columnInt(rs, "ttl");
    if (present("rid")) rid_ = columnInt(rs, "rid");
    if (present("cateid")) cateid_ = columnInt(rs, "cateid");
    if (present("gid")) gid_ = columnInt(rs, "gid");
    if (present("cdate")) cdate_ = columnReal(rs, "cdate");
    if (present("udate")) udate_ = columnReal(rs, "udate");
    if (present("guid")) guid_ = columnText(rs, "guid");
    if (present("title")) title_ = columnText(rs, "title");
    if (present("subtitle")) subtitle_ = columnText(rs, "subtitle");
    if (present("url")) url_ = columnText(rs, "url");
    if (present("link")) link_ = columnText(rs, "link");
    if (present("desc")) desc_ = columnText(rs, "desc");
    if (present("pubdate")) pubdate_ = columnText(rs, "pubdate");
    if (present("updatedate")) updatedate_ = columnText(rs, "updatedate");
    if (present("icon")) icon_ = columnText(rs, "icon");
    if (present("otherinfo")) setOtherinfo(columnText(rs, "otherinfo"));
}

void QXEItemChannel::_updateFromResultSet(const pf::sql::ResultSet& rs) { readRow(rs, false); }
void QXEItemChannel::_onlyUpdateFromResultSet(const pf::sql::ResultSet& rs) { readRow(rs, true); }

pf::Dictionary QXEItemChannel::_updateDBKV() {
    pf::Dictionary kv;
    auto putInt = [&](const OptInt& v, const char* k) {
        if (v) kv.set(k, integerValue(v));
    };
    auto putText = [&](const OptText& v, const char* k) {
        if (v) kv.set(k, *v);
    };
    putInt(rid_, "rid");
    putInt(ttl_, "ttl");
    putText(guid_, "guid");
    putInt(cateid_, "cateid");
    putInt(gid_, "gid");
    putText(title_, "title");
    putText(subtitle_, "subtitle");
    putText(url_, "url");
    putText(link_, "link");
    putText(desc_, "desc");
    putText(pubdate_, "pubdate");
    putText(updatedate_, "updatedate");
    putText(icon_, "icon");
    putText(otherinfo_, "otherinfo");
    if (cdate_) kv.set("cdate", *cdate_);
    if (udate_) kv.set("udate", *udate_);
    return kv;
}

std::vector<std::string> QXEItemChannel::_updateKeysFromDB() {
    std::vector<std::string> keys;
    auto absent = [&](bool present, const char* k) {
        if (!present) keys.emplace_back(k);
    };
    absent(idx_.has_value(), "idx");
    absent(rid_.has_value(), "rid");
    absent(ttl_.has_value(), "ttl");
    absent(guid_.has_value(), "guid");
    absent(gid_.has_value(), "gid");
    absent(cateid_.has_value(), "cateid");
    absent(cdate_.has_value(), "cdate");
    absent(udate_.has_value(), "udate");
    absent(pubdate_.has_value(), "pubdate");
    absent(updatedate_.has_value(), "updatedate");
    absent(title_.has_value(), "title");
    absent(subtitle_.has_value(), "subtitle");
    absent(desc_.has_value(), "desc");
    absent(url_.has_value(), "url");
    absent(link_.has_value(), "link");
    absent(icon_.has_value(), "icon");
    absent(otherinfo_.has_value(), "otherinfo");
    return keys;
}

bool QXEItemChannel::_fillValueFromResultSet(const pf::Dictionary& row, bool ov) {
    bool changed = false;
    auto takes = [&](bool present, const char* c) { return !present || (ov && row.contains(c)); };
    auto fillInt = [&](OptInt& f, const char* c) {
        if (!takes(f.has_value(), c)) return;
        OptInt next = integerFromValue(row.get(c));
        if (next != f) changed = true;
        f = next;
    };
    auto fillReal = [&](OptReal& f, const char* c) {
        if (!takes(f.has_value(), c)) return;
        OptReal next = realFromValue(row.get(c));
        if (next != f) changed = true;
        f = next;
    };
    auto fillText = [&](OptText& f, const char* c) {
        if (!takes(f.has_value(), c)) return;
        OptText next = textFromValue(row.get(c));
        if (next != f) changed = true;
        f = next;
    };
    fillInt(idx_, "idx");
    fillInt(ttl_, "ttl");
    fillText(guid_, "guid");
    fillInt(rid_, "rid");
    fillInt(cateid_, "cateid");
    fillInt(gid_, "gid");
    fillText(title_, "title");
    fillText(subtitle_, "subtitle");
    fillText(desc_, "desc");
    fillText(link_, "link");
    fillText(url_, "url");
    fillText(pubdate_, "pubdate");
    fillText(updatedate_, "updatedate");
    fillText(icon_, "icon");
    if (takes(otherinfo_.has_value(), "otherinfo")) {
        OptText next = textFromValue(row.get("otherinfo"));
        if (next != otherinfo_) changed = true;
        setOtherinfo(next);
    }
    fillReal(cdate_, "cdate");
    fillReal(udate_, "udate");
    return changed;
}

}  // namespace lunvex
