#pragma once
// QXCharsetConvert: charset names and the two encoding numberings, decoding
// and transcoding, the Chinese fallback chain, charset sniffing and the
// rewriting of charset declarations. Class operations only, no state.
//
// Decoded text is always valid UTF-8: bytes that do not decode make the
// operation answer nothing (the next encoding can then be tried).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/charset/Encoding.h"
#include "foundation/value/Data.h"

namespace yw {

using pf::CFStringEncoding;
using pf::StringEncoding;

class QXCharsetConvert {
public:
    QXCharsetConvert() = delete;

    // The encodings of the Chinese fallback chain, in the order they are tried.
    static const std::vector<CFStringEncoding>& chineseFallbackChain();

    // --- Names and numbers ---------------------------------------------------
    static CFStringEncoding QXCFEncodingValueFromName(std::optional<std::string_view> name);
    static StringEncoding QXNSEncodingValueFromName(std::optional<std::string_view> name);
    static std::optional<std::string> QXCFEncodeIANANameFrom(CFStringEncoding cf);
    static std::optional<std::string> QXNSEncodeIANANameFrom(StringEncoding encoding);
    static StringEncoding NSStringEncodingFromCFEncode(CFStringEncoding cf);
    static CFStringEncoding CFEncodeFromNSStringEncoding(StringEncoding encoding);
    static std::optional<std::string> GetNameOfCFEncoding(CFStringEncoding cf);
    static std::optional<std::string> LocalizedNameOfStringEncoding(StringEncoding encoding);
    static std::optional<std::string> LocalizedNameOfCFEncoding(CFStringEncoding cf);
    static bool CFStringEncodingInvalidId(CFStringEncoding cf);
    static bool NSStringEncodingInvalidId(StringEncoding encoding);
    static StringEncoding defaultHTMLDecodeNSStringEncoding();

    // --- Decoding and transcoding --------------------------------------------
    static std::optional<std::string> ConvertStringFromData(const pf::Data& data, CFStringEncoding cf, bool externaleRep);
    static std::optional<std::string> ConvertStringFromData(const pf::Data& data, StringEncoding encoding);
    static std::optional<std::string> QXUTF8FromDataUseStringEncoding(const pf::Data& data, StringEncoding encoding);
    static std::optional<std::string> QXUTF8FromDataUseCFStringEncoding(const pf::Data& data, CFStringEncoding cf);
    static std::optional<std::string> QXUTF8StringFromData(const pf::Data& data, std::optional<std::string_view> name,
                                                           bool externaleRep = false);
    static std::optional<pf::Data> QXUTF8DataFromData(const pf::Data& data, std::optional<std::string_view> name,
                                                      bool externaleRep = false);
    static std::optional<std::string> CommonConvertStringFromInData(const pf::Data& data,
                                                                    std::optional<std::string_view> name,
                                                                    bool externaleRep);
    static std::optional<pf::Data> ConvertUTF8DataFrom(const pf::Data& data, CFStringEncoding cf, bool externaleRep);
    static std::optional<pf::Data> ConvertDataFromUTF8Data(const pf::Data& utf8, CFStringEncoding out, bool externaleRep);
    static std::optional<pf::Data> CommonConvertDataFromInData(const pf::Data& data, CFStringEncoding in,
                                                               bool externaleRep, CFStringEncoding out);
    static std::optional<pf::Data> CommonConvertDataFromInDataNS(const pf::Data& data, StringEncoding in,
                                                                 bool externaleRep, StringEncoding out);
    static std::optional<pf::Data> CommonConvertDataFromInData(const pf::Data& data,
                                                               std::optional<std::string_view> inName,
                                                               bool externaleRep,
                                                               std::optional<std::string_view> outName);
    static std::optional<std::string> UTF8StringFromUTF8Data(const pf::Data& data);
    static pf::Data UTF8DataFromUTF8String(std::string_view text);

