// The class-level metrics of the news item view: fonts, grid image sizes,
// text heights and the cached row height.
#include <charconv>
#include <cmath>
#include <limits>

#include "app/feeds/model/QXEModel.h"
#include "app/ui/articles/cells/QXEObjectView.h"
#include "graphics/TextMeasurer.h"

namespace lunvex::ui {

pf::graphics::Font QXEObjectView::titleFont() { return pf::graphics::Font::systemFont(18); }
pf::graphics::Font QXEObjectView::descFont() { return pf::graphics::Font::systemFont(15); }
pf::graphics::Font QXEObjectView::bottomFont() { return pf::graphics::Font::systemFont(13); }

pf::Size QXEObjectView::CELLImgCount(long count, float spacingMin, float imgWidth, float imgHeight, float maxWidth,
                                     float wh) {
    if (count <= 0) return {};
    const float spacing = spacingMin > 0 ? spacingMin : 0;
    const float available = maxWidth - float(count - 1) * spacing;
    if (available <= 0 || wh <= 0) return {};
    float w = std::min(imgWidth, std::floor(available / float(count)));
    float h = std::floor(w / wh);
    if (h > imgHeight) {
        w = std::floor(wh * imgHeight);
        h = imgHeight;
    }
    return {std::floor(w), std::floor(h)};
}

pf::Size QXEObjectView::CELLImgSizeForMaxWidth(double maxWidth, bool heightModal) {
    if (heightModal) return CELLImgCount(4, 2, 124, 124.0f / 0.75f, float(maxWidth), 0.75f);
    const float wh = 190.0f / 124.0f;
    return CELLImgCount(3, 2, 124, 124.0f / wh, float(maxWidth), wh);
}

double QXEObjectView::LabelHeight(const std::string& text, const pf::graphics::Font& font, double width) {
    if (text.empty()) return 0;
    pf::graphics::TextMeasurer measurer(pf::AttributedString(text), width, font);
    const double measured = measurer.size().height;
    return std::ceil(float(std::max(0.0, std::ceil(measured) + 1)));
}

std::string QXEObjectView::cacheKey(bool noImage, bool noDesc, bool noSubDesc, double width) {
    std::string key;
    if (noImage) key += "_NI";
    if (noDesc) key += "_ND";
    if (noSubDesc) key += "_NS";
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, width).ptr;
    key += "_";
    key.append(buffer, end);
    return key;
}

double QXEObjectView::CellHeightFor(const QXEModelItemPtr& item, double width) {
    return CellHeightFor(item, false, false, false, width);
}

double QXEObjectView::CellHeightFor(const QXEModelItemPtr& item, bool noImage, bool noDesc, bool noSubDesc,
                                    double width) {
    if (!item) return 0;
    const std::string key = cacheKey(noImage, noDesc, noSubDesc, width);
    // Only the stored article keeps a cache; other items measure each time.
    auto* model = dynamic_cast<QXEModel*>(item.get());
    if (model) {
        if (const auto* cached = model->cacheLayouts().find(key); cached && cached->isNumber()) {
            const float value = float(cached->doubleValue());
            if (value > 21) return double(value);
        }
    }
    const auto content = QXEObjectContent::from(*item, {noImage, noDesc, noSubDesc});
    const double height = double(std::ceil(float(QXEObjectRowHeight(content, width))));
    if (model) model->cacheLayouts().set(key, pf::Value(height));
    return height;
}

}  // namespace lunvex::ui
