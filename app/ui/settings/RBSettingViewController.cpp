#include "app/ui/settings/RBSettingViewController.h"

#include <ctime>
#include <filesystem>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/refresh/RBSourceManagerOPMLExport.h"
#include "app/ui/framework/feedback/Alerts.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "app/ui/settings/QXReportViewController.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

using settings::BSSettingData;
using settings::BSSettingDataPtr;
using settings::BSSettingSectionData;
using settings::BSSettingSectionDataPtr;

#define LUNVEX_RB_SWITCH(title, getter, setter) \
    OptionSwitch(title, [](const Settings& s) { return bool(s.getter()); }, [](Settings& s, bool v) { s.setter(v); })

namespace rb_setting_view_controller {

using Self = std::weak_ptr<pf::Object>;

std::shared_ptr<RBSettingViewController> lockScreen(const Self& weak) {
    return std::static_pointer_cast<RBSettingViewController>(weak.lock());
}

BSSettingSectionDataPtr sectionOf(const std::string& title, std::vector<BSSettingDataPtr> rows) {
    auto section = BSSettingSectionData::make(title.empty() ? std::string() : yw::localized(title));
    section->items = std::move(rows);
    return section;
}

// Offline switches that write only a number, and only when it changes.
BSSettingDataPtr changedOnlySwitch(const std::string& title, bool (Settings::*get)() const, void (Settings::*set)(bool)) {
    auto s = Settings::set();
    return BSSettingData::SettingSwitch(yw::localized(title), s && ((*s).*get)(),
                                        [get, set](pf::Object*, BSSettingData& row, const pf::Value& value) {
                                            auto store = Settings::set();
                                            if (!store || !value.isNumber()) return false;
                                            if (((*store).*get)() != value.boolValue()) ((*store).*set)(value.boolValue());
                                            row.set_bool(value.boolValue());
                                            return true;
                                        });
}

}  // namespace rb_setting_view_controller

using namespace rb_setting_view_controller;

std::shared_ptr<RBSettingViewController> RBSettingViewController::NewViewController() {
    return std::make_shared<RBSettingViewController>();
}

void RBSettingViewController::viewDidLoad() {
    SettingViewController::viewDidLoad();
    setTitle(yw::localized("设置"));
    largeTitle.navLargeTitleMode = 2;
}

