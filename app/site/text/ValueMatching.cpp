#include "app/site/text/ValueMatching.h"

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "foundation/http/PublicSuffix.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {
namespace value_matching_detail {
std::vector<std::string> splitCombined(std::string_view pattern, std::string_view sep) {
    std::string inner(pattern.substr(1, pattern.size() - 2));
    return rules::splitText(inner, sep);
}
std::string replaceLiteral(std::string s, const std::string& from, const std::string& to) {
    if (from.empty()) return s;
    std::size_t p = 0;
    while ((p = s.find(from, p)) != std::string::npos) {
        s.replace(p, from.size(), to);
        p += to.size();
    }
    return s;
}
}  // namespace value_matching_detail
}  // namespace

pf::Value QXEValueString(const pf::Value& value, const std::string& match, const std::string& mismatch, bool* notMatch) {
    auto reject = [&] {
        if (notMatch) *notMatch = true;
        return pf::Value();
    };
    auto pass = [&](const pf::Value& v) {
        if (notMatch) *notMatch = false;
        return v;
    };
    if (!match.empty()) {
        if (match == "notnull") return rules::isEmptyValue(value) ? reject() : pass(value);
        if (match == "notnil") {
            if (notMatch) *notMatch = value.isNull();
            return value;
        }
        if (match == "nil") return value.isNull() ? pass(pf::Value("1")) : reject();
        if (value.isNull()) return reject();
        auto text = rules::textOf(value);
        if (!text) return pass(value);
        if (!qx_isMultiMatchedByRegex(*text, match)) return reject();
        if (!mismatch.empty() && qx_isMultiMatchedByRegex(*text, mismatch)) return reject();
        return pass(value);
    }
    if (value.isNull()) return pass(value);
    if (mismatch.empty()) return pass(value);
    if (auto text = rules::textOf(value); text && qx_isMultiMatchedByRegex(*text, mismatch)) return reject();
    return pass(value);
}

bool qx_isMultiMatchedByRegex(std::string_view text, std::string_view pattern) {
    using namespace value_matching_detail;
    if (pattern.empty()) return false;
    bool enclosed = pattern.size() >= 2 && pattern.front() == '(' && pattern.back() == ')';
    if (enclosed && pattern.find(")|(") != std::string_view::npos) {
        for (const auto& part : splitCombined(pattern, ")|("))
            if (rx_isMatched(text, part)) return true;
        return false;
    }
    if (enclosed && pattern.find(")&&(") != std::string_view::npos) {
        for (const auto& part : splitCombined(pattern, ")&&("))
            if (!rx_isMatched(text, part)) return false;
        return true;
    }
    return rx_isMatched(text, pattern);
}

std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view text, std::string_view pattern,
                                                                  std::int64_t capture, std::int64_t position,
                                                                  std::string_view replacement) {
    auto rx = ruleRegex(pattern);
    if (!rx) return std::nullopt;
    std::u16string u = pf::text::toUtf16(text);
    auto matches = ruleMatches(*rx, u, false);
    if (!matches) return std::nullopt;
    std::string out;
    std::int64_t last = 0;
    std::int64_t counter = 1;
    for (const auto& m : *matches) {
        pf::Range whole = m.range(0);
        out += pf::text::toUtf8(std::u16string_view(u).substr(static_cast<std::size_t>(last), static_cast<std::size_t>(whole.location - last)));
        std::string matchText = rx_rangeText(u, m, 0);
        if (position == 0 || position == counter) {
            if (capture >= 0 && static_cast<std::size_t>(capture) < m.numberOfRanges() && m.range(static_cast<std::size_t>(capture)).found()) {
                std::string group = rx_rangeText(u, m, static_cast<std::size_t>(capture));
                matchText = value_matching_detail::replaceLiteral(matchText, group, std::string(replacement));
            }
        }
        out += matchText;
        last = whole.end();
        bool done = position != 0 && counter == position;
        ++counter;
        if (done) break;
    }
    out += pf::text::toUtf8(std::u16string_view(u).substr(static_cast<std::size_t>(last)));
    return out;
}

