#include "app/feeds/model/QXEPodcast.h"
#include "app/feeds/model/QXEValueUpdate.h"

#include <algorithm>

#include "foundation/crypto/Digest.h"
#include "foundation/value/JSON.h"

namespace lunvex {

OptText QXEJSONDigest(const pf::Value& value) {
    auto json = pf::jsonSerialize(value);
    if (!json || json->empty()) return std::nullopt;
    return pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, *json));
}

namespace {
// Present values only: a null value is an absent field.
void put(pf::Dictionary& d, const char* key, const pf::Value& v) {
    if (!v.isNull()) d.set(key, v);
}

template <class T>
bool digestEqual(const T& self, const pf::Object* other) {
    auto* o = dynamic_cast<const T*>(other);
    if (!o) return false;
    pf::Dictionary a = self.outDict(), b = o->outDict();
    if (a.size() != b.size()) return false;
    auto hb = QXEJSONDigest(pf::Value(b));
    return hb && !hb->empty() && hb == QXEJSONDigest(pf::Value(a));
}

// Sets the field to the dictionary's value when they differ; counts it.
void take(pf::Value& field, const pf::Dictionary& d, const char* key, std::int64_t& count) {
    const pf::Value& v = d.get(key);
    if (!(field == v)) {
        field = v;
        ++count;
    }
}

using text::lower;

using text::pathExtension;

std::vector<QXEPodcastEnclosurePtr> enclosuresFrom(const pf::Value& es) {
    std::vector<QXEPodcastEnclosurePtr> out;
    if (!es.isArray()) return out;
    for (const pf::Value& e : es.asArray())
        if (e.isDictionary() && !e.asDictionary().empty()) out.push_back(QXEPodcastEnclosure::initWithDictionary(e.asDictionary()));
    return out;
}
}  // namespace

// --- enclosure ---

QXEPodcastEnclosurePtr QXEPodcastEnclosure::initWithDictionary(const pf::Dictionary& d) {
    auto e = std::make_shared<QXEPodcastEnclosure>();
    e->url_ = d.get("u");
    e->mimtype_ = d.get("m");
    e->length_ = d.get("l");
    e->duration_ = d.get("d");
    return e;
}

pf::Dictionary QXEPodcastEnclosure::outDict() const {
    pf::Dictionary d;
    put(d, "u", url_);
    put(d, "m", mimtype_);
    put(d, "l", length_);
    put(d, "d", duration_);
    return d;
}

OptText QXEPodcastEnclosure::hashId() const { return QXEJSONDigest(pf::Value(outDict())); }
bool QXEPodcastEnclosure::isEqual(const pf::Object* other) const { return digestEqual(*this, other); }

std::int64_t QXEPodcastEnclosure::contentType() const {
    std::string type = mimtype_.isString() ? lower(mimtype_.asString()) : std::string();
    std::string ext = url_.isString() ? lower(pathExtension(url_.asString())) : std::string();
    if (type.empty() && ext.size() < 2) return 0;
    const std::string& t = type.empty() ? ext : type;
    auto has = [&](const char* s) { return t.find(s) != std::string::npos; };
    if (has("mp3") || has("audio")) return 1;
    if (has("quicktime") || has("video") || has("mp4") || has("mov") || has("m4v") || has("m4a")) return 2;
    if (has("epub")) return 3;
    if (has("pdf")) return 4;
    return -1;
}

// --- episode ---

QXEPodcastItemPtr QXEPodcastItem::initWithDictionary(const pf::Dictionary& d) {
    auto i = std::make_shared<QXEPodcastItem>();
    i->episodeType_ = d.get("et");
    i->author_ = d.get("a");
    i->subtitle_ = d.get("s");
    i->duration_ = d.get("d");
    i->mExplicit_ = d.get("e");
    i->image_ = d.get("i");
    i->keywords_ = d.get("k");
    i->summary_ = d.get("sm");
    i->enclisureList = enclosuresFrom(d.get("es"));
    return i;
}

std::optional<pf::Array> QXEPodcastItem::outEnclisureInfoList() const {
    if (!enclisureList || enclisureList->empty()) return std::nullopt;
    pf::Array out;
    for (const auto& e : *enclisureList) out.emplace_back(e->outDict());
    return out;
}

