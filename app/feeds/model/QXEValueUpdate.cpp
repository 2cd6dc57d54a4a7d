#include "app/feeds/model/QXEValueUpdate.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "foundation/text/StringOps.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace text {
std::string lower(std::string s) { return pf::text::asciiLower(s); }

std::string pathExtension(const std::string& url) {
    std::string path = url;
    auto cut = path.find_first_of("?#");
    if (cut != std::string::npos) path.resize(cut);
    auto slash = path.rfind('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = last.rfind('.');
    return dot == std::string::npos ? std::string() : last.substr(dot + 1);
}
}  // namespace text


namespace {
std::string lowerTrimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    std::string out = s.substr(b, e - b);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
}  // namespace

std::optional<pf::Value> numberFromValue(const pf::Value& v) {
    if (v.isNumber()) return v;
    if (!v.isString()) return std::nullopt;
    std::string t = lowerTrimmed(v.asString());
    if (t == "true" || t == "yes") return pf::Value(1);
    if (t == "false" || t == "no") return pf::Value(0);
    if (t == "nil" || t == "null") return std::nullopt;
    if (t.find('.') != std::string::npos) return pf::Value(std::strtod(t.c_str(), nullptr));
    return pf::Value(static_cast<long long>(std::strtoll(t.c_str(), nullptr, 10)));
}

OptInt integerFromValue(const pf::Value& v) {
    auto n = numberFromValue(v);
    if (!n) return std::nullopt;
    return n->integerValue();
}

OptReal realFromValue(const pf::Value& v) {
    auto n = numberFromValue(v);
    if (!n) return std::nullopt;
    return n->doubleValue();
}

OptText textFromValue(const pf::Value& v) {
    if (v.isString()) return v.asString();
    if (v.isNumber()) return v.description();
    return std::nullopt;
}

bool StringEqual(const OptText& a, const OptText& b) {
    if (!a && !b) return true;
    if (!a || !b) return false;
    return *a == *b;
}

bool ShouldUpdateString(const OptText& oldValue, const OptText& newValue) {
    if (!oldValue && !newValue) return false;
    if (!newValue) return true;
    return !oldValue || *oldValue != *newValue;
}

bool ShouldUpdateNumber(const OptInt& oldValue, const OptInt& newValue) {
    if (!oldValue && !newValue) return false;
    if (!newValue) return true;
    return !oldValue || *oldValue != *newValue;
}

namespace {
// The shared gate of the afX rules: false when the current value stays.
bool mayTake(bool present, const std::string& key, bool override, const pf::Dictionary& dict) {
    if (present && (!override || !dict.contains(key))) return false;
    return true;
}
}  // namespace

bool afn(const OptInt& current, const std::string& key, bool override, const pf::Dictionary& dict,
         const std::function<void(OptInt)>& setter) {
    if (!mayTake(current.has_value(), key, override, dict)) return false;
    OptInt next = integerFromValue(dict.get(key));
    if (next == current) return false;
    if (setter) setter(next);
    return true;
}

bool afnReal(const OptReal& current, const std::string& key, bool override, const pf::Dictionary& dict,
             const std::function<void(OptReal)>& setter) {
    if (!mayTake(current.has_value(), key, override, dict)) return false;
    OptReal next = realFromValue(dict.get(key));
    if (next == current) return false;
    if (setter) setter(next);
    return true;
}

bool afs(const OptText& current, const std::string& key, bool override, const pf::Dictionary& dict,
         const std::function<void(OptText)>& setter) {
    if (!mayTake(current.has_value(), key, override, dict)) return false;
    OptText next = textFromValue(dict.get(key));
    if (next == current) return false;
    if (setter) setter(next);
    return true;
}

bool afd(const OptData& current, const std::string& key, bool override, const pf::Dictionary& dict,
         const std::function<void(OptData)>& setter) {
    if (!mayTake(current.has_value(), key, override, dict)) return false;
    const pf::Value& v = dict.get(key);
    OptData next = v.isData() ? OptData(v.asData()) : std::nullopt;
    if (next == current) return false;
    if (setter) setter(next);
    return true;
}

std::int64_t qx_updateFromDictionary(pf::Dictionary& receiver, const pf::Dictionary& source) {
    if (source.empty()) return 0;
    if (receiver.empty()) {
        receiver = source;
        return static_cast<std::int64_t>(source.size());
    }
    std::int64_t n = 0;
    for (const auto& [key, value] : source) {
        const pf::Value* have = receiver.find(key);
        if (!have || !(*have == value)) {
            receiver.set(key, value);
            ++n;
        }
    }
    return n;
}

std::optional<pf::Dictionary> jsonDictionaryFromText(const std::string& text) {
    auto v = pf::jsonParse(text);
    if (!v || !v->isDictionary()) return std::nullopt;
    return v->asDictionary();
}

OptText jsonTextOf(const pf::Value& value) {
    auto s = pf::jsonSerialize(value);
    if (!s || s->empty()) return std::nullopt;
    return s;
}

}  // namespace lunvex
