#include "foundation/text/Scanner.h"

#include <algorithm>

#include "foundation/text/Utf16.h"

namespace pf {

Scanner::Scanner(std::string text)
    : text_(std::move(text)), units_(text::toUtf16(text_)), skip_(CharacterSet::whitespaceAndNewline()) {}

void Scanner::setScanLocation(std::int64_t location) {
    location_ = std::clamp<std::int64_t>(location, 0, std::int64_t(units_.size()));
}

bool Scanner::isSkipped(std::int64_t position) const {
    if (!skip_ || position < 0 || position >= std::int64_t(units_.size())) return false;
    return skip_->contains(char32_t(units_[std::size_t(position)]));
}

void Scanner::skip() {
    while (isSkipped(location_)) ++location_;
}

bool Scanner::isAtEnd() const {
    std::int64_t p = location_;
    while (isSkipped(p)) ++p;
    return p >= std::int64_t(units_.size());
}

bool Scanner::scanString(const std::string& literal, std::string* into) {
    std::int64_t saved = location_;
    skip();
    std::u16string l = text::toUtf16(literal);
    if (l.empty() || units_.compare(std::size_t(location_), l.size(), l) != 0) {
        location_ = saved;
        return false;
    }
    location_ += std::int64_t(l.size());
    if (into) *into = literal;
    return true;
}

bool Scanner::scanUpToString(const std::string& literal, std::string* into) {
    std::int64_t saved = location_;
    skip();
    std::u16string l = text::toUtf16(literal);
    std::size_t at = l.empty() ? std::u16string::npos : units_.find(l, std::size_t(location_));
    std::size_t end = at == std::u16string::npos ? units_.size() : at;
    if (end == std::size_t(location_)) {
        location_ = saved;
        return false;
    }
    if (into) *into = text::toUtf8(std::u16string_view(units_).substr(std::size_t(location_), end - std::size_t(location_)));
    location_ = std::int64_t(end);
    return true;
}

}  // namespace pf
