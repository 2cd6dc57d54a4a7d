#pragma once
// Colour extensions: component access, constructors from numbers and
// hexadecimal text, HTML hexadecimal printing, colour-model queries, component
// arithmetic, the brace text form and the CSS colour keywords (with a name
// cache). Colours are immutable values, so everything here is callable from
// any thread; the name cache serialises its own lookups.
//
// KitColor keeps the colour model and the stored components the operations
// depend on: an RGB colour stores red, green, blue, alpha; a grey-scale colour
// white, alpha. It converts from and to pf::graphics::Color.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/Color.h"

namespace pf::graphics {
class GraphicsContext;
}

namespace yw {

// The colour-space model numbers.
enum class ColorSpaceModel : std::int32_t {
    Unknown = -1,
    Monochrome = 0,
    RGB = 1,
    CMYK = 2,
    Lab = 3,
    DeviceN = 4,
    Indexed = 5,
    Pattern = 6,
};

class KitColor {
public:
    KitColor() : KitColor(pf::graphics::Color::clear()) {}
    // An RGB colour of four components.
    KitColor(const pf::graphics::Color& color);  // NOLINT: colours convert freely
    static KitColor rgb(double red, double green, double blue, double alpha = 1.0);
    static KitColor white(double white, double alpha = 1.0);
    // Any model with its stored components (alpha last), e.g. a CMYK colour of five.
    static KitColor withComponents(ColorSpaceModel model, std::vector<double> components);

    ColorSpaceModel model() const { return model_; }
    const std::vector<double>& components() const { return components_; }
    std::size_t componentCount() const { return components_.size(); }
    double alpha() const { return components_.empty() ? 1.0 : components_.back(); }
    // As drawn: grey-scale spreads white over red, green and blue; other models
    // without RGB components give clear.
    pf::graphics::Color color() const;
    operator pf::graphics::Color() const { return color(); }  // NOLINT

