#include "app/site/text/RuleFunctionStrings.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"
#include "YWKit/Category/NS_Category/NSString+QXConversion.h"
#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "YWKit/Category/NS_Category/NSString+QXUnicode.h"
#include "YWKit/Category/NS_Category/NSString+QXURL.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "foundation/text/StringOps.h"
#include "foundation/text/Utf16.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace {
namespace rule_function_strings_detail {
std::string formatLocal(double seconds, const char* format) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

std::optional<pf::Date> dateOf(const std::string& a) {
    if (rx_isMatched(a, "[.0-9]{9,18}")) {
        double v = std::atof(a.c_str());
        if (v > 0) {
            double secs = std::trunc(v);
            while (secs >= 1e10) secs = std::trunc(secs / 10);
            if (secs > 1000000000.0) return pf::Date{secs};
        }
    }
    if (auto d = yw::YWdateFromRFC822String(a)) return d;
    if (auto d = yw::YWdateFromRFC3339String(a)) return d;
    if (auto d = yw::YWdateFromInternetDateTimeString(a, 0)) return d;
    return std::nullopt;
}

// B made only of digits, or only of "-" and digits.
bool arithmeticArgument(const std::string& b) {
    if (b.empty()) return false;
    for (char c : b)
        if (!(c >= '0' && c <= '9') && c != '-') return false;
    return true;
}

std::string urlEncode(const std::string& a) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : a) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
            c == '~' || c == '/' || c == '?')
            out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> urlDecode(const std::string& a) {
    std::string out;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != '%') {
            out += a[i];
            continue;
        }
        if (i + 2 >= a.size()) return std::nullopt;
        auto hexv = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int h = hexv(a[i + 1]), l = hexv(a[i + 2]);
        if (h < 0 || l < 0) return std::nullopt;
        out += static_cast<char>(h * 16 + l);
        i += 2;
    }
    if (!pf::text::isValidUtf8(out)) return std::nullopt;
    return out;
}

// The kit's encoder already breaks its output into 64-character lines.
std::string base64Lines(const std::string& a) { return yw::hex_BASE64EncodedString(a); }
}  // namespace rule_function_strings_detail
}  // namespace

bool isQXEFunctionString(std::string_view text) {
    if (text.find("{{") != std::string_view::npos && text.find("}}") != std::string_view::npos) return true;
    return rx_isMatched(text, "\\[fn:([a-zA-Z0-9_]+)\\]") || rx_isMatched(text, "\\{\\s*%\\s*if\\s+") ||
           rx_isMatched(text, "\\{\\s*%\\s*for\\s+");
}

bool isEqualToDUZValue(std::string_view text, const pf::Value& other) {
    if (!isQXEFunctionString(text) || !other.isString() || other.asString() != text) return false;
    return text.find(".datetime") != std::string_view::npos || text.find(".randomText") != std::string_view::npos ||
           text.find(".loadingpage") != std::string_view::npos;
}

