#include "ui/MenuBuilder.h"

namespace pf::ui {

namespace menu_builder_detail {

Menu* findParent(Menu& in, const std::string& identifier, std::size_t& index) {
    for (std::size_t i = 0; i < in.children.size(); ++i) {
        auto m = std::get_if<std::shared_ptr<Menu>>(&in.children[i]);
        if (!m || !*m) continue;
        if ((*m)->identifier == identifier) {
            index = i;
            return &in;
        }
        if (Menu* p = findParent(**m, identifier, index)) return p;
    }
    return nullptr;
}

std::shared_ptr<MenuAction> findAction(const Menu& in, const std::string& identifier) {
    for (const auto& e : in.children) {
        if (auto a = std::get_if<std::shared_ptr<MenuAction>>(&e); a && *a && (*a)->identifier == identifier) return *a;
        if (auto m = std::get_if<std::shared_ptr<Menu>>(&e); m && *m) {
            if (auto found = findAction(**m, identifier)) return found;
        }
    }
    return nullptr;
}

std::shared_ptr<MenuAction> item(const char* title, const char* input = "", unsigned flags = 0) {
    auto a = std::make_shared<MenuAction>(title);
    a->input = input;
    a->modifierFlags = flags;
    return a;
}

}  // namespace menu_builder_detail

MenuBuilder::MenuBuilder() : root_(standardMenuBar()) {}

MenuBuilder::MenuBuilder(std::shared_ptr<Menu> root) : root_(root ? std::move(root) : Menu::make("", kMenuRoot, 0, {})) {}

Menu* MenuBuilder::parentOf(const std::string& identifier, std::size_t& index) const {
    if (identifier.empty()) return nullptr;
    return menu_builder_detail::findParent(*root_, identifier, index);
}

std::shared_ptr<Menu> MenuBuilder::menu(const std::string& identifier) const {
    if (identifier == root_->identifier) return root_;
    std::size_t i = 0;
    Menu* parent = parentOf(identifier, i);
    return parent ? std::get<std::shared_ptr<Menu>>(parent->children[i]) : nullptr;
}

std::shared_ptr<MenuAction> MenuBuilder::action(const std::string& identifier) const {
    if (identifier.empty()) return nullptr;
    return menu_builder_detail::findAction(*root_, identifier);
}

bool MenuBuilder::removeMenu(const std::string& identifier) {
    std::size_t i = 0;
    Menu* parent = parentOf(identifier, i);
    if (!parent) return false;
    parent->children.erase(parent->children.begin() + long(i));
    return true;
}

bool MenuBuilder::replaceMenu(const std::string& identifier, std::shared_ptr<Menu> replacement) {
    std::size_t i = 0;
    Menu* parent = parentOf(identifier, i);
    if (!parent || !replacement) return false;
    if (replacement->identifier != identifier && menu(replacement->identifier)) return false;
    parent->children[i] = std::move(replacement);
    return true;
}

bool MenuBuilder::replaceChildren(const std::string& identifier,
                                  const std::function<std::vector<MenuElement>(const std::vector<MenuElement>&)>& replace) {
    auto m = menu(identifier);
    if (!m || !replace) return false;
    m->children = replace(m->children);
    return true;
}

bool MenuBuilder::insertSiblingMenu(std::shared_ptr<Menu> sibling, const std::string& identifier, bool after) {
    std::size_t i = 0;
    Menu* parent = parentOf(identifier, i);
    if (!parent || !sibling || menu(sibling->identifier)) return false;
    parent->children.insert(parent->children.begin() + long(i + (after ? 1 : 0)), std::move(sibling));
    return true;
}

bool MenuBuilder::insertChildMenu(std::shared_ptr<Menu> child, const std::string& parentIdentifier, bool atEnd) {
    auto parent = menu(parentIdentifier);
    if (!parent || !child || menu(child->identifier)) return false;
    parent->children.insert(atEnd ? parent->children.end() : parent->children.begin(), std::move(child));
    return true;
}

std::shared_ptr<Menu> MenuBuilder::standardMenuBar(const std::string& applicationName) {
    namespace d = menu_builder_detail;
    auto inlineMenu = [](std::vector<MenuElement> children) { return Menu::make("", "", kMenuOptionsDisplayInline, std::move(children)); };
    return Menu::make(
        "", kMenuRoot, 0,
        {Menu::make(applicationName, kMenuApplication, 0,
                    {d::item(("About " + applicationName).c_str()), inlineMenu({d::item("Quit", "q", kKeyCommand)})}),
         Menu::make("File", kMenuFile, 0, {d::item("Close Window", "w", kKeyCommand)}),
         Menu::make("Edit", kMenuEdit, 0,
                    {inlineMenu({d::item("Undo", "z", kKeyCommand), d::item("Redo", "z", kKeyCommand | kKeyShift)}),
                     inlineMenu({d::item("Cut", "x", kKeyCommand), d::item("Copy", "c", kKeyCommand),
                                 d::item("Paste", "v", kKeyCommand), d::item("Select All", "a", kKeyCommand)})}),
         Menu::make("Format", kMenuFormat, 0, {d::item("Bold", "b", kKeyCommand), d::item("Italic", "i", kKeyCommand)}),
         Menu::make("View", kMenuView, 0, {d::item("Enter Full Screen", "f", kKeyCommand | kKeyControl)}),
         Menu::make("Window", kMenuWindow, 0, {d::item("Minimize", "m", kKeyCommand)}),
         Menu::make("Help", kMenuHelp, 0, {})});
}

}  // namespace pf::ui
