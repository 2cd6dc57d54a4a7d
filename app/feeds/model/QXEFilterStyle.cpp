#include "app/feeds/model/QXEFilterStyle.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSDictionaryExtensions.h"
#include "foundation/crypto/Digest.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace qxe_filter_style_detail {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

QXEFilterStylePtr fromJSON(const char* text) {
    auto parsed = pf::jsonParse(text);
    if (!parsed || !parsed->isDictionary()) return QXEFilterStyle::make();
    return QXEFilterStyle::initWithStyleDictionary(parsed->asDictionary());
}

}  // namespace qxe_filter_style_detail

QXEFilterStylePtr QXEFilterStyle::initWithStyleDictionary(const pf::Dictionary& d) {
    auto s = make();
    s->updateDictionary(d);
    return s;
}

QXEFilterStylePtr QXEFilterStyle::FilterStylesToday() {
    return qxe_filter_style_detail::fromJSON(
        R"({"e":1,"ar":1,"de":true,"dfw":[{"e":1,"fjo":0,"nm":"s","df":[)"
        R"({"c":3,"k":[0],"o":0,"v":43200,"ifjo":0,"fjo":0,"e":1},)"
        R"({"c":4,"k":[0,3,2],"o":0,"v":0,"ifjo":0,"fjo":0,"e":1}]}]})");
}

QXEFilterStylePtr QXEFilterStyle::FilterStylesMarkReaded() {
    return qxe_filter_style_detail::fromJSON(
        R"({"e":1,"ar":1,"de":1,"dfw":[{"e":1,"fjo":0,"nm":"2","df":[)"
        R"({"c":4,"k":[3],"o":0,"v":1,"ifjo":0,"fjo":0,"e":1},)"
        R"({"c":4,"k":[0,2],"o":0,"v":0,"ifjo":0,"fjo":0,"e":1}]}]})");
}

void QXEFilterStyle::updateDictionary(const pf::Dictionary& d) {
    {
        std::lock_guard lk(cacheLock_);
        cacheDbLoadFilterConsider_.reset();
    }
    dbLoadMFilterWrap.clear();
    if (d.empty()) return;
    enable = yw::boolValueForKey(d, "e", yw::Default{enable});
    autoReset = yw::boolValueForKey(d, "ar", yw::Default{autoReset});
    dbLoadMFilterEnable = yw::boolValueForKey(d, "de", yw::Default{dbLoadMFilterEnable});
    // A "dfw" that is not a list counts as absent.
    if (const pf::Value* groups = d.find("dfw"); groups && groups->isArray()) {
        for (const auto& g : groups->asArray())
            if (g.isDictionary()) dbLoadMFilterWrap.push_back(RBFilterWrap::initWithDictionary(g.asDictionary()));
        return;
    }
    const pf::Value* conditions = d.find("df");
    if (conditions && conditions->isArray() && !conditions->asArray().empty())
        dbLoadMFilterWrap.push_back(RBFilterWrap::initWithDictionary(pf::Dictionary{
            {"nm", pf::Value("group")}, {"e", pf::Value(enable)}, {"jo", pf::Value(0)}, {"df", *conditions}}));
}

pf::Dictionary QXEFilterStyle::dict() const {
    pf::Array groups;
    for (const auto& g : dbLoadMFilterWrap)
        if (auto d = g ? g->cacheDictionary() : std::nullopt) groups.emplace_back(std::move(*d));
    return pf::Dictionary{{"e", pf::Value(enable)},
                          {"ar", pf::Value(autoReset)},
                          {"de", pf::Value(dbLoadMFilterEnable)},
                          {"dfw", pf::Value(std::move(groups))}};
}

QXEFilterStylePtr QXEFilterStyle::copy() const {
    auto s = make();
    s->autoReset = autoReset;
    s->enable = enable;
    s->dbLoadMFilterEnable = dbLoadMFilterEnable;
    for (const auto& g : dbLoadMFilterWrap)
        if (g) s->dbLoadMFilterWrap.push_back(g->copy());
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
    {
        std::lock_guard lk(cacheLock_);
        cacheDbLoadFilterConsider_.reset();
    }
    currentEditFilterWrap.reset();
    std::string now = hashString();
    if (cacheHash_ && *cacheHash_ == now) return false;
    cacheHash_ = now;
    return true;
}

namespace qxe_filter_style_detail {
bool sameWrap(const RBFilterWrapPtr& a, const RBFilterWrapPtr& b) {
    if (!a || !b) return false;
    return a == b || a->cacheJSON() == b->cacheJSON();
}
}  // namespace qxe_filter_style_detail

bool QXEFilterStyle::addFilterWrap(const RBFilterWrapPtr& wrap) {
    if (!wrap || !wrap->cacheDictionary()) return false;
    if (!containsFilterWrap(wrap)) dbLoadMFilterWrap.push_back(wrap);
    return true;
}

bool QXEFilterStyle::containsFilterWrap(const RBFilterWrapPtr& wrap) const {
    return std::any_of(dbLoadMFilterWrap.begin(), dbLoadMFilterWrap.end(),
                       [&](const RBFilterWrapPtr& w) { return qxe_filter_style_detail::sameWrap(w, wrap); });
}

bool QXEFilterStyle::removeFilterWrap(const RBFilterWrapPtr& wrap) {
    if (!wrap || !wrap->cacheDictionary()) return false;
    dbLoadMFilterWrap.erase(std::remove_if(dbLoadMFilterWrap.begin(), dbLoadMFilterWrap.end(),
                                           [&](const RBFilterWrapPtr& w) {
                                               return qxe_filter_style_detail::sameWrap(w, wrap);
                                           }),
                            dbLoadMFilterWrap.end());
    return true;
}

