#include "YWKit/UI/Category/UIColor+EX.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "foundation/log/Log.h"
#include "foundation/system/Random.h"
#include "graphics/GraphicsContext.h"

namespace yw {

namespace uicolor_ex_detail {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Two lower-case digits of a component: clamped, times 255, truncated.
int htmlByte(double component) { return int(clamp01(component) * 255.0); }

// The hexadecimal number at the start of the text (white space skipped, an
// optional 0x), as strtoul reads it; 0 when there is none.
std::uint32_t leadingHex(std::string_view text, bool* found = nullptr) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])))
        i += 2;
    std::uint64_t value = 0;
    bool any = false;
    while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
        const char c = text[i];
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
        value = value * 16 + std::uint64_t(digit);
        if (value > 0xffffffffull) value = 0xffffffffull;  // saturates as the scanner does
        any = true;
        ++i;
    }
    if (found) *found = any;
    return std::uint32_t(value);
}

int hexPair(std::string_view pair) {
    int v = 0;
    for (char c : pair) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
        v = v * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return v;
}

// The colour-name table.
constexpr const char* kColorNames =
    ",aliceblue#f0f8ff,antiquewhite#faebd7,aqua#00ffff,aquamarine#7fffd4,azure#f0ffff,beige#f5f5dc"
    ",bisque#ffe4c4,black#000000,blanchedalmond#ffebcd,blue#0000ff,blueviolet#8a2be2,brown#a52a2a"
    ",burlywood#deb887,cadetblue#5f9ea0,chartreuse#7fff00,chocolate#d2691e,coral#ff7f50,cornflowerblue#6495ed"
    ",cornsilk#fff8dc,crimson#dc143c,cyan#00ffff,darkblue#00008b,darkcyan#008b8b,darkgoldenrod#b8860b"
    ",darkgray#a9a9a9,darkgreen#006400,darkgrey#a9a9a9,darkkhaki#bdb76b,darkmagenta#8b008b"
    ",darkolivegreen#556b2f,darkorange#ff8c00,darkorchid#9932cc,darkred#8b0000,darksalmon#e9967a"
    ",darkseagreen#8fbc8f,darkslateblue#483d8b,darkslategray#2f4f4f,darkslategrey#2f4f4f,darkturquoise#00ced1"
    ",darkviolet#9400d3,deeppink#ff1493,deepskyblue#00bfff,dimgray#696969,dimgrey#696969,dodgerblue#1e90ff"
    ",firebrick#b22222,floralwhite#fffaf0,forestgreen#228b22,fuchsia#ff00ff,gainsboro#dcdcdc,ghostwhite#f8f8ff"
    ",gold#ffd700,goldenrod#daa520,gray#808080,green#008000,greenyellow#adff2f,grey#808080,honeydew#f0fff0"
    ",hotpink#ff69b4,indianred#cd5c5c,indigo#4b0082,ivory#fffff0,khaki#f0e68c,lavender#e6e6fa"
    ",lavenderblush#fff0f5,lawngreen#7cfc00,lemonchiffon#fffacd,lightblue#add8e6,lightcoral#f08080"
    ",lightcyan#e0ffff,lightgoldenrodyellow#fafad2,lightgray#d3d3d3,lightgreen#90ee90,lightgrey#d3d3d3"
    ",lightpink#ffb6c1,lightsalmon#ffa07a,lightseagreen#20b2aa,lightskyblue#87cefa,lightslategray#778899"
    ",lightslategrey#778899,lightsteelblue#b0c4de,lightyellow#ffffe0,lime#00ff00,limegreen#32cd32,linen#faf0e6"
    ",magenta#ff00ff,maroon#800000,mediumaquamarine#66cdaa,mediumblue#0000cd,mediumorchid#ba55d3"
    ",mediumpurple#9370db,mediumseagreen#3cb371,mediumslateblue#7b68ee,mediumspringgreen#00fa9a"
    ",mediumturquoise#48d1cc,mediumvioletred#c71585,midnightblue#191970,mintcream#f5fffa,mistyrose#ffe4e1"
    ",moccasin#ffe4b5,navajowhite#ffdead,navy#000080,oldlace#fdf5e6,olive#808000,olivedrab#6b8e23"
    ",orange#ffa500,orangered#ff4500,orchid#da70d6,palegoldenrod#eee8aa,palegreen#98fb98,paleturquoise#afeeee"
    ",palevioletred#db7093,papayawhip#ffefd5,peachpuff#ffdab9,peru#cd853f,pink#ffc0cb,plum#dda0dd"
    ",powderblue#b0e0e6,purple#800080,red#ff0000,rosybrown#bc8f8f,royalblue#4169e1,saddlebrown#8b4513"
    ",salmon#fa8072,sandybrown#f4a460,seagreen#2e8b57,seashell#fff5ee,sienna#a0522d,silver#c0c0c0"
    ",skyblue#87ceeb,slateblue#6a5acd,slategray#708090,slategrey#708090,snow#fffafa,springgreen#00ff7f"
    ",steelblue#4682b4,tan#d2b48c,teal#008080,thistle#d8bfd8,tomato#ff6347,turquoise#40e0d0,violet#ee82ee"
    ",wheat#f5deb3,white#ffffff,whitesmoke#f5f5f5,yellow#ffff00,yellowgreen#9acd32";

