#include "graphics/Color.h"

#include <cstdio>

namespace pf::graphics {

namespace color_detail {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace color_detail

std::optional<Color> Color::parse(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    int digits[8];
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        digits[i] = color_detail::hexDigit(text[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    if (text.size() == 3) {
        return Color(digits[0] * 17 / 255.0, digits[1] * 17 / 255.0, digits[2] * 17 / 255.0);
    }
    auto byte = [&](int i) { return (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0; };
    return Color(byte(0), byte(1), byte(2), text.size() == 8 ? byte(3) : 1.0);
}

std::string Color::cssString() const {
    char buf[64];
    auto b = [](double v) { return int(v * 255.0 + 0.5); };
    if (alpha_ >= 1.0) {
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", b(red_), b(green_), b(blue_));
    } else {
        std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%.3f)", b(red_), b(green_), b(blue_), alpha_);
    }
    return buf;
}

}  // namespace pf::graphics
