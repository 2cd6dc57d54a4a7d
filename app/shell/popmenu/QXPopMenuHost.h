#pragma once
// QXPopMenuHost: what every screen offers its page menu. The item operations
// build fresh item dictionaries (read by the bottom menu), the lists gather
// them per kind of screen, and basePopMenuAction carries out the actions that
// belong to the shell. Screens override the hooks and item operations; their
// own actions end, when not handled, in basePopMenuAction. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/value/Dictionary.h"
#include "foundation/value/Value.h"

namespace pf::ui {
class ViewController;
}

namespace lunvex {
class Settings;
}

namespace lunvex::shell {

inline constexpr const char* kMenuDayNight = "MENU_DAY_NIGHT";
inline constexpr const char* kMenuFullScreen = "MENU_FULL_SCREEN";
inline constexpr const char* kMenuSilent = "MENU_SILENT";
inline constexpr const char* kMenuPhoto = "MENU_PHOTO";
inline constexpr const char* kMenuAgentChanged = "MENU_AGENT_CHANGED";
inline constexpr const char* kMenuSettings = "MENU_SETTINGS";
inline constexpr const char* kMenuShare = "MENU_SHARE";
inline constexpr const char* kMenuDownload = "MENU_DOWNLOAD";
inline constexpr const char* kMenuShelf = "MENU_SHELF";
inline constexpr const char* kMenuWebHistory = "MENU_WEBHISTORY";
inline constexpr const char* kMenuCopy = "MENU_COPY";

// A reply to a tap: "close" (0 stay, 1 animated, 2 at once, >2 animated after
// value - 2 seconds), "sindex" and "vindex"; none means not handled.
using PopMenuReply = std::optional<pf::Dictionary>;
pf::Dictionary makePopMenuReply(long close, long sindex, long vindex);

class QXPopMenuHost {
public:
    QXPopMenuHost();
    virtual ~QXPopMenuHost() = default;

    // Hooks, with their do-nothing defaults.
    virtual std::optional<pf::Array> basePopMenuItems() { return std::nullopt; }
    virtual bool shouldShowPopMenu() { return true; }
    virtual bool addedBookMark() { return false; }
    virtual bool addedCollection() { return false; }
    virtual bool _haveImageReadMode() { return false; }
    virtual bool _haveWebImages() { return false; }
    virtual std::optional<std::string> extensionWebShareTitle() { return std::nullopt; }
    virtual std::optional<std::string> extensionWebShareURL() { return std::nullopt; }
    virtual PopMenuReply shouldClosePopMenuDidClick(const pf::Value& action) { return basePopMenuAction(action, {}); }
    // Hands the share to the main controller; sharing screens override it.
    virtual void popMenuShareAction(const pf::Value& object);
    // The host that shares for this one (the main controller), if any.
    virtual QXPopMenuHost* popMenuMainHost() { return nullptr; }
    // The settings the switches flip.
    virtual std::shared_ptr<Settings> popMenuSettings();
    // The controller the menu belongs to: the copy sheet shows on it.
    virtual pf::ui::ViewController* popMenuController() { return nullptr; }
    // Opens a screen of another subsystem for an action ("MENU_SETTINGS",
    // "MENU_DOWNLOAD", "MENU_SHELF", "MENU_WEBHISTORY").
    virtual void popMenuOpenScreen(const std::string& action) { (void)action; }

    // The bottom menu's middle button title (nil: the localised "Cancel").
    virtual std::optional<std::string> stringOfMiddleBarItem() { return std::nullopt; }
    std::string private_stringOfMiddleBarItem();
    // Whether dismissBottomPopMenu also closes a popup that is not a page menu.
    virtual bool shouldDismissPopMenu(bool pageMenu) { (void)pageMenu; return false; }
    bool isShowedBottomPopMenu() const { return showingBottomPopMenu_; }
    void _pv_setShowingBottomPopMenu(bool showing) { showingBottomPopMenu_ = showing; }
    // Lives exactly as long as this host: blocks that run later hold it weakly.
    std::weak_ptr<bool> aliveToken() const { return alive_; }

    // The catalogue; each call builds a fresh dictionary.
    virtual pf::Value dictOfDayModel();
    virtual pf::Value dictOfReadModel();
    virtual pf::Value dictOfTrace();
    virtual pf::Value dictOfPicture();
    virtual pf::Value dictOfSwitchAgent();
    virtual pf::Value dictOfBookMark();
    virtual pf::Value dictOfCollection();
    virtual pf::Value dictOfSubscribe();
    virtual pf::Value dictOfSSBookMark();
    virtual pf::Value dictOfNovel();
    virtual pf::Value dictOfWebHistory();
    virtual pf::Value dictOfReadBookHistory();
    virtual pf::Value dictOfDownload();
    virtual pf::Value dictOfAddDesk();
    virtual pf::Value dictOfPlugtest();
    virtual pf::Value dictOfSavePage();
    virtual pf::Value dictOfExitPulgin();
    virtual pf::Value dictOfPlugin();
    virtual pf::Value dictOfTestWebKitJSB();
    virtual pf::Value dictOfClean();
    virtual pf::Value dictOfThreadPost();
    virtual pf::Value dictOfThreadReply();
    virtual pf::Value dictOfCopy();
    virtual pf::Value dictOfShowBrowser();
    virtual pf::Value dictOfWebNavPage();
    virtual pf::Value dictOfPageRefresh();
    virtual pf::Value dictOfPageSafariOpen();
    virtual pf::Value dictOfSavePdf();
    virtual pf::Value dictOfFontAdd();
    virtual pf::Value dictOfFontReduce();
    virtual pf::Value dictOfShare();
    virtual pf::Value dictOfSettings();
    virtual pf::Value dictOfOriginUrl();
    virtual pf::Value dictOfWebRichPlugin();
    virtual pf::Value dictOfWebImagePlugin();

    pf::Array app_webPluginWeatherControllerPopMenuItems();
    pf::Array app_webPluginSitesControllerPopMenuItems();
    pf::Array app_homeRootPopMenuItems();
    pf::Array webPage_basePopMenuItems();
    pf::Array webPage_pluginRichTextMenuItems();

    // The shell's dispatcher: nil for anything that is not one of its actions.
    PopMenuReply basePopMenuAction(const pf::Value& action, const pf::Value& object);
    // The share URL when it is an http(s) address, escapes removed.
    std::optional<std::string> httpWebShareURL();
    // What the copy sheet offers, in order: the localised "Link" and "标题"
    // with their values, each only when there is one.
    std::vector<std::pair<std::string, std::string>> copySheetChoices();
    bool copyWebShareURL();
    bool copyWebShareTitle();
    // Opens the share URL in the desktop's browser.
    bool safariOpenWebShareURL();

protected:
    // Runs later on the main queue, only while this host lives.
    void later(std::function<void(QXPopMenuHost&)> block);
    void showCopySheet();

private:
    std::shared_ptr<bool> alive_;
    bool showingBottomPopMenu_ = false;
};

}  // namespace lunvex::shell