// ---- self predicates ----

namespace {
namespace value_matching_detail {
constexpr const char* kQuote = "['\"|]+";
std::string formPattern(const char* fn) {
    return std::string(fn) + "\\(@?(\\S+?)\\s*,\\s*" + kQuote + "([^'\"]+)" + kQuote + "\\)";
}
std::optional<std::string> nodeValue(const yw::HTMLNode& node, const std::string& name) {
    if (name == "text()") return node.allContents();
    return node.getAttributeNamed(name);
}
}  // namespace value_matching_detail
}  // namespace

bool isQXESelfXpath(std::string_view text) {
    using namespace value_matching_detail;
    return rx_isMatched(text, formPattern("mismatch")) || rx_isMatched(text, formPattern("match"));
}

bool qxSelfXPathMatchForNode(std::string_view predicate, const yw::HTMLNode& node) {
    using namespace value_matching_detail;
    std::u16string u = pf::text::toUtf16(predicate);
    if (auto m = rx_firstMatch(u, formPattern("mismatch"))) {
        auto v = nodeValue(node, rx_rangeText(u, *m, 1));
        if (!v) return false;
        bool nm = false;
        QXEValueString(pf::Value(*v), "", rx_rangeText(u, *m, 2), &nm);
        return !nm;
    }
    if (auto m = rx_firstMatch(u, formPattern("match"))) {
        auto v = nodeValue(node, rx_rangeText(u, *m, 1));
        bool nm = false;
        pf::Value r = QXEValueString(v ? pf::Value(*v) : pf::Value(), rx_rangeText(u, *m, 2), "", &nm);
        return !nm && !r.isNull();
    }
    if (auto m = rx_firstMatch(u, formPattern("contains"))) {
        auto v = nodeValue(node, rx_rangeText(u, *m, 1));
        return v && !v->empty() && v->find(rx_rangeText(u, *m, 2)) != std::string::npos;
    }
    if (auto m = rx_firstMatch(u, std::string("@(\\S+?)\\s*=\\s*") + kQuote + "([^'\"]+)" + kQuote)) {
        auto v = nodeValue(node, rx_rangeText(u, *m, 1));
        return v && !v->empty() && *v == rx_rangeText(u, *m, 2);
    }
    if (auto m = rx_firstMatch(u, "@([A-Za-z0-9_\\-]+)")) {
        auto v = node.getAttributeNamed(rx_rangeText(u, *m, 1));
        return v && !v->empty();
    }
    return false;
}

std::vector<std::string> outQXXPathList(std::string_view text, bool keepSingle) {
    std::string t = rules::trimmed(text);
    std::vector<std::string> out;
    if (t.find(")|(") != std::string::npos && t.size() >= 2 && t.front() == '(' && t.back() == ')') {
        std::string inner = rules::trimmed(t.substr(1, t.size() - 2));
        for (auto& p : rules::splitText(inner, ")|("))
            if (auto s = rules::trimmed(p); !s.empty()) out.push_back(s);
        return out;
    }
    if (text.find('|') != std::string_view::npos) {
        for (auto& p : rules::splitText(text, "|"))
            if (auto s = rules::trimmed(p); !s.empty()) out.push_back(s);
        return out;
    }
    if (keepSingle) out.push_back(t);
    return out;
}

std::vector<std::string> qxAndList(std::string_view text) {
    if (text.find('|') == std::string_view::npos) return {std::string(text)};
    std::vector<std::string> out;
    for (auto& p : rules::splitText(text, "|")) {
        std::string s = rules::trimmed(p);
        if (s.empty()) continue;
        bool seen = false;
        for (auto& o : out) seen = seen || o == s;
        if (!seen) out.push_back(s);
    }
    return out;
}

