#include "app/feeds/model/QXEFilterStyle.h"

#include "YWKit/Category/NS_Category/NSDictionaryExtensions.h"
#include "foundation/crypto/Digest.h"
#include "foundation/value/JSON.h"

namespace lunvex {

QXEFilterStylePtr QXEFilterStyle::initWithStyleDictionary(const pf::Dictionary& d) {
    auto s = make();
    s->updateDictionary(d);
    return s;
}

void QXEFilterStyle::updateDictionary(const pf::Dictionary& d) {
    dbLoadMFilterWrap.clear();
    if (d.empty()) return;
    enable = yw::boolValueForKey(d, "e", yw::Default{enable});
    autoReset = yw::boolValueForKey(d, "ar", yw::Default{autoReset});
    dbLoadMFilterEnable = yw::boolValueForKey(d, "de", yw::Default{dbLoadMFilterEnable});
    const pf::Value* groups = d.find("dfw");
    if (groups && !groups->isNull()) {
        if (!groups->isArray()) return;
        for (const auto& g : groups->asArray())
            if (g.isDictionary()) dbLoadMFilterWrap.push_back(g.asDictionary());
        return;
    }
    const pf::Value* conditions = d.find("df");
    if (conditions && conditions->isArray() && !conditions->asArray().empty())
        dbLoadMFilterWrap.push_back(pf::Dictionary{{"nm", pf::Value("group")},
                                                   {"e", pf::Value(enable)},
                                                   {"jo", pf::Value(0)},
                                                   {"df", *conditions}});
}

pf::Dictionary QXEFilterStyle::dict() const {
    pf::Array groups;
    groups.reserve(dbLoadMFilterWrap.size());
    for (const auto& g : dbLoadMFilterWrap) groups.emplace_back(g);
    return pf::Dictionary{{"e", pf::Value(enable)},
                          {"ar", pf::Value(autoReset)},
                          {"de", pf::Value(dbLoadMFilterEnable)},
                          {"dfw", pf::Value(std::move(groups))}};
}

QXEFilterStylePtr QXEFilterStyle::copy() const {
    auto s = make();
    s->enable = enable;
    s->autoReset = autoReset;
    s->dbLoadMFilterEnable = dbLoadMFilterEnable;
    s->dbLoadMFilterWrap = dbLoadMFilterWrap;
    return s;
}

std::string QXEFilterStyle::hashString() const {
    pf::JSONWriteOptions sorted;
    sorted.sortedKeys = true;
    auto json = pf::jsonSerialize(pf::Value(dict()), sorted).value_or("");
    return pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, json));
}

void QXEFilterStyle::beginCacheHash() { cacheHash_ = hashString(); }

bool QXEFilterStyle::endHashChanged() {
    std::string now = hashString();
    if (cacheHash_ && *cacheHash_ == now) return false;
    cacheHash_ = now;
    return true;
}

}  // namespace lunvex