    bool operator==(const KitColor&) const = default;

private:
    KitColor(ColorSpaceModel model, std::vector<double> components)
        : model_(model), components_(std::move(components)) {}
    ColorSpaceModel model_ = ColorSpaceModel::RGB;
    std::vector<double> components_;
};

// ---- component access -----------------------------------------------------------------
// Stored components 0…3 (for four-component colours); a null pointer is skipped.
void getRGBAValue(const KitColor& color, double* red, double* green, double* blue, double* alpha);
double getRedValue(const KitColor& color);
double getGreenValue(const KitColor& color);
double getBlueValue(const KitColor& color);
double getAlphaValue(const KitColor& color);
bool isNull(const KitColor& color);
void printRGBA(const KitColor& color);
void colorDebugLog(const KitColor& color);

// ---- constructors ---------------------------------------------------------------------
KitColor createCGColorRefByRGB(double red, double green, double blue, double alpha);
KitColor colorFromRGBFloat(double red, double green, double blue, double alpha);
KitColor colorFromRGBIntegers(std::int64_t red, std::int64_t green, std::int64_t blue, std::int64_t alpha);
KitColor colorWithAlpha(const KitColor& color, double alpha);
KitColor colorWithHexValue(std::uint64_t value, double alpha);
KitColor colorWithRGBHex(std::uint32_t value);
KitColor qx_colorWithHexRGBString(std::string_view text);
KitColor qx_colorWithString(std::string_view text);
KitColor colorWithARGBString(std::string_view text);
KitColor getRandomColor();

// The named colours.
KitColor lightBlueExColor();
KitColor redExColor();
KitColor greenExColor();
KitColor blueExColor();
KitColor yellowExColor();
KitColor magentaExColor();
KitColor cyanExColor();
KitColor grayExColor();
KitColor blackExColor();
KitColor orangeExColor();
KitColor darkGreenExColor();
KitColor tealExColor();
KitColor tanExColor();
KitColor brownExColor();
KitColor violetExColor();
KitColor goldExColor();
KitColor darkBlueExColor();
KitColor pinkExColor();
KitColor lavenderExColor();
KitColor brickRedExColor();
KitColor peachExColor();
KitColor burgundyExColor();
KitColor grassGreenExColor();
KitColor ochreExColor();
KitColor purpleExColor();
KitColor lightGrayExColor();
KitColor charcoalExColor();
KitColor gridBlueExColor();
KitColor gridOrangeExColor();
KitColor fiestaExColor();
KitColor lightOliveExColor();
KitColor lipstickExColor();
KitColor cuteTealExColor();
KitColor sulphurExColor();
KitColor gridGreenExColor();
KitColor whiteExColor();

// ---- text output ----------------------------------------------------------------------
// Components are clamped to 0…1 before printing, so each prints two digits.
std::optional<std::string> htmlRGBAHexString(const KitColor& color);
std::optional<std::string> htmlHexRGBString(const KitColor& color);
std::optional<std::string> htmlHexARGBString(const KitColor& color);
std::string hexStringFromColor(const KitColor& color);

// Sets the context's fill and stroke colour; nothing for a null context.
void setToContext(const KitColor& color, pf::graphics::GraphicsContext* context);
void setFullToContext(const KitColor& color, pf::graphics::GraphicsContext* context);

// ---- model queries and components ---------------------------------------------------------
std::int32_t qx_c_colorSpaceModel(const KitColor& color);
std::string qx_c_colorSpaceString(const KitColor& color);
std::string qx_c_colorSpaceString(std::int32_t model);
bool qx_c_canProvideRGBComponents(const KitColor& color);
bool qx_c_red(const KitColor& color, double* red, double* green, double* blue, double* alpha);
double qx_c_red(const KitColor& color);
double qx_c_green(const KitColor& color);
double qx_c_blue(const KitColor& color);
double qx_c_white(const KitColor& color);
double qx_c_alpha(const KitColor& color);
std::uint32_t qx_c_rgbHex(const KitColor& color);
std::optional<std::vector<float>> qx_c_arrayFromRGBAComponents(const KitColor& color);
std::optional<std::string> qx_c_stringFromColor(const KitColor& color);
std::string qx_c_hexStringFromColor(const KitColor& color);
std::optional<KitColor> qx_c_colorByLuminanceMapping(const KitColor& color);

std::optional<KitColor> qx_c_colorByMultiplyingByRed(const KitColor& c, double r, double g, double b, double a);
std::optional<KitColor> qx_c_colorByAddingRed(const KitColor& c, double r, double g, double b, double a);
std::optional<KitColor> qx_c_colorByLighteningToRed(const KitColor& c, double r, double g, double b, double a);
std::optional<KitColor> qx_c_colorByDarkeningToRed(const KitColor& c, double r, double g, double b, double a);
std::optional<KitColor> qx_c_colorByMultiplyingBy(const KitColor& c, double f);
std::optional<KitColor> qx_c_colorByAdding(const KitColor& c, double f);
std::optional<KitColor> qx_c_colorByLighteningTo(const KitColor& c, double f);
std::optional<KitColor> qx_c_colorByDarkeningTo(const KitColor& c, double f);
std::optional<KitColor> qx_c_colorByMultiplyingByColor(const KitColor& c, const KitColor& other);
std::optional<KitColor> qx_c_colorByAddingColor(const KitColor& c, const KitColor& other);
std::optional<KitColor> qx_c_colorByLighteningToColor(const KitColor& c, const KitColor& other);
std::optional<KitColor> qx_c_colorByDarkeningToColor(const KitColor& c, const KitColor& other);

// ---- class-level readers ------------------------------------------------------------------
KitColor qx_c_colorWithRGBHex(std::uint32_t hex);
std::optional<KitColor> qx_c_colorWithHexString(std::string_view text);
std::optional<KitColor> qx_c_colorWithString(std::string_view text);
// The CSS keyword (lower case, whole word); a miss is cached too.
std::optional<KitColor> qx_c_colorWithName(std::string_view name);
std::optional<KitColor> qx_c_searchForColorByName(std::string_view name);
// How many times the table was searched (the cache answers the rest).
std::size_t qx_c_colorNameSearchCount();
KitColor qx_c_randomColor();
std::optional<KitColor> PV_colorWithHexString(std::string_view text, double alpha);
std::optional<KitColor> PV_colorWithHexString(std::string_view text);
std::uint32_t PV_hexValueToUnsigned(std::string_view text);
// The one shared block: hexadecimal text to a colour.
using QXHexColorBlock = std::function<std::optional<KitColor>(std::string_view)>;
const QXHexColorBlock& HEX();

// The colour-name table: ",name#rrggbb" entries of the 147 CSS keywords.
std::string_view qx_c_colorNameTable();

}  // namespace yw
