#pragma once
// pf::graphics::Color: an RGBA colour with components in 0…1 (sRGB, not
// premultiplied). A plain value; copy it freely on any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pf::graphics {

class Color {
public:
    constexpr Color() = default;
    constexpr Color(double red, double green, double blue, double alpha = 1.0)
        : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

    static constexpr Color grey(double white, double alpha = 1.0) { return {white, white, white, alpha}; }
    static constexpr Color rgb(double red, double green, double blue, double alpha = 1.0) {
        return {red, green, blue, alpha};
    }
    // 0xRRGGBB with a separate alpha.
    static constexpr Color hex(std::uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    // "#rgb", "#rrggbb" or "#rrggbbaa"; nullopt for anything else.
    static std::optional<Color> parse(std::string_view text);

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }

    constexpr double red() const { return red_; }
    constexpr double green() const { return green_; }
    constexpr double blue() const { return blue_; }
    constexpr double alpha() const { return alpha_; }

    Color withAlpha(double alpha) const { return {red_, green_, blue_, alpha}; }
    // Relative luminance (Rec. 709 weights on the stored components), 0…1.
    double luminance() const { return 0.2126 * red_ + 0.7152 * green_ + 0.0722 * blue_; }
    // "#rrggbb" or "rgba(r,g,b,a)" for CSS.
    std::string cssString() const;

    bool operator==(const Color&) const = default;

private:
    double red_ = 0, green_ = 0, blue_ = 0, alpha_ = 1;
};

// The layout of GdkRGBA (four floats), so peers convert without this header
// naming GDK.
struct RGBA {
    float red, green, blue, alpha;
};
inline RGBA toRGBA(const Color& c) {
    return {float(c.red()), float(c.green()), float(c.blue()), float(c.alpha())};
}
inline Color fromRGBA(const RGBA& c) { return {c.red, c.green, c.blue, c.alpha}; }

}  // namespace pf::graphics