pf::Array qxFilterTagsAndList(std::string_view text) {
    pf::Array out;
    for (auto& p : rules::splitText(text, "|")) {
        std::string s = rules::trimmed(p);
        if (s.empty() || s == "|") continue;
        std::u16string u = pf::text::toUtf16(s);
        pf::Dictionary d;
        if (auto m = rx_firstMatch(u, "^([-]{0,1}\\d+)::(.*)")) d.set(rx_rangeText(u, *m, 1), pf::Value(rx_rangeText(u, *m, 2)));
        else d.set("0", pf::Value(s));
        out.push_back(pf::Value(d));
    }
    return out;
}

bool isMatchQXFiltersTags(std::string_view tag, const pf::Array& list, std::int64_t depth) {
    if (tag.empty() || list.empty()) return false;
    for (const auto& e : list) {
        if (!e.isDictionary()) continue;
        for (const auto& [k, v] : e.asDictionary()) {
            std::int64_t d = rules::ruleInteger(k);
            bool fits = d == 0 || (d > 0 && d == depth) || (d < 0 && depth <= -d);
            if (fits && v.isString() && v.asString() == tag) return true;
        }
    }
    return false;
}

bool QXEOBJEqual(const std::optional<std::string>& a, const std::optional<std::string>& b, bool nocase) {
    if (!a && !b) return true;
    if (!a || !b) return false;
    if (a->size() != b->size()) return false;
    return nocase ? rules::lowered(*a) == rules::lowered(*b) : *a == *b;
}

bool QXEOBJEqualNumber(const pf::Value& a, const pf::Value& b) {
    if (a.isNull() && b.isNull()) return true;
    if (a.isNull() || b.isNull()) return false;
    return a.doubleValue() == b.doubleValue();
}

bool QXEOBJEqualDictionary(const std::optional<pf::Dictionary>& a, const std::optional<pf::Dictionary>& b, bool nocase) {
    std::size_t ca = a ? a->size() : 0, cb = b ? b->size() : 0;
    if (ca != cb) return false;
    if (!a || !b || *a == *b) return true;
    for (const auto& [k, v] : *a) {
        const pf::Value& w = b->get(k);
        if (v.isString() && w.isString()) {
            if (!QXEOBJEqual(v.asString(), w.asString(), nocase)) return false;
        } else if (v.isNull() || !(v == w)) {
            return false;
        }
    }
    return true;
}

bool ShouldUpdateFrom(const pf::Value& newValue, const std::optional<std::string>& old) {
    if (!newValue.isString() || newValue.asString().empty()) return false;
    return !old || old->empty() || *old != newValue.asString();
}

bool isEqualIgnoreSchemeUrl(std::string_view text, const pf::Value& other) {
    if (!other.isString()) return false;
    auto cut = [](std::string_view s) {
        auto p = s.find("://");
        return std::string(p == std::string_view::npos ? s : s.substr(p + 3));
    };
    return cut(text) == cut(other.asString());
}

bool isSameHTTPDomain(std::string_view host, const std::optional<std::string>& other) {
    if (!other || other->empty() || host.empty()) return false;
    std::string a = rules::lowered(host), b = rules::lowered(*other);
    if (a == b) return true;
    auto below = [](const std::string& longer, const std::string& shorter) {
        // A host below another, on a label boundary, unless the shorter one is a public suffix.
        return longer.size() > shorter.size() + 1 && rules::hasSuffix(longer, "." + shorter) && !pf::http::isPublicSuffix(shorter);
    };
    return below(a, b) || below(b, a);
}

std::optional<std::string> validStringRange(std::string_view text, std::string_view pattern) {
    std::u16string u = pf::text::toUtf16(text);
    auto m = rx_firstMatch(u, pattern);
    if (!m) return std::nullopt;
    std::string loc = rx_rangeText(u, *m, 1), len = rx_rangeText(u, *m, 2);
    if (loc.empty() || len.empty()) return std::nullopt;
    return "{" + std::to_string(rules::ruleInteger(loc)) + ", " + std::to_string(rules::ruleInteger(len)) + "}";
}

