#pragma once
// The List menu of the menu bar: its update and go-to commands, each one
// action whose target is the command's property-list string, and the
// notifications the feed-reader function posts for them.
#include <string>
#include <vector>

namespace lunvex::shell {

inline constexpr const char* kListMenuIdentifier = "app.lunvex.menus.list";
inline constexpr const char* kListRefreshMainNotification = "app.lunvex.menus.list.refresh-main";
inline constexpr const char* kListRefreshSourceNotification = "app.lunvex.menus.list.refresh-source";
inline constexpr const char* kListGotoNotification = "app.lunvex.menus.list.goto";
// The reader's toolbar keys; the information holds the key with the value 1.
inline constexpr const char* kReaderToolbarNotification = "app.lunvex.menus.reader.toolbar";

struct QXMenuCommand {
    std::string menu;          // the submenu title ("Update", "Goto"; "File", "Help" for the shell's own)
    std::string title;
    std::string accelerator;   // GTK form
    std::string action;        // detailed action name without target ("app.list-command")
    std::string propertyList;  // the target, empty for an action without one
};

// Every command of the menu bar, in menu order: File, List (Update, Goto), Reader, Help.
const std::vector<QXMenuCommand>& menuCommandTable();

// The keys of the article row that has the focus. The list with the focus
// handles them, not the application, so typing into a text field keeps its
// letters; the shortcuts window shows them as the "Article" group.
struct QXRowKeyCommand {
    std::string title;
    std::string accelerator;  // GTK form
    std::string identifier;   // the row action it performs ("favor", "mark", "del", "open")
};
const std::vector<QXRowKeyCommand>& articleRowKeyTable();
// The go-to key ("top", "bottom", "begin", "end") of a go-to property list, else empty.
std::string gotoKeyForPropertyList(const std::string& propertyList);
// The reader toolbar key ("previous", "next", "menu", "favourite", "delete")
// of a reader property list, else empty.
std::string readerKeyForPropertyList(const std::string& propertyList);

}  // namespace lunvex::shell