    // --- Fixed Chinese encodings ---------------------------------------------
    static StringEncoding gbkEncoding();
    static StringEncoding gb18030Encoding();
    static StringEncoding gb2312Encoding();
    static StringEncoding gb2312_hzEncoding();
    static StringEncoding big5Encoding();
    static StringEncoding bg5HKSCSEncoding();
    static std::optional<std::string> UTF8FromSimplifGBKData(const pf::Data& data);
    static std::optional<std::string> UTF8FromGBK95Data(const pf::Data& data);
    static std::optional<std::string> UTF8FromGB2312Data(const pf::Data& data);
    static std::optional<std::string> UTF8FromHZ_GB2312Data(const pf::Data& data);
    static std::optional<std::string> UTF8FromEUC_CNGB2312Data(const pf::Data& data);
    static std::optional<pf::Data> UTF8DataFromSimplifGBKData(const pf::Data& data);
    static std::optional<pf::Data> UTF8DataFromGBK95Data(const pf::Data& data);
    static std::optional<std::string> UTF8FromBig5Data(const pf::Data& data);
    static std::optional<std::string> UTF8FromBig5EData(const pf::Data& data);
    static std::optional<pf::Data> GBKFromUTF8String(std::string_view text);
    static std::optional<pf::Data> GBKFromUTF8Data(const pf::Data& utf8);
    static std::string stringGBKFromUTF8(std::string_view text);

    // --- URL escaping --------------------------------------------------------
    static std::optional<std::string> stringFromUTF8URLdecode(std::string_view text);
    static std::optional<std::string> stringFromGB2312URLdecode(std::string_view text);
    static std::optional<std::string> stringFromGBKURLdecode(std::string_view text);
    static std::optional<std::string> encodeStringFromUTF8URLString(std::string_view text);
    static std::optional<std::string> encodeStringFromGB2312URLString(std::string_view text);

    // --- Sniffing ------------------------------------------------------------
    static std::optional<std::string> IANANameFromScanROMData(const pf::Data& data);
    static std::optional<std::string> IANANameFromScanHTML(std::optional<std::string_view> text);
    static std::optional<std::string> IANANameFromScanHTMLData(const pf::Data& data);

    // --- Chinese fallback and HTTP bodies -----------------------------------
    // `out` (may be null) receives the CF encoding that decoded the data; it
    // is left as it was when none did.
    static std::optional<std::string> CommonAllCNEncodingConvertStringFromData(const pf::Data& data,
                                                                               CFStringEncoding* out);
    static std::optional<std::string> QXUTF8HtmlStringUseAllCNCodingFromHttpResponseData(const pf::Data& data,
                                                                                         CFStringEncoding* out);
    static std::optional<pf::Data> QXUTF8HtmlDataUseAllCNCodingFromHttpResponseData(const pf::Data& data,
                                                                                    CFStringEncoding* out);
    static std::optional<pf::Data> QXUTF8HtmlDataFromHttpResponseData(const pf::Data& data,
                                                                      std::optional<std::string_view> responseIANAName,
                                                                      bool autoDefault);

    // --- Rewriting declarations ---------------------------------------------
    static std::string UTF8XMLStringReplacingXMLHeader(std::string_view text);
    static std::string UTF8HtmlMetaCharsetReplacing(std::string_view text, std::optional<std::string_view> charset);
    static std::string UTF8HtmlAllCharsetReplacing(std::string_view text, std::optional<std::string_view> charset);
    // `dataCharset` (may be null) receives "utf-8" when the result is UTF-8.
    static pf::Data UTF8CharsetDataFromData(const pf::Data& data, std::string* dataCharset,
                                            std::optional<std::string_view> charset);

    // --- Diagnostics (nothing calls them) ------------------------------------
    static bool IANAConvertTest(std::string_view ianaName);
    static void unitTest() {}
};

// Byte counts over a NUL-terminated string that tell UTF-8 text from GBK text.
unsigned qx_countGBK(const char* str);
unsigned qx_countUTF8(const char* str);
bool qx_beUtf8(const char* str);

// Diagnostics: available encodings sorted by display name, each logged.
std::vector<StringEncoding> SBEncodingAvailableStringEncodings();
std::vector<StringEncoding> SBEncoding();
int SBStringEncodingSortFunction(StringEncoding a, StringEncoding b);
int SBUnsignedIntegerSortFunction(std::uint64_t a, std::uint64_t b);

}  // namespace yw
