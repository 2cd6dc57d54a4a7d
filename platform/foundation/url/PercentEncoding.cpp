#include "foundation/url/PercentEncoding.h"

#include "foundation/charset/Converter.h"
#include "foundation/text/Utf16.h"
#include "foundation/text/StringOps.h"

namespace pf::url {

namespace {

constexpr const char* kHex = "0123456789ABCDEF";


void appendEscape(std::string& out, unsigned char b) {
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
}

// Characters the legacy escaping always escapes (besides controls and non-ASCII).
bool legacyIllegal(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return true;
    switch (c) {
        case '"': case '%': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
            return true;
        default:
            return false;
    }
}

// Splits text into runs of %XX escapes (decoded by `decodeRun`) and plain text.
template <typename DecodeRun>
std::optional<std::string> unescape(std::string_view text, DecodeRun decodeRun) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        std::string bytes;
        while (i < text.size() && text[i] == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = pf::text::hexDigitValue(text[i + 1]), lo = pf::text::hexDigitValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes += static_cast<char>(hi * 16 + lo);
            i += 3;
        }
        auto decoded = decodeRun(bytes);
        if (!decoded) return std::nullopt;
        out += *decoded;
    }
    return out;
}

}  // namespace

AllowedSet& AllowedSet::add(std::string_view chars) {
    for (unsigned char c : chars)
        if (c < 128) bits_.set(c);
    return *this;
}

AllowedSet& AllowedSet::remove(std::string_view chars) {
    for (unsigned char c : chars)
        if (c < 128) bits_.reset(c);
    return *this;
}

AllowedSet AllowedSet::alphanumerics() {
    return AllowedSet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
}
AllowedSet AllowedSet::unreserved() { return alphanumerics().add("-._~"); }
AllowedSet AllowedSet::pathAllowed() { return unreserved().add("!$&'()*+,;=:@/"); }
AllowedSet AllowedSet::queryAllowed() { return pathAllowed().add("?"); }
AllowedSet AllowedSet::fragmentAllowed() { return pathAllowed().add("?"); }
AllowedSet AllowedSet::hostAllowed() { return unreserved().add("!$&'()*+,;=:[]"); }

std::optional<std::string> addingPercentEncoding(std::string_view text, const AllowedSet& allowed) {
    if (!text::isValidUtf8(text)) return std::nullopt;
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (allowed.contains(c))
            out += static_cast<char>(c);
        else
            appendEscape(out, c);
    }
    return out;
}

std::optional<std::string> removingPercentEncoding(std::string_view text) {
    return unescape(text, [](const std::string& bytes) -> std::optional<std::string> {
        if (!text::isValidUtf8(bytes)) return std::nullopt;
        return bytes;
    });
}

std::optional<std::string> addingPercentEscapes(std::string_view text, CFStringEncoding encoding,
                                                std::string_view alsoEscape) {
    if (!text::isValidUtf8(text)) return std::nullopt;
    AllowedSet extra(alsoEscape);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (legacyIllegal(c) || extra.contains(c))
                appendEscape(out, c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A run of non-ASCII characters is encoded together (stateful encodings).
        std::size_t j = i;
        while (j < text.size() && static_cast<unsigned char>(text[j]) >= 0x80) ++j;
        auto bytes = charset::encode(text.substr(i, j - i), encoding);
        if (!bytes) return std::nullopt;
        for (unsigned char b : *bytes) appendEscape(out, b);
        i = j;
    }
    return out;
}

std::optional<std::string> replacingPercentEscapes(std::string_view text, CFStringEncoding encoding) {
    if (encoding == kCFStringEncodingInvalidId) return std::nullopt;
    return unescape(text, [encoding](const std::string& bytes) { return charset::decode(bytes, encoding, false); });
}

}  // namespace pf::url
