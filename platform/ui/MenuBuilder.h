#pragma once
// pf::ui::MenuBuilder: builds the main menu bar. It starts from the standard
// desktop menus (application, File, Edit, Format, View, Window, Help, each
// with its identifier) and lets the application remove, replace and insert
// menus and their children by identifier before the bar is set. Plain state;
// main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Menu.h"

namespace pf::ui {

inline constexpr const char* kMenuRoot = "UIMenuRoot";
inline constexpr const char* kMenuApplication = "UIMenuApplication";
inline constexpr const char* kMenuFile = "UIMenuFile";
inline constexpr const char* kMenuEdit = "UIMenuEdit";
inline constexpr const char* kMenuFormat = "UIMenuFormat";
inline constexpr const char* kMenuView = "UIMenuView";
inline constexpr const char* kMenuWindow = "UIMenuWindow";
inline constexpr const char* kMenuHelp = "UIMenuHelp";

class MenuBuilder {
public:
    // A builder over the standard menus.
    MenuBuilder();
    // A builder over a given bar.
    explicit MenuBuilder(std::shared_ptr<Menu> root);

    // The bar as built so far.
    const std::shared_ptr<Menu>& root() const { return root_; }
    // A menu anywhere in the bar by identifier; nullptr when absent.
    std::shared_ptr<Menu> menu(const std::string& identifier) const;
    // An action by its identifier (its application action name).
    std::shared_ptr<MenuAction> action(const std::string& identifier) const;

    // Each answers false (and changes nothing) when the identifier is not in
    // the bar, or when a menu with the new menu's identifier already is.
    bool removeMenu(const std::string& identifier);
    bool replaceMenu(const std::string& identifier, std::shared_ptr<Menu> menu);
    bool replaceChildren(const std::string& identifier,
                         const std::function<std::vector<MenuElement>(const std::vector<MenuElement>&)>& replace);
    bool insertSiblingMenu(std::shared_ptr<Menu> menu, const std::string& beforeOrAfter, bool after);
    bool insertSiblingMenuBefore(std::shared_ptr<Menu> menu, const std::string& identifier) {
        return insertSiblingMenu(std::move(menu), identifier, false);
    }
    bool insertSiblingMenuAfter(std::shared_ptr<Menu> menu, const std::string& identifier) {
        return insertSiblingMenu(std::move(menu), identifier, true);
    }
    bool insertChildMenu(std::shared_ptr<Menu> menu, const std::string& parent, bool atEnd);
    bool insertChildMenuAtStart(std::shared_ptr<Menu> menu, const std::string& parent) {
        return insertChildMenu(std::move(menu), parent, false);
    }
    bool insertChildMenuAtEnd(std::shared_ptr<Menu> menu, const std::string& parent) {
        return insertChildMenu(std::move(menu), parent, true);
    }

    // The standard bar (the application menu is named after the application).
    static std::shared_ptr<Menu> standardMenuBar(const std::string& applicationName = "Lunvex");

private:
    // The menu holding the menu with identifier, and the index there.
    Menu* parentOf(const std::string& identifier, std::size_t& index) const;

    std::shared_ptr<Menu> root_;
};

}  // namespace pf::ui
