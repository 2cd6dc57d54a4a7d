#include "YWKit/Text/QXCharsetConvert.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cassert>
#include <cstring>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXURL.h"
#include "YWKit/QXUtils/QXCharsetPatterns.h"
#include "foundation/charset/Converter.h"
#include "foundation/text/Utf16.h"
#include "foundation/url/PercentEncoding.h"

namespace yw {

namespace cs = pf::charset;
using namespace charset_detail;

namespace {

std::optional<pf::Data> toData(const std::optional<std::string>& s) {
    if (!s) return std::nullopt;
    return pf::Data(*s);
}

std::optional<std::string> sniff(std::string_view text) {
    for (const char* pattern : {kMetaPattern, kQuotedMetaPattern, kXMLPattern}) {
        auto name = firstCapture(text, pattern, 2);
        if (!name) continue;
        std::string cleaned = filterControlString(*name);
        auto len = pf::text::length(cleaned);
        if (len >= 2 && len <= 9) return cleaned;
    }
    return std::nullopt;
}

}  // namespace

const std::vector<CFStringEncoding>& QXCharsetConvert::chineseFallbackChain() {
    static const std::vector<CFStringEncoding> chain = {
        pf::kCFStringEncodingDOSChineseSimplif, pf::kCFStringEncodingGB_18030_2000, pf::kCFStringEncodingGB_2312_80,
        pf::kCFStringEncodingGBK_95,            pf::kCFStringEncodingEUC_CN,        pf::kCFStringEncodingBig5_HKSCS_1999,
        pf::kCFStringEncodingBig5_E,            pf::kCFStringEncodingBig5,
    };
    return chain;
}

// --- Names and numbers -----------------------------------------------------

CFStringEncoding QXCharsetConvert::QXCFEncodingValueFromName(std::optional<std::string_view> name) {
    if (!name) return pf::kCFStringEncodingInvalidId;
    if (equalsNoCase(*name, "utf8") || equalsNoCase(*name, "utf-8")) return pf::kCFStringEncodingUTF8;
    if (equalsNoCase(*name, "gb18030")) return pf::kCFStringEncodingGB_18030_2000;
    if (equalsNoCase(*name, "gbk")) return pf::kCFStringEncodingDOSChineseSimplif;
    if (equalsNoCase(*name, "gb2312")) return pf::kCFStringEncodingGB_18030_2000;
    return cs::cfEncodingFromIANAName(*name);
}

StringEncoding QXCharsetConvert::QXNSEncodingValueFromName(std::optional<std::string_view> name) {
    CFStringEncoding cf = QXCFEncodingValueFromName(name);
    if (cf == pf::kCFStringEncodingInvalidId) return pf::kStringEncodingInvalid;
    return cs::stringEncodingFromCF(cf);
}

std::optional<std::string> QXCharsetConvert::QXCFEncodeIANANameFrom(CFStringEncoding cf) {
    return cs::ianaNameOfCFEncoding(cf);
}

std::optional<std::string> QXCharsetConvert::QXNSEncodeIANANameFrom(StringEncoding encoding) {
    return cs::ianaNameOfCFEncoding(cs::cfEncodingFromStringEncoding(encoding));
}

StringEncoding QXCharsetConvert::NSStringEncodingFromCFEncode(CFStringEncoding cf) { return cs::stringEncodingFromCF(cf); }

CFStringEncoding QXCharsetConvert::CFEncodeFromNSStringEncoding(StringEncoding encoding) {
    return cs::cfEncodingFromStringEncoding(encoding);
}

std::optional<std::string> QXCharsetConvert::GetNameOfCFEncoding(CFStringEncoding cf) { return cs::nameOfCFEncoding(cf); }

std::optional<std::string> QXCharsetConvert::LocalizedNameOfStringEncoding(StringEncoding encoding) {
    return cs::displayNameOfStringEncoding(encoding);
}

std::optional<std::string> QXCharsetConvert::LocalizedNameOfCFEncoding(CFStringEncoding cf) {
    if (!cs::displayNameOfCFEncoding(cf)) return std::nullopt;
    return GetNameOfCFEncoding(cf);
}

bool QXCharsetConvert::CFStringEncodingInvalidId(CFStringEncoding cf) {
    return cf == pf::kCFStringEncodingInvalidId || !cs::isCFEncodingAvailable(cf);
}

bool QXCharsetConvert::NSStringEncodingInvalidId(StringEncoding encoding) {
    if (encoding == pf::kStringEncodingInvalid) return true;
    return CFStringEncodingInvalidId(cs::cfEncodingFromStringEncoding(encoding));
}

StringEncoding QXCharsetConvert::defaultHTMLDecodeNSStringEncoding() { return pf::kISOLatin1StringEncoding; }

// --- Decoding and transcoding ------------------------------------------------

std::optional<std::string> QXCharsetConvert::ConvertStringFromData(const pf::Data& data, CFStringEncoding cf,
                                                                   bool externaleRep) {
    if (cf == pf::kCFStringEncodingInvalidId) return std::nullopt;
    if (auto s = cs::decode(data.view(), cf, externaleRep)) return s;
    return ConvertStringFromData(data, cs::stringEncodingFromCF(cf));
}

std::optional<std::string> QXCharsetConvert::ConvertStringFromData(const pf::Data& data, StringEncoding encoding) {
    if (NSStringEncodingInvalidId(encoding)) return std::nullopt;
    return cs::decodeWithStringEncoding(data.view(), encoding);
}

std::optional<std::string> QXCharsetConvert::QXUTF8FromDataUseStringEncoding(const pf::Data& data,
                                                                             StringEncoding encoding) {
    if (auto s = cs::decodeWithStringEncoding(data.view(), encoding)) return s;
    CFStringEncoding cf = cs::cfEncodingFromStringEncoding(encoding);
    if (CFStringEncodingInvalidId(cf)) return std::nullopt;
    return QXUTF8FromDataUseCFStringEncoding(data, cf);
}

std::optional<std::string> QXCharsetConvert::QXUTF8FromDataUseCFStringEncoding(const pf::Data& data,
                                                                               CFStringEncoding cf) {
    return ConvertStringFromData(data, cf, false);
}

std::optional<std::string> QXCharsetConvert::QXUTF8StringFromData(const pf::Data& data,
                                                                  std::optional<std::string_view> name,
                                                                  bool externaleRep) {
    CFStringEncoding cf = QXCFEncodingValueFromName(name);
    if (cf == pf::kCFStringEncodingInvalidId) return std::nullopt;
    return ConvertStringFromData(data, cf, externaleRep);
}

std::optional<pf::Data> QXCharsetConvert::QXUTF8DataFromData(const pf::Data& data, std::optional<std::string_view> name,
                                                             bool externaleRep) {
    return toData(QXUTF8StringFromData(data, name, externaleRep));
}

std::optional<std::string> QXCharsetConvert::CommonConvertStringFromInData(const pf::Data& data,
                                                                           std::optional<std::string_view> name,
                                                                           bool externaleRep) {
    return ConvertStringFromData(data, QXCFEncodingValueFromName(name), externaleRep);
}

std::optional<pf::Data> QXCharsetConvert::ConvertUTF8DataFrom(const pf::Data& data, CFStringEncoding cf,
                                                              bool externaleRep) {
    return toData(ConvertStringFromData(data, cf, externaleRep));
}

std::optional<pf::Data> QXCharsetConvert::ConvertDataFromUTF8Data(const pf::Data& utf8, CFStringEncoding out, bool) {
    if (CFStringEncodingInvalidId(out)) return std::nullopt;
    auto text = UTF8StringFromUTF8Data(utf8);
    if (!text) return std::nullopt;
    return toData(cs::encode(*text, out));
}

std::optional<pf::Data> QXCharsetConvert::CommonConvertDataFromInData(const pf::Data& data, CFStringEncoding in,
                                                                      bool externaleRep, CFStringEncoding out) {
    if (CFStringEncodingInvalidId(out)) return std::nullopt;
    auto text = ConvertStringFromData(data, in, externaleRep);
    if (!text) return std::nullopt;
    return toData(cs::encode(*text, out));
}

std::optional<pf::Data> QXCharsetConvert::CommonConvertDataFromInDataNS(const pf::Data& data, StringEncoding in,
                                                                        bool externaleRep, StringEncoding out) {
    auto text = ConvertStringFromData(data, cs::cfEncodingFromStringEncoding(in), externaleRep);
    if (!text) return std::nullopt;
    return toData(cs::encodeWithStringEncoding(*text, out));
}

std::optional<pf::Data> QXCharsetConvert::CommonConvertDataFromInData(const pf::Data& data,
                                                                      std::optional<std::string_view> inName,
                                                                      bool externaleRep,
                                                                      std::optional<std::string_view> outName) {
    return CommonConvertDataFromInData(data, QXCFEncodingValueFromName(inName), externaleRep,
                                       QXCFEncodingValueFromName(outName));
}

std::optional<std::string> QXCharsetConvert::UTF8StringFromUTF8Data(const pf::Data& data) {
    if (!pf::text::isValidUtf8(data.view())) return std::nullopt;
    return data.toString();
}

pf::Data QXCharsetConvert::UTF8DataFromUTF8String(std::string_view text) { return pf::Data(text); }

// --- Fixed Chinese encodings -------------------------------------------------

StringEncoding QXCharsetConvert::gbkEncoding() { return cs::stringEncodingFromCF(pf::kCFStringEncodingDOSChineseSimplif); }
StringEncoding QXCharsetConvert::gb18030Encoding() { return cs::stringEncodingFromCF(pf::kCFStringEncodingGB_18030_2000); }
StringEncoding QXCharsetConvert::gb2312Encoding() { return cs::stringEncodingFromCF(pf::kCFStringEncodingEUC_CN); }
StringEncoding QXCharsetConvert::gb2312_hzEncoding() { return cs::stringEncodingFromCF(pf::kCFStringEncodingHZ_GB_2312); }
StringEncoding QXCharsetConvert::big5Encoding() { return cs::stringEncodingFromCF(pf::kCFStringEncodingBig5); }
StringEncoding QXCharsetConvert::bg5HKSCSEncoding() { return cs::stringEncodingFromCF(pf::kCFStringEncodingBig5_HKSCS_1999); }

std::optional<std::string> QXCharsetConvert::UTF8FromSimplifGBKData(const pf::Data& data) {
    return cs::decodeWithStringEncoding(data.view(), gbkEncoding());
}
std::optional<std::string> QXCharsetConvert::UTF8FromGBK95Data(const pf::Data& data) {
    return cs::decodeWithStringEncoding(data.view(), cs::stringEncodingFromCF(pf::kCFStringEncodingGBK_95));
}
std::optional<std::string> QXCharsetConvert::UTF8FromGB2312Data(const pf::Data& data) {
    return cs::decodeWithStringEncoding(data.view(), gb2312Encoding());
}
std::optional<std::string> QXCharsetConvert::UTF8FromHZ_GB2312Data(const pf::Data& data) {
    return cs::decodeWithStringEncoding(data.view(), gb2312_hzEncoding());
}
std::optional<std::string> QXCharsetConvert::UTF8FromEUC_CNGB2312Data(const pf::Data& data) {
    return cs::decodeWithStringEncoding(data.view(), gb2312Encoding());
}
std::optional<pf::Data> QXCharsetConvert::UTF8DataFromSimplifGBKData(const pf::Data& data) {
    return toData(UTF8FromSimplifGBKData(data));
}
std::optional<pf::Data> QXCharsetConvert::UTF8DataFromGBK95Data(const pf::Data& data) {
    return toData(UTF8FromGBK95Data(data));
}
std::optional<std::string> QXCharsetConvert::UTF8FromBig5Data(const pf::Data& data) {
    return ConvertStringFromData(data, pf::kCFStringEncodingBig5, false);
}
std::optional<std::string> QXCharsetConvert::UTF8FromBig5EData(const pf::Data& data) {
    if (auto s = ConvertStringFromData(data, pf::kCFStringEncodingBig5_E, false)) return s;
    return cs::decodeWithStringEncoding(data.view(), cs::stringEncodingFromCF(pf::kCFStringEncodingBig5_E));
}
std::optional<pf::Data> QXCharsetConvert::GBKFromUTF8String(std::string_view text) {
    return toData(cs::encodeWithStringEncoding(text, gbkEncoding()));
}
std::optional<pf::Data> QXCharsetConvert::GBKFromUTF8Data(const pf::Data& utf8) {
    auto text = UTF8StringFromUTF8Data(utf8);
    if (!text) return std::nullopt;
    return GBKFromUTF8String(*text);
}
std::string QXCharsetConvert::stringGBKFromUTF8(std::string_view text) {
    auto bytes = cs::encodeWithStringEncoding(text, gbkEncoding());
    if (!bytes) return {};
    return cs::decodeWithStringEncoding(*bytes, gbkEncoding()).value_or(std::string());
}

// --- URL escaping --------------------------------------------------------------

std::optional<std::string> QXCharsetConvert::stringFromUTF8URLdecode(std::string_view text) {
    return pf::url::removingPercentEncoding(text);
}
std::optional<std::string> QXCharsetConvert::stringFromGB2312URLdecode(std::string_view text) {
    return pf::url::replacingPercentEscapes(text, pf::kCFStringEncodingGB_18030_2000);
}
std::optional<std::string> QXCharsetConvert::stringFromGBKURLdecode(std::string_view text) {
    return pf::url::replacingPercentEscapes(text, pf::kCFStringEncodingDOSChineseSimplif);
}
std::optional<std::string> QXCharsetConvert::encodeStringFromUTF8URLString(std::string_view text) {
    return qx_stringByAddingPercentEscapesUsingEncoding(text, pf::kUTF8StringEncoding);
}
std::optional<std::string> QXCharsetConvert::encodeStringFromGB2312URLString(std::string_view text) {
    return pf::url::addingPercentEscapes(text, pf::kCFStringEncodingGB_18030_2000);
}

// --- Sniffing ------------------------------------------------------------------

std::optional<std::string> QXCharsetConvert::IANANameFromScanROMData(const pf::Data& data) {
    std::string_view b = data.view();
    if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") return "utf-8";
    if (b.size() >= 2 && b.substr(0, 2) == "\xFE\xFF") return "utf-16be";
    if (b.size() >= 2 && b.substr(0, 2) == "\xFF\xFE") return "unicode";
    return std::nullopt;
}

std::optional<std::string> QXCharsetConvert::IANANameFromScanHTML(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    return sniff(*text);
}

std::optional<std::string> QXCharsetConvert::IANANameFromScanHTMLData(const pf::Data& data) {
    auto text = cs::decodeWithStringEncoding(data.view(), defaultHTMLDecodeNSStringEncoding());
    if (!text) text = cs::decodeWithStringEncoding(data.view(), pf::kUTF8StringEncoding);
    if (!text) text = cs::decodeWithStringEncoding(data.view(), pf::kASCIIStringEncoding);
    if (!text) return std::nullopt;
    return sniff(*text);
}

// --- Chinese fallback and HTTP bodies ----------------------------------------

std::optional<std::string> QXCharsetConvert::CommonAllCNEncodingConvertStringFromData(const pf::Data& data,
                                                                                      CFStringEncoding* out) {
    for (CFStringEncoding cf : chineseFallbackChain()) {
        auto text = ConvertStringFromData(data, cf, false);
        if (!text) text = ConvertStringFromData(data, cf, true);
        if (text) {
            if (out) *out = cf;
            return text;
        }
    }
    return std::nullopt;
}

std::optional<std::string> QXCharsetConvert::QXUTF8HtmlStringUseAllCNCodingFromHttpResponseData(
    const pf::Data& data, CFStringEncoding* out) {
    return CommonAllCNEncodingConvertStringFromData(data, out);
}

std::optional<pf::Data> QXCharsetConvert::QXUTF8HtmlDataUseAllCNCodingFromHttpResponseData(const pf::Data& data,
                                                                                           CFStringEncoding* out) {
    return toData(CommonAllCNEncodingConvertStringFromData(data, out));
}

std::optional<pf::Data> QXCharsetConvert::QXUTF8HtmlDataFromHttpResponseData(
    const pf::Data& data, std::optional<std::string_view> responseIANAName, bool autoDefault) {
    std::string name;
    if (responseIANAName) {
        name = std::string(*responseIANAName);
    } else {
        if (!autoDefault) return std::nullopt;
        name = IANANameFromScanROMData(data).value_or("utf-8");
    }
    return CommonConvertDataFromInData(data, std::string_view(name), true, std::string_view("utf-8"));
}

// --- Rewriting declarations --------------------------------------------------

std::string QXCharsetConvert::UTF8XMLStringReplacingXMLHeader(std::string_view text) {
    auto out = replaceAll(text, kXMLDeclarationPattern, "<?xml version='1.0' encoding='utf-8' ?>", true);
    return out ? *out : std::string(text);
}

std::string QXCharsetConvert::UTF8HtmlMetaCharsetReplacing(std::string_view text,
                                                           std::optional<std::string_view> charset) {
    std::string templ = "$1" + escapeTemplate(charset.value_or("utf-8")) + "$3";
    auto out = replaceAll(text, kMetaPattern, templ);
    return out ? *out : std::string(text);
}

std::string QXCharsetConvert::UTF8HtmlAllCharsetReplacing(std::string_view text,
                                                          std::optional<std::string_view> charset) {
    std::string templ = "$1" + escapeTemplate(charset.value_or("utf-8")) + "$3";
    auto out = replaceAll(text, kAttributePattern, templ);
    return out ? *out : std::string(text);
}

pf::Data QXCharsetConvert::UTF8CharsetDataFromData(const pf::Data& data, std::string* dataCharset,
                                                   std::optional<std::string_view> charset) {
    auto text = cs::decodeWithStringEncoding(data.view(), defaultHTMLDecodeNSStringEncoding());
    if (!text) return data;
    std::string rewritten = UTF8HtmlAllCharsetReplacing(*text, charset);
    if (pf::text::isValidUtf8(rewritten)) {
        if (dataCharset) *dataCharset = "utf-8";
        return pf::Data(rewritten);
    }
    if (auto latin1 = cs::encodeWithStringEncoding(rewritten, defaultHTMLDecodeNSStringEncoding()))
        return pf::Data(*latin1);
    return data;
}

// --- Diagnostics -------------------------------------------------------------

bool QXCharsetConvert::IANAConvertTest(std::string_view ianaName) {
    CFStringEncoding cf = QXCFEncodingValueFromName(ianaName);
    StringEncoding ns = QXNSEncodingValueFromName(ianaName);
    spdlog::info("IANA name {} -> CF 0x{:x}", ianaName, cf);
    spdlog::info("IANA name {} -> NSStringEncoding 0x{:x}", ianaName, ns);
    auto fromCF = QXCFEncodeIANANameFrom(cf).value_or("");
    auto fromNS = QXNSEncodeIANANameFrom(ns).value_or("");
    spdlog::info("CF 0x{:x} -> {}; NSStringEncoding 0x{:x} -> {}", cf, fromCF, ns, fromNS);
    bool ok = equalsNoCase(fromCF, ianaName) && equalsNoCase(fromNS, ianaName);
    if (!ok) spdlog::info("IANA name({}) test failed!", ianaName);
    return ok;
}

unsigned qx_countGBK(const char* str) {
    assert(str != NULL);
    if (!str) return 0;
    std::size_t n = std::strlen(str);
    if (n < 2) return 0;
    unsigned count = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(str);
    for (std::size_t p = 0; p < n - 1;) {
        if (s[p] >= 0xA1 && s[p] <= 0xF7) {
            count += 2;
            p += 2;
        } else {
            ++p;
        }
    }
    return count;
}

unsigned qx_countUTF8(const char* str) {
    assert(str != NULL);
    if (!str) return 0;
    std::size_t n = std::strlen(str);
    const auto* s = reinterpret_cast<const unsigned char*>(str);
    unsigned count = 0;
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t k = 0;
        for (int bit = 6; bit >= 0 && (c & (1u << bit)); --bit) ++k;
        if (k == 0) {
            ++i;
            continue;
        }
        if (i + k >= n) return count;
        bool follows = true;
        for (std::size_t j = 1; j <= k; ++j)
            if (!(s[i + j] & 0x80)) follows = false;
        if (follows) {
            count += static_cast<unsigned>(k + 1);
            i += k + 1;
        } else {
            ++i;
        }
    }
    return count;
}

