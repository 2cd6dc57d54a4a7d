#include "app/ui/sources/cells/RBCellStyle.h"

#include <array>

namespace lunvex::ui {

namespace cell_style_detail {
constexpr std::array<const char*, 11> kRowStyles{"rultitle", "rulDistitle", "rulstitle", "ruldate",  "rulavatarimg",
                                                 "rulbadge", "ruvline",     "ruvselect", "ruvcell",  "ruvtopcell",
                                                 "rulmistitle"};
}  // namespace cell_style_detail

void setRowStyleClass(pf::ui::View& view, const std::string& name) {
    for (const char* s : cell_style_detail::kRowStyles)
        if (name != s && view.hasStyleClass(s)) view.removeStyleClass(s);
    if (!name.empty() && !view.hasStyleClass(name)) view.addStyleClass(name);
}

std::string rowStyleClass(const pf::ui::View& view) {
    for (const char* s : cell_style_detail::kRowStyles)
        if (view.hasStyleClass(s)) return s;
    return {};
}

}  // namespace lunvex::ui

namespace lunvex::ui {

void RBCellBottomLine::updateEndCell(bool last, double defaultInset) {
    if (!view) return;
    if (constant > 1) lineLeadingConstant = static_cast<float>(constant);
    if (lineLeadingConstant < 1) lineLeadingConstant = static_cast<float>(defaultInset);
    constant = last ? 0 : lineLeadingConstant;
    auto frame = view->frame();
    frame.origin.x = constant;
    view->setFrame(frame);
}

}  // namespace lunvex::ui

#include "app/feeds/model/QXEModelProtocol.h"

namespace lunvex::ui {

std::string changedKey(pf::Object& object, const pf::KeyChange& change) {
    if (change.newValue.isString()) return change.newValue.asString();
    if (!change.newValue.isNull()) return {};
    if (auto* signalling = dynamic_cast<QXValueChangedProtocol*>(&object))
        return signalling->changedSelectorStr().value_or("");
    return {};
}

}  // namespace lunvex::ui