std::vector<BSSettingSectionDataPtr> RBSettingViewController::BuildSections() {
    auto s = Settings::set();
    Self weak = weak_from_this();
    auto rowPtr = [](BSSettingData& row) { return std::static_pointer_cast<BSSettingData>(row.shared_from_this()); };
    auto me = [](SettingViewController& vc) -> RBSettingViewController& { return static_cast<RBSettingViewController&>(vc); };
    std::vector<BSSettingSectionDataPtr> out;

    auto theme = detailRow("主题列表", pf::Value(s ? s->themeName() : ""), [rowPtr](SettingViewController& vc, BSSettingData& row) {
        vc.gotoSetTheme(row.name(), rowPtr(row));
    });
    auto autoTheme = BSSettingData::SettingSwitch(
        yw::localized("自动同步系统主题"), s && s->autoSystemTheme(),
        [weak](pf::Object*, BSSettingData& row, const pf::Value& value) {
            auto store = Settings::set();
            if (!store) return false;
            bool on = value.boolValue();
            if (auto screen = lockScreen(weak); screen && on) {
                auto style = screen->traitCollection().userInterfaceStyle == pf::ui::UserInterfaceStyle::Dark ? 2 : 1;
                // The screen follows the desktop's style: storing it is reading that again.
                if (style != store->synUserInterfaceStyle()) store->reSynUserInterfaceStyle();
            }
            store->setAutoSystemTheme(on);
            row.set_bool(on);
            return true;
        });
    out.push_back(sectionOf("主题", {theme, autoTheme}));
    // No donations on this desktop: the "Donate" section is not offered.
    out.push_back(sectionOf("操作", {detailRow("快捷滑块", pf::Value(s ? s->currentSliderName() : ""),
                                               [rowPtr](SettingViewController& vc, BSSettingData& row) {
                                                   vc.gotoSetSlide(row.name(), rowPtr(row));
                                               })}));

    auto ttl = BSSettingData::SettingName(yw::localized("默认TTL(小时)"), pf::Value(0), std::nullopt, "option",
                                          "textInput", "uint",
                                          pf::Array{pf::Value(std::to_string(s ? s->defaultRssUseTTL() : 0))});
    ttl->valueShouldChangedBlock = [](pf::Object*, BSSettingData& row, const pf::Value& value) {
        auto store = Settings::set();
        if (store && value.isNumber() && value.integerValue() >= 0) {
            store->setDefaultRssUseTTL(value.integerValue());
            row.list = pf::Array{pf::Value(std::to_string(store->defaultRssUseTTL()))};
        }
        return true;
    };
    out.push_back(sectionOf("订阅源列表",
                            {LUNVEX_RB_SWITCH("显示子标题", showSubTitleInSourceList, setShowSubTitleInSourceList),
                             LUNVEX_RB_SWITCH("Auto add to home page", autoAddToHome, setAutoAddToHome),
                             LUNVEX_RB_SWITCH("订阅源模糊搜索", searchEnableFuzzyInSourceList, setSearchEnableFuzzyInSourceList),
                             ttl}));
    out.push_back(sectionOf("批量订阅",
                            {LUNVEX_RB_SWITCH("批量订阅后自动更新", batchSubscribeAfterUpdate, setBatchSubscribeAfterUpdate),
                             LUNVEX_RB_SWITCH("批量订阅模式提醒", batchSubscribeRemind, setBatchSubscribeRemind)}));
    out.push_back(sectionOf("List of articles", {detailRow("List of articles", pf::Value(),
                                                           [me](SettingViewController& vc, BSSettingData& row) {
                                                               me(vc).gotoRSSListConfig(row.name());
                                                           })}));
    out.push_back(sectionOf("阅读", {LUNVEX_RB_SWITCH("无摘要文章提示", nextUnArticlePrompt, setNextUnArticlePrompt),
                                     LUNVEX_RB_SWITCH("阅后即焚", enableBurnAfterReading, setEnableBurnAfterReading),
                                     LUNVEX_RB_SWITCH("智能无图", webLoadImage, setWebLoadImage),
                                     detailRow("阅读模式", pf::Value(), [me](SettingViewController& vc, BSSettingData& row) {
                                         me(vc).gotoReadModelConfig(row.name());
                                     })}));
    // The system-search section: there is no search indexing on this desktop.
    out.push_back(sectionOf("Application extension", {detailRow("Subscribe", pf::Value(),
                                                                [me](SettingViewController& vc, BSSettingData& row) {
                                                                    me(vc).gotoSubscribeExtensionConfig(row.name());
                                                                })}));
    out.push_back(sectionOf("提醒",
                            {LUNVEX_RB_SWITCH("App图标显示未读", kBackgroundFetchNotiBadge, setKBackgroundFetchNotiBadge),
                             LUNVEX_RB_SWITCH("Background Fetch Notification", kBackgroundFetchNoti, setKBackgroundFetchNoti)}));
    auto descs = Settings::autoFetchFeedDescs();
    long fetch = s ? long(s->autoFetchFeeds()) : 0;
    auto fetchRow = detailRow("Automatic Update",
                              pf::Value(fetch >= 0 && std::size_t(fetch) < descs.size() ? descs[std::size_t(fetch)] : ""),
                              [rowPtr](SettingViewController& vc, BSSettingData& row) { vc.gotoSetFetch(row.name(), rowPtr(row)); });
    out.push_back(sectionOf("Update",
                            {LUNVEX_RB_SWITCH("Update homepage feed only", bgOnlyUpdateSessionSource, setBgOnlyUpdateSessionSource),
                             fetchRow, LUNVEX_RB_SWITCH("Background Update", autoBgUpdateFeeds, setAutoBgUpdateFeeds)}));
    out.push_back(sectionOf("Export Feeds",
                            {detailRow("会话列表", pf::Value(), [me](SettingViewController& vc, BSSettingData&) { me(vc).exportSessionRss(); }),
                             detailRow("订阅源列表", pf::Value(),
                                       [me](SettingViewController& vc, BSSettingData&) { me(vc).exportAllSubscribeRss(); })}));
    out.push_back(sectionOf("Offline Settings", {detailRow("Offline Settings", pf::Value(),
                                                           [me](SettingViewController& vc, BSSettingData& row) {
                                                               me(vc).gotoOfflineConfig(row.name());
                                                           })}));
    pf::Array ages;
    for (const char* age : {"NONE", "A month ago", "Two months ago", "Three months ago"}) ages.push_back(pf::Value(yw::localized(age)));
    auto clean = BSSettingData::SettingOption(yw::localized("Automatically clear old articles"),
                                              long(s ? s->bgAutoCleanArticleOption() : 0), ages,
                                              [](pf::Object*, BSSettingData&, const pf::Value& value) {
                                                  if (auto store = Settings::set()) store->setBgAutoCleanArticleOption(value.integerValue());
                                                  return true;
                                              });
    out.push_back(sectionOf("缓存", {clean, detailRow("清除数据", pf::Value(),
                                                       [](SettingViewController& vc, BSSettingData&) { vc.cleanData(); })}));
    out.push_back(sectionOf("Bookmark", {LUNVEX_RB_SWITCH("Add bookmarks while adding Safari bookmarks",
                                                          synBookmarkToSSReadingList, setSynBookmarkToSSReadingList)}));
    out.push_back(sectionOf("帮助", {detailRow("关于我们", pf::Value(), [](SettingViewController& vc, BSSettingData& row) { vc.aboutUs(row.name()); }),
                                     detailRow("问题反馈", pf::Value(), [](SettingViewController& vc, BSSettingData&) {
                                         auto* nav = vc.navigationController();
                                         if (auto report = QXReportViewController::NewViewController(); nav && report) nav->push(report, true);
                                     })}));
    return out;
}

