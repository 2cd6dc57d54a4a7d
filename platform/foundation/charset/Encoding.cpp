#include "foundation/charset/Encoding.h"
#include "foundation/text/StringOps.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace pf::charset {

namespace {

struct Entry {
    CFStringEncoding cf;
    const char* iana;       // nullptr: no IANA name
    const char* icu;        // nullptr: served by a built-in codec (or not at all)
    const char* canonical;  // technical name
    const char* display;    // name shown to people
};

// Where ICU has no converter for an encoding, the nearest one stands in
// (marked "nearest"); the encodings without even that are left out.
constexpr Entry kEntries[] = {
    {0x08000100, "utf-8", "UTF-8", "UTF-8", "Unicode (UTF-8)"},
    {0x0100, "utf-16", "UTF-16", "Unicode (UTF-16)", "Unicode (UTF-16)"},
    {0x10000100, "utf-16be", "UTF-16BE", "UTF-16BE", "Unicode (UTF-16BE)"},
    {0x14000100, "utf-16le", "UTF-16LE", "UTF-16LE", "Unicode (UTF-16LE)"},
    {0x0C000100, "utf-32", "UTF-32", "UTF-32", "Unicode (UTF-32)"},
    {0x18000100, "utf-32be", "UTF-32BE", "UTF-32BE", "Unicode (UTF-32BE)"},
    {0x1C000100, "utf-32le", "UTF-32LE", "UTF-32LE", "Unicode (UTF-32LE)"},
    {0x04000100, "utf-7", "UTF-7", "UTF-7", "Unicode (UTF-7)"},
    {0x0600, "us-ascii", "US-ASCII", "ASCII", "Western (ASCII)"},
    {0x0BFF, nullptr, nullptr, "Non-lossy ASCII", "Non-lossy ASCII"},
    {0x0000, "macintosh", "macintosh", "Mac OS Roman", "Western (Mac OS Roman)"},
    {0x0001, "x-mac-japanese", "Shift_JIS", "Mac Japanese", "Japanese (Mac OS)"},                    // nearest
    {0x0002, "x-mac-trad-chinese", "Big5", "Mac Traditional Chinese", "Traditional Chinese (Mac OS)"},  // nearest
    {0x0003, "x-mac-korean", "EUC-KR", "Mac Korean", "Korean (Mac OS)"},                              // nearest
    {0x0006, "x-mac-greek", "x-mac-greek", "Mac Greek", "Greek (Mac OS)"},
    {0x0007, "x-mac-cyrillic", "x-mac-cyrillic", "Mac Cyrillic", "Cyrillic (Mac OS)"},
    {0x0019, "x-mac-simp-chinese", "EUC-CN", "Mac Simplified Chinese", "Simplified Chinese (Mac OS)"},  // nearest
    {0x001D, "x-mac-centraleurroman", "x-mac-centraleurroman", "Mac Central European Roman",
     "Central European (Mac OS)"},
    {0x0023, "x-mac-turkish", "x-mac-turkish", "Mac Turkish", "Turkish (Mac OS)"},
    {0x0098, "x-mac-ukrainian", "x-mac-cyrillic", "Mac Ukrainian", "Ukrainian (Mac OS)"},  // nearest
    {0x0201, "iso-8859-1", "ISO-8859-1", "ISO Latin 1", "Western (ISO Latin 1)"},
    {0x0202, "iso-8859-2", "ISO-8859-2", "ISO Latin 2", "Central European (ISO Latin 2)"},
    {0x0203, "iso-8859-3", "ISO-8859-3", "ISO Latin 3", "Western (ISO Latin 3)"},
    {0x0204, "iso-8859-4", "ISO-8859-4", "ISO Latin 4", "Central European (ISO Latin 4)"},
    {0x0205, "iso-8859-5", "ISO-8859-5", "ISO Latin Cyrillic", "Cyrillic (ISO 8859-5)"},
    {0x0206, "iso-8859-6", "ISO-8859-6", "ISO Latin Arabic", "Arabic (ISO 8859-6)"},
    {0x0207, "iso-8859-7", "ISO-8859-7", "ISO Latin Greek", "Greek (ISO 8859-7)"},
    {0x0208, "iso-8859-8", "ISO-8859-8", "ISO Latin Hebrew", "Hebrew (ISO 8859-8)"},
    {0x0209, "iso-8859-9", "ISO-8859-9", "ISO Latin 5", "Turkish (ISO Latin 5)"},
    {0x020A, "iso-8859-10", "ISO-8859-10", "ISO Latin 6", "Nordic (ISO Latin 6)"},
    {0x020B, "iso-8859-11", "ISO-8859-11", "ISO Latin Thai", "Thai (ISO 8859-11)"},
    {0x020D, "iso-8859-13", "ISO-8859-13", "ISO Latin 7", "Baltic (ISO Latin 7)"},
    {0x020E, "iso-8859-14", "ISO-8859-14", "ISO Latin 8", "Celtic (ISO Latin 8)"},
    {0x020F, "iso-8859-15", "ISO-8859-15", "ISO Latin 9", "Western (ISO Latin 9)"},
    {0x0210, "iso-8859-16", "ISO-8859-16", "ISO Latin 10", "Romanian (ISO Latin 10)"},
    {0x0400, "cp437", "ibm-437", "DOS Latin US", "Latin-US (DOS)"},
    {0x0405, "cp737", "ibm-737", "DOS Greek", "Greek (DOS)"},
    {0x0406, "cp775", "ibm-775", "DOS Baltic Rim", "Baltic (DOS)"},
    {0x0410, "cp850", "ibm-850", "DOS Latin 1", "Western (DOS Latin 1)"},
    {0x0412, "cp852", "ibm-852", "DOS Latin 2", "Central European (DOS Latin 2)"},
    {0x0413, "cp855", "ibm-855", "DOS Cyrillic", "Cyrillic (DOS)"},
    {0x0414, "cp857", "ibm-857", "DOS Turkish", "Turkish (DOS)"},
    {0x0415, "cp860", "ibm-860", "DOS Portuguese", "Portuguese (DOS)"},
    {0x0416, "cp861", "ibm-861", "DOS Icelandic", "Icelandic (DOS)"},
    {0x0417, "cp862", "ibm-862", "DOS Hebrew", "Hebrew (DOS)"},
    {0x0418, "cp863", "ibm-863", "DOS Canadian French", "Canadian French (DOS)"},
    {0x0419, "cp864", "ibm-864", "DOS Arabic", "Arabic (DOS)"},
    {0x041A, "cp865", "ibm-865", "DOS Nordic", "Nordic (DOS)"},
    {0x041B, "cp866", "ibm-866", "DOS Russian", "Russian (DOS)"},
    {0x041C, "cp869", "ibm-869", "DOS Greek 2", "Greek (DOS Greek 2)"},
    {0x041D, "cp874", "windows-874", "DOS Thai", "Thai (Windows, DOS)"},
    {0x0420, "cp932", "windows-31j", "DOS Japanese", "Japanese (Windows, DOS)"},
    {0x0421, "gbk", "windows-936", "DOS Chinese Simplified", "Chinese (GBK)"},
    {0x0422, "cp949", "windows-949", "DOS Korean", "Korean (Windows, DOS)"},
    {0x0423, "cp950", "windows-950", "DOS Chinese Traditional", "Traditional Chinese (Windows, DOS)"},
    {0x0500, "windows-1252", "windows-1252", "Windows Latin 1", "Western (Windows Latin 1)"},
    {0x0501, "windows-1250", "windows-1250", "Windows Latin 2", "Central European (Windows Latin 2)"},
    {0x0502, "windows-1251", "windows-1251", "Windows Cyrillic", "Cyrillic (Windows)"},
    {0x0503, "windows-1253", "windows-1253", "Windows Greek", "Greek (Windows)"},
    {0x0504, "windows-1254", "windows-1254", "Windows Latin 5", "Turkish (Windows Latin 5)"},
    {0x0505, "windows-1255", "windows-1255", "Windows Hebrew", "Hebrew (Windows)"},
    {0x0506, "windows-1256", "windows-1256", "Windows Arabic", "Arabic (Windows)"},
    {0x0507, "windows-1257", "windows-1257", "Windows Baltic Rim", "Baltic (Windows)"},
    {0x0508, "windows-1258", "windows-1258", "Windows Vietnamese", "Vietnamese (Windows)"},
    {0x0628, "shift_jisx0213", "Shift_JIS", "Shift JIS X0213", "Japanese (Shift JIS X0213)"},       // nearest
    {0x0629, "shift_jis", "Shift_JIS", "Shift JIS X0213 MenKuTen", "Japanese (Shift JIS X0213)"},  // nearest
    {0x0630, "gb_2312-80", "EUC-CN", "GB 2312-80", "Simplified Chinese (GB 2312-80)"},            // nearest
    {0x0631, "gbk", "GBK", "GBK-95", "Simplified Chinese (GBK-95)"},
    {0x0632, "gb18030", "GB18030", "GB 18030-2000", "Chinese (GB 18030)"},
    {0x0640, "ks_c_5601-1987", "windows-949", "KSC 5601-87", "Korean (KS C 5601-1987)"},
    {0x0820, "iso-2022-jp", "ISO-2022-JP", "ISO 2022-JP", "Japanese (ISO 2022-JP)"},
    {0x0821, "iso-2022-jp-2", "ISO-2022-JP-2", "ISO 2022-JP-2", "Japanese (ISO 2022-JP-2)"},
    {0x0822, "iso-2022-jp-1", "ISO-2022-JP-1", "ISO 2022-JP-1", "Japanese (ISO 2022-JP-1)"},
    {0x0830, "iso-2022-cn", "ISO-2022-CN", "ISO 2022-CN", "Chinese (ISO 2022-CN)"},
    {0x0831, "iso-2022-cn-ext", "ISO-2022-CN-EXT", "ISO 2022-CN-EXT", "Chinese (ISO 2022-CN-EXT)"},
    {0x0840, "iso-2022-kr", "ISO-2022-KR", "ISO 2022-KR", "Korean (ISO 2022-KR)"},
    {0x0920, "euc-jp", "EUC-JP", "EUC-JP", "Japanese (EUC)"},
    {0x0930, "gb2312", "EUC-CN", "EUC-CN", "Simplified Chinese (GB 2312)"},
    {0x0931, "x-euc-tw", "EUC-TW", "EUC-TW", "Traditional Chinese (EUC)"},
    {0x0940, "euc-kr", "EUC-KR", "EUC-KR", "Korean (EUC)"},
    {0x0A01, "shift_jis", "Shift_JIS", "Shift JIS", "Japanese (Shift JIS)"},
    {0x0A02, "koi8-r", "KOI8-R", "KOI8-R", "Cyrillic (KOI8-R)"},
    {0x0A03, "big5", "Big5", "Big-5", "Traditional Chinese (Big 5)"},
    {0x0A05, "hz-gb-2312", "HZ", "HZ GB 2312", "Chinese (HZ GB 2312)"},
    {0x0A06, "big5-hkscs", "ibm-1375", "Big-5 HKSCS 1999", "Traditional Chinese (Big 5 HKSCS)"},
    {0x0A08, "koi8-u", "KOI8-U", "KOI8-U", "Ukrainian (KOI8-U)"},
    {0x0A09, nullptr, "Big5", "Big-5 E", "Traditional Chinese (Big 5-E)"},  // nearest
    {0x0C02, "ibm037", "ibm-37", "EBCDIC CP037", "Western (EBCDIC Latin 1)"},
};

// Aliases the IANA lookup takes besides the names above; they also settle
// which encoding a name shared by several entries means.
struct Alias {
    const char* name;
    CFStringEncoding cf;
};
constexpr Alias kAliases[] = {
    {"utf8", 0x08000100},         {"unicode-1-1-utf-8", 0x08000100}, {"unicode", 0x0100},
    {"iso-10646-ucs-2", 0x0100},  {"ucs-2", 0x0100},                 {"ascii", 0x0600},
    {"us", 0x0600},               {"iso646-us", 0x0600},             {"ansi_x3.4-1968", 0x0600},
    {"mac", 0x0000},              {"x-mac-roman", 0x0000},           {"mac-cyrillic", 0x0007},
    {"latin1", 0x0201},           {"l1", 0x0201},                    {"iso_8859-1", 0x0201},
    {"iso8859-1", 0x0201},        {"latin2", 0x0202},                {"iso_8859-2", 0x0202},
    {"cyrillic", 0x0205},         {"iso_8859-5", 0x0205},            {"greek", 0x0207},
    {"hebrew", 0x0208},           {"latin5", 0x0209},                {"latin-9", 0x020F},
    {"tis-620", 0x020B},          {"ibm437", 0x0400},                {"ibm850", 0x0410},
    {"ibm852", 0x0412},           {"ibm855", 0x0413},                {"ibm866", 0x041B},
    {"windows-874", 0x041D},      {"windows-31j", 0x0420},           {"ms_kanji", 0x0A01},
    {"csshiftjis", 0x0A01},       {"x-sjis", 0x0A01},                {"shift_jis", 0x0A01},
    {"gbk", 0x0421},              {"cp936", 0x0421},                 {"ms936", 0x0421},
    {"windows-936", 0x0421},      {"x-gbk", 0x0421},                 {"gb2312", 0x0930},
    {"euc-cn", 0x0930},           {"x-euc-cn", 0x0930},              {"csgb2312", 0x0930},
    {"chinese", 0x0630},          {"gb18030", 0x0632},               {"windows-949", 0x0422},
    {"ks_c_5601-1989", 0x0640},   {"korean", 0x0640},                {"windows-950", 0x0423},
    {"big5", 0x0A03},             {"csbig5", 0x0A03},                {"x-x-big5", 0x0A03},
    {"big5hkscs", 0x0A06},        {"hz", 0x0A05},                    {"euc-tw", 0x0931},
    {"x-euc-jp", 0x0920},         {"cseucpkdfmtjapanese", 0x0920},   {"cseuckr", 0x0940},
    {"koi8r", 0x0A02},            {"cskoi8r", 0x0A02},               {"cp1252", 0x0500},
    {"cp1250", 0x0501},           {"cp1251", 0x0502},                {"cp1253", 0x0503},
    {"cp1254", 0x0504},           {"cp1255", 0x0505},                {"cp1256", 0x0506},
    {"cp1257", 0x0507},           {"cp1258", 0x0508},                {"csiso2022jp", 0x0820},
    {"csiso2022kr", 0x0840},      {"ebcdic-cp-us", 0x0C02},          {"cp037", 0x0C02},
};

struct BuiltIn {
    StringEncoding ns;
    CFStringEncoding cf;
};
constexpr BuiltIn kBuiltIns[] = {
    {1, 0x0600}, {2, 0x0B01}, {3, 0x0920},  {4, 0x08000100}, {5, 0x0201},  {6, 0x0021},  {7, 0x0BFF}, {8, 0x0420},
    {9, 0x0202}, {10, 0x0100}, {11, 0x0502}, {12, 0x0500},     {13, 0x0503}, {14, 0x0504}, {15, 0x0501}, {21, 0x0820},
    {30, 0x0000},
};


const Entry* findEntry(CFStringEncoding cf) {
    for (const auto& e : kEntries)
        if (e.cf == cf) return &e;
    return nullptr;
}

const std::unordered_map<std::string, CFStringEncoding>& namesTable() {
    static const auto table = [] {
        std::unordered_map<std::string, CFStringEncoding> t;
        for (const auto& a : kAliases) t.emplace(a.name, a.cf);
        for (const auto& e : kEntries)
            if (e.iana) t.emplace(e.iana, e.cf);
        return t;
    }();
    return table;
}

// Whether ICU has the converter, asked once per encoding (opening all of
// them up front costs tens of milliseconds).
bool converterOpens(const Entry& e) {
    static std::mutex mutex;
    static std::unordered_map<CFStringEncoding, bool> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(e.cf);
    if (it != cache.end()) return it->second;
    bool ok = false;
    if (e.icu) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* c = ucnv_open(e.icu, &status);
        ok = U_SUCCESS(status) && c;
        if (c) ucnv_close(c);
    } else {
        ok = e.cf == kCFStringEncodingNonLossyASCII;
    }
    cache.emplace(e.cf, ok);
    return ok;
}

}  // namespace

