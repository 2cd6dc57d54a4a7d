#pragma once
// pf::ui::ViewPeer: the GTK side of a view while its window is shown by the
// GTK backend (pf::ui internal). The widget is a GtkWidget*, kept as void* so
// that model headers include no GTK header.
#include "ui/View.h"

namespace pf::ui {

class ViewPeer {
public:
    virtual ~ViewPeer() = default;
    virtual void* widget() = 0;
    // The model changed; mirror it.
    virtual void update(ViewChange change) { (void)change; }
    // A subview's peer was made (it is at index) or is about to go.
    virtual void addChild(View& child, std::size_t index) = 0;
    virtual void removeChild(View& child) = 0;
};

// Made by the GTK backend; nullptr in the headless one.
std::unique_ptr<ViewPeer> makeFramePeer(View& view);

// Key focus (GTK backend): give the peer's widget the focus or take it away,
// and report the widget's focus changes to the view.
void focusPeer(ViewPeer& peer, bool focused);
void trackPeerFocus(View& view, ViewPeer& peer);

}  // namespace pf::ui
