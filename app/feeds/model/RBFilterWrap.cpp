#include "app/feeds/model/RBFilterWrap.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSDictionaryExtensions.h"

namespace lunvex {

namespace rb_filter_wrap_detail {
bool sameCondition(const RBBaseFilterPtr& a, const RBBaseFilterPtr& b) {
    if (!a || !b) return false;
    if (a == b) return true;
    return a->FilterClass() == b->FilterClass() && a->cacheJSON() == b->cacheJSON();
}
}  // namespace rb_filter_wrap_detail

RBFilterWrapPtr RBFilterWrap::initWithDictionary(const pf::Dictionary& d) {
    auto w = make();
    w->updateDictionary(d);
    return w;
}

std::optional<pf::Dictionary> RBFilterWrap::cacheDictionary() const {
    pf::Dictionary d{{"fjo", pf::Value(static_cast<long long>(fjo.index))}, {"e", pf::Value(enable)}};
    if (name) d.set("nm", *name);
    pf::Array conditions;
    for (const auto& f : dbLoadMFilters)
        if (auto c = f ? f->cacheDictionary() : std::nullopt) conditions.emplace_back(std::move(*c));
    d.set("df", pf::Value(std::move(conditions)));
    return d;
}

void RBFilterWrap::updateDictionary(const pf::Dictionary& d) {
    enable = yw::boolValueForKey(d, "e", yw::Default{enable});
    fjo.index = yw::integerValueForKey(d, "fjo", yw::Default<std::int64_t>{fjo.index});
    dbLoadMFilters.clear();
    if (d.empty()) return;
    name = textFromValue(d.get("nm"));
    if (const pf::Value* df = d.find("df"); df && df->isArray())
        for (const auto& e : df->asArray())
            if (e.isDictionary())
                if (auto f = RBBaseFilter::initWithDictionary(e.asDictionary())) dbLoadMFilters.push_back(f);
}

bool RBFilterWrap::valid() {
    if (!enable) return false;
    for (const auto& f : dbLoadMFilters)
        if (f && f->valid()) return true;
    return false;
}

std::optional<QXFConditionEntry> RBFilterWrap::wrapConsiders() {
    auto J = fjo.joinOperator();
    if (!J) return std::nullopt;
    std::optional<QXFClause> all;
    int counted = 0;
    for (const auto& f : dbLoadMFilters) {
        if (!f || !f->enable) continue;
        auto T = f->consider();
        auto j = f->fjo.joinOperator();
        if (!T || !j) continue;
        // Left to right: "A or B and C" reads "(A or B) and C".
        if (!all) all = std::move(*T);
        else if (j->find("and") != std::string::npos) all = all->joined(*j, *T);
        else {
            all = QXFClause{"(" + all->sql, all->values, all->tests}.joined(*j, *T);
            all->sql += ")";
        }
        ++counted;
    }
    if (!all || all->sql.empty() || counted == 0) return std::nullopt;
    if (counted > 1) all = all->enclosed();
    return QXFConditionEntry{*J, std::move(*all)};
}

bool RBFilterWrap::addFilter(const RBBaseFilterPtr& filter) {
    if (!filter || !filter->cacheDictionary()) return false;
    if (!containsFilter(filter)) dbLoadMFilters.push_back(filter);
    return true;
}

bool RBFilterWrap::containsFilter(const RBBaseFilterPtr& filter) const {
    return std::any_of(dbLoadMFilters.begin(), dbLoadMFilters.end(),
                       [&](const RBBaseFilterPtr& f) { return rb_filter_wrap_detail::sameCondition(f, filter); });
}

bool RBFilterWrap::removeFilter(const RBBaseFilterPtr& filter) {
    if (!filter || !filter->cacheDictionary()) return false;
    dbLoadMFilters.erase(std::remove_if(dbLoadMFilters.begin(), dbLoadMFilters.end(),
                                        [&](const RBBaseFilterPtr& f) {
                                            return rb_filter_wrap_detail::sameCondition(f, filter);
                                        }),
                         dbLoadMFilters.end());
    return true;
}

RBFilterWrapPtr RBFilterWrap::copy() const {
    auto w = make();
    w->fjo = fjo;
    w->enable = enable;
    w->name = name;
    for (const auto& f : dbLoadMFilters)
        if (f) w->dbLoadMFilters.push_back(f->copy());
    return w;
}

}  // namespace lunvex
