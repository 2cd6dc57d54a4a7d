#include "app/ui/articles/rows/RBArticleSearchPane.h"

#include <gtkmm/widget.h>

#include "app/ui/articles/rows/RBArticleRowsLayer.h"
#include "app/ui/articles/rows/RBTableHostWidget.h"
#include "ui/Window.h"

namespace lunvex::ui {

void RBArticleSearchPane::makeTable(pf::ui::Window& window) {
    table_ = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 480, 640), pf::ui::TableViewStyle::Grouped);
    table_->setHostWindow(&window);
}

Gtk::Widget* RBArticleSearchPane::makeHost(const RBSCListRowActionsPtr& actions, std::function<void()> loadNext) {
    table_->setEdgeHandler([loadNext = std::move(loadNext)](pf::ui::ScrollView&, pf::ui::ScrollEdge edge, bool) {
        if (edge == pf::ui::ScrollEdge::Bottom && loadNext) loadNext();
    });
    host_ = Gtk::make_managed<RBTableHostWidget>(table_);
    host_->set_name("searchResults");
    host_->set_visible(false);
    host_->set_vexpand(true);
    RBArticleRowsLayer::addRowKeys(*host_, actions, true);
    return host_;
}

bool RBArticleSearchPane::isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool RBArticleSearchPane::showFor(const std::string& text, Gtk::Widget* list, bool listShown) {
    const bool on = !isBlank(text);
    if (list) list->set_visible(on ? false : listShown);
    if (host_) host_->set_visible(on);
    return on;
}

bool RBArticleSearchPane::shown() const { return host_ && host_->get_visible(); }

}  // namespace lunvex::ui
