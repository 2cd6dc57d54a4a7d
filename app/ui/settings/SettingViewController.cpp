#include "app/ui/settings/SettingViewController.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/UI/Category/UIApplication+QXLaunch.h"
#include "app/settings/Settings.h"
#include "app/site/plugins/QXWebStation.h"
#include "app/ui/settings/QXCleanViewController.h"
#include "app/ui/settings/QXReportViewController.h"
#include "foundation/log/Log.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

using settings::BSSettingData;
using settings::BSSettingDataPtr;
using settings::BSSettingSectionData;
using settings::BSSettingSectionDataPtr;

BSSettingDataPtr SettingViewController::OptionSwitch(const std::string& title, OptionGetter get, OptionSetter set) {
    auto s = Settings::set();
    return BSSettingData::SettingSwitch(yw::localized(title), s && get(*s),
                                        [set](pf::Object*, BSSettingData& row, const pf::Value& value) {
                                            auto store = Settings::set();
                                            if (!store || !value.isNumber()) return false;
                                            set(*store, value.boolValue());
                                            row.set_bool(value.boolValue());
                                            return true;
                                        });
}

#define LUNVEX_OPTION_SWITCH(title, getter, setter)                                      \
    OptionSwitch(title, [](const Settings& s) { return bool(s.getter()); },            \
                 [](Settings& s, bool v) { s.setter(v); })

std::vector<BSSettingDataPtr> SettingViewController::ReadModeSwitches() {
    return {LUNVEX_OPTION_SWITCH("智能阅读", enablePluginReadModel, setEnablePluginReadModel),
            LUNVEX_OPTION_SWITCH("Display Native Plugin", enableDravonPluginModel, setEnableDravonPluginModel),
            LUNVEX_OPTION_SWITCH("显示阅读视图", enableWebJSRichTextPlugin, setEnableWebJSRichTextPlugin),
            LUNVEX_OPTION_SWITCH("显示RSS插件视图", enableWebRSSPlugin, setEnableWebRSSPlugin),
            LUNVEX_OPTION_SWITCH("显示OPML插件视图", enableWebOPMLPlugin, setEnableWebOPMLPlugin),
            LUNVEX_OPTION_SWITCH("Display Subscribe Plugin", enableWebSubscribePlugin, setEnableWebSubscribePlugin)};
}

BSSettingDataPtr SettingViewController::detailRow(const std::string& title, pf::Value value,
                                                  std::function<void(SettingViewController&, BSSettingData&)> open) {
    std::weak_ptr<pf::Object> weak = weak_from_this();
    return BSSettingData::SettingDetail(yw::localized(title), std::move(value),
                                        [weak, open](pf::Object*, pf::Object*, BSSettingData& row) {
                                            auto me = std::static_pointer_cast<SettingViewController>(weak.lock());
                                            if (me && open) open(*me, row);
                                        });
}

std::shared_ptr<SettingViewController> SettingViewController::NewViewController() {
    return std::make_shared<SettingViewController>();
}

std::string SettingViewController::NextVersionNumber(const std::string& shortVersion) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        std::size_t dot = shortVersion.find('.', at);
        parts.push_back(shortVersion.substr(at, dot == std::string::npos ? std::string::npos : dot - at));
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    auto number = [](const std::string& s) {
        try {
            return std::stol(s);
        } catch (...) {
            return 0L;
        }
    };
    auto join = [&] {
        std::string out;
        for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "." : "") + parts[i];
        return out;
    };
    long z = number(parts.back());
    if (z <= 8) {
        parts.back() = std::to_string(z + 1);
        return join();
    }
    parts.pop_back();
    long y = parts.empty() ? 0 : number(parts.back());
    if (y <= 18) {
        if (parts.empty()) parts.push_back(std::to_string(y + 1));
        else parts.back() = std::to_string(y + 1);
        parts.push_back("0");
        return join();
    }
    parts.pop_back();
    long x = parts.empty() ? 0 : number(parts.back());
    if (parts.empty()) parts.push_back(std::to_string(x + 1));
    else parts.back() = std::to_string(x + 1);
    parts.push_back("0");
    parts.push_back("0");
    return join();
}

