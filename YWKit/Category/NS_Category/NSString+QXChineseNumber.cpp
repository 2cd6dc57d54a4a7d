#include "YWKit/Category/NS_Category/NSString+QXChineseNumber.h"

#include <memory>
#include <mutex>
#include <vector>

#include <unicode/rbnf.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "YWKit/Category/NS_Category/QXTextSupport.h"
#include "foundation/log/Log.h"

namespace yw {

namespace {

const char* const kDigitsZeroFirst[10] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const kPlacesAboveUnits[12] = {"十", "百", "千", "万", "十", "百", "千", "亿", "十", "百", "千", "万"};
const char* const kPlacesFromUnits[13] = {"个", "十", "百", "千", "万", "十", "百", "千",
                                          "亿", "十", "百", "千", "兆"};
const char* const kWeekdays[7] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
const char* const kShortWeekdays[7] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};

icu::UnicodeString u(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}
std::string utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::string dropLastCharacter(const std::string& s) {
    if (s.empty()) return s;
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return s.substr(0, i);
}

std::unique_ptr<icu::RuleBasedNumberFormat> spellOut() {
    UErrorCode st = U_ZERO_ERROR;
    auto f = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icu::Locale::getDefault(), st);
    if (U_FAILURE(st)) return nullptr;
    return f;
}

}  // namespace

std::string translationArabicNum(std::int64_t n) {
    if (n == 10) return "十";
    if (n >= 11 && n <= 19) return std::string("十") + kDigitsZeroFirst[n % 10];
    if (n < 0) return {};
    std::string digits = std::to_string(n);
    std::vector<std::string> pieces;
    const std::size_t k = digits.size();
    for (std::size_t i = 0; i < k; ++i) {
        std::size_t p = k - 1 - i;
        if (p > 12) continue;  // beyond the reading's range
        int d = digits[i] - '0';
        std::string place = kPlacesFromUnits[p];
        if (d != 0) {
            pieces.push_back(std::string(kDigitsZeroFirst[d]) + place);
            continue;
        }
        std::string candidate = "零";
        if (place == "万" || place == "亿") {
            if (!pieces.empty() && pieces.back() == "零") pieces.pop_back();
            candidate = place;
            // A group that is all zeros under a larger unit reads as 零,
            // not as its own unit (100000001 is 一亿零一).
            auto endsWith = [](const std::string& a, const std::string& b) {
                return a.size() >= b.size() && a.compare(a.size() - b.size(), b.size(), b) == 0;
            };
            if (!pieces.empty() && (endsWith(pieces.back(), "亿") || endsWith(pieces.back(), "兆"))) {
                candidate = "零";
            }
        }
        if (pieces.empty() || pieces.back() != candidate) pieces.push_back(candidate);
    }
    std::string joined;
    for (const auto& p : pieces) joined += p;
    return dropLastCharacter(joined);
}

std::optional<std::string> numberToCNnumber(std::string_view s) {
    std::string digits = textsupport::filterControl(s);
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const std::size_t k = digits.size();
    auto digitAt = [&](std::size_t p) { return digits[k - 1 - p] - '0'; };
    std::vector<std::string> pieces;  // most significant first
    auto front = [&](const std::string& piece) { pieces.insert(pieces.begin(), piece); };
    for (std::size_t p = 0; p < k; ++p) {
        int d = digitAt(p);
        const char* place = (p >= 1 && p <= 12) ? kPlacesAboveUnits[p - 1] : nullptr;
        bool mostSignificant = p == k - 1;
        if (d != 0) {
            if (place) front(place);
            front(kDigitsZeroFirst[d]);
        } else if (mostSignificant) {
            front(kDigitsZeroFirst[0]);
        } else if (p > 0 && digitAt(p - 1) != 0) {
            // The lowest zero of a run: one 零 when a non-zero digit lies above.
            bool above = false;
            for (std::size_t q = p + 1; q < k; ++q) above = above || digitAt(q) != 0;
            if (above) front(kDigitsZeroFirst[0]);
        }
    }
    std::size_t first = 0;
    while (first + 1 < pieces.size() && pieces[first] == "零") ++first;
    std::string out;
    for (std::size_t i = first; i < pieces.size(); ++i) out += pieces[i];
    return out;
}

