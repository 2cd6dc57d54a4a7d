#include "YWKit/Category/NS_Category/NSString+QXConversion.h"
#include "foundation/text/Utf16.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "YWKit/Category/NS_Category/NSDate+QXDisplay.h"
#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"
#include "YWKit/Category/NS_Category/NSNumber+QXNumber.h"
#include "YWKit/Category/NS_Category/QXTextSupport.h"
#include "foundation/charset/Converter.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/FileManager.h"

namespace yw {

namespace ts = textsupport;

namespace {

// Core Foundation numbers of the legacy encodings.
constexpr std::uint32_t kCFGB2312 = 1584;
constexpr std::uint32_t kCFGB18030 = 1586;
constexpr std::uint32_t kCFDOSChineseSimplified = 1057;  // GBK
constexpr std::uint32_t kCFBig5 = 2563;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

template <class T>
T numberAs(std::string_view s) {
    pf::Value v = numberValue(s);
    if (v.isReal()) {
        double d = v.doubleValue();
        if (std::isnan(d)) return T{};
        return static_cast<T>(static_cast<long long>(d));
    }
    return static_cast<T>(v.integerValue());
}

std::optional<std::string> decodeData(const pf::Data* data, std::uint32_t cf) {
    if (!data) return std::nullopt;
    std::string_view bytes(reinterpret_cast<const char*>(data->data()), data->size());
    return pf::charset::decode(bytes, cf);
}

std::optional<std::string> decodeFile(const std::string& path, std::uint32_t cf) {
    auto bytes = pf::FileManager::defaultManager().contentsAtPath(path);
    if (!bytes) return std::nullopt;
    return pf::charset::decode(bytes->view(), cf);
}

using pf::text::appendUtf8;

}  // namespace

pf::Value numberValue(std::string_view s) { return yw::numberWithString(s).value_or(pf::Value()); }

std::int8_t charValue(std::string_view s) { return numberAs<std::int8_t>(s); }
std::uint8_t unsignedCharValue(std::string_view s) { return numberAs<std::uint8_t>(s); }
std::int16_t shortValue(std::string_view s) { return numberAs<std::int16_t>(s); }
std::uint16_t unsignedShortValue(std::string_view s) { return numberAs<std::uint16_t>(s); }
std::uint32_t unsignedIntValue(std::string_view s) { return numberAs<std::uint32_t>(s); }
long longValue(std::string_view s) { return numberAs<long>(s); }
unsigned long unsignedLongValue(std::string_view s) { return numberAs<unsigned long>(s); }
unsigned long long unsignedLongLongValue(std::string_view s) { return numberAs<unsigned long long>(s); }
std::uint64_t unsignedIntegerValue(std::string_view s) { return numberAs<std::uint64_t>(s); }

bool scanToUint64(std::string_view s, std::uint64_t* value) {
    const std::string t = ts::filterControl(s);
    std::size_t i = 0;
    while (i < t.size() && (t[i] < '0' || t[i] > '9')) ++i;
    if (i == t.size()) return false;
    std::uint64_t v = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        auto d = static_cast<std::uint64_t>(t[i] - '0');
        v = v > (std::numeric_limits<std::uint64_t>::max() - d) / 10 ? std::numeric_limits<std::uint64_t>::max()
                                                                       : v * 10 + d;
    }
    if (value) *value = v;
    return true;
}

std::string valueOf(std::int32_t v) { return std::to_string(v); }
std::string stringWithInt(std::int64_t v) { return std::to_string(v); }
std::string stringWithDouble(double v) { return pf::Value(v).description(); }

std::string decimalTOBinary(std::uint16_t value, std::int64_t backLength) {
    std::string out;
    for (unsigned v = value; v; v >>= 1) out.insert(out.begin(), static_cast<char>('0' + (v & 1)));
    if (backLength > 0 && static_cast<std::int64_t>(out.size()) < backLength) {
        out.insert(0, static_cast<std::size_t>(backLength) - out.size(), '0');
    }
    return out;
}

std::string ToHex(std::uint64_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    unsigned v = static_cast<unsigned>(value & 0xFFFF);
    if (v == 0) return "0";
    std::string out;
    for (; v; v >>= 4) out.insert(out.begin(), kDigits[v & 0xF]);
    return out;
}

std::string getBinaryByhex(std::string_view hex) {
    std::string out;
    for (char c : hex) {
        int d = hexDigit(c);
        if (d < 0) continue;
        for (int bit = 3; bit >= 0; --bit) out += static_cast<char>('0' + ((d >> bit) & 1));
    }
    return out;
}

pf::Data dataValue(std::string_view s) { return pf::Data(s.begin(), s.end()); }
pf::Data convertToData(std::string_view s) { return dataValue(s); }

std::string getStringFromData(const pf::Data& data) { return qx_stringWithUTF8Data(&data).value_or(std::string()); }

std::optional<std::string> qx_stringWithUTF8Data(const pf::Data* data) {
    if (!data) return std::nullopt;
    std::string s(reinterpret_cast<const char*>(data->data()), data->size());
    if (!pf::text::isValidUtf8(s)) return std::nullopt;
    return s;
}

