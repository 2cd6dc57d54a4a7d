#pragma once
// QXThemeBars: the navigation bar and bottom toolbar colours of the current
// theme as style-sheet colours: the header's title and items in
// "$top-bar-tint-color", the toolbar's items in "$toolbar-tint-color" (GTK
// draws symbolic icons in the text colour). Re-read by the navigation
// controllers on every theme change. Main thread only.

namespace lunvex::ui {

// The style class of a navigation controller's view that takes the bar colours.
inline constexpr const char* kQXThemedBarsClass = "qxThemedBars";

// Defines the colours from the theme installed now (the rules once).
void qx_updateThemeBarColors();

// The style class of a header's right button: its title in the settings'
// button colour, in the border colour while disabled.
inline constexpr const char* kQXNavRightButtonClass = "qxNavRightButton";
void qx_updateNavButtonColors();

}  // namespace lunvex::ui
