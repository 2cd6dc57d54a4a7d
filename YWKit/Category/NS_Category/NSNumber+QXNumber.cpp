#include "YWKit/Category/NS_Category/NSNumber+QXNumber.h"

#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "YWKit/Category/NS_Category/QXTextSupport.h"

namespace yw {

namespace {

// ICU formatters are not safe to share between threads: one per thread.
icu::DecimalFormat* decimalFormatter() {
    thread_local std::unique_ptr<icu::NumberFormat> formatter = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> f(icu::NumberFormat::createInstance(icu::Locale::getDefault(), UNUM_DECIMAL, status));
        if (U_FAILURE(status)) f.reset();
        return f;
    }();
    return dynamic_cast<icu::DecimalFormat*>(formatter.get());
}

std::optional<pf::Value> wordNumber(const std::string& lowered, bool* found) {
    // Built once, safely against concurrent first calls (a function-local static).
    static const struct Word {
        const char* text;
        int value;  // 1 yes, 0 no, -1 nothing
    } kWords[] = {{"true", 1}, {"yes", 1}, {"false", 0}, {"no", 0}, {"nil", -1}, {"null", -1}, {"<null>", -1}};
    for (const auto& w : kWords) {
        if (lowered == w.text) {
            *found = true;
            if (w.value < 0) return std::nullopt;
            return pf::Value(w.value == 1);
        }
    }
    *found = false;
    return std::nullopt;
}

int compare(const pf::Value& a, const pf::Value& b) {
    bool integral = (a.isInteger() || a.isBool()) && (b.isInteger() || b.isBool());
    if (integral) {
        auto x = a.integerValue(), y = b.integerValue();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    double x = a.doubleValue(), y = b.doubleValue();
    return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

std::optional<pf::Value> numberWithString(std::string_view text) {
    std::string t = textsupport::trim(text);
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t.empty()) return std::nullopt;
    bool found = false;
    auto word = wordNumber(t, &found);
    if (found) return word;
    bool negative = t.rfind("-0x", 0) == 0;
    if (negative || t.rfind("0x", 0) == 0) {
        std::size_t i = negative ? 3 : 2;
        std::uint64_t v = 0;
        bool any = false;
        for (; i < t.size() && std::isxdigit(static_cast<unsigned char>(t[i])); ++i) {
            any = true;
            int d = std::isdigit(static_cast<unsigned char>(t[i])) ? t[i] - '0' : t[i] - 'a' + 10;
            v = std::min<std::uint64_t>(v * 16 + static_cast<std::uint64_t>(d), 0xFFFFFFFFull);
        }
        if (!any) return std::nullopt;
        auto s = static_cast<std::int64_t>(v);
        return pf::Value(negative ? -s : s);
    }
    icu::DecimalFormat* f = decimalFormatter();
    if (!f) return std::nullopt;
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::Formattable result;
    icu::ParsePosition pos(0);
    f->parse(u, result, pos);
    // The formatter reads the whole text or nothing.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length() || u.length() == 0) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    if (result.getType() == icu::Formattable::kLong || result.getType() == icu::Formattable::kInt64) {
        std::int64_t i = result.getInt64(status);
        if (U_SUCCESS(status)) return pf::Value(i);
    }
    double d = result.getDouble(status);
    if (U_FAILURE(status)) return std::nullopt;
    if (std::floor(d) == d && std::fabs(d) < 9.2e18) return pf::Value(static_cast<std::int64_t>(d));
    return pf::Value(d);
}

std::string qx_string(const pf::Value& number) { return number.description(); }

bool isLessThan(const pf::Value& number, const pf::Value& other) { return compare(number, other) < 0; }
bool isGreaterThan(const pf::Value& number, const pf::Value& other) { return compare(number, other) > 0; }
bool isLessThanOrEqualTo(const pf::Value& number, const pf::Value& other) { return compare(number, other) <= 0; }
bool isGreaterThanOrEqualTo(const pf::Value& number, const pf::Value& other) { return compare(number, other) >= 0; }

std::string stringOfDecimalCount(const pf::Value& number, std::int64_t count) {
    icu::DecimalFormat* shared = decimalFormatter();
    if (!shared) return number.description();
    std::unique_ptr<icu::DecimalFormat> f(shared->clone());
    f->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    f->setSecondaryGroupingSize(static_cast<int32_t>(std::clamp<std::int64_t>(count, 0, 1000)));
    icu::UnicodeString out;
    if (number.isInteger() || number.isBool())
        f->format(static_cast<int64_t>(number.integerValue()), out);
    else
        f->format(number.doubleValue(), out);
    std::string s;
    out.toUTF8String(s);
    return s;
}

bool parseString(std::optional<std::string_view> text, std::int64_t* result) {
    std::int64_t v = 0;
    bool ok = false;
    if (text) {
        std::string s(*text);
        char* end = nullptr;
        errno = 0;
        long long r = std::strtoll(s.c_str(), &end, 10);
        ok = end != s.c_str() && errno != ERANGE;
        v = end == s.c_str() ? 0 : r;
    }
    if (result) *result = v;
    return ok;
}

bool parseString(std::optional<std::string_view> text, std::uint64_t* result) {
    std::uint64_t v = 0;
    bool ok = false;
    if (text) {
        std::string s(*text);
        char* end = nullptr;
        errno = 0;
        unsigned long long r = std::strtoull(s.c_str(), &end, 10);
        ok = end != s.c_str() && errno != ERANGE;
        v = end == s.c_str() ? 0 : r;
    }
    if (result) *result = v;
    return ok;
}

std::uint8_t extractUInt8FromData(const pf::Data& data, std::size_t offset) {
    if (offset >= data.size()) return 0;
    return data[offset];
}

std::uint16_t extractUInt16FromData(const pf::Data& data, std::size_t offset, bool convertFromNetworkOrder) {
    if (data.size() < 2 || offset > data.size() - 2) return 0;
    std::uint16_t lo = data[offset], hi = data[offset + 1];
    return convertFromNetworkOrder ? static_cast<std::uint16_t>((lo << 8) | hi) : static_cast<std::uint16_t>((hi << 8) | lo);
}

std::uint32_t extractUInt32FromData(const pf::Data& data, std::size_t offset, bool convertFromNetworkOrder) {
    if (data.size() < 4 || offset > data.size() - 4) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t b = data[offset + static_cast<std::size_t>(i)];
        v |= convertFromNetworkOrder ? b << (8 * (3 - i)) : b << (8 * i);
    }
    return v;
}

bool floatEqualToZero(const pf::Value& number) {
    return std::fabs(static_cast<float>(number.doubleValue())) < 1e-6f;
}

bool floatEqualToFloat(const pf::Value& number, const pf::Value& other) {
    return std::fabs(static_cast<float>(number.doubleValue()) - static_cast<float>(other.doubleValue())) < 1e-6f;
}

std::int32_t addCheckOverflow(std::int32_t a, std::int32_t b, int* overflow) {
    auto sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    if (overflow) *overflow = ((a > 0 && b > 0 && sum < 0) || (a < 0 && b < 0 && sum > 0)) ? 1 : 0;
    return sum;
}

int itoa(char* buffer, int maxLen, std::int64_t num) {
    if (num < 0 || maxLen < 0 || !buffer) return -1;
    char digits[24];
    int n = 0;
    for (std::int64_t v = num; v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
    if (n > maxLen) return -1;
    for (int i = 0; i < n; ++i) buffer[i] = digits[n - 1 - i];
    buffer[n] = '\0';
    return n;
}

double getRadiusByDegrees(double degrees) { return degrees * M_PI / 180.0; }

}  // namespace yw
