#include "foundation/text/Utf16.h"

namespace pf::text {

namespace {

// Decodes one code point at s[i]; advances i. Invalid input gives U+FFFD and
// consumes one byte (the maximal-subpart rule is not needed here).
char32_t decodeOne(std::string_view s, std::size_t& i, bool* valid = nullptr) {
    auto bad = [&]() -> char32_t {
        ++i;
        if (valid) *valid = false;
        return 0xFFFD;
    };
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int n;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        n = 1;
        cp = c & 0x1F;
        if (c < 0xC2) return bad();
    } else if ((c & 0xF0) == 0xE0) {
        n = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 3;
        cp = c & 0x07;
        if (c > 0xF4) return bad();
    } else {
        return bad();
    }
    if (i + n >= s.size()) return bad();  // truncated sequence
    for (int k = 1; k <= n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return bad();
        cp = (cp << 6) | (cc & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return bad();
    i += n + 1;
    return cp;
}

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = decodeOne(s, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // lone surrogate
        }
        appendUtf8(out, c);
    }
    return out;
}

std::int64_t length(std::string_view s) {
    std::int64_t n = 0;
    for (std::size_t i = 0; i < s.size();) n += decodeOne(s, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::size_t byteOffset(std::string_view s, std::int64_t pos) {
    if (pos <= 0) return 0;
    std::int64_t u = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t start = i;
        int w = decodeOne(s, i) >= 0x10000 ? 2 : 1;
        if (u + w > pos) return start;
        u += w;
        if (u == pos) return i;
    }
    return s.size();
}

std::int64_t utf16Offset(std::string_view s, std::size_t byte) {
    if (byte > s.size()) byte = s.size();
    return length(s.substr(0, byte));
}

std::string substring(std::string_view s, std::int64_t location, std::int64_t len) {
    if (location < 0) location = 0;
    if (len <= 0) return {};
    std::size_t b = byteOffset(s, location);
    std::size_t e = byteOffset(s, location + len);
    return std::string(s.substr(b, e - b));
}

std::string substringFrom(std::string_view s, std::int64_t location) {
    return std::string(s.substr(byteOffset(s, location)));
}

std::string substringTo(std::string_view s, std::int64_t location) {
    return std::string(s.substr(0, byteOffset(s, location)));
}

Range rangeFromBytes(std::string_view s, std::size_t byteStart, std::size_t byteLength) {
    std::int64_t loc = utf16Offset(s, byteStart);
    std::int64_t end = utf16Offset(s, byteStart + byteLength);
    return {loc, end - loc};
}

std::pair<std::size_t, std::size_t> bytesFromRange(std::string_view s, Range r) {
    if (!r.found()) return {std::string_view::npos, 0};
    std::size_t b = byteOffset(s, r.location);
    std::size_t e = byteOffset(s, r.location + r.length);
    return {b, e - b};
}

bool isValidUtf8(std::string_view s) {
    bool valid = true;
    for (std::size_t i = 0; i < s.size() && valid;) decodeOne(s, i, &valid);
    return valid;
}

std::string repairUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) appendUtf8(out, decodeOne(s, i));
    return out;
}

}  // namespace pf::text
