#pragma once
// Simplified/traditional Chinese conversion through one character table
// (resources/text/hans_hant.txt), and a test for Chinese ideographs.
#include <string>
#include <string_view>

namespace yw {

// Each unit found in the simplified line becomes the traditional unit at its
// first position; other units stay. Length is kept.
std::string toTrad(std::string_view s);
// The reverse; a traditional character listed twice gives the first simplified one.
std::string toSimple(std::string_view s);
// Whether a unit lies in U+4E01…U+9FFE.
bool containsHZ(std::string_view s);

}  // namespace yw
