#pragma once
// The plain two-line row the article list screens draw: a title over a
// dimmed summary, both cut to one line. Main thread only.

#include <string>

namespace Gtk {
class Box;
class Label;
class Widget;
}  // namespace Gtk

namespace lunvex::ui {

// A new row of that height (a managed widget: its list item owns it).
Gtk::Box* RBMakeTitleSummaryCell(double height, bool headingTitle = false);
// The two labels of such a row; false when the widget is not one.
bool RBTitleSummaryLabels(Gtk::Widget* cell, Gtk::Label*& title, Gtk::Label*& summary);
// The text with its line breaks as spaces, for a one-line label.
std::string RBOneLine(std::string text);

}  // namespace lunvex::ui
