#pragma once
// Image effects: colour and gradient images, tinting with a blend mode,
// colourising, grey scale, opacity, contrast inversion, per-pixel filters with
// a driver, 5×5 convolutions, colour-model conversions, a quick box blur and
// the blur-with-tint effects for frosted backgrounds. Blend modes become cairo
// operators; blurs, matrices and kernels are plain loops over RGBA bytes
// (offsets 0, 1, 2 red, green, blue; 3 alpha). Every operation answers a new
// image. Any thread.
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "graphics/Image.h"
#include "YWKit/UI/Category/UIColor+EX.h"

namespace yw {

// The platform's blend modes, by number.
enum class CGBlendMode : std::int32_t {
    Normal = 0, Multiply, Screen, Overlay, Darken, Lighten, ColorDodge, ColorBurn, SoftLight, HardLight,
    Difference, Exclusion, Hue, Saturation, Color, Luminosity, Clear, Copy, SourceIn, SourceOut, SourceAtop,
    DestinationOver, DestinationIn, DestinationOut, DestinationAtop, XOR, PlusDarker, PlusLighter,
};

struct rgb_color {
    double r = 0, g = 0, b = 0;
};
struct hsv_color {
    double hue = 0, sat = 0, val = 0;
};

// Colour and gradient images.
pf::graphics::Image YWImageWithColor(const KitColor& color);
pf::graphics::Image YWImageWithColor(const KitColor& color, pf::Size size);
pf::graphics::Image YWImageWithColor(const KitColor& color, pf::Rect rect);
pf::graphics::Image YWImageWithGradient(const pf::graphics::Image& image, const KitColor& startColor,
                                        const KitColor& endColor);

// Tinting and colouring.
pf::graphics::Image qx_imageWithTintColor(const pf::graphics::Image& image, const KitColor& color);
pf::graphics::Image qx_imageWithTintColor(const pf::graphics::Image& image, const KitColor& color,
                                          CGBlendMode blendMode);
// How many times the last tint drew the image (1 for destination-in, else 2).
int qx_lastTintDrawCount();
pf::graphics::Image imageByColourising(const pf::graphics::Image& image, const KitColor& color);
pf::graphics::Image colorizeImageEx(const pf::graphics::Image& image, const KitColor& color);
pf::graphics::Image imageBlendWhiteColor(const pf::graphics::Image& image, float alpha);
std::optional<pf::graphics::Image> colorizeImage(const pf::graphics::Image& image, const KitColor& color);
std::optional<pf::graphics::Image> imageAsGreyscale(const pf::graphics::Image& image, double level);
pf::graphics::Image setAlpha(const pf::graphics::Image& image, double alpha);
pf::graphics::Image invertContrast(const pf::graphics::Image& image);

// Colour models.
hsv_color HSVfromRGB(rgb_color rgb);
// rgb and hsl point at three doubles each; hue as a fraction of a turn.
void RGB2HSL(const double* rgb, double* hsl);
float Hue2RGB(double p, double q, double h);

// Pixel filters: change the pixel at byte offset in place.
using QXPixelFilter = void (*)(std::uint8_t* pixels, std::int32_t offset, const void* context);
pf::graphics::Image applyFilter(const pf::graphics::Image& image, QXPixelFilter filter, const void* context);
void filterOpacity(std::uint8_t* pixels, std::int32_t offset, const void* context);     // double
void filterBrightness(std::uint8_t* pixels, std::int32_t offset, const void* context);  // double
void filterSaturation(std::uint8_t* pixels, std::int32_t offset, const void* context);  // double
void filterContrast(std::uint8_t* pixels, std::int32_t offset, const void* context);    // double
void filterPosterize(std::uint8_t* pixels, std::int32_t offset, const void* context);   // double
void filterDesaturate(std::uint8_t* pixels, std::int32_t offset, const void* context);  // none
void filterInvert(std::uint8_t* pixels, std::int32_t offset, const void* context);      // none
void filterTint(std::uint8_t* pixels, std::int32_t offset, const void* context);        // 8 bytes
void filterOverlay(std::uint8_t* base, const std::uint8_t* overlay, std::int32_t offset);
float calcOverlay(float a, float b);

// Convolution: odd rows and columns, all rows as long as the first.
using QXKernel = std::vector<std::vector<double>>;
pf::graphics::Image applyConvolution(const pf::graphics::Image& image, const QXKernel& kernel);
pf::graphics::Image sharpen(const pf::graphics::Image& image);
pf::graphics::Image edgeEnhance(const pf::graphics::Image& image);
pf::graphics::Image edgeDetect(const pf::graphics::Image& image);
pf::graphics::Image emboss(const pf::graphics::Image& image);

// Blurs.
// The odd box size blurredImage uses for an amount.
int blurredImageBoxSize(double amount);
pf::graphics::Image blurredImage(const pf::graphics::Image& image, double amount);
// One box convolution (size × size, edge extension) over RGBA rows of width × 4 bytes.
void boxConvolve(const std::uint8_t* in, std::uint8_t* out, int width, int height, int size);
// The box size of the three-box Gaussian for a radius in pixels.
int gaussianBoxSize(double radiusPixels);
std::optional<pf::graphics::Image> applyBlurWithRadius(const pf::graphics::Image& image, double radius,
                                                       const std::optional<KitColor>& tintColor,
                                                       double saturationDeltaFactor,
                                                       const std::optional<pf::graphics::Image>& maskImage);
std::optional<pf::graphics::Image> applyLightEffect(const pf::graphics::Image& image);
std::optional<pf::graphics::Image> applyExtraLightEffect(const pf::graphics::Image& image);
std::optional<pf::graphics::Image> applyDarkEffect(const pf::graphics::Image& image);
std::optional<pf::graphics::Image> applyTintEffectWithColor(const pf::graphics::Image& image, const KitColor& color);

}  // namespace yw