void RBSettingViewController::loadDataSource() {
    RBTableRows rows;
    for (auto& section : BuildSections()) rows.emplace_back(section);
    setDataSource(std::move(rows));
}

std::shared_ptr<QXSetTableViewController> RBSettingViewController::gotoRSSListConfig(const std::string& name) {
    auto rowPtr = [](BSSettingData& row) { return std::static_pointer_cast<BSSettingData>(row.shared_from_this()); };
    auto s = Settings::set();
    auto order = detailRow("Article Order", pf::Value(s ? s->currentListArticleDesc() : ""),
                           [rowPtr](SettingViewController& vc, BSSettingData& row) {
                               static_cast<RBSettingViewController&>(vc).gotoSetArticleTop(row.name(), rowPtr(row));
                           });
    return push(name, {sectionOf("List of articles",
                                 {LUNVEX_RB_SWITCH("过滤已读", models_sift_access, setModels_sift_access),
                                  LUNVEX_RB_SWITCH("过滤收藏", models_sift_liked, setModels_sift_liked),
                                  LUNVEX_RB_SWITCH("搜索过滤已读", search_models_sift_access, setSearch_models_sift_access),
                                  LUNVEX_RB_SWITCH("_FILTER_LEFT_FLAG_SUBSCRIBE", search_models_sift_subscribe,
                                                   setSearch_models_sift_subscribe),
                                  order}),
                       sectionOf("列表样式", {LUNVEX_RB_SWITCH("显示动图", showAnimationImageInList, setShowAnimationImageInList),
                                              LUNVEX_RB_SWITCH("列表无图", listNoImage, setListNoImage),
                                              LUNVEX_RB_SWITCH("列表无描述", listNoDesc, setListNoDesc),
                                              LUNVEX_RB_SWITCH("列表无子描述", listNoSubDesc, setListNoSubDesc)}),
                       sectionOf("列表优化", {LUNVEX_RB_SWITCH("自动优化", autoSizeToFitTableList, setAutoSizeToFitTableList),
                                              LUNVEX_RB_SWITCH("恢复列表上次位置", listLastSessionLocation,
                                                               setListLastSessionLocation)})});
}

std::shared_ptr<QXSetTableViewController> RBSettingViewController::gotoSetArticleTop(const std::string& name,
                                                                                    BSSettingDataPtr item) {
    auto s = Settings::set();
    std::vector<std::string> names;
    for (const auto& desc : Settings::allListArticleDesc()) names.push_back(yw::localized(desc));
    long current = s && s->listReverseOrder() ? 0 : 1;
    return chooser(name, "", names, current, "listArticleDesc", [item](long i) {
        auto store = Settings::set();
        if (!store) return;
        store->setListReverseOrder(i == 0);
        if (item) item->set_string(store->currentListArticleDesc());
    });
}

std::shared_ptr<QXSetTableViewController> RBSettingViewController::gotoReadModelConfig(const std::string& name) {
    return push(name, {sectionOf("", ReadModeSwitches())});
}

