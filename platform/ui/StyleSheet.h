#pragma once
// pf::ui::StyleSheet: the CSS of the application's style classes, generated
// from named colours with a light and a dark value (GTK 4.8 CSS has
// @define-color but no variables), loaded at user priority by the GTK backend
// and reloaded when the appearance switches. Main thread only.
#include <map>
#include <string>

#include "graphics/Color.h"
#include "ui/TraitCollection.h"

namespace pf::ui {

class StyleSheet {
public:
    static StyleSheet& shared();

    // A colour usable in rules as @name.
    void defineColor(const std::string& name, graphics::Color light, graphics::Color dark);
    void addRules(const std::string& css);
    // The CSS text for an appearance.
    std::string cssText(UserInterfaceStyle style) const;
    // Increases with every change; the backend reloads when it moved.
    unsigned generation() const { return generation_; }

private:
    StyleSheet();
    std::map<std::string, std::pair<graphics::Color, graphics::Color>> colors_;
    std::string rules_;
    unsigned generation_ = 0;
};

}  // namespace pf::ui