std::string outCNNumberFromArabicNumber(const pf::Value& number) {
    auto f = spellOut();
    if (!f || !number.isNumber()) return {};
    icu::UnicodeString out;
    if (number.isReal()) {
        f->format(number.doubleValue(), out);
    } else {
        f->format(static_cast<int64_t>(number.integerValue()), out);
    }
    return utf8(out);
}

namespace chinese_number_detail {

int digitValue(const std::string& c) {
    static const std::pair<const char*, int> kDigits[] = {
        {"零", 0}, {"〇", 0}, {"一", 1}, {"壹", 1}, {"二", 2}, {"贰", 2}, {"貳", 2}, {"两", 2}, {"兩", 2},
        {"三", 3}, {"叁", 3}, {"參", 3}, {"四", 4}, {"肆", 4}, {"五", 5}, {"伍", 5}, {"六", 6}, {"陆", 6},
        {"陸", 6}, {"七", 7}, {"柒", 7}, {"八", 8}, {"捌", 8}, {"九", 9}, {"玖", 9}};
    for (const auto& [name, value] : kDigits)
        if (c == name) return value;
    return -1;
}

std::int64_t unitValue(const std::string& c) {
    if (c == "十" || c == "拾") return 10;
    if (c == "百" || c == "佰") return 100;
    if (c == "千" || c == "仟") return 1000;
    if (c == "万" || c == "萬") return 10000;
    if (c == "亿" || c == "億") return 100000000;
    return 0;
}

// The value of a Chinese numeral by its digits and units, whatever the
// process locale: 一千零五 is 1005, 十 is 10, 两千 is 2000; a run of digits
// alone (二〇二四) reads place by place.
std::optional<std::int64_t> read(std::string_view s) {
    const auto chars = textsupport::characters(std::string(s));
    if (chars.empty() || chars.size() > 40) return std::nullopt;
    bool anyUnit = false;
    for (const auto& c : chars) {
        if (unitValue(c)) anyUnit = true;
        else if (digitValue(c) < 0) return std::nullopt;
    }
    if (!anyUnit) {
        std::int64_t v = 0;
        for (const auto& c : chars) v = v * 10 + digitValue(c);
        return v;
    }
    std::int64_t yi = 0, wan = 0, section = 0, digit = 0;
    bool haveDigit = false;
    for (const auto& c : chars) {
        std::int64_t unit = unitValue(c);
        if (!unit) {
            digit = digitValue(c);
            haveDigit = digit != 0;
            continue;
        }
        if (unit < 10000) {
            section += (haveDigit ? digit : 1) * unit;
        } else if (unit == 10000) {
            std::int64_t part = section + (haveDigit ? digit : 0);
            wan = (part == 0 ? 1 : part) * 10000;
            section = 0;
        } else {
            std::int64_t part = wan + section + (haveDigit ? digit : 0);
            if (yi + part > 10000000000LL) return std::nullopt;
            yi = (yi + (part == 0 ? 1 : part)) * 100000000;
            wan = section = 0;
        }
        digit = 0;
        haveDigit = false;
    }
    return yi + wan + section + (haveDigit ? digit : 0);
}

}  // namespace chinese_number_detail

pf::Value outArabicNumberFromCNNumber(std::string_view s) {
    if (s.empty()) return {};
    if (auto v = chinese_number_detail::read(s)) return pf::Value(static_cast<long long>(*v));
    auto f = spellOut();
    if (!f) return {};
    icu::UnicodeString text = u(s);
    icu::Formattable result;
    icu::ParsePosition pos(0);
    f->parse(text, result, pos);
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != text.length()) return {};
    UErrorCode st = U_ZERO_ERROR;
    if (result.getType() == icu::Formattable::kDouble) {
        double d = result.getDouble(st);
        if (d == static_cast<double>(static_cast<std::int64_t>(d))) return pf::Value(static_cast<std::int64_t>(d));
        return pf::Value(d);
    }
    std::int64_t v = result.getInt64(st);
    if (U_FAILURE(st)) return {};
    return pf::Value(static_cast<long long>(v));
}

