#include "app/ui/browsershell/PA_SMViewController.h"

#include <gtkmm.h>

#include "app/shell/popmenu/QXBottomPopMenu.h"
#include "ui/ViewPeer.h"

namespace lunvex::browser {

void pushPageMenu(pf::ui::ViewController& page, shell::QXPopMenuHost& host) {
    auto* peer = page.isViewLoaded() ? page.view()->peer() : nullptr;
    auto* widget = peer ? Glib::wrap(static_cast<GtkWidget*>(peer->widget())) : nullptr;
    if (widget) shell::pushBottomPopMenu(host, *widget);
}

void PA_SMViewController::viewDidLoad() {
    cannotOpenOther = true;
    PABaseViewController::viewDidLoad();
}

bool PA_SMViewController::isFileLoad() const {
    QXURL url;
    if (auto host = webView()) url = host->mainURL ? host->mainURL : host->currentWebURL();
    if (!url && source()) {
        if (auto current = source()->currentWebSource) url = current->webURL();
    }
    return url && url->isFileURL();
}

std::optional<pf::Array> PA_SMViewController::basePopMenuItems() {
    if (simpleModal) return std::nullopt;
    pf::Array items;
    items.push_back(dictOfDayModel());
    items.push_back(dictOfFontAdd());
    items.push_back(dictOfFontReduce());
    if (isFileLoad()) items.push_back(dictOfSavePage());
    if (_showedWebShareMenu()) items.push_back(dictOfShare());
    items.push_back(dictOfSettings());
    return items;
}

std::vector<pf::ui::BarButtonItemPtr> PA_SMViewController::bottomToolBarItems() {
    if (simpleModal) return ui::simpleBottomToolBarItems(*this);
    return PABaseViewController::bottomToolBarItems();
}

}  // namespace lunvex::browser
