#include "ui/Label.h"

#include <algorithm>
#include <cmath>

#include "graphics/TextMeasurer.h"
#include "ui/MainThread.h"
#include "ui/ViewPeer.h"

namespace pf::ui {

std::unique_ptr<ViewPeer> makeLabelPeer(Label& label);

void Label::setText(std::string text) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), text] { self->setText(text); });
    text_ = std::move(text);
    attributed_.reset();
    notifyPeer(ViewChange::Content);
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    attributed_ = std::move(text);
    text_ = attributed_ ? attributed_->string() : std::string();
    notifyPeer(ViewChange::Content);
}

void Label::setFont(graphics::Font font) {
    font_ = std::move(font);
    notifyPeer(ViewChange::Content);
}

void Label::setTextColor(std::optional<graphics::Color> color) {
    color_ = color;
    notifyPeer(ViewChange::Content);
}

void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    notifyPeer(ViewChange::Content);
}

void Label::setNumberOfLines(int lines) {
    lines_ = std::max(0, lines);
    notifyPeer(ViewChange::Content);
}

Size Label::sizeThatFits(Size size) const {
    graphics::TextMeasurer m(attributed_ ? *attributed_ : AttributedString(text_), lines_ == 1 ? 0 : size.width,
                             font_);
    Size s = m.size();
    if (size.width > 0) s.width = std::min(s.width, size.width);
    return {std::ceil(s.width), std::ceil(s.height)};
}

std::unique_ptr<ViewPeer> Label::makePeer() { return makeLabelPeer(*this); }

}  // namespace pf::ui
