#include "ui/Toolbar.h"

namespace pf::ui {

void Toolbar::setItems(std::vector<BarButtonItemPtr> items) {
    items_ = std::move(items);
    notifyPeer(ViewChange::Content);
}

const char* iconNameFor(BarButtonSystemItem item) {
    switch (item) {
        case BarButtonSystemItem::Add: return "list-add-symbolic";
        case BarButtonSystemItem::Action: return "document-send-symbolic";
        case BarButtonSystemItem::Refresh: return "view-refresh-symbolic";
        case BarButtonSystemItem::Edit: return "document-edit-symbolic";
        default: return "";
    }
}

}  // namespace pf::ui
