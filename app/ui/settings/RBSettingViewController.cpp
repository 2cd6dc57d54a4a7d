#include "app/ui/settings/RBSettingViewController.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"

namespace lunvex::ui {

using settings::BSSettingData;
using settings::BSSettingSectionData;
using settings::BSSettingSectionDataPtr;

namespace {

struct SwitchEntry {
    const char* title;
    bool (*read)(const Settings&);
    void (*write)(Settings&, bool);
};

struct SectionEntry {
    const char* title;
    std::vector<SwitchEntry> switches;
};

#define LUNVEX_SWITCH(title, getter, setter) \
    SwitchEntry{title, [](const Settings& s) { return bool(s.getter()); }, [](Settings& s, bool v) { s.setter(v); }}

// The switch rows of the screen, in order. Rows that open sub-screens or
// call managers that have not landed are not listed yet.
const std::vector<SectionEntry>& sectionEntries() {
    static const std::vector<SectionEntry> entries = {
        {"主题", {LUNVEX_SWITCH("自动同步系统主题", autoSystemTheme, setAutoSystemTheme)}},
        {"订阅源列表",
         {LUNVEX_SWITCH("显示子标题", showSubTitleInSourceList, setShowSubTitleInSourceList),
          LUNVEX_SWITCH("Auto add to home page", autoAddToHome, setAutoAddToHome),
          LUNVEX_SWITCH("订阅源模糊搜索", searchEnableFuzzyInSourceList, setSearchEnableFuzzyInSourceList)}},
        {"批量订阅",
         {LUNVEX_SWITCH("批量订阅后自动更新", batchSubscribeAfterUpdate, setBatchSubscribeAfterUpdate),
          LUNVEX_SWITCH("批量订阅模式提醒", batchSubscribeRemind, setBatchSubscribeRemind)}},
        {"阅读",
         {LUNVEX_SWITCH("无摘要文章提示", nextUnArticlePrompt, setNextUnArticlePrompt),
          LUNVEX_SWITCH("阅后即焚", enableBurnAfterReading, setEnableBurnAfterReading),
          LUNVEX_SWITCH("智能无图", webLoadImage, setWebLoadImage)}},
        {"提醒",
         {LUNVEX_SWITCH("App图标显示未读", kBackgroundFetchNotiBadge, setKBackgroundFetchNotiBadge),
          LUNVEX_SWITCH("Background Fetch Notification", kBackgroundFetchNoti, setKBackgroundFetchNoti)}},
        {"Update",
         {LUNVEX_SWITCH("Update homepage feed only", bgOnlyUpdateSessionSource, setBgOnlyUpdateSessionSource),
          LUNVEX_SWITCH("Background Update", autoBgUpdateFeeds, setAutoBgUpdateFeeds)}},
        {"Bookmark",
         {LUNVEX_SWITCH("Add bookmarks while adding Safari bookmarks", synBookmarkToSSReadingList,
                        setSynBookmarkToSSReadingList)}},
    };
    return entries;
}

#undef LUNVEX_SWITCH

}  // namespace

std::shared_ptr<RBSettingViewController> RBSettingViewController::NewViewController() {
    auto controller = std::make_shared<RBSettingViewController>();
    auto model = BSSettingVCModel::make();
    model->title = yw::localized("设置");
    controller->setVcModel(model);
    return controller;
}

std::vector<BSSettingSectionDataPtr> RBSettingViewController::BuildSections() {
    auto settings = Settings::set();
    std::vector<BSSettingSectionDataPtr> sections;
    for (const auto& entry : sectionEntries()) {
        auto section = BSSettingSectionData::make(yw::localized(entry.title));
        for (const auto& sw : entry.switches) {
            auto write = sw.write;
            section->items.push_back(BSSettingData::SettingSwitch(
                yw::localized(sw.title), settings && sw.read(*settings),
                [write](pf::Object*, BSSettingData& row, const pf::Value& value) {
                    auto store = Settings::set();
                    if (!store) return false;
                    write(*store, value.boolValue());
                    row.set_bool(value.boolValue());
                    return true;
                }));
        }
        sections.push_back(section);
    }
    return sections;
}

void RBSettingViewController::loadDataSource() {
    if (!vcModel()) return;
    vcModel()->dataSource = BuildSections();
    vcModel()->enableLastSectionFooter = true;
    vcModel()->updateSource();
}

}  // namespace lunvex::ui
