#pragma once
// Small text helpers of the update engine (ASCII case and white space).
#include <algorithm>
#include <cctype>
#include <string>

namespace lunvex {

inline std::string qxUpdateLowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

inline std::string qxUpdateTrimmed(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

}  // namespace lunvex