std::optional<std::string> stringWithGB2312Data(const pf::Data* data) { return decodeData(data, kCFGB2312); }
std::optional<std::string> stringWithGBKData(const pf::Data* data) { return decodeData(data, kCFDOSChineseSimplified); }
std::optional<std::string> stringWithGB18030Data(const pf::Data* data) { return decodeData(data, kCFGB18030); }
std::optional<std::string> stringWithBIG5Data(const pf::Data* data) { return decodeData(data, kCFBig5); }
std::optional<std::string> stringWithGB2312File(const std::string& path) { return decodeFile(path, kCFGB2312); }
std::optional<std::string> stringWithGB18030File(const std::string& path) { return decodeFile(path, kCFGB18030); }

std::string qx_stringWithUTF32Char(char32_t c) {
    std::string out;
    appendUtf8(out, c);
    return out;
}

std::string qx_stringWithUTF32Chars(const char32_t* chars, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; chars && i < length; ++i) appendUtf8(out, chars[i]);
    return out;
}

void qx_enumerateUTF32CharInRange(std::string_view s, pf::Range range, const QXUTF32CharBlock& block) {
    if (!block) return;
    const std::u16string u = pf::text::toUtf16(s);
    const auto size = static_cast<std::int64_t>(u.size());
    if (range.location < 0 || range.location >= size) return;
    const std::int64_t end = std::min(size, range.location + std::max<std::int64_t>(range.length, 0));
    bool stop = false;
    for (std::int64_t i = range.location; i < end && !stop;) {
        char32_t c = u[static_cast<std::size_t>(i)];
        std::int64_t n = 1;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < end) {
            char32_t lo = u[static_cast<std::size_t>(i + 1)];
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                n = 2;
            }
        }
        block(c, pf::Range{i - range.location, n}, stop);
        i += n;
    }
}

pf::Value getMyApplicationVersion() { return pf::Bundle::main().objectForInfoDictionaryKey("CFBundleVersion"); }
pf::Value getMyApplicationName() { return pf::Bundle::main().objectForInfoDictionaryKey("CFBundleDisplayName"); }

std::optional<std::string> stringNamed(const std::string& name) {
    for (const char* type : {"", "txt"}) {
        auto path = pf::Bundle::main().pathForResource(name, type);
        if (!path) continue;
        std::ifstream in(*path, std::ios::binary);
        if (!in) continue;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (pf::text::isValidUtf8(text)) return text;
    }
    return std::nullopt;
}

std::string systemLibraryPath(std::string_view s) {
    const std::string name(s);
    return "/System/Library/Frameworks/" + name + ".framework/" + name;
}

double timestampToStandTimestamp(std::string_view s) {
    const std::string t = ts::trim(s);
    const std::int64_t len = pf::text::length(t);
    double x = 0;
    if (t.find('.') != std::string::npos && (len == 14 || len == 17 || len == 18)) {
        x = ts::doubleValue(t);
    } else {
        x = static_cast<double>(ts::integerValue(t));
    }
    if (x > 1e16) {
        x /= 1e7;
    } else if (x > 1e15) {
        x /= 1e6;
    } else if (x > 1e14) {
        x /= 1e5;
    } else if (x > 1e13) {
        x /= 1e4;
    } else if (x > 1e12) {
        x /= 1000;
    } else if (x > 1e11) {
        x /= 100;
    } else if (x > 1e10) {
        x /= 10;
    } else if (!(x > 1e9)) {
        x = 0;
    }
    return x < 1e9 ? 0 : x;
}

namespace {
template <class F>
std::optional<std::string> timestampText(std::string_view s, F show) {
    double t = timestampToStandTimestamp(s);
    if (t < 1e9) return std::nullopt;
    return show(pf::Date{t});
}
}  // namespace

std::optional<std::string> utcTimestampToUTCDateShowString(std::string_view s) {
    return timestampText(s, ywutcDBDateString);
}
std::optional<std::string> utcTimestampToShowString(std::string_view s) { return timestampText(s, ywshowString); }
std::optional<std::string> utcTimestampToAutoDateShowString(std::string_view s) { return timestampText(s, ywstring); }

int versionStringCompare(std::string_view s, std::string_view other) {
    auto split = [](std::string_view v) {
        std::vector<std::string> parts;
        std::size_t pos = 0;
        for (std::size_t hit; (hit = v.find('a', pos)) != std::string_view::npos; pos = hit + 1) {
            parts.emplace_back(v.substr(pos, hit - pos));
        }
        parts.emplace_back(v.substr(pos));
        return parts;
    };
    const auto a = split(s), b = split(other);
    const std::u16string a0 = pf::text::toUtf16(a[0]), b0 = pf::text::toUtf16(b[0]);
    if (a0 != b0) return a0 < b0 ? -1 : 1;
    if (a.size() == 1 && b.size() > 1) return 1;
    if (a.size() > 1 && b.size() == 1) return -1;
    if (a.size() == b.size() && a.size() > 1) {
        std::int64_t x = ts::integerValue(a[1]), y = ts::integerValue(b[1]);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return 0;
}

std::string fileMainName(std::string_view s) {
    std::size_t dot = s.rfind('.');
    return std::string(dot == std::string_view::npos ? s : s.substr(0, dot));
}

std::string fileExtendName(std::string_view s) {
    std::size_t dot = s.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(s.substr(dot + 1));
}

}  // namespace yw
