#pragma once
// pf::ui::StyleSheet: the CSS of the application's style classes, generated
// from named colours with a light and a dark value (GTK 4.8 CSS has
// @define-color but no variables), loaded at user priority by the GTK backend
// and reloaded when the appearance switches. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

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
    // Called after every change (the GTK backend reloads on its next idle).
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

    // GResource folders of icons (files "<name>.svg", symbolic ones
    // "<name>-symbolic.svg" take the widget's text colour), added to the
    // icon theme of the display.
    void addIconResourcePath(const std::string& path);
    const std::vector<std::string>& iconResourcePaths() const { return iconPaths_; }

private:
    StyleSheet();
    void notifyChanged() {
        ++generation_;
        if (changed_) changed_();
    }
    std::map<std::string, std::pair<graphics::Color, graphics::Color>> colors_;
    std::string rules_;
    std::vector<std::string> iconPaths_;
    unsigned generation_ = 0;
    std::function<void()> changed_;
};

}  // namespace pf::ui