std::vector<BSSettingSectionDataPtr> SettingViewController::BuildSections() {
    auto s = Settings::set();
    std::vector<BSSettingSectionDataPtr> out;
    auto section = [&](const std::string& title) {
        out.push_back(BSSettingSectionData::make(yw::localized(title)));
        return out.back();
    };
    auto detail = [this](const std::string& title, pf::Value value,
                         std::function<void(SettingViewController&, BSSettingData&)> open) {
        return detailRow(title, std::move(value), std::move(open));
    };
    auto rowPtr = [](BSSettingData& row) { return std::static_pointer_cast<BSSettingData>(row.shared_from_this()); };

    section("主题")->items.push_back(detail("主题列表", pf::Value(s ? s->themeName() : ""), [rowPtr](SettingViewController& me, BSSettingData& row) {
        me.gotoSetTheme(row.name(), rowPtr(row));
    }));
    auto ops = section("操作");
    ops->items.push_back(detail("快捷滑块", pf::Value(s ? s->currentSliderName() : ""), [rowPtr](SettingViewController& me, BSSettingData& row) {
        me.gotoSetSlide(row.name(), rowPtr(row));
    }));
    auto ua = detail("User-Agent", pf::Value(s ? s->currentAgentName() : ""), [rowPtr](SettingViewController& me, BSSettingData& row) {
        me.gotoSetUA(row.name(), rowPtr(row));
    });
    ua->userInfo = pf::Dictionary{{"ua-index", pf::Value(s ? s->agentSelectedIndex() : 0)}};
    ops->items.push_back(ua);
    ops->items.push_back(LUNVEX_OPTION_SWITCH("列表显示动图", showAnimationImageInList, setShowAnimationImageInList));
    ops->items.push_back(LUNVEX_OPTION_SWITCH("智能无图", webLoadImage, setWebLoadImage));
    ops->items.push_back(LUNVEX_OPTION_SWITCH("活动标签暂停播放", webBgStopPlay, setWebBgStopPlay));
    section("List of articles")->items.push_back(LUNVEX_OPTION_SWITCH("显示子标题", showSubTitleInSourceList, setShowSubTitleInSourceList));
    section("阅读模式")->items = ReadModeSwitches();
    auto block = section("拦截");
    std::string count = yw::localized("已拦截%@条");
    if (auto p = count.find("%@"); p != std::string::npos) count.replace(p, 2, std::to_string(s ? s->blockCount() : 0));
    block->items.push_back(BSSettingData::SettingOption(yw::localized("广告拦截"), 0, pf::Array{pf::Value(count)}, nullptr));
    block->items.push_back(LUNVEX_OPTION_SWITCH("广告过滤", webAdBlockEnable, setWebAdBlockEnable));
    block->items.push_back(LUNVEX_OPTION_SWITCH("网页优化", webContentBlockEnable, setWebContentBlockEnable));
    auto search = section("搜索引擎");
    pf::Array engines;
    if (s)
        for (const auto& name : s->searchEngineList()) engines.push_back(pf::Value(name));
    search->items.push_back(BSSettingData::SettingOption(yw::localized("搜索引擎"), long(s ? s->webSearchEngineIndex() : 0), engines,
                                                         [](pf::Object*, BSSettingData&, const pf::Value& v) {
                                                             auto store = Settings::set();
                                                             if (!store) return false;
                                                             store->setWebSearchEngineIndex(v.integerValue());
                                                             return true;
                                                         }));
    search->items.push_back(LUNVEX_OPTION_SWITCH("Show frequently visited websites", browserShowGroup, setBrowserShowGroup));
    search->items.push_back(LUNVEX_OPTION_SWITCH("Site recommendation", enableLocalSiteRecommended, setEnableLocalSiteRecommended));
    // The system-search section: there is no search indexing on this desktop.
    auto tools = section("功能");
    tools->items.push_back(detail("下载设置", pf::Value(), [](SettingViewController& me, BSSettingData& row) { me.downloadSet(row.name()); }));
    tools->items.push_back(detail("清除数据", pf::Value(), [](SettingViewController& me, BSSettingData&) { me.cleanData(); }));
    tools->items.push_back(detail("处理程序", pf::Value(), [](SettingViewController& me, BSSettingData& row) {
        me.gotoHandleOtherAppLinker(row.name());
    }));
    section("Bookmark")->items.push_back(LUNVEX_OPTION_SWITCH("Add bookmarks while adding Safari bookmarks",
                                                              synBookmarkToSSReadingList, setSynBookmarkToSSReadingList));
    auto help = section("帮助");
    help->items.push_back(detail("关于我们", pf::Value(), [](SettingViewController& me, BSSettingData& row) { me.aboutUs(row.name()); }));
    help->items.push_back(detail("问题反馈", pf::Value(), [](SettingViewController& me, BSSettingData&) {
        if (auto* nav = me.navigationController()) nav->push(QXReportViewController::NewViewController(), true);
    }));
    if (s && s->showLog()) {
        auto log = BSSettingData::SettingDetail("调试日志", [](pf::Object*, pf::Object*, BSSettingData&) {});
        log->subType = "logfile";
        log->subTypeValue = pf::log::currentFilePath();
        help->items.push_back(log);
    }
    return out;
}