std::optional<std::string> validStringRange(std::string_view text) {
    if (auto r = validStringRange(text, "\\[\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\]")) return r;
    return validStringRange(text, "\\{\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\}");
}

std::int64_t isQXEVip(std::string_view title) {
    std::string t(title);
    if (t.find_first_not_of("0123456789") == std::string::npos) return rules::ruleInteger(t) != 0 ? 1 : 0;
    if (rules::contains(t, "非免费")) return 1;
    for (const char* w : {"免费", "非vip", "非付费", "free"})
        if (rules::contains(t, w)) return 0;
    if (t == "N" || rules::lowered(t) == "false") return 0;
    for (const char* w : {"VIP订阅", "VIP章节订阅", "会员", "付费", "登录", "收费", "充值"})
        if (rules::contains(t, w)) return 1;
    if (rules::contains(rules::lowered(t), "vip") || t == "Y") return 1;
    if (rules::lowered(t) == "true") return 1;
    return -1;
}

pf::Array getVIPFreeMap(std::string_view map, const QXEVipMapBlock& block) {
    pf::Array out;
    bool stop = false;
    for (auto& raw : rules::splitText(map, ",")) {
        std::string e = rules::trimmed(raw);
        if (pf::text::length(e) <= 2 || !rx_isMatched(e, "[a-z]:\\S+")) continue;
        std::string key = e.substr(0, 1);
        std::string value = pf::text::substringFrom(e, 2);
        if (value.empty()) continue;
        pf::Dictionary d;
        d.set("key", pf::Value(key));
        d.set("value", pf::Value(value));
        out.push_back(pf::Value(d));
        if (block) block(key, value, stop);
        if (stop) break;
    }
    return out;
}

namespace {
namespace value_matching_detail {
bool entryApplies(const std::string& title, const pf::Value& entry) {
    const std::string& k = entry["key"].asString();
    const std::string& v = entry["value"].asString();
    if (k == "r") return rx_isMatched(title, v);
    if (k == "c") return title.find(v) != std::string::npos;
    if (k == "e") return title == v;
    return false;
}
}  // namespace value_matching_detail
}  // namespace

std::int64_t isQXEVipForVipMap(std::string_view title, std::string_view vipMap, std::string_view freeMap) {
    std::string t(title);
    if (pf::text::length(vipMap) > 2)
        for (auto& e : getVIPFreeMap(vipMap))
            if (value_matching_detail::entryApplies(t, e)) return 1;
    if (pf::text::length(freeMap) > 2)
        for (auto& e : getVIPFreeMap(freeMap))
            if (value_matching_detail::entryApplies(t, e)) return 0;
    return isQXEVip(title);
}

std::int64_t isQXEVipForOthers(std::string_view title, const std::optional<pf::Dictionary>& config) {
    std::string vip = config ? rules::textOf(config->get("bookvipkeys")).value_or("") : "";
    std::string free = config ? rules::textOf(config->get("bookfreekeys")).value_or("") : "";
    return isQXEVipForVipMap(title, vip, free);
}

std::optional<std::string> QXBookVipFrom(const pf::Value& value) {
    if (value.isString()) return value.asString().empty() ? std::nullopt : std::optional<std::string>(value.asString());
    if (value.isNumber()) return value.description();
    return std::string("-1");
}

std::int64_t qxeIntegerValue(std::string_view text) {
    std::string t = yw::filterControlString(rules::trimmed(text));
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return -1;
    return rules::ruleInteger(t);
}

std::int64_t qxeStatus(std::string_view text) {
    if (rules::contains(text, "连载中")) return 0;
    if (rules::contains(text, "完本")) return 1;
    if (rules::contains(text, "停更")) return 2;
    return -1;
}

}  // namespace lunvex
