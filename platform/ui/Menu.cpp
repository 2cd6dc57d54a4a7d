#include "ui/Menu.h"

namespace pf::ui {

std::shared_ptr<MenuAction> Menu::find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (const auto& e : children) {
        if (auto a = std::get_if<std::shared_ptr<MenuAction>>(&e)) {
            if (slash == std::string::npos && (*a)->title == head) return *a;
        } else if (auto m = std::get_if<std::shared_ptr<Menu>>(&e)) {
            if ((*m)->displayInline) {
                if (auto found = (*m)->find(path)) return found;
            } else if ((*m)->title == head && slash != std::string::npos) {
                if (auto found = (*m)->find(path.substr(slash + 1))) return found;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<Menu> Menu::make(std::string title, std::string identifier, unsigned options,
                                 std::vector<MenuElement> children) {
    auto m = std::make_shared<Menu>(std::move(title), std::move(children));
    m->identifier = std::move(identifier);
    m->options = options;
    m->displayInline = (options & kMenuOptionsDisplayInline) != 0;
    return m;
}

std::shared_ptr<MenuAction> MenuAction::command(std::string title, std::string input, unsigned modifierFlags,
                                                pf::Value propertyList, Handler handler) {
    auto a = std::make_shared<MenuAction>(std::move(title), std::move(handler));
    a->input = std::move(input);
    a->modifierFlags = modifierFlags;
    a->propertyList = std::move(propertyList);
    return a;
}

std::string MenuAction::accelerator() const {
    if (input.empty()) return {};
    return KeyCommand(input, modifierFlags, identifier).accelerator();
}

std::string KeyCommand::accelerator() const {
    std::string out;
    if (modifierFlags & kKeyCommand) out += "<Primary>";
    if (modifierFlags & kKeyControl) out += "<Control>";
    if (modifierFlags & kKeyAlternate) out += "<Alt>";
    if (modifierFlags & kKeyShift) out += "<Shift>";
    static const std::pair<const char*, const char*> kNamed[] = {
        {"UIKeyInputUpArrow", "Up"},       {"UIKeyInputDownArrow", "Down"}, {"UIKeyInputLeftArrow", "Left"},
        {"UIKeyInputRightArrow", "Right"}, {"UIKeyInputEscape", "Escape"},  {"\t", "Tab"},
        {"\r", "Return"},                  {" ", "space"},                  {"\b", "BackSpace"},
    };
    for (const auto& [from, to] : kNamed) {
        if (input == from) return out + to;
    }
    std::string key = input;
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') key[0] = char(key[0] - 'A' + 'a');
    return out + key;
}

}  // namespace pf::ui
