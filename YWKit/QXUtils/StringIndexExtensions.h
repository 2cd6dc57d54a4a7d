#pragma once
// Character positions in a text (UTF-16 code units from 0), for version parsing.
#include <cstdint>
#include <string>

namespace yw {

// -1 when absent.
std::int64_t s_firstIndexOfChar(const std::string& text, char16_t ch);
// The n-th occurrence (n from 1); -1 when there are fewer or the text is empty.
std::int64_t s_firstIndexOfChar(const std::string& text, char16_t ch, std::int64_t withAppearCount);
std::int64_t s_lastIndexOfChar(const std::string& text, char16_t ch);

}  // namespace yw
