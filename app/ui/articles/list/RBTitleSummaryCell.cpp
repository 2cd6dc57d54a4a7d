#include "app/ui/articles/list/RBTitleSummaryCell.h"

#include <algorithm>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

namespace lunvex::ui {

Gtk::Box* RBMakeTitleSummaryCell(double height, bool headingTitle) {
    auto cell = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
    cell->set_size_request(-1, static_cast<int>(height));
    cell->set_margin_start(16);
    cell->set_margin_end(16);
    cell->set_valign(Gtk::Align::CENTER);
    auto title = Gtk::make_managed<Gtk::Label>();
    title->set_xalign(0);
    title->set_ellipsize(Pango::EllipsizeMode::END);
    if (headingTitle) title->add_css_class("heading");
    auto summary = Gtk::make_managed<Gtk::Label>();
    summary->set_xalign(0);
    summary->set_ellipsize(Pango::EllipsizeMode::END);
    summary->add_css_class("dim-label");
    cell->append(*title);
    cell->append(*summary);
    return cell;
}

bool RBTitleSummaryLabels(Gtk::Widget* cell, Gtk::Label*& title, Gtk::Label*& summary) {
    auto* box = dynamic_cast<Gtk::Box*>(cell);
    title = box ? dynamic_cast<Gtk::Label*>(box->get_first_child()) : nullptr;
    summary = title ? dynamic_cast<Gtk::Label*>(title->get_next_sibling()) : nullptr;
    return title && summary;
}

std::string RBOneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace lunvex::ui