bool qx_beUtf8(const char* str) { return qx_countUTF8(str) > qx_countGBK(str); }

int SBUnsignedIntegerSortFunction(std::uint64_t a, std::uint64_t b) { return a < b ? -1 : a > b ? 1 : 0; }

int SBStringEncodingSortFunction(StringEncoding a, StringEncoding b) {
    auto na = cs::displayNameOfStringEncoding(a).value_or(""), nb = cs::displayNameOfStringEncoding(b).value_or("");
    return na < nb ? -1 : na > nb ? 1 : 0;
}

namespace {
void logEncoding(StringEncoding e, const char* format) {
    CFStringEncoding cf = cs::cfEncodingFromStringEncoding(e);
    spdlog::info(fmt::runtime(format), cs::isCFEncodingAvailable(cf) ? 1 : 0, static_cast<long long>(e),
                 cs::displayNameOfStringEncoding(e).value_or("(null)"), cs::nameOfCFEncoding(cf).value_or("(null)"),
                 cs::ianaNameOfCFEncoding(cf).value_or("(null)"));
}
}  // namespace

std::vector<StringEncoding> SBEncodingAvailableStringEncodings() {
    auto list = cs::availableStringEncodings();
    std::stable_sort(list.begin(), list.end(),
                     [](StringEncoding a, StringEncoding b) { return SBStringEncodingSortFunction(a, b) < 0; });
    for (StringEncoding e : list) logEncoding(e, "{}\t {}\t {}\t {}\t {}");
    return list;
}

