#pragma once
// pf::Scanner: reads a text from a scan location (in UTF-16 code units),
// passing over the characters of its skip set (white space and newlines by
// default) before each scan. One thread at a time.
#include <optional>
#include <string>

#include "foundation/text/CharacterSet.h"

namespace pf {

class Scanner {
public:
    explicit Scanner(std::string text);

    const std::string& string() const { return text_; }
    const std::u16string& units() const { return units_; }
    std::int64_t scanLocation() const { return location_; }
    void setScanLocation(std::int64_t location);
    // nullopt: nothing is skipped.
    void setCharactersToBeSkipped(std::optional<CharacterSet> set) { skip_ = std::move(set); }
    const std::optional<CharacterSet>& charactersToBeSkipped() const { return skip_; }
    bool isAtEnd() const;
    // Whether the unit at a position belongs to the skip set.
    bool isSkipped(std::int64_t position) const;

    // The literal text at the location (after skipping); the location moves past it.
    bool scanString(const std::string& literal, std::string* into = nullptr);
    // Everything up to the literal (or the end); false when nothing was read.
    bool scanUpToString(const std::string& literal, std::string* into = nullptr);

private:
    void skip();
    std::string text_;
    std::u16string units_;
    std::int64_t location_ = 0;
    std::optional<CharacterSet> skip_;
};

}  // namespace pf
