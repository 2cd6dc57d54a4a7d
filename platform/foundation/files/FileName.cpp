#include "foundation/files/FileName.h"

#include <cstdint>

namespace pf {

namespace file_name_detail {

// Length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    std::size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    if (n == 3) {
        if (c == 0xE0 && b(i + 1) < 0xA0) return 0;  // overlong
        if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogate
    }
    if (n == 4) {
        if (c == 0xF0 && b(i + 1) < 0x90) return 0;
        if (c == 0xF4 && b(i + 1) >= 0x90) return 0;
    }
    return n;
}

bool escapedASCII(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return true;
    switch (c) {
        case '/': case '\\': case '%': case '?': case '*': case '|': case '"': case '<': case '>': return true;
        default: return false;
    }
}

std::string escapeByte(unsigned char c) {
    static const char* hex = "0123456789ABCDEF";
    return {'%', hex[c >> 4], hex[c & 0xF]};
}

}  // namespace file_name_detail

std::string safeFileName(std::string_view name, std::size_t maxBytes) {
    namespace d = file_name_detail;
    std::string out;
    out.reserve(name.size());
    bool leading = true;  // still inside the run of leading dots
    for (std::size_t i = 0; i < name.size();) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        std::string unit;
        std::size_t n = d::utf8SequenceLength(name, i);
        if (n == 0) {
            unit = d::escapeByte(c);
            n = 1;
        } else if (n == 1 && (d::escapedASCII(c) || (leading && c == '.'))) {
            unit = d::escapeByte(c);
        } else {
            unit.assign(name.substr(i, n));
        }
        leading = leading && c == '.';
        // Whole characters and whole escapes only.
        if (out.size() + unit.size() > maxBytes) break;
        out += unit;
        i += n;
    }
    if (out.empty()) out = kFallbackFileName;
    if (out.size() > maxBytes) out.resize(maxBytes);  // only a tiny maxBytes cuts the fallback
    return out;
}

}  // namespace pf