void SettingViewController::loadDataSource() {
    RBTableRows rows;
    for (auto& section : BuildSections()) rows.emplace_back(section);
    setDataSource(std::move(rows));
}

void SettingViewController::viewDidLoad() {
    QXSetTableViewController::viewDidLoad();
    enableLastSectionFooter = true;
    setTitle(yw::localized("浏览设置"));
    largeTitle.navLargeTitleMode = 2;
}

std::shared_ptr<QXSetTableViewController> SettingViewController::getCommonViewController() {
    auto vc = std::make_shared<QXSetTableViewController>();
    vc->largeTitle.navLargeTitleMode = largeTitle.navLargeTitleMode;
    return vc;
}

std::shared_ptr<QXSetTableViewController> SettingViewController::push(const std::string& title,
                                                                      std::vector<BSSettingSectionDataPtr> sections) {
    auto* nav = navigationController();
    if (!nav) return nullptr;
    auto vc = getCommonViewController();
    RBTableRows rows;
    for (auto& section : sections) rows.emplace_back(section);
    vc->setDataSource(std::move(rows));
    vc->setTitle(title);
    nav->push(vc, true);
    return vc;
}

std::shared_ptr<QXSetTableViewController> SettingViewController::chooser(const std::string& title, const std::string& header,
                                                                         const std::vector<std::string>& names, long current,
                                                                         const char* key, std::function<void(long)> choose) {
    auto section = BSSettingSectionData::make(header);
    for (long i = 0; i < long(names.size()); ++i) {
        auto row = BSSettingData::SettingName(names[std::size_t(i)], pf::Value(i == current), std::nullopt, "checkmark",
                                              std::nullopt, std::nullopt, std::nullopt, pf::Dictionary{{key, pf::Value(i)}});
        row->selectedBlock = [choose, key](pf::Object*, pf::Object*, BSSettingData& r) {
            // Only the row that now carries the mark acts.
            if (r.get_bool()) choose(long(r.userInfo.get(key).integerValue()));
        };
        section->items.push_back(row);
        if (i == current) section->addSelected({0, i});
    }
    return push(title, {section});
}

std::shared_ptr<QXSetTableViewController> SettingViewController::gotoSetTheme(const std::string& name, BSSettingDataPtr item) {
    auto s = Settings::set();
    std::vector<std::string> names;
    for (std::uint64_t i = 0; i < QXBaseSettings::themeMAX(); ++i) names.push_back(QXBaseSettings::themeNameForId(i).value_or(""));
    return chooser(name, "", names, long(s ? s->themeMode() : 0), "theme", [item](long i) {
        if (auto store = Settings::set())
            store->asynUpdateTheme(std::uint64_t(i), [item](std::uint64_t, const std::string& themeName) {
                if (item) item->set_string(themeName);
            }, [] {});
    });
}

std::shared_ptr<QXSetTableViewController> SettingViewController::gotoSetSlide(const std::string& name, BSSettingDataPtr item) {
    auto s = Settings::set();
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) names.push_back(s ? s->sliderNameFor(i) : std::string());
    return chooser(name, "", names, long(s ? s->webSliderLeft() : 0), "slider", [item](long i) {
        auto store = Settings::set();
        if (!store) return;
        store->setWebSliderLeft(i);
        if (item) item->set_string(store->currentSliderName());
    });
}

