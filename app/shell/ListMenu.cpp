#include "app/shell/ListMenu.h"

namespace lunvex::shell {

const std::vector<QXMenuCommand>& menuCommandTable() {
    static const std::vector<QXMenuCommand> table = {
        {"File", "New Window", "<Primary>n", "app.new-window", ""},
        {"File", "Close", "<Primary>w", "win.close", ""},
        {"File", "Quit", "<Primary>q", "app.quit", ""},
        {"Update", "主页", "<Primary><Shift>u", "app.list-command", "menu_refreshHomeAction"},
        {"Update", "Current", "<Primary>u", "app.list-command", "menu_refreshAction"},
        {"Goto", "Top", "<Primary>Up", "app.list-command", "menu_list_goto_top_action"},
        {"Goto", "Bottom", "<Primary>Down", "app.list-command", "menu_list_goto_bottom_action"},
        {"Goto", "First", "<Primary><Shift>Up", "app.list-command", "menu_list_goto_begin_action"},
        {"Goto", "At last", "<Primary><Shift>Down", "app.list-command", "menu_list_goto_end_action"},
        {"Reader", "Previous Article", "<Alt>Up", "app.list-command", "menu_reader_previous_action"},
        {"Reader", "Next Article", "<Alt>Down", "app.list-command", "menu_reader_next_action"},
        {"Reader", "Reader Menu", "<Alt>m", "app.list-command", "menu_reader_menu_action"},
        {"Reader", "Favourite", "<Primary>d", "app.list-command", "menu_reader_favourite_action"},
        {"Reader", "Delete Article", "<Primary>BackSpace", "app.list-command", "menu_reader_delete_action"},
        {"Help", "Keyboard Shortcuts", "<Primary>question", "app.shortcuts", ""},
    };
    return table;
}

const std::vector<QXRowKeyCommand>& articleRowKeyTable() {
    static const std::vector<QXRowKeyCommand> table = {
        {"Favorites", "s", "favor"},
        {"Mark read or unread", "m", "mark"},
        {"Delete", "Delete", "del"},
        {"Open", "Return", "open"},
    };
    return table;
}

std::string gotoKeyForPropertyList(const std::string& propertyList) {
    if (propertyList == "menu_list_goto_top_action") return "top";
    if (propertyList == "menu_list_goto_bottom_action") return "bottom";
    if (propertyList == "menu_list_goto_begin_action") return "begin";
    if (propertyList == "menu_list_goto_end_action") return "end";
    return {};
}

std::string readerKeyForPropertyList(const std::string& propertyList) {
    if (propertyList == "menu_reader_previous_action") return "previous";
    if (propertyList == "menu_reader_next_action") return "next";
    if (propertyList == "menu_reader_menu_action") return "menu";
    if (propertyList == "menu_reader_favourite_action") return "favourite";
    if (propertyList == "menu_reader_delete_action") return "delete";
    return {};
}

}  // namespace lunvex::shell