StringEncoding stringEncodingFromCF(CFStringEncoding cf) {
    if (cf == kCFStringEncodingInvalidId) return kStringEncodingInvalid;
    for (const auto& b : kBuiltIns)
        if (b.cf == cf) return b.ns;
    return 0x80000000u | static_cast<StringEncoding>(cf);
}

CFStringEncoding cfEncodingFromStringEncoding(StringEncoding encoding) {
    for (const auto& b : kBuiltIns)
        if (b.ns == encoding) return b.cf;
    if (encoding == kStringEncodingInvalid || encoding > 0xFFFFFFFFu || !(encoding & 0x80000000u))
        return kCFStringEncodingInvalidId;
    return static_cast<CFStringEncoding>(encoding & 0x7FFFFFFFu);
}

std::optional<std::string> ianaNameOfCFEncoding(CFStringEncoding cf) {
    const Entry* e = findEntry(cf);
    if (!e || !e->iana) return std::nullopt;
    return std::string(e->iana);
}

CFStringEncoding cfEncodingFromIANAName(std::string_view name) {
    if (name.empty()) return kCFStringEncodingInvalidId;
    const auto& t = namesTable();
    auto it = t.find(pf::text::asciiLower(name));
    return it == t.end() ? kCFStringEncodingInvalidId : it->second;
}

