#include "app/site/rules/QXEStringResult.h"

namespace lunvex {

void QXEStringResult::appendString(const std::optional<std::string>& text) {
    if (!text) return;
    if (string_.empty()) string_ = *text;
    else string_ += *text;
}

std::optional<std::string> QXEStringResult::validString() const {
    if (notMatch_ || string_.empty()) return std::nullopt;
    return string_;
}

std::int64_t QXEStringResult::integerValue() const {
    auto s = validString();
    if (!s) return -1;
    for (char c : *s)
        if (c < '0' || c > '9') return -1;
    std::int64_t v = 0;
    for (char c : *s) {
        if (v > (INT64_MAX - 9) / 10) return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::vector<pf::Value>& QXEStringResult::dependList() {
    if (!depend_) depend_.emplace();
    return *depend_;
}

}  // namespace lunvex
