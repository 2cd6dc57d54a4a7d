#pragma once
// The frames of the news item view, computed from the values one row shows
// and the view's width, without a view. The view places its subviews from
// this result, and the row height the lists ask for is the content height
// this result reaches, so a row is always exactly as tall as its laid-out
// content. Text is measured with Pango in the view's fonts. Any thread.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/geometry/Geometry.h"
#include "foundation/value/Dictionary.h"

namespace lunvex {
class QXEModelProtocol;
}

namespace lunvex::ui {

// The hide options of a list.
struct QXEObjectOptions {
    bool noImage = false;
    bool noDesc = false;
    bool noSubDesc = false;
};

// What one layout pass reads of an item.
struct QXEObjectContent {
    std::int64_t layoutType = 0;
    std::string title;  // the display title
    std::string desc;   // empty when the item or the list hides it
    bool shouldShowDesc = false;
    // Left, middle and right bottom label values before duplicates are dropped.
    std::array<std::string, 3> labels;
    bool photoModal = false;
    // The item's three image addresses ("" when absent).
    std::array<std::string, 3> imageURLs;
    bool noImage = false;

    // The values of an item under the options; binder values, when given,
    // replace the item's own bottom labels.
    static QXEObjectContent from(QXEModelProtocol& item, const QXEObjectOptions& options,
                                 const std::optional<pf::Dictionary>& bindValues = std::nullopt);
};

enum class QXEObjectArrangement { Text, Image, Photo };

// Text alignment of a bottom label: left 0, centre 1, right 2.
enum class QXELabelAlignment { Left = 0, Center = 1, Right = 2 };

struct QXEObjectGeometry {
    QXEObjectArrangement arrangement = QXEObjectArrangement::Text;
    std::int64_t layoutType = 0;
    // The content area in the view; every other frame is in its coordinates.
    pf::Rect content;
    pf::Size imageSize;  // iw × ih of the layout type
    pf::Rect title;
    bool descShown = false;
    pf::Rect desc;
    // Left, middle, right image views.
    std::array<bool, 3> imageShown{};
    std::array<pf::Rect, 3> images{};
    std::array<std::string, 3> imageURL;  // the address each shown view loads
    std::array<int, 3> imageIndex{-1, -2, -3};
    std::array<bool, 3> maskOn{};       // curved corners on
    std::array<unsigned, 3> corners{};  // corner bits 1 tl, 2 tr, 4 bl, 8 br
    bool verticalPlaceholder = false;
    // Bottom labels after duplicates are dropped, and which are shown.
    std::array<std::string, 3> labels;
    std::array<bool, 3> labelShown{};
    int labelCount = 0;
    // The three slots, and for each label the slot it takes (-1: none).
    std::array<pf::Rect, 3> slots{};
    std::array<int, 3> labelSlot{-1, -1, -1};
    std::array<QXELabelAlignment, 3> labelAlignment{};
    // The content height this layout needs: the lowest shown part plus the
    // arrangement's inset. Equal to content.size.height in a row of the
    // height rowHeight answers.
    double neededContentHeight = 0;
    // The part of it below the lowest shown part: 4 under a side image, 8
    // under a row of pictures without labels, else 0.
    double bottomInset = 0;
};

// Layout constants (points).
inline constexpr double kQXEContentX = 12;
inline constexpr double kQXEContentY = 16;
inline constexpr double kQXEBottomLabelHeight = 21;

// One layout pass for a view of width × height.
QXEObjectGeometry QXEObjectLayout(const QXEObjectContent& content, double width, double height);
// The view height at which the layout's content exactly fits (the least
// height whose layout needs no more than it has).
double QXEObjectRowHeight(const QXEObjectContent& content, double width);

}  // namespace lunvex::ui
