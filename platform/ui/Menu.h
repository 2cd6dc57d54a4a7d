#pragma once
// pf::ui::Menu, MenuAction and KeyCommand: menus for the menubar, context
// menus and sheets, and keyboard commands. A command is an application action
// ("app.<name>") with accelerators; Command is the primary modifier
// ("<Primary>", Control on Linux). Plain state; main thread only.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "foundation/value/Value.h"

namespace pf::ui {

enum MenuElementAttributes : unsigned { kMenuDisabled = 1, kMenuDestructive = 2, kMenuHidden = 4 };
enum KeyModifierFlags : unsigned { kKeyShift = 1, kKeyControl = 2, kKeyAlternate = 4, kKeyCommand = 8 };
enum MenuOptions : unsigned { kMenuOptionsDisplayInline = 1, kMenuOptionsDestructive = 2, kMenuOptionsSingleSelection = 32 };

class MenuAction {
public:
    using Handler = std::function<void(MenuAction&)>;
    MenuAction(std::string title, Handler handler = {}, std::string identifier = {})
        : title(std::move(title)), identifier(std::move(identifier)), handler(std::move(handler)) {}
    std::string title;
    std::string identifier;  // the application action name, when it is one
    std::string imageName;
    unsigned attributes = 0;
    bool checked = false;
    Handler handler;
    // A command with a key: its input and modifiers become the accelerator of
    // its action, shown in the menu. The property list travels with it.
    std::string input;
    unsigned modifierFlags = 0;
    pf::Value propertyList;
    void perform() {
        if (!(attributes & kMenuDisabled) && handler) handler(*this);
    }
    // "<Primary>r" for input "r" with Command; empty without input.
    std::string accelerator() const;
    static std::shared_ptr<MenuAction> command(std::string title, std::string input, unsigned modifierFlags,
                                               pf::Value propertyList, Handler handler = {});
};

class Menu;
using MenuElement = std::variant<std::shared_ptr<MenuAction>, std::shared_ptr<Menu>>;

class Menu {
public:
    Menu(std::string title = {}, std::vector<MenuElement> children = {})
        : title(std::move(title)), children(std::move(children)) {}
    std::string title;
    // Names the menu for MenuBuilder ("UIMenuFile", "app.lunvex.menus.list").
    std::string identifier;
    unsigned options = 0;
    // Shown inline as a section, not as a submenu.
    bool displayInline = false;
    std::vector<MenuElement> children;
    static std::shared_ptr<Menu> make(std::string title, std::string identifier, unsigned options,
                                      std::vector<MenuElement> children);
    // The action of a title path ("File/Reload"); nullptr when absent.
    std::shared_ptr<MenuAction> find(const std::string& path) const;
};

class KeyCommand {
public:
    KeyCommand(std::string input, unsigned modifierFlags, std::string actionName, std::string title = {})
        : input(std::move(input)), modifierFlags(modifierFlags), actionName(std::move(actionName)),
          discoverabilityTitle(std::move(title)) {}
    std::string input;  // "r", "\t", "UIKeyInputUpArrow" style names are mapped too
    unsigned modifierFlags = 0;
    std::string actionName;
    std::string discoverabilityTitle;
    // The GTK accelerator text: "<Primary>r".
    std::string accelerator() const;
};

}  // namespace pf::ui
