#pragma once
// RBTViewBGView: the themed background behind a list's rows. It shows its
// given colour, or, in bottom mode, the bottom colour instead; each change
// that alters a value paints the colour then in force. Main thread.
#include <optional>
#include <string>

#include "graphics/Color.h"
#include "ui/View.h"

namespace lunvex::ui {

class RBTViewBGView : public pf::ui::View {
public:
    using pf::ui::View::View;
    std::string className() const override { return "RBTViewBGView"; }

    const std::optional<pf::graphics::Color>& bkbackgroundColor() const { return bk_; }
    // The colour outside bottom mode (the view's background setter of the list).
    void setBkbackgroundColor(std::optional<pf::graphics::Color> color);
    const std::optional<pf::graphics::Color>& lybackgroundColor() const { return ly_; }
    void setLybackgroundColor(std::optional<pf::graphics::Color> color);
    bool bottomModel() const { return bottomModel_; }
    void setBottomModel(bool bottom);

private:
    void applyColor();
    std::optional<pf::graphics::Color> bk_, ly_;
    bool bottomModel_ = false;
};

}  // namespace lunvex::ui