struct NameCache {
    std::mutex lock;
    std::map<std::string, std::optional<KitColor>, std::less<>> entries;
    std::size_t searches = 0;
};
NameCache& nameCache() {
    static NameCache cache;
    return cache;
}

struct RGBA {
    double r, g, b, a;
};
std::optional<RGBA> readRGBA(const KitColor& color) {
    double r, g, b, a;
    if (!qx_c_red(color, &r, &g, &b, &a)) return std::nullopt;
    return RGBA{r, g, b, a};
}

double component(const KitColor& color, std::size_t index) {
    const auto& c = color.components();
    return index < c.size() ? c[index] : 0.0;
}

}  // namespace uicolor_ex_detail

// ---- KitColor ---------------------------------------------------------------------------

KitColor::KitColor(const pf::graphics::Color& color)
    : model_(ColorSpaceModel::RGB), components_{color.red(), color.green(), color.blue(), color.alpha()} {}

KitColor KitColor::rgb(double red, double green, double blue, double alpha) {
    return KitColor(ColorSpaceModel::RGB, {red, green, blue, alpha});
}
KitColor KitColor::white(double white, double alpha) { return KitColor(ColorSpaceModel::Monochrome, {white, alpha}); }
KitColor KitColor::withComponents(ColorSpaceModel model, std::vector<double> components) {
    return KitColor(model, std::move(components));
}

pf::graphics::Color KitColor::color() const {
    if (model_ == ColorSpaceModel::RGB && components_.size() >= 4)
        return {components_[0], components_[1], components_[2], components_[3]};
    if (model_ == ColorSpaceModel::Monochrome && components_.size() >= 2)
        return pf::graphics::Color::grey(components_[0], components_[1]);
    return pf::graphics::Color::clear();
}

// ---- component access -------------------------------------------------------------------

void getRGBAValue(const KitColor& color, double* red, double* green, double* blue, double* alpha) {
    using uicolor_ex_detail::component;
    if (red) *red = component(color, 0);
    if (green) *green = component(color, 1);
    if (blue) *blue = component(color, 2);
    if (alpha) *alpha = component(color, 3);
}
double getRedValue(const KitColor& color) { return uicolor_ex_detail::component(color, 0); }
double getGreenValue(const KitColor& color) { return uicolor_ex_detail::component(color, 1); }
double getBlueValue(const KitColor& color) { return uicolor_ex_detail::component(color, 2); }
double getAlphaValue(const KitColor& color) { return uicolor_ex_detail::component(color, 3); }

bool isNull(const KitColor& color) {
    const auto& c = color.components();
    if (c.size() != 3 && c.size() != 4) return true;
    return std::all_of(c.begin(), c.end(), [](double v) { return v == 0.0; });
}

void printRGBA(const KitColor& color) {
    using uicolor_ex_detail::component;
    char line[160];
    std::snprintf(line, sizeof line, "R:%f, G:%f, B:%f, A:%f", component(color, 0), component(color, 1),
                  component(color, 2), component(color, 3));
    pf::log::write(qx_c_stringFromColor(color).value_or("<color>") + " " + line);
}
void colorDebugLog(const KitColor&) {}

