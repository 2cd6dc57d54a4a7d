#pragma once
// Text encoding numbers: the 32-bit CF numbering, the word-sized string
// encoding numbering derived from it, IANA charset names and the ICU
// converters behind them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

using CFStringEncoding = std::uint32_t;
using StringEncoding = std::uint64_t;

inline constexpr CFStringEncoding kCFStringEncodingInvalidId = 0xFFFFFFFFu;
// The string encoding of the invalid CF encoding (and every failed lookup).
inline constexpr StringEncoding kStringEncodingInvalid = 0xFFFFFFFFu;

// CF encodings (the platform's published values).
inline constexpr CFStringEncoding kCFStringEncodingMacRoman = 0x0000;
inline constexpr CFStringEncoding kCFStringEncodingMacJapanese = 0x0001;
inline constexpr CFStringEncoding kCFStringEncodingMacChineseTrad = 0x0002;
inline constexpr CFStringEncoding kCFStringEncodingMacKorean = 0x0003;
inline constexpr CFStringEncoding kCFStringEncodingMacGreek = 0x0006;
inline constexpr CFStringEncoding kCFStringEncodingMacCyrillic = 0x0007;
inline constexpr CFStringEncoding kCFStringEncodingMacChineseSimp = 0x0019;
inline constexpr CFStringEncoding kCFStringEncodingMacCentralEurRoman = 0x001D;
inline constexpr CFStringEncoding kCFStringEncodingMacSymbol = 0x0021;
inline constexpr CFStringEncoding kCFStringEncodingMacTurkish = 0x0023;
inline constexpr CFStringEncoding kCFStringEncodingMacUkrainian = 0x0098;
inline constexpr CFStringEncoding kCFStringEncodingUnicode = 0x0100;
inline constexpr CFStringEncoding kCFStringEncodingUTF16 = 0x0100;
inline constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;
inline constexpr CFStringEncoding kCFStringEncodingUTF7 = 0x04000100;
inline constexpr CFStringEncoding kCFStringEncodingUTF16BE = 0x10000100;
inline constexpr CFStringEncoding kCFStringEncodingUTF16LE = 0x14000100;
inline constexpr CFStringEncoding kCFStringEncodingUTF32 = 0x0C000100;
inline constexpr CFStringEncoding kCFStringEncodingUTF32BE = 0x18000100;
inline constexpr CFStringEncoding kCFStringEncodingUTF32LE = 0x1C000100;
inline constexpr CFStringEncoding kCFStringEncodingISOLatin1 = 0x0201;
inline constexpr CFStringEncoding kCFStringEncodingISOLatin2 = 0x0202;
inline constexpr CFStringEncoding kCFStringEncodingISOLatinCyrillic = 0x0205;
inline constexpr CFStringEncoding kCFStringEncodingISOLatinGreek = 0x0207;
inline constexpr CFStringEncoding kCFStringEncodingISOLatinHebrew = 0x0208;
inline constexpr CFStringEncoding kCFStringEncodingISOLatinThai = 0x020B;
inline constexpr CFStringEncoding kCFStringEncodingISOLatin9 = 0x020F;
inline constexpr CFStringEncoding kCFStringEncodingDOSLatinUS = 0x0400;
inline constexpr CFStringEncoding kCFStringEncodingDOSCyrillic = 0x0413;
inline constexpr CFStringEncoding kCFStringEncodingDOSRussian = 0x041B;
inline constexpr CFStringEncoding kCFStringEncodingDOSThai = 0x041D;
inline constexpr CFStringEncoding kCFStringEncodingDOSJapanese = 0x0420;
inline constexpr CFStringEncoding kCFStringEncodingDOSChineseSimplif = 0x0421;
inline constexpr CFStringEncoding kCFStringEncodingDOSKorean = 0x0422;
inline constexpr CFStringEncoding kCFStringEncodingDOSChineseTrad = 0x0423;
inline constexpr CFStringEncoding kCFStringEncodingWindowsLatin1 = 0x0500;
inline constexpr CFStringEncoding kCFStringEncodingWindowsLatin2 = 0x0501;
inline constexpr CFStringEncoding kCFStringEncodingWindowsCyrillic = 0x0502;
inline constexpr CFStringEncoding kCFStringEncodingWindowsGreek = 0x0503;
inline constexpr CFStringEncoding kCFStringEncodingWindowsLatin5 = 0x0504;
inline constexpr CFStringEncoding kCFStringEncodingWindowsHebrew = 0x0505;
inline constexpr CFStringEncoding kCFStringEncodingASCII = 0x0600;
inline constexpr CFStringEncoding kCFStringEncodingShiftJIS_X0213 = 0x0628;
inline constexpr CFStringEncoding kCFStringEncodingShiftJIS_X0213_MenKuTen = 0x0629;
inline constexpr CFStringEncoding kCFStringEncodingGB_2312_80 = 0x0630;
inline constexpr CFStringEncoding kCFStringEncodingGBK_95 = 0x0631;
inline constexpr CFStringEncoding kCFStringEncodingGB_18030_2000 = 0x0632;
inline constexpr CFStringEncoding kCFStringEncodingKSC_5601_87 = 0x0640;
inline constexpr CFStringEncoding kCFStringEncodingISO_2022_JP = 0x0820;
inline constexpr CFStringEncoding kCFStringEncodingISO_2022_JP_2 = 0x0821;
inline constexpr CFStringEncoding kCFStringEncodingISO_2022_JP_1 = 0x0822;
inline constexpr CFStringEncoding kCFStringEncodingISO_2022_CN = 0x0830;
inline constexpr CFStringEncoding kCFStringEncodingISO_2022_CN_EXT = 0x0831;
inline constexpr CFStringEncoding kCFStringEncodingISO_2022_KR = 0x0840;
inline constexpr CFStringEncoding kCFStringEncodingEUC_JP = 0x0920;
inline constexpr CFStringEncoding kCFStringEncodingEUC_CN = 0x0930;
inline constexpr CFStringEncoding kCFStringEncodingEUC_TW = 0x0931;
inline constexpr CFStringEncoding kCFStringEncodingEUC_KR = 0x0940;
inline constexpr CFStringEncoding kCFStringEncodingShiftJIS = 0x0A01;
inline constexpr CFStringEncoding kCFStringEncodingKOI8_R = 0x0A02;
inline constexpr CFStringEncoding kCFStringEncodingBig5 = 0x0A03;
inline constexpr CFStringEncoding kCFStringEncodingHZ_GB_2312 = 0x0A05;
inline constexpr CFStringEncoding kCFStringEncodingBig5_HKSCS_1999 = 0x0A06;
inline constexpr CFStringEncoding kCFStringEncodingKOI8_U = 0x0A08;
inline constexpr CFStringEncoding kCFStringEncodingBig5_E = 0x0A09;
inline constexpr CFStringEncoding kCFStringEncodingNextStepLatin = 0x0B01;
inline constexpr CFStringEncoding kCFStringEncodingNonLossyASCII = 0x0BFF;
inline constexpr CFStringEncoding kCFStringEncodingEBCDIC_CP037 = 0x0C02;