std::vector<StringEncoding> SBEncoding() {
    auto list = SBEncodingAvailableStringEncodings();
    constexpr CFStringEncoding kMarker = pf::kCFStringEncodingInvalidId;
    // Groups: Unicode, Western, Central European, Cyrillic, Greek, Hebrew,
    // Turkish, Thai, Japanese, Simplified Chinese, Traditional Chinese, Korean, DOS, Mac, other.
    static const CFStringEncoding fixed[] = {
        0x08000100, 0x0100, 0x10000100, 0x14000100, kMarker, 0x0201, 0x0500, 0x0000, kMarker, 0x0202, 0x0501,
        kMarker, 0x0205, 0x0502, 0x0A02, 0x0A08, 0x0007, kMarker, 0x0207, 0x0503, kMarker, 0x0208, 0x0505,
        kMarker, 0x0209, 0x0504, kMarker, 0x041D, 0x020B, kMarker, 0x0A01, 0x0920, 0x0820, 0x0420, kMarker,
        0x0421, 0x0632, 0x0930, 0x0A05, kMarker, 0x0A03, 0x0A06, 0x0931, kMarker, 0x0940, 0x0422, 0x0840,
        kMarker,
    };
    for (CFStringEncoding cf : fixed) {
        if (cf == kMarker) continue;
        StringEncoding e = cs::stringEncodingFromCF(cf);
        logEncoding(e, "{}\t{}\t{}\t{}\t{}");
        auto iana = cs::ianaNameOfCFEncoding(cf);
        spdlog::info("NSStringEncoding:{}, ianaName:{}",
                     static_cast<long long>(QXCharsetConvert::QXNSEncodingValueFromName(
                         iana ? std::optional<std::string_view>(*iana) : std::nullopt)),
                     iana.value_or("(null)"));
    }
    return list;
}

}  // namespace yw
