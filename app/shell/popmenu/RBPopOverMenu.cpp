#include "app/shell/popmenu/RBPopOverMenu.h"

#include <cmath>
#include <memory>

namespace lunvex::shell {

namespace RBPopOverMenu_detail {

void applyLook(const RBPopOverMenuConfiguration& c) {
    static Glib::RefPtr<Gtk::CssProvider> provider;
    if (!provider) {
        provider = Gtk::CssProvider::create();
        auto display = Gdk::Display::get_default();
        if (display)
            Gtk::StyleContext::add_provider_for_display(display, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    const int grey = int(std::lround(c.selectedCellBackgroundGrey * 255));
    const std::string css =
        "popover.rb-popover-menu modelbutton { font-size: " + std::to_string(int(c.textFontSize)) +
        "px; min-height: " + std::to_string(int(c.menuRowHeight)) + "px; }\n"
        "popover.rb-popover-menu modelbutton:hover, popover.rb-popover-menu modelbutton:focus { color: " +
        c.selectedTextColor + "; background-color: rgb(" + std::to_string(grey) + "," + std::to_string(grey) + "," +
        std::to_string(grey) + "); }\n";
    provider->load_from_data(css);
}

}  // namespace RBPopOverMenu_detail
using namespace RBPopOverMenu_detail;

pf::Rect RBPopOverMenu::senderFrame(const std::optional<pf::Rect>& buttonInWindow, pf::Rect navBarFrame) {
    if (buttonInWindow) {
        const pf::Rect& b = *buttonInWindow;
        return pf::makeRect(b.origin.x + 6, b.origin.y + 6, std::max(0.0, b.size.width - 12),
                            std::max(0.0, b.size.height - 12));
    }
    return pf::makeRect(navBarFrame.size.width - 16 - 36,
                        navBarFrame.origin.y + (navBarFrame.size.height - 40) * 0.5, 30, 30);
}

Gtk::PopoverMenu* RBPopOverMenu::ShowFromBarItem(Gtk::Widget* barItem, pf::Rect navBarFrame, Gtk::Window& window,
                                                 const std::vector<std::string>& menuArray,
                                                 const std::vector<std::string>& imageArray,
                                                 const std::function<void(RBPopOverMenuConfiguration&)>& config,
                                                 std::function<void(long index)> doneBlock,
                                                 std::function<void()> dismissBlock) {
    RBPopOverMenuConfiguration look = defaultConfiguration();
    if (config) config(look);
    applyLook(look);

    std::optional<pf::Rect> buttonFrame;
    if (barItem) {
        double x = 0, y = 0;
        if (barItem->translate_coordinates(window, 0, 0, x, y))
            buttonFrame = pf::makeRect(x, y, barItem->get_width(), barItem->get_height());
    }
    const pf::Rect at = senderFrame(buttonFrame, navBarFrame);

    auto menu = Gio::Menu::create();
    for (std::size_t i = 0; i < menuArray.size(); ++i) {
        auto item = Gio::MenuItem::create(menuArray[i], "");
        item->set_action_and_target("rbpop.pick", Glib::Variant<gint32>::create(gint32(i)));
        if (i < imageArray.size() && !imageArray[i].empty()) item->set_icon(Gio::ThemedIcon::create(imageArray[i]));
        menu->append_item(item);
    }
    auto* popover = Gtk::make_managed<Gtk::PopoverMenu>(menu);
    popover->add_css_class("rb-popover-menu");
    popover->set_size_request(int(look.menuWidth), -1);
    popover->set_has_arrow(true);
    auto done = std::make_shared<std::function<void(long)>>(std::move(doneBlock));
    auto group = Gio::SimpleActionGroup::create();
    group->add_action_with_parameter("pick", Glib::VARIANT_TYPE_INT32, [done](const Glib::VariantBase& v) {
        const long index = Glib::VariantBase::cast_dynamic<Glib::Variant<gint32>>(v).get();
        if (*done) (*done)(index);
    });
    popover->insert_action_group("rbpop", group);
    popover->set_parent(window);
    popover->set_pointing_to(Gdk::Rectangle(int(at.origin.x), int(at.origin.y), int(at.size.width),
                                            int(at.size.height)));
    popover->signal_closed().connect([popover, dismissBlock = std::move(dismissBlock)] {
        if (dismissBlock) dismissBlock();
        // Let the activated row finish before the popover goes.
        Glib::signal_idle().connect_once([popover] { popover->unparent(); });
    });
    popover->popup();
    return popover;
}

}  // namespace lunvex::shell