pf::Value outArabicCommonFromCNNumber(std::string_view s) {
    const std::string text(s);
    const auto chars = textsupport::characters(text);
    std::string digits;
    std::size_t required = 0;
    bool fraction = false, unrecognised = false;
    struct Unit { const char* name; int zeros; };
    static const Unit kUnits[] = {{"万", 4}, {"千", 3}, {"百", 2}, {"十", 1}};
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const std::string& c = chars[i];
        const bool last = i + 1 == chars.size();
        bool handled = false;
        for (int d = 0; d < 10 && !handled; ++d) {
            if (c == kDigitsZeroFirst[d]) {
                digits += static_cast<char>('0' + d);
                handled = true;
            }
        }
        if (handled) continue;
        if (c == "〇") {
            digits += '0';
            continue;
        }
        if (c == ".") {
            digits += '.';
            fraction = true;
            continue;
        }
        for (const Unit& unit : kUnits) {
            if (c != unit.name) continue;
            if (i == 0) digits += '1';
            if (last) {
                digits.append(static_cast<std::size_t>(unit.zeros), '0');
            } else {
                required = std::max(required, digits.size() + static_cast<std::size_t>(unit.zeros));
            }
            handled = true;
        }
        if (handled) continue;
        if (c == "个") {
            if (chars.size() == 1) digits += '1';
            continue;
        }
        digits += '0';
        unrecognised = true;
        pf::log::write("[" + text + "]中文数字转阿拉伯数字：[" + c + "]不识别字符");
    }
    while (digits.size() < required) digits += '0';
    pf::Value result;
    if (!digits.empty()) {
        result = fraction ? pf::Value(static_cast<float>(textsupport::doubleValue(digits)))
                          : pf::Value(static_cast<long long>(textsupport::integerValue(digits)));
    }
    if (unrecognised) {
        pf::log::write("[" + text + "][" + (result.isNull() ? std::string("(null)") : result.description()) +
                       "]中文数字转阿拉伯数字可能有异常！");
    }
    if (result.isNull()) pf::log::write("[" + text + "]中文数字转阿拉伯数字失败！");
    return result;
}

std::string stringCHWeekFromInt(std::int64_t day) { return day >= 1 && day <= 7 ? kWeekdays[day - 1] : ""; }

std::string stringCNZHOUWeekFromInt(std::int64_t day) { return day >= 1 && day <= 7 ? kShortWeekdays[day - 1] : ""; }

std::int64_t cnWeekNumber(std::string_view s) {
    for (int i = 0; i < 7; ++i) {
        if (textsupport::contains(s, kWeekdays[i]) || textsupport::contains(s, kShortWeekdays[i])) return i + 1;
    }
    return -1;
}

std::string pinyinWithTone(std::string_view s, bool tone) {
    // Transliterators are costly to build and not meant for concurrent use.
    static std::mutex mutex;
    static std::unique_ptr<icu::Transliterator> toLatin, strip;
    std::lock_guard lock(mutex);
    UErrorCode st = U_ZERO_ERROR;
    if (!toLatin) toLatin.reset(icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, st));
    st = U_ZERO_ERROR;
    if (!strip) strip.reset(icu::Transliterator::createInstance("NFD; [:Nonspacing Mark:] Remove; NFC", UTRANS_FORWARD, st));
    icu::UnicodeString text = u(s);
    if (toLatin) toLatin->transliterate(text);
    if (!tone && strip) strip->transliterate(text);
    return utf8(text);
}

std::string pinyin(std::string_view s) { return pinyinWithTone(s, false); }

std::string pinyinAndTone(std::string_view s) { return pinyinWithTone(s, true); }

}  // namespace yw
