#pragma once
// QXWebPageView: the view of a browser page. Under GTK it hears key presses
// before anything inside the page (the web content, a plug-in screen), so
// the page's own keys work wherever the focus is within it. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "ui/View.h"

namespace lunvex::browser {

class QXWebPageView : public pf::ui::View {
public:
    using pf::ui::View::View;
    std::string className() const override { return "QXWebPageView"; }

    // A key name as GTK names it ("Escape", "Left") and the KeyModifierFlags
    // held; true when the key was used (it then goes no further).
    using KeyHandler = std::function<bool(const std::string& key, unsigned modifierFlags)>;
    KeyHandler keyHandler;

    // Takes the key focus unless it is somewhere inside the page already, so
    // the page's keys work once a screen covers the web content. Only the GTK
    // focus moves: the page is no responder that would take it from a text
    // field inside it.
    void takeKeyFocus();
    bool holdsKeyFocus() const;
    // Whether the focus sits in a text field inside the page (Escape is the field's then).
    bool focusInTextField() const;

protected:
    std::unique_ptr<pf::ui::ViewPeer> makePeer() override;
};

}  // namespace lunvex::browser