// ---- constructors -------------------------------------------------------------------------

KitColor createCGColorRefByRGB(double red, double green, double blue, double alpha) {
    return KitColor::rgb(red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0);
}
KitColor colorFromRGBFloat(double red, double green, double blue, double alpha) {
    return KitColor::rgb(red, green, blue, alpha);
}
KitColor colorFromRGBIntegers(std::int64_t red, std::int64_t green, std::int64_t blue, std::int64_t alpha) {
    return KitColor::rgb(double(red) / 255.0, double(green) / 255.0, double(blue) / 255.0, double(alpha) / 255.0);
}
KitColor colorWithAlpha(const KitColor& color, double alpha) {
    auto c = color.components();
    if (c.empty()) return color;
    c.back() = alpha;
    return KitColor::withComponents(color.model(), std::move(c));
}
KitColor colorWithHexValue(std::uint64_t value, double alpha) {
    return KitColor::rgb(double((value >> 16) & 0xff) / 255.0, double((value >> 8) & 0xff) / 255.0,
                         double(value & 0xff) / 255.0, alpha);
}
KitColor colorWithRGBHex(std::uint32_t value) { return qx_c_colorWithRGBHex(value); }

KitColor qx_colorWithHexRGBString(std::string_view text) {
    std::string s;
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    for (std::size_t i = b; i < e; ++i) s += char(std::toupper(static_cast<unsigned char>(text[i])));
    if (s.size() < 6) return pf::graphics::Color::clear();
    if (s.rfind("0X", 0) == 0) s.erase(0, 2);
    if (s.rfind("#", 0) == 0) s.erase(0, 1);
    if (s.size() != 6) return pf::graphics::Color::clear();
    using uicolor_ex_detail::hexPair;
    return KitColor::rgb(hexPair(s.substr(0, 2)) / 255.0, hexPair(s.substr(2, 2)) / 255.0,
                         hexPair(s.substr(4, 2)) / 255.0, 1.0);
}

