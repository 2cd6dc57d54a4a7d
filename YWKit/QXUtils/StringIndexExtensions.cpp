#include "YWKit/QXUtils/StringIndexExtensions.h"

#include "foundation/text/Utf16.h"

namespace yw {

std::int64_t s_firstIndexOfChar(const std::string& text, char16_t ch) { return s_firstIndexOfChar(text, ch, 1); }

std::int64_t s_firstIndexOfChar(const std::string& text, char16_t ch, std::int64_t withAppearCount) {
    if (text.empty() || withAppearCount < 1) return -1;
    const std::u16string units = pf::text::toUtf16(text);
    std::int64_t seen = 0;
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i] == ch && ++seen == withAppearCount) return static_cast<std::int64_t>(i);
    return -1;
}

std::int64_t s_lastIndexOfChar(const std::string& text, char16_t ch) {
    const std::u16string units = pf::text::toUtf16(text);
    for (std::size_t i = units.size(); i > 0; --i)
        if (units[i - 1] == ch) return static_cast<std::int64_t>(i - 1);
    return -1;
}

}  // namespace yw
