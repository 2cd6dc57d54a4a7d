#include "app/feeds/model/QXEItStyles.h"

#include "foundation/crypto/Digest.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace qxe_it_styles_detail {
std::mutex gStoreMutex;
// Never destroyed: background saves may still ask for the store while the
// process runs its exit handlers.
std::shared_ptr<QXENewsRecordStore>& store() {
    static auto* held = new std::shared_ptr<QXENewsRecordStore>();
    return *held;
}
}  // namespace qxe_it_styles_detail

void setNewsRecordStore(std::shared_ptr<QXENewsRecordStore> store) {
    std::lock_guard lk(qxe_it_styles_detail::gStoreMutex);
    qxe_it_styles_detail::store() = std::move(store);
}

std::shared_ptr<QXENewsRecordStore> newsRecordStore() {
    std::lock_guard lk(qxe_it_styles_detail::gStoreMutex);
    return qxe_it_styles_detail::store();
}

std::string QXEItStyles::MD5String(const std::string& text) {
    return pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, text));
}

QXEItStylesPtr QXEItStyles::initWithStyleDictionary(const std::optional<pf::Dictionary>& row) {
    auto s = make();
    if (row) s->updateDictionary(*row);
    else s->lastStyleHash.reset();
    return s;
}

void QXEItStyles::updateDictionary(const pf::Dictionary& d) {
    if (d.empty()) return;
    idx = integerFromValue(d.get("idx"));
    sid = d.get("sid").isString() ? OptText(d.get("sid").asString()) : std::nullopt;
    styles_.clear();
    if (d.get("styles").isString()) {
        if (auto parsed = jsonDictionaryFromText(d.get("styles").asString()); parsed && !parsed->empty())
            styles_ = std::move(*parsed);
    }
    pf::JSONWriteOptions sorted;
    sorted.sortedKeys = true;
    if (auto json = pf::jsonSerialize(pf::Value(d), sorted)) lastStyleHash = MD5String(*json);
    auto text = stylesString();
    storedStylesHash_ = text ? OptText(MD5String(*text)) : std::nullopt;
    subUpdateDictionary(d);
}

pf::Dictionary QXEItStyles::willStyles() const { return styles_; }

OptText QXEItStyles::stylesString() const {
    pf::Dictionary d = willStyles();
    if (d.empty()) return std::nullopt;
    pf::JSONWriteOptions sorted;
    sorted.sortedKeys = true;
    auto text = pf::jsonSerialize(pf::Value(d), sorted);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

std::optional<pf::Value> QXEItStyles::objectForKey(const std::string& key) const {
    const pf::Value* v = styles_.find(key);
    if (!v) return std::nullopt;
    return *v;
}

std::optional<pf::Dictionary> QXEItStyles::dictionaryForKey(const std::string& key) const {
    auto v = objectForKey(key);
    if (!v || !v->isDictionary()) return std::nullopt;
    return v->asDictionary();
}

bool QXEItStyles::setDictionary(const std::optional<pf::Dictionary>& d, const std::string& key) {
    if (key.empty()) return false;
    auto current = dictionaryForKey(key);
    if (d && current && *current == *d) return false;
    if (d) styles_.set(key, *d);
    else styles_.remove(key);
    return true;
}

QXEItConfigStylesPtr QXEItStyles::configStyle() const {
    auto d = dictionaryForKey(kStylesConfigKey);
    if (!d || d->empty()) return nullptr;
    return QXEItConfigStyles::initWithStyleDictionary(*d);
}

std::optional<pf::Dictionary> QXEItStyles::offlineStyleDictionary() const {
    auto d = dictionaryForKey(kStylesOfflineKey);
    if (!d || d->empty()) return std::nullopt;
    return d;
}

std::optional<pf::Dictionary> QXEItStyles::filterStyleDictionary() const {
    auto d = dictionaryForKey(kStylesFilterKey);
    if (!d || d->empty()) return std::nullopt;
    return d;
}

bool QXEItStyles::hasFilterStyle() const { return dictionaryForKey(kStylesFilterKey).has_value(); }

void QXEItStyles::saveToDB() {
    if (auto store = newsRecordStore()) store->setStyles(*this);
}

}  // namespace lunvex