std::shared_ptr<QXSetTableViewController> RBSettingViewController::gotoOfflineConfig(const std::string& name) {
    auto first = sectionOf("", {LUNVEX_RB_SWITCH("Enable", bOfflineContent, setBOfflineContent),
                                LUNVEX_RB_SWITCH("并发模式", oLSConcurrencyModel, setOLSConcurrencyModel),
                                changedOnlySwitch("非WiFi可更新", &Settings::oLSAllowsCellularAccess,
                                                  &Settings::setOLSAllowsCellularAccess),
                                changedOnlySwitch("内容提取", &Settings::oLSContentExtract, &Settings::setOLSContentExtract)});
    auto apply = sectionOf("应用", {changedOnlySwitch("自动使用离线原文", &Settings::openOrginalUseOfflineContent,
                                                      &Settings::setOpenOrginalUseOfflineContent)});
    return push(name, {first, apply});
}

std::shared_ptr<QXSetTableViewController> RBSettingViewController::gotoSubscribeExtensionConfig(const std::string& name) {
    return push(name, {sectionOf("", {LUNVEX_RB_SWITCH("Group subscription by domain name", extensionSubscribeAutoGroup,
                                                       setExtensionSubscribeAutoGroup)})});
}

std::string RBSettingViewController::ExportDateText(const pf::Date& date) {
    std::time_t t = static_cast<std::time_t>(date.secondsSince1970);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &utc);
    return text;
}

std::string RBSettingViewController::ExportFileURL(const std::string& pattern, const pf::Date& date) {
    std::string name = pattern;
    if (auto at = name.find("%@"); at != std::string::npos) name.replace(at, 2, ExportDateText(date));
    return Settings::OfflineWebpageFolderURL() + "/" + name;
}

void RBSettingViewController::exportSessionRss() { exportWith(true); }
void RBSettingViewController::exportAllSubscribeRss() { exportWith(false); }

void RBSettingViewController::exportWith(bool sessions) {
    hudWait(sessions ? yw::localized("请稍后...") : std::string());
    std::string url = ExportFileURL(sessions ? "LVX-SESSION-%@.opml" : "LVX-ALL-%@.opml", pf::Date::now());
    std::error_code ignored;
    std::filesystem::create_directories(Settings::OfflineWebpageFolderPath(), ignored);
    if (isViewLoaded()) view()->setUserInteractionEnabled(false);
    Self weak = weak_from_this();
    auto done = [weak](const std::string& fileURL, bool ok, std::int64_t count) {
        if (auto screen = lockScreen(weak)) screen->exportFinished(fileURL, ok, count);
    };
    auto manager = RBSourceManager::mg();
    if (!manager) return exportFinished(url, false, 0);
    if (sessions)
        asynExportAllSessionSourceToOPMLUrl(manager, url, done);
    else
        asynExportAllSubscribeSourceToOPMLUrl(manager, url, done);
}

void RBSettingViewController::exportFinished(const std::string& fileURL, bool ok, std::int64_t count) {
    if (!ok) {
        hudFail(yw::localized("导出失败"));
        if (isViewLoaded()) view()->setUserInteractionEnabled(true);
        return;
    }
    std::string text = yw::localized("导出%@个源到OPML文件");
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, std::to_string(count));
    hudSuccess(text);
    Self weak = weak_from_this();
    corvik::QXDispatch::ASYN_After(0.5, [weak, fileURL] {
        auto screen = lockScreen(weak);
        if (!screen) return;
        if (screen->isViewLoaded()) screen->view()->setUserInteractionEnabled(true);
        screen->shareOPMLFileURL(fileURL);
    });
}

std::shared_ptr<pf::ui::AlertController> RBSettingViewController::shareOPMLFileURL(const std::string& fileURL) {
    std::string fileName = std::filesystem::path(fileURL).filename().string();
    Self weak = weak_from_this();
    return ACSheetTitle(*this, yw::localized("Select Option"), fileName, {yw::localized("查看"), yw::localized("共享")},
                        [weak, fileURL, fileName](pf::ui::AlertAction&, long index) {
                            auto screen = lockScreen(weak);
                            if (!screen) return;
                            if (index == 2) screen->routerToOPMLFileUrl(fileURL);
                            else if (index == 3) screen->activityShare(fileName, fileURL);
                        });
}

void RBSettingViewController::routerToOPMLFileUrl(const std::string& fileURL) {
    pf::log::write("routerToOPMLFileUrl: not available (" + fileURL + ")");
}

void RBSettingViewController::activityShare(const std::string& title, const std::string& fileURL) {
    pf::log::write("activityShare " + title + ": not available (" + fileURL + ")");
}

#undef LUNVEX_RB_SWITCH

}  // namespace lunvex::ui
