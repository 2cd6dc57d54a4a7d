#include "foundation/charset/Converter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <memory>

#include "foundation/text/Utf16.h"
#include "foundation/text/StringOps.h"

namespace pf::charset {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr openConverter(CFStringEncoding cf) {
    std::string name = icuConverterName(cf);
    if (name.empty() || !isCFEncodingAvailable(cf)) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) return nullptr;
    return c;
}

// Every malformed or unmapped sequence becomes one U+FFFD and is counted.
void replacementCallback(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                         UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
    *static_cast<bool*>(const_cast<void*>(context)) = true;
    *err = U_ZERO_ERROR;
    const UChar fffd = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &fffd, 1, 0, err);
}

// Runs one streaming ICU conversion into out, doubling out until the source
// fits; convert(dst, dstEnd, status) advances dst. Out ends at what was written.
template <typename Unit, typename Out, typename Convert>
bool convertGrowing(Out& out, Convert convert) {
    std::size_t used = 0;
    for (;;) {
        Unit* base = reinterpret_cast<Unit*>(out.data());
        Unit* dst = base + used;
        UErrorCode status = U_ZERO_ERROR;
        convert(dst, base + out.size(), status);
        used = static_cast<std::size_t>(dst - base);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        if (U_FAILURE(status)) return false;
        out.resize(used);
        return true;
    }
}

std::optional<std::u16string> toUtf16(UConverter* c, std::string_view bytes) {
    std::u16string out;
    out.resize(bytes.size() * 2 + 16);
    const char* src = bytes.data();
    const char* srcEnd = src + bytes.size();
    bool ok = convertGrowing<UChar>(out, [&](UChar*& dst, UChar* dstEnd, UErrorCode& status) {
        ucnv_toUnicode(c, &dst, dstEnd, &src, srcEnd, nullptr, true, &status);
    });
    if (!ok) return std::nullopt;
    return out;
}

// UTF-16/32 with an explicit order: a leading mark of either order wins.
CFStringEncoding orderFromMark(std::string_view& bytes, CFStringEncoding cf) {
    auto starts = [&](std::string_view m) { return bytes.substr(0, m.size()) == m; };
    using namespace std::string_view_literals;
    if (cf == kCFStringEncodingUTF16BE || cf == kCFStringEncodingUTF16LE) {
        if (starts("\xFE\xFF"sv)) {
            bytes.remove_prefix(2);
            return kCFStringEncodingUTF16BE;
        }
        if (starts("\xFF\xFE"sv)) {
            bytes.remove_prefix(2);
            return kCFStringEncodingUTF16LE;
        }
    } else if (cf == kCFStringEncodingUTF32BE || cf == kCFStringEncodingUTF32LE) {
        if (starts("\x00\x00\xFE\xFF"sv)) {
            bytes.remove_prefix(4);
            return kCFStringEncodingUTF32BE;
        }
        if (starts("\xFF\xFE\x00\x00"sv)) {
            bytes.remove_prefix(4);
            return kCFStringEncodingUTF32LE;
        }
    } else if (cf == kCFStringEncodingUTF8 && starts("\xEF\xBB\xBF"sv)) {
        bytes.remove_prefix(3);
    }
    return cf;
}


// Non-lossy ASCII: seven-bit text where other characters are written as
// \uXXXX (or \ooo for the Latin 1 range) and a backslash as "\\".
std::optional<std::u16string> decodeNonLossy(std::string_view bytes) {
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) return std::nullopt;
        if (c != '\\') {
            out += static_cast<char16_t>(c);
            continue;
        }
        if (i + 1 < bytes.size() && bytes[i + 1] == '\\') {
            out += u'\\';
            ++i;
        } else if (i + 5 < bytes.size() && bytes[i + 1] == 'u') {
            int v = 0;
            for (int k = 2; k < 6; ++k) {
                int h = pf::text::hexDigitValue(bytes[i + k]);
                if (h < 0) return std::nullopt;
                v = v * 16 + h;
            }
            out += static_cast<char16_t>(v);
            i += 5;
        } else if (i + 3 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '3') {
            int v = 0;
            for (int k = 1; k < 4; ++k) {
                char d = bytes[i + k];
                if (d < '0' || d > '7') return std::nullopt;
                v = v * 8 + (d - '0');
            }
            out += static_cast<char16_t>(v);
            i += 3;
        } else {
            out += u'\\';
        }
    }
    return out;
}

