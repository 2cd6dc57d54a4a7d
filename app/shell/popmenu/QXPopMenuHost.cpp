#include "app/shell/popmenu/QXPopMenuHost.h"

#include <gio/gio.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/ui/framework/feedback/QXAlertBuilder.h"
#include "app/ui/framework/feedback/QXMessageHelpers.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/url/PercentEncoding.h"
#include "ui/Pasteboard.h"

namespace lunvex::shell {

namespace QXPopMenuHost_detail {

pf::Dictionary menuState(const std::string& title, const std::string& image, const char* action,
                         const char* state, const char* value) {
    pf::Dictionary d;
    d.set("title", title);
    d.set("image", image);
    d.set("action", action);
    if (state) d.set("state", state);
    if (value) d.set("value", value);
    return d;
}

pf::Value menuItem(const char* vindex, const char* sindex, pf::Array states) {
    pf::Dictionary d;
    d.set("vindex", vindex);
    d.set("sindex", sindex);
    d.set("states", std::move(states));
    return d;
}

// One state of title, image and action; "state" "0" and "value" "1".
pf::Value oneState(const char* titleKey, const char* image, const char* action) {
    return menuItem("0", "0", {menuState(yw::localized(titleKey), image, action, "0", "1")});
}

// No state keys: indexes as the number 0, a state of title, image and action.
pf::Value bareState(const char* titleKey, const char* image, const char* action) {
    pf::Dictionary d;
    d.set("vindex", 0);
    d.set("sindex", 0);
    d.set("states", pf::Array{menuState(yw::localized(titleKey), image, action, nullptr, nullptr)});
    return d;
}

// The shown state is the one the next tap switches to.
pf::Value settingToggle(bool on, const char* title0, const char* title1, const char* image0, const char* image1,
                        const char* action) {
    return menuItem(on ? "1" : "0", on ? "0" : "1",
                    {menuState(yw::localized(title0), image0, action, "1", "0"),
                     menuState(yw::localized(title1), image1, action, "0", "1")});
}

std::string trimmedShareText(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

bool isHTTPURL(const std::string& url) {
    auto lower = url.substr(0, 8);
    for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace QXPopMenuHost_detail
using namespace QXPopMenuHost_detail;

pf::Dictionary makePopMenuReply(long close, long sindex, long vindex) {
    pf::Dictionary d;
    d.set("close", close);
    d.set("sindex", sindex);
    d.set("vindex", vindex);
    return d;
}

QXPopMenuHost::QXPopMenuHost() : alive_(std::make_shared<bool>(true)) {}

std::string QXPopMenuHost::private_stringOfMiddleBarItem() {
    return stringOfMiddleBarItem().value_or(yw::localized("Cancel"));
}

std::shared_ptr<Settings> QXPopMenuHost::popMenuSettings() { return Settings::set(); }

void QXPopMenuHost::later(std::function<void(QXPopMenuHost&)> block) {
    std::weak_ptr<bool> alive = alive_;
    pf::DispatchQueue::main()->async([this, alive, block = std::move(block)] {
        if (alive.lock()) block(*this);
    });
}

void QXPopMenuHost::popMenuShareAction(const pf::Value& object) {
    if (!pf::DispatchQueue::isMainThread()) {
        later([object](QXPopMenuHost& host) { host.popMenuShareAction(object); });
        return;
    }
    QXPopMenuHost* main = popMenuMainHost();
    if (main && main != this) main->popMenuShareAction(object);
}

pf::Value QXPopMenuHost::dictOfDayModel() {
    return settingToggle(popMenuSettings()->night(), "亮色", "暗色", "menu-day", "menu-night", kMenuDayNight);
}
pf::Value QXPopMenuHost::dictOfReadModel() {
    return settingToggle(popMenuSettings()->webFullScreen(), "普通模式", "全屏模式", "menu-no-fullscreen",
                         "menu-fullscreen", kMenuFullScreen);
}
pf::Value QXPopMenuHost::dictOfTrace() {
    return settingToggle(popMenuSettings()->notraceModal(), "有痕浏览", "无痕浏览", "menu-no-silent", "menu-silent",
                         kMenuSilent);
}
pf::Value QXPopMenuHost::dictOfPicture() {
    return settingToggle(popMenuSettings()->webLoadImage(), "智能无图", "智能无图", "menu-photo", "menu-no-photo",
                         kMenuPhoto);
}
pf::Value QXPopMenuHost::dictOfSwitchAgent() {
    return settingToggle(popMenuSettings()->isPCUA(), "访问电脑版", "访问电脑版", "menu-laptop", "menu-laptop",
                         kMenuAgentChanged);
}
pf::Value QXPopMenuHost::dictOfBookMark() {
    const bool added = addedBookMark();
    const auto title = yw::localized("添加书签");
    return menuItem(added ? "1" : "0", added ? "0" : "1",
                    {menuState(title, "menu-add", "MENU_ADD_BOOKMARK", "2", "0"),
                     menuState(title, "menu-add", "MENU_ADD_BOOKMARK", "0", "1")});
}
pf::Value QXPopMenuHost::dictOfCollection() {
    const bool added = addedCollection();
    return menuItem(added ? "0" : "1", added ? "1" : "0",
                    {menuState(yw::localized("添加收藏"), "menu-addfavor", "MENU_ADD_COLLECTION", "0", "0"),
                     menuState(yw::localized("取消收藏"), "menu_favored", "MENU_ADD_COLLECTION", "1", "1")});
}
pf::Value QXPopMenuHost::dictOfSubscribe() {
    const auto title = yw::localized("RSS订阅");
    return menuItem("0", "1",
                    {menuState(title, "menu_rss", "MENU_ADD_SUBSCRIBE", "2", "0"),
                     menuState(title, "menu_rss", "MENU_ADD_SUBSCRIBE", "0", "1")});
}
pf::Value QXPopMenuHost::dictOfSSBookMark() {
    return oneState("Add to Reading List", "menu-add-ssreadinglist", "MENU_ADD_BOOKMARK_SS");
}
pf::Value QXPopMenuHost::dictOfNovel() { return oneState("我的小说", "menu-shelf", kMenuShelf); }
pf::Value QXPopMenuHost::dictOfWebHistory() { return oneState("书签/历史", "menu-favor", kMenuWebHistory); }
pf::Value QXPopMenuHost::dictOfReadBookHistory() { return oneState("读书记录", "menu-history", "MENU_BOOKHISTORY"); }
pf::Value QXPopMenuHost::dictOfDownload() { return oneState("下载管理", "menu-download", kMenuDownload); }
pf::Value QXPopMenuHost::dictOfAddDesk() { return oneState("添加到主屏幕", "menu-download", "MENU_ADD_DESKTOP"); }
pf::Value QXPopMenuHost::dictOfPlugtest() { return oneState("插件测试", "menu-download", "MENU_PLUG_TEST"); }
pf::Value QXPopMenuHost::dictOfSavePage() { return oneState("Save", "menu-save", "MENU_SAVE_PAGE"); }
pf::Value QXPopMenuHost::dictOfExitPulgin() { return oneState("退出插件", "web-invoke", "MENU_EXIT_PLUGIN"); }
pf::Value QXPopMenuHost::dictOfPlugin() { return oneState("插件内容", "menu-shelf", "MENU_PRINT_PLUGIN"); }
pf::Value QXPopMenuHost::dictOfTestWebKitJSB() {
    return menuItem("0", "0", {menuState("WebJSB测试", "menu-download", "MENU_WEB_TEST", "0", "1")});
}
pf::Value QXPopMenuHost::dictOfClean() { return oneState("清空新闻", "menu-download", "MENU_DB_CLEAN"); }
pf::Value QXPopMenuHost::dictOfThreadPost() { return oneState("发帖", "menu-post", "MENU_THREAD_POST"); }
pf::Value QXPopMenuHost::dictOfThreadReply() { return oneState("回复", "thread_reply", "MENU_THREAD_REPLY"); }
pf::Value QXPopMenuHost::dictOfCopy() { return oneState("复制", "menu-copy", kMenuCopy); }
pf::Value QXPopMenuHost::dictOfShowBrowser() { return oneState("Browser", "menu-browser-icon", "MENU_GOBROWSER"); }
pf::Value QXPopMenuHost::dictOfWebNavPage() { return oneState("网址导航", "menu-browser-icon", "MENU_WEBNAVPAGE"); }
pf::Value QXPopMenuHost::dictOfPageRefresh() { return oneState("Refresh", "menu-refresh", "MENU_WEBPAGEREFRESH"); }
pf::Value QXPopMenuHost::dictOfPageSafariOpen() { return oneState("Open in Safari", "menu_safari", "MENU_SAFARIOPEN"); }
pf::Value QXPopMenuHost::dictOfSavePdf() { return bareState("保存PDF", "menu-pdf", "MENU_SAVEPDF"); }
pf::Value QXPopMenuHost::dictOfFontAdd() { return bareState("字体加大", "menu-font-add", "MENU_FONT_ADD"); }
pf::Value QXPopMenuHost::dictOfFontReduce() { return bareState("字体减小", "menu-font-sub", "MENU_FONT_SUB"); }
pf::Value QXPopMenuHost::dictOfShare() { return bareState("Share", "menu-share", kMenuShare); }
pf::Value QXPopMenuHost::dictOfSettings() { return bareState("设置", "menu-setting", kMenuSettings); }
pf::Value QXPopMenuHost::dictOfOriginUrl() { return bareState("原文", "menu-orgin", "MENU_OPEN_ORIGIN"); }
pf::Value QXPopMenuHost::dictOfWebRichPlugin() { return bareState("澄读模式", "menu_rich_mode", "MENU_RICH_TEXT_MODE"); }
pf::Value QXPopMenuHost::dictOfWebImagePlugin() { return bareState("澄图模式", "menu_image_mode", "MENU_IMAGE_MODE"); }

pf::Array QXPopMenuHost::app_webPluginWeatherControllerPopMenuItems() {
    return {dictOfDayModel(), dictOfNovel(), dictOfTrace(), dictOfShare(), dictOfSettings()};
}
pf::Array QXPopMenuHost::app_webPluginSitesControllerPopMenuItems() {
    return {dictOfDayModel(), dictOfReadModel(), dictOfTrace(),  dictOfWebHistory(),
            dictOfDownload(), dictOfNovel(),     dictOfShare(), dictOfSettings()};
}
pf::Array QXPopMenuHost::app_homeRootPopMenuItems() {
    return {dictOfDayModel(),   dictOfReadModel(), dictOfTrace(),       dictOfPicture(),
            dictOfWebHistory(), dictOfDownload(),  dictOfSwitchAgent(), dictOfSettings()};
}
pf::Array QXPopMenuHost::webPage_basePopMenuItems() {
    pf::Array items{dictOfDayModel(),    dictOfCollection(), dictOfFontAdd(),     dictOfFontReduce(),
                    dictOfBookMark(),    dictOfPageRefresh(), dictOfOriginUrl(),  dictOfShowBrowser(),
                    dictOfCopy(),        dictOfWebNavPage()};
    if (_haveImageReadMode() || _haveWebImages()) {
        auto image = dictOfWebImagePlugin();
        if (!image.isNull()) items.push_back(std::move(image));
    }
    for (auto v : {dictOfPicture(), dictOfSSBookMark(), dictOfDownload(), dictOfSavePage(), dictOfShare(),
                   dictOfSettings(), dictOfPageSafariOpen()})
        items.push_back(std::move(v));
    return items;
}
pf::Array QXPopMenuHost::webPage_pluginRichTextMenuItems() {
    return {dictOfDayModel(),   dictOfBookMark(), dictOfWebHistory(), dictOfDownload(),
            dictOfFontAdd(),    dictOfFontReduce(), dictOfSavePage(), dictOfExitPulgin(),
            dictOfSSBookMark(), dictOfShare(),    dictOfSettings()};
}

PopMenuReply QXPopMenuHost::basePopMenuAction(const pf::Value& action, const pf::Value& object) {
    (void)object;
    if (!action.isString()) return std::nullopt;
    const std::string& a = action.asString();
    auto settings = popMenuSettings();
    auto flip = [](bool old, long close, auto set) {
        set(!old);
        return makePopMenuReply(close, old ? 1 : 0, old ? 0 : 1);
    };
    if (a == kMenuSettings || a == kMenuDownload || a == kMenuShelf || a == kMenuWebHistory) {
        later([a](QXPopMenuHost& host) { host.popMenuOpenScreen(a); });
        return makePopMenuReply(1, 0, 0);
    }
    if (a == kMenuShare) {
        later([](QXPopMenuHost& host) { host.popMenuShareAction({}); });
        return makePopMenuReply(1, 0, 0);
    }
    if (a == kMenuDayNight) {
        const bool old = settings->night();
        settings->autoReThemeBlock([](std::uint64_t, const std::string&) { ui::hudWait(yw::localized("请稍后...")); },
                                   [] { ui::hudSuccess(yw::localized("Done")); });
        return makePopMenuReply(3, old ? 1 : 0, old ? 0 : 1);
    }
    if (a == kMenuFullScreen)
        return flip(settings->webFullScreen(), 3, [&](bool v) { settings->setWebFullScreen(v); });
    if (a == kMenuSilent)
        return flip(settings->notraceModal(), 3, [&](bool v) { settings->setNotraceModal(v); });
    if (a == kMenuPhoto)
        return flip(settings->webLoadImage(), 1, [&](bool v) { settings->setWebLoadImage(v); });
    if (a == kMenuCopy) {
        showCopySheet();
        return makePopMenuReply(1, 0, 0);
    }
    return std::nullopt;
}

std::optional<std::string> QXPopMenuHost::httpWebShareURL() {
    auto url = extensionWebShareURL();
    if (!url || !isHTTPURL(*url)) return std::nullopt;
    auto plain = pf::url::removingPercentEncoding(*url);
    return plain ? *plain : *url;
}

std::vector<std::pair<std::string, std::string>> QXPopMenuHost::copySheetChoices() {
    std::vector<std::pair<std::string, std::string>> choices;
    if (auto url = httpWebShareURL()) choices.emplace_back(yw::localized("Link"), *url);
    if (auto title = extensionWebShareTitle()) {
        auto text = trimmedShareText(*title);
        if (!text.empty()) choices.emplace_back(yw::localized("标题"), text);
    }
    return choices;
}

void QXPopMenuHost::showCopySheet() {
    pf::ui::ViewController* controller = popMenuController();
    if (!controller) return;
    auto sheet = ui::QXAlertBuilder::actionSheet();
    sheet.titled(yw::localized("复制操作选择")).cancel(yw::localized("Cancel"));
    for (const auto& choice : copySheetChoices()) {
        sheet.action(choice.first, [controller, value = choice.second](pf::ui::AlertAction&, pf::ui::AlertController*) {
            pf::ui::Pasteboard::general().setString(value);
            ui::HTMsg(*controller, yw::localized("复制成功"));
        });
    }
    sheet.show(*controller);
}

bool QXPopMenuHost::copyWebShareURL() {
    auto url = httpWebShareURL();
    if (!url) return false;
    pf::ui::Pasteboard::general().setString(*url);
    return true;
}

bool QXPopMenuHost::copyWebShareTitle() {
    auto title = extensionWebShareTitle();
    if (!title) return false;
    auto text = trimmedShareText(*title);
    if (text.empty()) return false;
    pf::ui::Pasteboard::general().setString(text);
    return true;
}

bool QXPopMenuHost::safariOpenWebShareURL() {
    auto url = extensionWebShareURL();
    if (!url || !isHTTPURL(*url)) return false;
    g_app_info_launch_default_for_uri(url->c_str(), nullptr, nullptr);
    return true;
}

}  // namespace lunvex::shell