pf::Value RunArgA(const pf::Value& aValue, const pf::Value& bValue, const std::optional<std::string>& functionName,
                  const std::string& orgString) {
    using namespace rule_function_strings_detail;
    if (!functionName || functionName->empty()) return aValue;
    const std::string& fn = *functionName;
    std::optional<std::string> a = rules::textOf(aValue);
    std::string b = rules::textOf(bValue).value_or("");
    auto opt = [](const std::optional<std::string>& s) { return s ? pf::Value(*s) : pf::Value(); };

    if (fn == "md5") return a ? pf::Value(yw::md5Hash(*a)) : pf::Value();
    if (fn == "QXEMap") {
        if (!a || orgString.empty()) return pf::Value();
        auto parsed = pf::jsonParse(orgString);
        if (!parsed) return aValue;
        if (parsed->isDictionary()) return parsed->asDictionary().get(*a);
        if (parsed->isArray()) {
            std::int64_t i = rules::ruleInteger(*a);
            if (i < 0 || static_cast<std::size_t>(i) >= parsed->count()) return pf::Value();
            return (*parsed)[static_cast<std::size_t>(i)];
        }
        return aValue;
    }
    if (fn == "urldecode") return a ? opt(urlDecode(*a)) : pf::Value();
    if (fn == "urlencode") return a ? pf::Value(urlEncode(*a)) : pf::Value();
    if (fn == "md5Suffix") return a ? pf::Value(*a + "|" + yw::md5Hash(*a)) : pf::Value();
    if (fn == "tohtml") return a ? pf::Value(pf::text::replaceAllLiteral(*a, "\n", "<br />")) : pf::Value();
    if (fn == "base64") return a ? pf::Value(base64Lines(*a)) : pf::Value();
    if (fn == "debase64") return a ? opt(yw::hex_BASE64DecodedString(*a)) : pf::Value();
    if (fn == "date") return pf::Value(formatLocal(pf::Date::now().secondsSince1970, "%Y-%m-%d %H:%M:%S"));
    if (fn == "datetime") {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(pf::Date::now().secondsSince1970 * 1000.0));
        return pf::Value(std::string(buf));
    }
    if (rules::hasPrefix(fn, "toDate")) {
        if (!a) return pf::Value();
        auto d = dateOf(*a);
        if (!d) return pf::Value();
        double s = d->secondsSince1970;
        if (fn == "toDateString" || fn == "toDateYMDHMSString") return pf::Value(formatLocal(s, "%Y-%m-%d %H:%M:%S"));
        if (fn == "toDateYMDString") return pf::Value(formatLocal(s, "%Y-%m-%d"));
        if (fn == "toDateNoYearString") return pf::Value(formatLocal(s, "%m-%d %H:%M:%S"));
        if (fn == "toDateYMDHMString") return pf::Value(formatLocal(s, "%Y-%m-%d %H:%M"));
        if (fn == "toDateTime") {
            if (s == std::trunc(s)) return pf::Value(std::to_string(static_cast<long long>(s)));
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.16g", s);
            return pf::Value(std::string(buf));
        }
        return pf::Value();
    }
    if (fn == "unicode") return a ? pf::Value(yw::ac_EncodeUtf8UnicodeString(*a)) : pf::Value();
    if (fn == "deunicode") return a ? opt(yw::ac_DecodeUtf8UnicodeString(*a)) : pf::Value();
    if (fn == "split") {
        if (bValue.isNull() || b.empty()) return aValue;
        if (!a) return pf::Value();
        static const char* spec = "^(\\S*):(\\d):(\\d+)$";
        std::u16string ub = pf::text::toUtf16(b);
        if (auto m = rx_firstMatch(ub, "(\\S*):(\\d):(\\d+)"); m) {
            std::string sep = rx_rangeText(ub, *m, 1);
            std::int64_t flag = rules::ruleInteger(rx_rangeText(ub, *m, 2));
            std::int64_t index = rules::ruleInteger(rx_rangeText(ub, *m, 3));
            (void)spec;
            if (!sep.empty() && a->find(sep) != std::string::npos) {
                auto pieces = rules::splitText(*a, sep);
                if (index == 0) {
                    pf::Array list;
                    for (auto& p : pieces) list.emplace_back(p);
                    return pf::Value(list);
                }
                if (static_cast<std::size_t>(index) <= pieces.size()) return pf::Value(pieces[static_cast<std::size_t>(index - 1)]);
            }
            return flag != 0 ? pf::Value() : aValue;
        }
        if (a->find(b) != std::string::npos) return pf::Value(a->substr(0, a->find(b)));
        return aValue;
    }
    // From here on the functions need an argument.
    bool known = fn == "endstring" || fn == "startstring" || fn == "add" || fn == "subtract" || fn == "multiply" ||
                 fn == "divide" || fn == "mod" || fn == "addf" || fn == "subtractf" || fn == "multiplyf" || fn == "dividef";
    if (!known || b.empty()) return aValue;
    if (fn == "endstring") return a ? pf::Value(*a + b) : pf::Value();
    if (fn == "startstring") return a ? pf::Value(b + *a) : pf::Value();
    if (!arithmeticArgument(b)) return aValue;
    std::string at = a.value_or("");
    if (fn == "add" || fn == "subtract" || fn == "multiply" || fn == "divide" || fn == "mod") {
        std::int64_t x = rules::ruleInteger(at), y = rules::ruleInteger(b);
        std::int64_t r = 0;
        if (fn == "add") r = static_cast<std::int64_t>(static_cast<std::uint64_t>(x) + static_cast<std::uint64_t>(y));
        else if (fn == "subtract") r = static_cast<std::int64_t>(static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(y));
        else if (fn == "multiply") r = static_cast<std::int64_t>(static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(y));
        else {
            // A divisor of 0 (or the one overflowing quotient) leaves the value unchanged.
            if (y == 0 || (x == INT64_MIN && y == -1)) return aValue;
            r = fn == "divide" ? x / y : x % y;
        }
        return pf::Value(std::to_string(r));
    }
    float x = static_cast<float>(std::atof(at.c_str())), y = static_cast<float>(std::atof(b.c_str()));
    float r = fn == "addf" ? x + y : fn == "subtractf" ? x - y : fn == "multiplyf" ? x * y : x / y;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(r));
    return pf::Value(std::string(buf));
}

}  // namespace lunvex
