#pragma once
// RBUtils: how an opened article is shown. Open types: 0 the reader loads
// the web page, 1 the reader shows the stored content, 2 the in-app
// browser, 3 the system browser.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/sources/manager/RBSourceAggregateItem.h"
#include "foundation/geometry/Geometry.h"
#include "graphics/Color.h"
#include "graphics/Image.h"

namespace lunvex {

class RBUtils {
public:
    RBUtils() = delete;

    static std::int64_t _AutoCalcOpenType(std::int64_t readType, std::int64_t browserType,
                                          const std::optional<std::string>& modelUrl, std::int64_t modelContentLen,
                                          std::int64_t extractLen, std::int64_t modelContentLenMin,
                                          std::int64_t extractLenMin, bool orginal);
    // [read type, browser type] of the aggregate when given, else of the source.
    static std::array<std::int64_t, 2> _AutoCalcAggregate(const RBSourceAggregateItemPtr& aggregate,
                                                          const RBSourceItemPtr& source);
    static std::int64_t _AutoCalcAggregate(const RBSourceAggregateItemPtr& aggregate, const RBSourceItemPtr& source,
                                           const std::optional<std::string>& modelUrl, std::int64_t modelContentLen,
                                           std::int64_t extractLen, bool orginal);
    static std::int64_t _calcOpenTypeFromReadType(std::int64_t readType, std::int64_t browserType,
                                                  const std::optional<std::string>& modelUrl,
                                                  std::int64_t modelContentLen, bool orginal);
    // "in-app browser", "system browser" or "automatic".
    static std::string browserTypeText(std::int64_t browserType);

    // ---- images
    enum Corner : unsigned { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };
    enum class LineJoin { Miter, Round, Bevel };
    // A QR code of the text, 9 pixels a module, with the application icon
    // "qrappicon" drawn at iconSize in its middle when that image exists.
    // None without a text or for a text too long for a code.
    static std::optional<pf::graphics::Image> rqImage(pf::Size iconSize, const std::optional<std::string>& text);
    // The same with the icon given (none: the plain code).
    static std::optional<pf::graphics::Image> rqImage(pf::Size iconSize, const std::optional<std::string>& text,
                                                      const std::optional<pf::graphics::Image>& icon);
    // Redrawn at a size; none for a width or height of 0 or less.
    static std::optional<pf::graphics::Image> image(const pf::graphics::Image& image, pf::Size size);
    // All corners rounded, miter joins.
    static pf::graphics::Image image(const pf::graphics::Image& image, double radius, double borderWidth,
                                     const std::optional<pf::graphics::Color>& borderColor);
    // The chosen corners rounded, with an optional border; a border of half
    // the shorter side or more leaves a transparent image.
    static pf::graphics::Image image(const pf::graphics::Image& image, double radius, unsigned corners,
                                     double borderWidth, const std::optional<pf::graphics::Color>& borderColor,
                                     LineJoin borderLineJoin);
};

}  // namespace lunvex
