#include "foundation/text/CharacterSet.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

#include <set>

namespace pf {

namespace {

std::uint32_t mask(char32_t c) { return U_GET_GC_MASK(static_cast<UChar32>(c)); }

}  // namespace

const CharacterSet& CharacterSet::whitespace() {
    static const CharacterSet set([](char32_t c) { return c == U'\t' || (mask(c) & U_GC_ZS_MASK) != 0; });
    return set;
}

const CharacterSet& CharacterSet::whitespaceAndNewline() {
    static const CharacterSet set([](char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == U'\t' || (mask(c) & U_GC_Z_MASK) != 0; });
    return set;
}

const CharacterSet& CharacterSet::newline() {
    static const CharacterSet set([](char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; });
    return set;
}

const CharacterSet& CharacterSet::controlCharacters() {
    static const CharacterSet set([](char32_t c) { return (mask(c) & (U_GC_CC_MASK | U_GC_CF_MASK)) != 0; });
    return set;
}

const CharacterSet& CharacterSet::letters() {
    static const CharacterSet set([](char32_t c) { return (mask(c) & (U_GC_L_MASK | U_GC_M_MASK)) != 0; });
    return set;
}

const CharacterSet& CharacterSet::alphanumerics() {
    static const CharacterSet set([](char32_t c) { return (mask(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0; });
    return set;
}

const CharacterSet& CharacterSet::decimalDigits() {
    static const CharacterSet set([](char32_t c) { return (mask(c) & U_GC_ND_MASK) != 0; });
    return set;
}

CharacterSet CharacterSet::withCharactersInString(std::string_view utf8) {
    auto points = std::make_shared<std::set<char32_t>>();
    text::forEachCodePoint(utf8, [&](char32_t c, std::size_t, std::size_t) {
        points->insert(c);
        return true;
    });
    return CharacterSet([points](char32_t c) { return points->count(c) > 0; });
}

std::string CharacterSet::trim(std::string_view utf8) const {
    std::size_t start = utf8.size(), end = 0;
    text::forEachCodePoint(utf8, [&](char32_t c, std::size_t at, std::size_t len) {
        if (!contains(c)) {
            if (start == utf8.size()) start = at;
            end = at + len;
        }
        return true;
    });
    if (start >= end) return {};
    return std::string(utf8.substr(start, end - start));
}

namespace text {

bool forEachCodePoint(std::string_view s, const std::function<bool(char32_t, std::size_t, std::size_t)>& f) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t start = i;
        UChar32 c;
        int32_t pos = 0;
        const auto* bytes = reinterpret_cast<const uint8_t*>(s.data() + i);
        int32_t avail = static_cast<int32_t>(std::min<std::size_t>(s.size() - i, 4));
        U8_NEXT(bytes, pos, avail, c);
        if (c < 0) c = 0xFFFD;
        i += static_cast<std::size_t>(pos);
        if (!f(static_cast<char32_t>(c), start, i - start)) return false;
    }
    return true;
}

}  // namespace text
}  // namespace pf
