#pragma once
// Small literal string operations shared across the kit.
#include <string>
#include <string_view>

namespace pf::text {

// ASCII letters lowered; every other byte (UTF-8 included) kept. For names
// compared without regard to case: headers, schemes, charsets, tags.
inline std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool startsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }

// Every occurrence of from replaced by to, left to right, without rescanning
// the replacement. An empty from changes nothing.
inline std::string replaceAllLiteral(std::string s, std::string_view from, std::string_view to) {
    if (from.empty()) return s;
    std::size_t p = 0;
    while ((p = s.find(from, p)) != std::string::npos) {
        s.replace(p, from.size(), to);
        p += to.size();
    }
    return s;
}

// Each byte found in escaped written as %XX (upper-case hex); others kept.
inline std::string percentEscapeBytes(std::string_view s, std::string_view escaped) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (escaped.find(c) != std::string_view::npos) {
            auto b = static_cast<unsigned char>(c);
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// The value of one hexadecimal digit, -1 for any other byte.
inline int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace pf::text
