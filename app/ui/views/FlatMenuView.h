#pragma once
// FlatMenuView: short titles laid out as pill buttons in wrapped rows, every
// row but the last justified to the view's width. heightOfItems is a pure
// function of the titles and the width, for hosts that size the view. Main
// thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "ui/Control.h"

namespace lunvex::ui {

// One title's button, drawn as a filled or outlined pill.
class FlatMenuButton : public pf::ui::Control {
public:
    using pf::ui::Control::Control;
    std::string className() const override { return "FlatMenuButton"; }
    std::string title;
    pf::graphics::Color fill{1, 1, 1, 1};
    std::optional<pf::graphics::Color> border;
    pf::graphics::Color titleColor{0, 0, 0, 1};
    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;
};

class FlatMenuView : public pf::ui::View {
public:
    using pf::ui::View::View;
    std::string className() const override { return "FlatMenuView"; }

    static pf::graphics::Font titleFont() { return pf::graphics::Font::systemFont(14); }
    // A title's fitted button size (w, h) before the view's margins.
    static pf::Size fittedSize(const std::string& title);
    static double heightOfItems(const std::vector<std::string>& items, double width);
    static std::vector<pf::graphics::Color> defaultColors();

    std::vector<std::string> items;
    std::vector<std::shared_ptr<FlatMenuButton>> btns;
    bool randColor = false;
    std::optional<std::vector<pf::graphics::Color>> colors;
    std::function<void(long index)> block;

    void updateLayout();
    void relayoutBtns(long from, long to, pf::Rect rect);
    void updateBackground();
    void menuClick(pf::ui::Control& sender);
};

}  // namespace lunvex::ui