pf::Dictionary QXEPodcastItem::outDict() const {
    pf::Dictionary d;
    put(d, "et", episodeType_);
    put(d, "a", author_);
    put(d, "s", subtitle_);
    put(d, "d", duration_);
    put(d, "e", mExplicit_);
    put(d, "i", image_);
    put(d, "k", keywords_);
    put(d, "sm", summary_);
    if (auto list = outEnclisureInfoList()) d.set("es", *list);
    return d;
}

OptText QXEPodcastItem::hashId() const { return QXEJSONDigest(pf::Value(outDict())); }
bool QXEPodcastItem::isEqual(const pf::Object* other) const { return digestEqual(*this, other); }

std::int64_t QXEPodcastItem::updaetFromDict(const pf::Dictionary& d) {
    std::int64_t n = 0;
    take(episodeType_, d, "et", n);
    take(author_, d, "a", n);
    take(subtitle_, d, "s", n);
    take(duration_, d, "d", n);
    take(mExplicit_, d, "e", n);
    take(image_, d, "i", n);
    take(keywords_, d, "k", n);
    take(summary_, d, "sm", n);
    const pf::Value& es = d.get("es");
    auto mine = outEnclisureInfoList();
    if (QXEJSONDigest(es) != (mine ? QXEJSONDigest(pf::Value(*mine)) : std::nullopt)) {
        if (es.count() > 0) {
            enclisureList = enclosuresFrom(es);
        } else if (enclisureList) {
            enclisureList->clear();
        }
        ++n;
    }
    return n;
}

// --- show ---

QXEPodcastPtr QXEPodcast::initWithDictionary(const pf::Dictionary& d) {
    auto p = std::make_shared<QXEPodcast>();
    p->hostname_ = d.get("h");
    p->genDate_ = d.get("g");
    p->type_ = d.get("t");
    p->subtitle_ = d.get("s");
    p->author_ = d.get("a");
    p->summary_ = d.get("sm");
    p->image_ = d.get("i");
    p->mExplicit_ = d.get("e");
    p->keywords_ = d.get("k");
    p->owner_name_ = d.get("on");
    p->owner_email_ = d.get("oe");
    const pf::Value& cs = d.get("cs");
    if (cs.isArray()) p->categorys_ = cs.asArray();
    return p;
}

pf::Dictionary QXEPodcast::outDict() const {
    pf::Dictionary d;
    put(d, "h", hostname_);
    put(d, "g", genDate_);
    put(d, "t", type_);
    put(d, "s", subtitle_);
    put(d, "a", author_);
    put(d, "sm", summary_);
    put(d, "i", image_);
    put(d, "e", mExplicit_);
    put(d, "k", keywords_);
    put(d, "on", owner_name_);
    put(d, "oe", owner_email_);
    if (categorys_ && !categorys_->empty()) d.set("cs", *categorys_);
    return d;
}

OptText QXEPodcast::hashId() const { return QXEJSONDigest(pf::Value(outDict())); }
bool QXEPodcast::isEqual(const pf::Object* other) const { return digestEqual(*this, other); }

std::int64_t QXEPodcast::updaetFromDict(const pf::Dictionary& d) {
    std::int64_t n = 0;
    take(hostname_, d, "h", n);
    take(genDate_, d, "g", n);
    take(type_, d, "t", n);
    take(subtitle_, d, "s", n);
    take(author_, d, "a", n);
    take(summary_, d, "sm", n);
    take(image_, d, "i", n);
    take(mExplicit_, d, "e", n);
    take(keywords_, d, "k", n);
    take(owner_name_, d, "on", n);
    take(owner_email_, d, "oe", n);
    const pf::Value& cs = d.get("cs");
    OptText theirs = cs.isNull() ? std::nullopt : QXEJSONDigest(cs);
    OptText mine = categorys_ ? QXEJSONDigest(pf::Value(*categorys_)) : std::nullopt;
    if (theirs != mine) {
        if (cs.isArray() && !cs.asArray().empty()) categorys_ = cs.asArray();
        else categorys_.reset();
        ++n;
    }
    return n;
}

std::optional<pf::Date> QXEPodcast::cacheGenDate() {
    if (!cacheGenDate_ && genDate_.isNumber()) cacheGenDate_ = pf::Date{genDate_.doubleValue()};
    return cacheGenDate_;
}

}  // namespace lunvex