std::shared_ptr<QXSetTableViewController> SettingViewController::gotoSetUA(const std::string& name, BSSettingDataPtr item) {
    auto s = Settings::set();
    std::vector<std::string> names;
    if (s)
        for (std::size_t i = 0; i < s->webAgentList().size(); ++i) names.push_back(s->agentNameAtIndex(std::int64_t(i)));
    return chooser(name, "User-Agent", names, long(s ? s->agentSelectedIndex() : 0), "ua-index", [item](long i) {
        auto store = Settings::set();
        if (!store || store->agentSelectedIndex() == i) return;
        store->setAgentSelectedIndex(i);
        if (item) {
            item->set_string(store->agentNameAtIndex(i));
            item->userInfo = pf::Dictionary{{"ua-index", pf::Value(i)}};
        }
    });
}

std::shared_ptr<QXSetTableViewController> SettingViewController::gotoSetFetch(const std::string& name, BSSettingDataPtr item) {
    auto s = Settings::set();
    auto names = Settings::autoFetchFeedDescs();
    return chooser(name, "", names, long(s ? s->autoFetchFeeds() : 0), "autoFetchFeeds", [item, names](long i) {
        auto store = Settings::set();
        if (!store || store->autoFetchFeeds() == i) return;
        store->setAutoFetchFeeds(i);
        if (item) {
            if (std::size_t(i) < names.size()) item->set_string(names[std::size_t(i)]);
            item->userInfo = pf::Dictionary{{"autoFetchFeeds", pf::Value(i)}};
        }
    });
}

std::shared_ptr<QXSetTableViewController> SettingViewController::downloadSet(const std::string& name) {
    auto s = Settings::set();
    auto section = BSSettingSectionData::make("");
    section->items.push_back(BSSettingData::SettingSwitch(
        yw::localized("仅在 WiFi 下载"), s && s->donwloadOnlyWiFi().boolValue(),
        [](pf::Object*, BSSettingData&, const pf::Value& value) {
            if (auto store = Settings::set()) store->setDonwloadOnlyWiFi(value);
            return true;
        }));
    section->items.push_back(BSSettingData::SettingTextValue(yw::localized("开启后仅仅允许在 WiFi 网络时下载任务")));
    return push(name, {section});
}

std::shared_ptr<QXSetTableViewController> SettingViewController::gotoHandleOtherAppLinker(const std::string& name) {
    auto ops = BSSettingSectionData::make(yw::localized("操作"));
    ops->items.push_back(LUNVEX_OPTION_SWITCH("不处理协议", disableSiteHandleScheme, setDisableSiteHandleScheme));
    ops->items.push_back(BSSettingData::SettingTextValue(yw::localized("开启后不允许任何网站处理协议(推荐开启)")));
    ops->items.push_back(LUNVEX_OPTION_SWITCH("提示-处理协议", enableSiteSchemePrompt, setEnableSiteSchemePrompt));
    // The remembered-answer list belongs to the browser's external-link
    // manager, which has not landed: the section shows no rows yet.
    auto list = BSSettingSectionData::make(yw::localized("禁止提示列表"));
    return push(name, {ops, list});
}

std::shared_ptr<QXSetTableViewController> SettingViewController::aboutUs(const std::string& name) {
    auto& app = pf::ui::Application::shared();
    auto section = BSSettingSectionData::make("");
    std::string title = yw::aboutName(app).description() + " (v" + yw::aboutShortVersion(app) + ")";
    section->items.push_back(BSSettingData::SettingIcon(pf::Value("aboutIcon"), title));
    // No app store here: the rating and beta-invitation rows are not offered.
    std::string base = QXWebStation::Center().baseServerURLString();
    struct Doc {
        const char* title;
        const char* path;
    } docs[] = {{"使用许可协议", "/authorize/rsslicense.html"},
                {"隐私保护声明", "/authorize/rssprivacy.html"},
                {"技术服务声明", "/authorize/rssstatement.html"}};
    for (const auto& d : docs) {
        auto row = BSSettingData::SettingDetail(yw::localized(d.title), [](pf::Object*, pf::Object*, BSSettingData&) {});
        row->subType = "url";
        row->subTypeValue = base + d.path;
        section->items.push_back(row);
    }
    return push(name, {section});
}

void SettingViewController::cleanData() {
    if (auto* nav = navigationController()) nav->push(QXCleanViewController::NewViewController(), true);
}

#undef LUNVEX_OPTION_SWITCH

}  // namespace lunvex::ui