bool isCFEncodingAvailable(CFStringEncoding cf) {
    const Entry* e = findEntry(cf);
    return e && converterOpens(*e);
}

std::optional<std::string> nameOfCFEncoding(CFStringEncoding cf) {
    const Entry* e = findEntry(cf);
    if (!e) return std::nullopt;
    return std::string(e->canonical);
}

std::optional<std::string> displayNameOfCFEncoding(CFStringEncoding cf) {
    const Entry* e = findEntry(cf);
    if (!e) return std::nullopt;
    return std::string(e->display);
}

std::optional<std::string> displayNameOfStringEncoding(StringEncoding encoding) {
    return displayNameOfCFEncoding(cfEncodingFromStringEncoding(encoding));
}

std::vector<StringEncoding> availableStringEncodings() {
    std::vector<StringEncoding> out;
    for (const auto& e : kEntries)
        if (isCFEncodingAvailable(e.cf)) out.push_back(stringEncodingFromCF(e.cf));
    return out;
}

std::string icuConverterName(CFStringEncoding cf) {
    const Entry* e = findEntry(cf);
    return e && e->icu ? std::string(e->icu) : std::string();
}

bool isUnicodeEncoding(CFStringEncoding cf) {
    return cf == kCFStringEncodingUTF8 || cf == kCFStringEncodingUTF16 || cf == kCFStringEncodingUTF16BE ||
           cf == kCFStringEncodingUTF16LE || cf == kCFStringEncodingUTF32 || cf == kCFStringEncodingUTF32BE ||
           cf == kCFStringEncodingUTF32LE;
}

}  // namespace pf::charset
