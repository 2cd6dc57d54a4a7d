#pragma once
// pf::CharacterSet: a set of Unicode code points, with the platform's
// predefined sets. Immutable once made; safe to share between threads.
#include <functional>
#include <string>
#include <string_view>

namespace pf {

class CharacterSet {
public:
    using Predicate = std::function<bool(char32_t)>;

    explicit CharacterSet(Predicate contains) : contains_(std::move(contains)) {}

    // Space separators (Zs) and tab.
    static const CharacterSet& whitespace();
    // Separators (Z*), U+000A–U+000D and U+0085.
    static const CharacterSet& whitespaceAndNewline();
    // U+000A–U+000D, U+0085, U+2028, U+2029.
    static const CharacterSet& newline();
    // Cc and Cf.
    static const CharacterSet& controlCharacters();
    // L* and M*.
    static const CharacterSet& letters();
    // L*, M* and N*.
    static const CharacterSet& alphanumerics();
    // Nd.
    static const CharacterSet& decimalDigits();
    // The code points of a UTF-8 text.
    static CharacterSet withCharactersInString(std::string_view utf8);

    bool contains(char32_t c) const { return contains_ && contains_(c); }

    // The text without the set's code points at both ends.
    std::string trim(std::string_view utf8) const;

private:
    Predicate contains_;
};

namespace text {
// Calls f for every code point of a UTF-8 text (invalid bytes give U+FFFD);
// f answers false to stop. Answers false when stopped.
bool forEachCodePoint(std::string_view utf8, const std::function<bool(char32_t, std::size_t byteStart, std::size_t byteLength)>& f);
}  // namespace text

}  // namespace pf