std::string encodeNonLossy(std::u16string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (char16_t c : text) {
        if (c == u'\\') {
            out += "\\\\";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
        }
    }
    return out;
}

// Strict UTF-16 → UTF-8 (unpaired surrogates fail).
std::optional<std::string> utf16ToUtf8(const std::u16string& s) {
    std::string out;
    out.resize(s.size() * 3 + 1);
    int32_t len = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &len, reinterpret_cast<const UChar*>(s.data()),
                static_cast<int32_t>(s.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(len));
    return out;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view s) {
    if (!text::isValidUtf8(s)) return std::nullopt;
    return text::toUtf16(s);
}

}  // namespace

std::optional<std::string> decode(std::string_view bytes, CFStringEncoding cf, bool externalRepresentation) {
    if (cf == kCFStringEncodingInvalidId) return std::nullopt;
    if (cf == kCFStringEncodingUTF8) {
        if (externalRepresentation) orderFromMark(bytes, cf);
        if (!text::isValidUtf8(bytes)) return std::nullopt;
        return std::string(bytes);
    }
    if (cf == kCFStringEncodingNonLossyASCII) {
        auto u = decodeNonLossy(bytes);
        if (!u) return std::nullopt;
        return utf16ToUtf8(*u);
    }
    if (externalRepresentation) cf = orderFromMark(bytes, cf);
    ConverterPtr c = openConverter(cf);
    if (!c) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    auto u = toUtf16(c.get(), bytes);
    if (!u) return std::nullopt;
    return utf16ToUtf8(*u);
}

std::optional<std::string> decodeWithStringEncoding(std::string_view bytes, StringEncoding encoding) {
    CFStringEncoding cf = cfEncodingFromStringEncoding(encoding);
    if (cf == kCFStringEncodingInvalidId) return std::nullopt;
    return decode(bytes, cf, true);
}

std::optional<std::string> decodeLossy(std::string_view bytes, CFStringEncoding cf, bool* lossy) {
    bool replaced = false;
    std::optional<std::string> out;
    if (cf == kCFStringEncodingUTF8) {
        orderFromMark(bytes, cf);
        replaced = !text::isValidUtf8(bytes);
        out = replaced ? text::repairUtf8(bytes) : std::string(bytes);
    } else if (cf == kCFStringEncodingNonLossyASCII) {
        out = decode(bytes, cf, true);
        if (!out) {
            replaced = true;
            out = decodeLossy(bytes, kCFStringEncodingASCII, nullptr);
        }
    } else {
        cf = orderFromMark(bytes, cf);
        ConverterPtr c = openConverter(cf);
        if (!c) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setToUCallBack(c.get(), replacementCallback, &replaced, nullptr, nullptr, &status);
        auto u = toUtf16(c.get(), bytes);
        if (!u) return std::nullopt;
        out = text::toUtf8(*u);  // lone surrogates become U+FFFD here
    }
    if (lossy) *lossy = replaced;
    return out;
}

std::optional<std::string> encode(std::string_view utf8, CFStringEncoding cf) {
    if (cf == kCFStringEncodingInvalidId) return std::nullopt;
    if (cf == kCFStringEncodingUTF8) {
        if (!text::isValidUtf8(utf8)) return std::nullopt;
        return std::string(utf8);
    }
    auto u = utf8ToUtf16(utf8);
    if (!u) return std::nullopt;
    if (cf == kCFStringEncodingNonLossyASCII) return encodeNonLossy(*u);
    ConverterPtr c = openConverter(cf);
    if (!c) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::string out;
    out.resize(u->size() * 4 + 16);
    const UChar* src = reinterpret_cast<const UChar*>(u->data());
    const UChar* srcEnd = src + u->size();
    bool ok = convertGrowing<char>(out, [&](char*& dst, char* dstEnd, UErrorCode& st) {
        ucnv_fromUnicode(c.get(), &dst, dstEnd, &src, srcEnd, nullptr, true, &st);
    });
    if (!ok) return std::nullopt;
    return out;
}

std::optional<std::string> encodeWithStringEncoding(std::string_view utf8, StringEncoding encoding) {
    return encode(utf8, cfEncodingFromStringEncoding(encoding));
}

bool canEncodeLosslessly(std::string_view utf8, CFStringEncoding cf) { return encode(utf8, cf).has_value(); }

}  // namespace pf::charset
