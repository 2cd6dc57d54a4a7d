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
    // Groups that give the same entry (text and values) are kept once.
    std::vector<QXFConditionEntry> kept;
    std::vector<std::string> digests;
    for (const auto& g : dbLoadMFilterWrap) {
        if (!g || !g->enable || g->dbLoadMFilters.empty()) continue;
        auto entry = g->wrapConsiders();
        if (!entry || entry->second.sql.empty()) continue;
        std::string digest =
            pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, entry->first + "\n" + entry->second.identity()));
        if (std::find(digests.begin(), digests.end(), digest) != digests.end()) continue;
        digests.push_back(digest);
        kept.push_back(std::move(*entry));
    }
    if (kept.empty()) return std::nullopt;
    std::optional<QXFClause> all;
    int counted = 0;
    for (const auto& [j, T] : kept) {
        if (j.empty() || T.sql.empty()) continue;
        if (!all) {
            all = T;
        } else {
            std::string lj = d::lower(j);
            if (d::contains(lj, "and")) {
                all = all->joined(j, T);
            } else if (d::contains(lj, "or")) {
                all = QXFClause{"(" + all->sql, all->values, all->tests}.joined(j, T);
                all->sql += ")";
            } else {
                continue;
            }
        }
        ++counted;
    }
    if (!all || counted == 0) return std::nullopt;
    if (counted > 1) all = all->enclosed();
    return std::vector<QXFConditionEntry>{{" and ", std::move(*all)}};
}

FilterFragment QXEFilterStyle::dbLoadFilterConsider(std::int64_t kind) {
    auto list = dbLoadMFilterConditionList();
    if (!list || list->empty()) return {};
    QXFClause x = MakeConsiderClause(*list);
    if (kind == 1 || kind == 10) return MakeConsider(x, true);
    if (kind == 2 || kind == 20) return MakeConsider(x, false);
    return FilterFragmentFromClause(x);
}

FilterFragment QXEFilterStyle::dbLoadFilterConsider() {
    std::lock_guard lk(cacheLock_);
    if (!cacheDbLoadFilterConsider_) cacheDbLoadFilterConsider_ = dbLoadFilterConsider(1);
    return *cacheDbLoadFilterConsider_;
}

bool QXEFilterStyle::dbLoadMFilterValid() {
    if (!enable || !dbLoadMFilterEnable) return false;
    for (const auto& g : dbLoadMFilterWrap) {
        if (!g || !g->enable || g->dbLoadMFilters.empty()) continue;
        auto entry = g->wrapConsiders();
        if (entry && !entry->first.empty() && !entry->second.sql.empty()) return true;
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

namespace qxe_filter_style_detail {

struct EventTest {
    const char* column;
    const char* op;
    int value;  // -1: any value
};

bool numberIs(const pf::Value& v, int n) { return v.isNumber() && v.doubleValue() == n; }

// The columns, operators and values whose tests an article event can change.
std::vector<EventTest> eventTests(std::int64_t code) {
    switch (code) {
        case 0: return {{"del", "=", 0}, {"del", "!=", 1}, {"access", "=", 0}};
        case 1:
        case 2: return {{"del", "=", 1}, {"del", "!=", 0}};
        case 3: return {{"access", "=", 1}, {"access", "!=", 0}};
        case 4: return {{"access", "=", 0}, {"access", "!=", 1}};
        case 5:
        case 6: return {{"liked", "=", -1}};
        case 7:
        case 8:
        case 9:
        case 10: return {{"readed", "=", -1}, {"readed", "<", -1}};
        default: return {};
    }
}

bool holds(const FilterFragment& f, std::int64_t code) {
    if (code < 0 || code > 10) return true;
    for (const auto& want : eventTests(code))
        for (const auto& t : f.tests())
            if (t.column == want.column && t.op == want.op && (want.value < 0 || numberIs(t.value, want.value)))
                return true;
    return false;
}

}  // namespace qxe_filter_style_detail

bool QXEFilterStyle::dbLoadFilterEventList(const std::vector<std::int64_t>& codes) {
    FilterFragment fragment = dbLoadFilterConsider();
    if (fragment.empty()) return false;
    for (auto code : codes)
        if (qxe_filter_style_detail::holds(fragment, code)) return true;
    return false;
}

QXFClause MakeConsiderClause(const std::vector<QXFConditionEntry>& list) {
    namespace d = qxe_filter_style_detail;
    std::optional<QXFClause> a;
    for (const auto& [key, value] : list) {
        if (key.empty() || value.sql.empty()) continue;
        std::string lk = d::lower(key);
        bool isAnd = d::contains(lk, "and");
        bool isOr = !isAnd && d::contains(lk, "or");
        if (!isAnd && !isOr) continue;
        if (!a) {
            a = value;
        } else if (d::contains(lk, "or")) {
            a = QXFClause{"(" + a->sql, a->values, a->tests}.joined(key, value);
            a->sql += ")";
        } else {
            a = QXFClause{" " + a->sql, a->values, a->tests}.joined(key, value);
            a->sql += " ";
        }
    }
    if (!a || a->sql.size() <= 4) return {};
    a->sql = " and " + a->sql;
    return *a;
}

FilterFragment FilterFragmentFromClause(const QXFClause& clause) {
    // The fragment puts one blank on each side of its text itself.
    std::size_t b = 0, e = clause.sql.size();
    while (b < e && clause.sql[b] == ' ') ++b;
    while (e > b && clause.sql[e - 1] == ' ') --e;
    if (b == e) return {};
    return FilterFragment(clause.sql.substr(b, e - b), clause.values, clause.tests);
}

FilterFragment MakeConsiderFromFilter(const std::vector<QXFConditionEntry>& list) {
    return FilterFragmentFromClause(MakeConsiderClause(list));
}

namespace qxe_filter_style_detail {
QXFClause subscribeClause(bool subscribed) {
    pf::Value n(subscribed ? 1 : 0);
    return QXFClause{" and (subscribe = ?)", {FilterValue{n, nullptr, {}}}, {FilterTest{"subscribe", "=", n}}};
}
}  // namespace qxe_filter_style_detail

FilterFragment MakeSubscribeConsider(bool subscribed) {
    return FilterFragmentFromClause(qxe_filter_style_detail::subscribeClause(subscribed));
}

FilterFragment MakeConsider(const std::optional<QXFClause>& text, bool subscribed) {
    if (!text || text->sql.empty()) return MakeSubscribeConsider(subscribed);
    if (std::any_of(text->tests.begin(), text->tests.end(),
                    [](const FilterTest& t) { return t.column == "subscribe"; }))
        return FilterFragmentFromClause(*text);
    QXFClause x = *text;
    QXFClause s = qxe_filter_style_detail::subscribeClause(subscribed);
    x.sql += s.sql;
    x.values.insert(x.values.end(), s.values.begin(), s.values.end());
    x.tests.insert(x.tests.end(), s.tests.begin(), s.tests.end());
    return FilterFragmentFromClause(x);
}

}  // namespace lunvex
