#pragma once
// pf::ui::Label: one or more lines of text (a GtkLabel peer). Main thread only.
#include <optional>
#include <string>

#include "foundation/attributed/AttributedString.h"
#include "graphics/Font.h"
#include "ui/View.h"

namespace pf::ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

class Label : public View {
public:
    explicit Label(Rect frame = {}, std::string text = {}) : View(frame), text_(std::move(text)) {}
    std::string className() const override { return "UILabel"; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(std::optional<AttributedString> text);
    const graphics::Font& font() const { return font_; }
    void setFont(graphics::Font font);
    std::optional<graphics::Color> textColor() const { return color_; }
    void setTextColor(std::optional<graphics::Color> color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // 0 means as many as needed.
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines);

    Size sizeThatFits(Size size) const override;

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    std::string text_;
    std::optional<AttributedString> attributed_;
    graphics::Font font_ = graphics::Font::systemFont(13);
    std::optional<graphics::Color> color_;
    TextAlignment alignment_ = TextAlignment::Natural;
    int lines_ = 1;
};

}  // namespace pf::ui