bool QXEFilterStyle::addFilter(const RBBaseFilterPtr& filter) {
    return currentEditFilterWrap && currentEditFilterWrap->addFilter(filter);
}

bool QXEFilterStyle::containsFilter(const RBBaseFilterPtr& filter) const {
    return currentEditFilterWrap && currentEditFilterWrap->containsFilter(filter);
}

bool QXEFilterStyle::removeFilter(const RBBaseFilterPtr& filter) {
    return currentEditFilterWrap && currentEditFilterWrap->removeFilter(filter);
}

std::optional<std::vector<QXFConditionEntry>> QXEFilterStyle::dbLoadMFilterConditionList() {
    namespace d = qxe_filter_style_detail;
    if (!enable || !dbLoadMFilterEnable) return std::nullopt;
    // Groups that give the same entry are kept once.
    std::vector<QXFConditionEntry> kept;
    for (const auto& g : dbLoadMFilterWrap) {
        if (!g || !g->enable || g->dbLoadMFilters.empty()) continue;
        auto entry = g->wrapConsiders();
        if (!entry || entry->second.empty()) continue;
        if (std::find(kept.begin(), kept.end(), *entry) == kept.end()) kept.push_back(*entry);
    }
    if (kept.empty()) return std::nullopt;
    std::string text;
    int counted = 0;
    for (const auto& [j, T] : kept) {
        if (j.empty() || T.empty()) continue;
        if (text.empty()) {
            text = T;
        } else {
            std::string lj = d::lower(j);
            if (d::contains(lj, "and")) text += " " + j + " " + T;
            else if (d::contains(lj, "or")) text = "(" + text + " " + j + " " + T + ")";
            else continue;
        }
        ++counted;
    }
    if (text.empty() || counted == 0) return std::nullopt;
    if (counted > 1) text = "(" + text + ")";
    return std::vector<QXFConditionEntry>{{" and ", text}};
}

std::string QXEFilterStyle::dbLoadFilterConsider(std::int64_t kind) {
    auto list = dbLoadMFilterConditionList();
    if (!list || list->empty()) return {};
    std::string x = MakeConsiderFromFilter(*list);
    if (kind == 1 || kind == 10) return MakeConsider(x, true);
    if (kind == 2 || kind == 20) return MakeConsider(x, false);
    return x;
}

std::string QXEFilterStyle::dbLoadFilterConsider() {
    std::lock_guard lk(cacheLock_);
    if (!cacheDbLoadFilterConsider_) cacheDbLoadFilterConsider_ = dbLoadFilterConsider(1);
    return *cacheDbLoadFilterConsider_;
}

bool QXEFilterStyle::dbLoadMFilterValid() {
    if (!enable || !dbLoadMFilterEnable) return false;
    for (const auto& g : dbLoadMFilterWrap) {
        if (!g || !g->enable || g->dbLoadMFilters.empty()) continue;
        auto entry = g->wrapConsiders();
        if (entry && !entry->first.empty() && !entry->second.empty()) return true;
    }
    return false;
}

bool QXEFilterStyle::hasDBLoadMFilterKeyword() const {
    for (const auto& g : dbLoadMFilterWrap) {
        if (!g || !g->enable) continue;
        for (const auto& f : g->dbLoadMFilters)
            if (f && f->enable && f->FilterClass() == 1) return true;
    }
    return false;
}

bool QXEFilterStyle::dbLoadFilterEvent(std::int64_t code) { return dbLoadFilterEventList({code}); }

bool QXEFilterStyle::dbLoadFilterEventList(const std::vector<std::int64_t>& codes) {
    std::string fragment = dbLoadFilterConsider();
    if (fragment.size() <= 3) return false;
    auto any = [&](std::initializer_list<const char*> parts) {
        return std::any_of(parts.begin(), parts.end(),
                           [&](const char* p) { return qxe_filter_style_detail::contains(fragment, p); });
    };
    for (auto code : codes) {
        bool holds;
        switch (code) {
            case 0: holds = any({"del = 0", "del != 1", "access = 0"}); break;
            case 1:
            case 2: holds = any({"del = 1", "del != 0"}); break;
            case 3: holds = any({"access = 1", "access != 0"}); break;
            case 4: holds = any({"access = 0", "access !=1 "}); break;
            case 5:
            case 6: holds = any({"liked = "}); break;
            case 7:
            case 8:
            case 9:
            case 10: holds = any({"readed = ", "readed < "}); break;
            default: holds = true; break;
        }
        if (holds) return true;
    }
    return false;
}

std::string MakeConsiderFromFilter(const std::vector<QXFConditionEntry>& list) {
    namespace d = qxe_filter_style_detail;
    std::string a;
    for (const auto& [key, value] : list) {
        if (key.empty() || value.empty()) continue;
        std::string lk = d::lower(key);
        bool isAnd = d::contains(lk, "and");
        bool isOr = !isAnd && d::contains(lk, "or");
        if (!isAnd && !isOr) continue;
        if (a.empty()) a = value;
        else if (d::contains(lk, "or")) a = "(" + a + " " + key + " " + value + ")";
        else a = " " + a + " " + key + " " + value + " ";
    }
    if (a.size() > 4) a = " and " + a;
    return a;
}

std::string MakeSubscribeConsider(bool subscribed) {
    return std::string(" and (subscribe = ") + (subscribed ? "1" : "0") + ")";
}

std::string MakeConsider(const OptText& text, bool subscribed) {
    if (!text) return MakeSubscribeConsider(subscribed);
    if (text->find("subscribe") != std::string::npos) return *text;
    return *text + MakeSubscribeConsider(subscribed) + " ";
}

}  // namespace lunvex
