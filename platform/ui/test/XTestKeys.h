#pragma once
// Real key presses through XTEST (pf::ui internal). Written in C so that the
// X11 headers and their macros (None, True, Bool...) stay out of C++ units.
#ifdef __cplusplus
extern "C" {
#endif

// 0 when the widget's display is not X11 or has no XTEST.
int pf_ui_xtest_available(void* gtkWidget);
// Gives the widget's toplevel the X input focus (there is no window manager under Xvfb).
void pf_ui_xtest_focus(void* gtkWidget);
// Presses and releases keyval with the modifiers (GdkModifierType bits).
int pf_ui_xtest_press(void* gtkWidget, unsigned keyval, unsigned modifiers);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Moves the pointer to a point of the widget's toplevel (its surface
// coordinates) and, with press set, presses (1), releases (2) or keeps (0) button 1.
int pf_ui_xtest_pointer(void* gtkWidget, int x, int y, int press);
// Moves the pointer there and clicks a button (1 left, 4/5 wheel up/down).
int pf_ui_xtest_click(void* gtkWidget, int x, int y, unsigned button);

#ifdef __cplusplus
}
#endif
