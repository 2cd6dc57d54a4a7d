#include "ui/StyleSheet.h"

namespace pf::ui {

StyleSheet& StyleSheet::shared() {
    static StyleSheet sheet;
    return sheet;
}

StyleSheet::StyleSheet() {
    // The table's section bands and selection, and the empty-row placeholder.
    defineColor("pf_band_bg", graphics::Color::hex(0xc9d3e3), graphics::Color::hex(0x2b3340));
    defineColor("pf_band_fg", graphics::Color::hex(0x1c2733), graphics::Color::hex(0xdfe6ef));
    rules_ =
        ".pf-table-header { background-color: @pf_band_bg; color: @pf_band_fg; }\n"
        ".pf-table-header label { color: @pf_band_fg; font-weight: bold; }\n"
        ".pf-selected { background-color: alpha(@accent_bg_color, 0.3); }\n"
        // A row is as tall as the model says: the theme's row padding would
        // put every row off the place the model's offsets give it.
        ".pf-table listview > row { padding: 0; margin: 0; min-height: 0; border: none; }\n"
        // A table over its background view.
        "scrolledwindow.pf-table-clear, listview.pf-table-clear { background: none; }\n";
}

void StyleSheet::defineColor(const std::string& name, graphics::Color light, graphics::Color dark) {
    auto it = colors_.find(name);
    if (it != colors_.end() && it->second.first == light && it->second.second == dark) return;
    colors_[name] = {light, dark};
    notifyChanged();
}

void StyleSheet::addRules(const std::string& css) {
    rules_ += css;
    rules_ += "\n";
    notifyChanged();
}

void StyleSheet::addIconResourcePath(const std::string& path) {
    for (const auto& p : iconPaths_) {
        if (p == path) return;
    }
    iconPaths_.push_back(path);
    notifyChanged();
}

std::string StyleSheet::cssText(UserInterfaceStyle style) const {
    std::string out;
    for (const auto& [name, pair] : colors_) {
        const graphics::Color& c = style == UserInterfaceStyle::Dark ? pair.second : pair.first;
        out += "@define-color " + name + " " + c.cssString() + ";\n";
    }
    return out + rules_;
}

}  // namespace pf::ui
