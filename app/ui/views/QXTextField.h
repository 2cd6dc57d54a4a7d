#pragma once
// QXTextField: the address header's text field. It can refuse the key
// focus, can count as editing while the editing happens elsewhere, and
// keeps a placeholder colour (the theme's grey text when unset). Its flags
// and colour go into and come out of an archive dictionary. Main thread.
#include <cstdint>
#include <optional>

#include "foundation/value/Dictionary.h"
#include "graphics/Color.h"
#include "ui/Controls.h"

namespace lunvex::ui {

class QXTextField : public pf::ui::TextField {
public:
    using pf::ui::TextField::TextField;
    std::string className() const override { return "QXTextField"; }

    bool cannotBecomeFirstResponder() const { return cannotBecomeFirstResponder_; }
    void setCannotBecomeFirstResponder(bool cannot);
    bool otherEditing = false;
    bool readerMode = false;
    const std::optional<pf::graphics::Color>& placeHolderColor() const { return placeHolderColor_; }
    void setPlaceHolderColor(std::optional<pf::graphics::Color> color);
    // The colour the placeholder is drawn in.
    pf::graphics::Color placeholderColorShown() const;

    bool isUIEditing() const { return isFirstResponder() || otherEditing; }
    bool becomeFirstResponder() override;

    // Caret offsets in UTF-16 units. curOffset: from the text's start to the
    // selection's start (0 without one). makeOffset: the caret n after the
    // selection's end (the text's end without one); a target outside the
    // text leaves no selection. makeOffsetFromBeginning: the caret n after
    // the text's start.
    std::int64_t curOffset() const;
    void makeOffset(std::int64_t n);
    void makeOffsetFromBeginning(std::int64_t n);

    pf::Dictionary encode() const;
    void decode(const pf::Dictionary& archive);

private:
    bool cannotBecomeFirstResponder_ = false;
    std::optional<pf::graphics::Color> placeHolderColor_;
};

}  // namespace lunvex::ui