KitColor qx_colorWithString(std::string_view text) {
    const std::uint32_t v = uicolor_ex_detail::leadingHex(text);
    return KitColor::rgb(((v >> 24) & 0xff) / 255.0, ((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0,
                         (v & 0xff) / 255.0);
}

KitColor colorWithARGBString(std::string_view text) {
    const std::uint32_t v = uicolor_ex_detail::leadingHex(text);
    return KitColor::rgb(((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0,
                         ((v >> 24) & 0xff) / 255.0);
}

KitColor getRandomColor() {
    auto part = [] { return double(pf::randomUInt32() % 99 + 1) / 100.0; };
    const double r = part(), g = part(), b = part();
    return KitColor::rgb(r, g, b, 1.0);
}

KitColor lightBlueExColor() { return KitColor::rgb(0.31, 0.6, 1.0); }
KitColor redExColor() { return KitColor::rgb(1.0, 0, 0); }
KitColor greenExColor() { return KitColor::rgb(0.31, 1.0, 0.31); }
KitColor blueExColor() { return KitColor::rgb(0, 0, 1.0); }
KitColor yellowExColor() { return KitColor::rgb(1.0, 1.0, 0.31); }
KitColor magentaExColor() { return KitColor::rgb(1.0, 0.31, 1.0); }
KitColor cyanExColor() { return KitColor::rgb(0, 1.0, 1.0); }
KitColor grayExColor() { return KitColor::rgb(0.5, 0.5, 0.5); }
KitColor blackExColor() { return KitColor::rgb(0, 0, 0); }
KitColor orangeExColor() { return KitColor::rgb(1.0, 0.4, 0); }
KitColor darkGreenExColor() { return KitColor::rgb(1.0, 0.4, 0); }
KitColor tealExColor() { return KitColor::rgb(0, 0.6, 0.6); }
KitColor tanExColor() { return KitColor::rgb(0.8, 0.6, 0.4); }
KitColor brownExColor() { return KitColor::rgb(0.6, 0.2, 0); }
KitColor violetExColor() { return KitColor::rgb(0.6, 0.2, 1.0); }
KitColor goldExColor() { return KitColor::rgb(1.0, 0.6, 0); }
KitColor darkBlueExColor() { return KitColor::rgb(0, 0, 0.53); }
KitColor pinkExColor() { return KitColor::rgb(1.0, 0.6, 0.8); }
KitColor lavenderExColor() { return KitColor::rgb(0.6, 0.6, 1.0); }
KitColor brickRedExColor() { return KitColor::rgb(0.6, 0, 0); }
KitColor peachExColor() { return KitColor::rgb(1.0, 0.6, 0.6); }
KitColor burgundyExColor() { return KitColor::rgb(0.6, 0, 0.2); }
KitColor grassGreenExColor() { return KitColor::rgb(0.6, 0.8, 0); }
KitColor ochreExColor() { return KitColor::rgb(0.6, 0.4, 0); }
KitColor purpleExColor() { return KitColor::rgb(0.4, 0, 0.4); }
KitColor lightGrayExColor() { return KitColor::rgb(0.73, 0.73, 0.73); }
KitColor charcoalExColor() { return KitColor::rgb(0.67, 0.64, 0.71); }
KitColor gridBlueExColor() { return KitColor::rgb(0.48, 0.73, 0.85); }
KitColor gridOrangeExColor() { return KitColor::rgb(1.0, 0.71, 0.42); }
KitColor fiestaExColor() { return KitColor::rgb(0.97, 0.35, 0.42); }
KitColor lightOliveExColor() { return KitColor::rgb(0.55, 0.65, 0.42); }
KitColor lipstickExColor() { return KitColor::rgb(0.81, 0.51, 0.71); }
KitColor cuteTealExColor() { return KitColor::rgb(0.51, 0.81, 0.76); }
KitColor sulphurExColor() { return KitColor::rgb(0.81, 0.81, 0.51); }
KitColor gridGreenExColor() { return KitColor::rgb(0.61, 0.87, 0.61); }
KitColor whiteExColor() { return KitColor::rgb(1.0, 1.0, 1.0); }

// ---- text output ----------------------------------------------------------------------------

std::optional<std::string> htmlRGBAHexString(const KitColor& color) {
    using uicolor_ex_detail::htmlByte;
    const auto& c = color.components();
    char out[16];
    if (c.size() == 4)
        std::snprintf(out, sizeof out, "#%02x%02x%02x%02x", htmlByte(c[0]), htmlByte(c[1]), htmlByte(c[2]),
                      htmlByte(c[3]));
    else if (c.size() == 3)
        std::snprintf(out, sizeof out, "#%02x%02x%02x%02x", htmlByte(c[0]), htmlByte(c[1]), htmlByte(c[2]), 255);
    else if (c.size() == 2)
        std::snprintf(out, sizeof out, "#%02x%02x%02x%02x", htmlByte(c[0]), htmlByte(c[0]), htmlByte(c[0]),
                      htmlByte(c[1]));
    else
        return std::nullopt;
    return std::string(out);
}

std::optional<std::string> htmlHexRGBString(const KitColor& color) {
    using uicolor_ex_detail::htmlByte;
    const auto& c = color.components();
    char out[16];
    if (c.size() == 4 || c.size() == 3)
        std::snprintf(out, sizeof out, "#%02x%02x%02x", htmlByte(c[0]), htmlByte(c[1]), htmlByte(c[2]));
    else if (c.size() == 2)
        std::snprintf(out, sizeof out, "#%02x%02x%02x", htmlByte(c[0]), htmlByte(c[0]), htmlByte(c[0]));
    else
        return std::nullopt;
    return std::string(out);
}

std::optional<std::string> htmlHexARGBString(const KitColor& color) {
    using uicolor_ex_detail::htmlByte;
    const auto& c = color.components();
    char out[16];
    if (c.size() == 4)
        std::snprintf(out, sizeof out, "#%02x%02x%02x%02x", htmlByte(c[3]), htmlByte(c[0]), htmlByte(c[1]),
                      htmlByte(c[2]));
    else if (c.size() == 3)
        std::snprintf(out, sizeof out, "#%02x%02x%02x%02x", 255, htmlByte(c[0]), htmlByte(c[1]), htmlByte(c[2]));
    else if (c.size() == 2)
        std::snprintf(out, sizeof out, "#%02x%02x%02x%02x", htmlByte(c[1]), htmlByte(c[0]), htmlByte(c[0]),
                      htmlByte(c[0]));
    else
        return std::nullopt;
    return std::string(out);
}

std::string hexStringFromColor(const KitColor& color) {
    using uicolor_ex_detail::component;
    auto byte = [&](std::size_t i) { return int(uicolor_ex_detail::clamp01(component(color, i)) * 255.0); };
    char out[16];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", byte(0), byte(1), byte(2));
    return out;
}

void setToContext(const KitColor& color, pf::graphics::GraphicsContext* context) {
    if (!context) return;
    context->setFillColor(color.color());
    context->setStrokeColor(color.color());
}
void setFullToContext(const KitColor& color, pf::graphics::GraphicsContext* context) { setToContext(color, context); }

// ---- model queries -----------------------------------------------------------------------------

std::int32_t qx_c_colorSpaceModel(const KitColor& color) { return std::int32_t(color.model()); }

std::string qx_c_colorSpaceString(std::int32_t model) {
    switch (model) {
        case -1: return "kCGColorSpaceModelUnknown";
        case 0: return "kCGColorSpaceModelMonochrome";
        case 1: return "kCGColorSpaceModelRGB";
        case 2: return "kCGColorSpaceModelCMYK";
        case 3: return "kCGColorSpaceModelLab";
        case 4: return "kCGColorSpaceModelDeviceN";
        case 5: return "kCGColorSpaceModelIndexed";
        case 6: return "kCGColorSpaceModelPattern";
        default: return "Not a valid color space";
    }
}
std::string qx_c_colorSpaceString(const KitColor& color) { return qx_c_colorSpaceString(qx_c_colorSpaceModel(color)); }

bool qx_c_canProvideRGBComponents(const KitColor& color) {
    return color.model() == ColorSpaceModel::RGB || color.model() == ColorSpaceModel::Monochrome;
}

bool qx_c_red(const KitColor& color, double* red, double* green, double* blue, double* alpha) {
    using uicolor_ex_detail::component;
    if (color.model() == ColorSpaceModel::RGB) {
        if (red) *red = component(color, 0);
        if (green) *green = component(color, 1);
        if (blue) *blue = component(color, 2);
        if (alpha) *alpha = component(color, 3);
        return true;
    }
    if (color.model() == ColorSpaceModel::Monochrome) {
        const double w = component(color, 0);
        if (red) *red = w;
        if (green) *green = w;
        if (blue) *blue = w;
        if (alpha) *alpha = component(color, 1);
        return true;
    }
    return false;
}

double qx_c_red(const KitColor& color) { return uicolor_ex_detail::component(color, 0); }
double qx_c_white(const KitColor& color) { return uicolor_ex_detail::component(color, 0); }
double qx_c_green(const KitColor& color) {
    return uicolor_ex_detail::component(color, color.model() == ColorSpaceModel::Monochrome ? 0 : 1);
}
double qx_c_blue(const KitColor& color) {
    return uicolor_ex_detail::component(color, color.model() == ColorSpaceModel::Monochrome ? 0 : 2);
}
double qx_c_alpha(const KitColor& color) { return color.alpha(); }

std::uint32_t qx_c_rgbHex(const KitColor& color) {
    if (!qx_c_red(color, nullptr, nullptr, nullptr, nullptr)) return 0;
    auto byte = [](double v) {
        return std::uint32_t(std::lround(float(uicolor_ex_detail::clamp01(v) * 255.0)));
    };
    return (byte(qx_c_red(color)) << 16) | (byte(qx_c_green(color)) << 8) | byte(qx_c_blue(color));
}

std::optional<std::vector<float>> qx_c_arrayFromRGBAComponents(const KitColor& color) {
    const auto c = uicolor_ex_detail::readRGBA(color);
    if (!c) return std::nullopt;
    return std::vector<float>{float(c->r), float(c->g), float(c->b), float(c->a)};
}

std::optional<std::string> qx_c_stringFromColor(const KitColor& color) {
    using uicolor_ex_detail::component;
    char out[96];
    if (color.model() == ColorSpaceModel::RGB) {
        std::snprintf(out, sizeof out, "{%0.3f, %0.3f, %0.3f, %0.3f}", component(color, 0), component(color, 1),
                      component(color, 2), component(color, 3));
        return std::string(out);
    }
    if (color.model() == ColorSpaceModel::Monochrome) {
        std::snprintf(out, sizeof out, "{%0.3f, %0.3f}", component(color, 0), component(color, 1));
        return std::string(out);
    }
    return std::nullopt;
}

std::string qx_c_hexStringFromColor(const KitColor& color) {
    char out[16];
    std::snprintf(out, sizeof out, "%06X", qx_c_rgbHex(color));
    return out;
}

std::optional<KitColor> qx_c_colorByLuminanceMapping(const KitColor& color) {
    const auto c = uicolor_ex_detail::readRGBA(color);
    if (!c) return std::nullopt;
    return KitColor::white(double(0.2126f) * c->r + double(0.7152f) * c->g + double(0.0722f) * c->b, c->a);
}

namespace uicolor_ex_detail {
template <class Op>
std::optional<KitColor> combine(const KitColor& color, double r, double g, double b, double a, Op op) {
    const auto c = readRGBA(color);
    if (!c) return std::nullopt;
    return KitColor::rgb(op(c->r, r), op(c->g, g), op(c->b, b), op(c->a, a));
}
double multiplyClamped(double x, double y) { return clamp01(x * y); }
double addClamped(double x, double y) { return clamp01(x + y); }
double lighten(double x, double y) { return std::max(x, y); }
double darken(double x, double y) { return std::min(x, y); }
}  // namespace uicolor_ex_detail

std::optional<KitColor> qx_c_colorByMultiplyingByRed(const KitColor& c, double r, double g, double b, double a) {
    return uicolor_ex_detail::combine(c, r, g, b, a, uicolor_ex_detail::multiplyClamped);
}
std::optional<KitColor> qx_c_colorByAddingRed(const KitColor& c, double r, double g, double b, double a) {
    return uicolor_ex_detail::combine(c, r, g, b, a, uicolor_ex_detail::addClamped);
}
std::optional<KitColor> qx_c_colorByLighteningToRed(const KitColor& c, double r, double g, double b, double a) {
    return uicolor_ex_detail::combine(c, r, g, b, a, uicolor_ex_detail::lighten);
}
std::optional<KitColor> qx_c_colorByDarkeningToRed(const KitColor& c, double r, double g, double b, double a) {
    return uicolor_ex_detail::combine(c, r, g, b, a, uicolor_ex_detail::darken);
}
std::optional<KitColor> qx_c_colorByMultiplyingBy(const KitColor& c, double f) {
    return qx_c_colorByMultiplyingByRed(c, f, f, f, 1.0);
}
std::optional<KitColor> qx_c_colorByAdding(const KitColor& c, double f) { return qx_c_colorByAddingRed(c, f, f, f, 0.0); }
std::optional<KitColor> qx_c_colorByLighteningTo(const KitColor& c, double f) {
    return qx_c_colorByLighteningToRed(c, f, f, f, 0.0);
}
std::optional<KitColor> qx_c_colorByDarkeningTo(const KitColor& c, double f) {
    return qx_c_colorByDarkeningToRed(c, f, f, f, 1.0);
}
std::optional<KitColor> qx_c_colorByMultiplyingByColor(const KitColor& c, const KitColor& other) {
    const auto o = uicolor_ex_detail::readRGBA(other);
    if (!o) return std::nullopt;
    return qx_c_colorByMultiplyingByRed(c, o->r, o->g, o->b, o->a);
}
std::optional<KitColor> qx_c_colorByAddingColor(const KitColor& c, const KitColor& other) {
    const auto o = uicolor_ex_detail::readRGBA(other);
    if (!o) return std::nullopt;
    return qx_c_colorByAddingRed(c, o->r, o->g, o->b, o->a);
}
std::optional<KitColor> qx_c_colorByLighteningToColor(const KitColor& c, const KitColor& other) {
    const auto o = uicolor_ex_detail::readRGBA(other);
    if (!o) return std::nullopt;
    return qx_c_colorByLighteningToRed(c, o->r, o->g, o->b, o->a);
}
std::optional<KitColor> qx_c_colorByDarkeningToColor(const KitColor& c, const KitColor& other) {
    const auto o = uicolor_ex_detail::readRGBA(other);
    if (!o) return std::nullopt;
    return qx_c_colorByDarkeningToRed(c, o->r, o->g, o->b, o->a);
}

// ---- readers -------------------------------------------------------------------------------------

KitColor qx_c_colorWithRGBHex(std::uint32_t hex) {
    return KitColor::rgb(((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, 1.0);
}

std::optional<KitColor> qx_c_colorWithHexString(std::string_view text) {
    bool found = false;
    const std::uint32_t v = uicolor_ex_detail::leadingHex(text, &found);
    if (!found) return std::nullopt;
    return qx_c_colorWithRGBHex(v);
}

std::optional<KitColor> qx_c_colorWithString(std::string_view text) {
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    auto number = [&](float* out) {
        skip();
        const std::string rest(text.substr(i));
        char* end = nullptr;
        const float v = std::strtof(rest.c_str(), &end);
        if (end == rest.c_str()) return false;
        i += std::size_t(end - rest.c_str());
        *out = v;
        return true;
    };
    skip();
    if (i >= text.size() || text[i] != '{') return std::nullopt;
    ++i;
    std::vector<float> values(1);
    if (!number(&values[0])) return std::nullopt;
    for (;;) {
        skip();
        if (i < text.size() && text[i] == '}') {
            ++i;
            break;
        }
        if (values.size() == 4 || i >= text.size() || text[i] != ',') return std::nullopt;
        ++i;
        float v;
        if (!number(&v)) return std::nullopt;
        values.push_back(v);
    }
    skip();
    if (i != text.size()) return std::nullopt;
    if (values.size() == 4) return KitColor::rgb(values[0], values[1], values[2], values[3]);
    if (values.size() == 2) return KitColor::white(values[0], values[1]);
    return std::nullopt;
}

std::string_view qx_c_colorNameTable() { return uicolor_ex_detail::kColorNames; }

std::optional<KitColor> qx_c_searchForColorByName(std::string_view name) {
    const std::string pattern = "," + std::string(name) + "#";
    const std::string_view table = qx_c_colorNameTable();
    const auto at = table.find(pattern);
    if (at == std::string_view::npos) return std::nullopt;
    bool found = false;
    const std::uint32_t v = uicolor_ex_detail::leadingHex(table.substr(at + pattern.size()), &found);
    if (!found) return std::nullopt;
    return qx_c_colorWithRGBHex(v);
}

std::optional<KitColor> qx_c_colorWithName(std::string_view name) {
    auto& cache = uicolor_ex_detail::nameCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    if (auto it = cache.entries.find(name); it != cache.entries.end()) return it->second;
    ++cache.searches;
    auto result = qx_c_searchForColorByName(name);
    cache.entries.emplace(std::string(name), result);
    return result;
}

std::size_t qx_c_colorNameSearchCount() {
    auto& cache = uicolor_ex_detail::nameCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    return cache.searches;
}

KitColor qx_c_randomColor() {
    auto part = [] { return double(pf::randomUInt32() & 0x7fffffffu) / 2147483647.0; };
    const double r = part(), g = part(), b = part();
    return KitColor::rgb(r, g, b, 1.0);
}

std::uint32_t PV_hexValueToUnsigned(std::string_view text) { return uicolor_ex_detail::leadingHex(text); }

std::optional<KitColor> PV_colorWithHexString(std::string_view text, double alpha) {
    if (text.empty()) return std::nullopt;
    std::string s(text);
    if (s[0] != '#') s.insert(0, "#");
    if (s.size() == 4) s = std::string{'#', s[1], s[1], s[2], s[2], s[3], s[3]};
    if (s.size() != 7) return std::nullopt;
    auto pair = [&](std::size_t at) {
        const std::string p = s.substr(at, 2);
        const bool hex = std::all_of(p.begin(), p.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        return hex ? PV_hexValueToUnsigned("0x" + p) : 0u;
    };
    return KitColor::rgb(pair(1) / 255.0, pair(3) / 255.0, pair(5) / 255.0, alpha);
}
std::optional<KitColor> PV_colorWithHexString(std::string_view text) { return PV_colorWithHexString(text, 1.0); }

const QXHexColorBlock& HEX() {
    static const QXHexColorBlock block = [](std::string_view text) { return PV_colorWithHexString(text); };
    return block;
}

}  // namespace yw