// The built-in string encodings; every other CF encoding c is 0x80000000 | c.
inline constexpr StringEncoding kASCIIStringEncoding = 1;
inline constexpr StringEncoding kNEXTSTEPStringEncoding = 2;
inline constexpr StringEncoding kJapaneseEUCStringEncoding = 3;
inline constexpr StringEncoding kUTF8StringEncoding = 4;
inline constexpr StringEncoding kISOLatin1StringEncoding = 5;
inline constexpr StringEncoding kSymbolStringEncoding = 6;
inline constexpr StringEncoding kNonLossyASCIIStringEncoding = 7;
inline constexpr StringEncoding kShiftJISStringEncoding = 8;
inline constexpr StringEncoding kISOLatin2StringEncoding = 9;
inline constexpr StringEncoding kUnicodeStringEncoding = 10;  // UTF-16, byte order from the mark
inline constexpr StringEncoding kWindowsCP1251StringEncoding = 11;
inline constexpr StringEncoding kWindowsCP1252StringEncoding = 12;
inline constexpr StringEncoding kWindowsCP1253StringEncoding = 13;
inline constexpr StringEncoding kWindowsCP1254StringEncoding = 14;
inline constexpr StringEncoding kWindowsCP1250StringEncoding = 15;
inline constexpr StringEncoding kISO2022JPStringEncoding = 21;
inline constexpr StringEncoding kMacOSRomanStringEncoding = 30;

namespace charset {

// Numbering conversions. An invalid CF encoding gives kStringEncodingInvalid;
// a string encoding with no CF form gives kCFStringEncodingInvalidId.
StringEncoding stringEncodingFromCF(CFStringEncoding cf);
CFStringEncoding cfEncodingFromStringEncoding(StringEncoding encoding);

// The lower-case IANA name of a CF encoding, when it has one.
std::optional<std::string> ianaNameOfCFEncoding(CFStringEncoding cf);
// An IANA name or alias (case-insensitive) to its CF encoding; invalid when unknown.
CFStringEncoding cfEncodingFromIANAName(std::string_view name);

// Whether bytes in this encoding can be decoded and encoded here.
bool isCFEncodingAvailable(CFStringEncoding cf);
// The canonical (technical) name of a CF encoding.
std::optional<std::string> nameOfCFEncoding(CFStringEncoding cf);
// The display name shown to people ("Chinese (GBK)").
std::optional<std::string> displayNameOfCFEncoding(CFStringEncoding cf);
std::optional<std::string> displayNameOfStringEncoding(StringEncoding encoding);

// Every available encoding, as string encodings, in table order.
std::vector<StringEncoding> availableStringEncodings();

// The ICU converter name that serves a CF encoding ("" when a built-in codec
// or nothing serves it).
std::string icuConverterName(CFStringEncoding cf);
// Whether the CF encoding is one of the Unicode forms (UTF-8/16/32, any order).
bool isUnicodeEncoding(CFStringEncoding cf);

}  // namespace charset
}  // namespace pf
