#include "app/ui/views/QXTextField.h"

#include "app/settings/Settings.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"

namespace lunvex::ui {

void QXTextField::setCannotBecomeFirstResponder(bool cannot) {
    if (cannot == cannotBecomeFirstResponder_) return;
    cannotBecomeFirstResponder_ = cannot;
    if (cannot) pf::log::write("cannotBecomeFirstResponder");
}

void QXTextField::setPlaceHolderColor(std::optional<pf::graphics::Color> color) {
    if (color == placeHolderColor_) return;
    placeHolderColor_ = color;
    setPlaceholderColor(placeholderColorShown());
}

pf::graphics::Color QXTextField::placeholderColorShown() const {
    if (placeHolderColor_) return *placeHolderColor_;
    auto settings = Settings::set();
    if (auto grey = settings ? settings->foregroundGrayColor() : nullptr)
        return pf::graphics::Color(grey->red, grey->green, grey->blue, grey->alpha);
    return pf::graphics::Color(0.5, 0.5, 0.5, 1);
}

bool QXTextField::becomeFirstResponder() {
    if (cannotBecomeFirstResponder_) return false;
    return pf::ui::TextField::becomeFirstResponder();
}

pf::Dictionary QXTextField::encode() const {
    pf::Dictionary archive;
    archive.set("cannotBecomeFirstResponder", pf::Value(cannotBecomeFirstResponder_));
    archive.set("otherEditing", pf::Value(otherEditing));
    archive.set("readerMode", pf::Value(readerMode));
    if (placeHolderColor_) {
        const auto& c = *placeHolderColor_;
        archive.set("placeHolderColor", pf::Value(pf::Array{c.red(), c.green(), c.blue(), c.alpha()}));
    }
    return archive;
}

void QXTextField::decode(const pf::Dictionary& archive) {
    setCannotBecomeFirstResponder(archive.get("cannotBecomeFirstResponder").boolValue());
    otherEditing = archive.get("otherEditing").boolValue();
    readerMode = archive.get("readerMode").boolValue();
    const pf::Value& color = archive.get("placeHolderColor");
    if (color.isArray() && color.asArray().size() == 4) {
        const auto& a = color.asArray();
        setPlaceHolderColor(pf::graphics::Color(a[0].doubleValue(), a[1].doubleValue(), a[2].doubleValue(), a[3].doubleValue()));
    } else {
        setPlaceHolderColor(std::nullopt);
    }
}

std::int64_t QXTextField::curOffset() const {
    const auto& range = selectedTextRange();
    return range ? range->location : 0;
}

void QXTextField::makeOffset(std::int64_t n) {
    const std::int64_t length = pf::text::length(text());
    const auto& range = selectedTextRange();
    // From the end of the text, by n plus the (non-positive) distance from there to the selection's end.
    const std::int64_t fromEnd = n + ((range ? range->end() : length) - length);
    const std::int64_t target = length + fromEnd;
    if (target < 0 || target > length) {
        setSelectedTextRange(std::nullopt);
        return;
    }
    setSelectedTextRange(pf::ui::TextRange{target, 0});
}

void QXTextField::makeOffsetFromBeginning(std::int64_t n) {
    setSelectedTextRange(pf::ui::TextRange{0, 0});
    makeOffset(n);
}

}  // namespace lunvex::ui
