#include "app/ui/settings/QXCleanViewController.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/framework/feedback/Alerts.h"
#include "app/ui/framework/feedback/ProgressOverlay.h"
#include "corvik/QXDispatch.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::ui {

using settings::BSSettingData;
using settings::BSSettingSectionData;

namespace qx_clean_view_controller {

// Whether system search indexing exists here: it does not on this desktop.
constexpr bool kIndexingAvailable = false;

void onMain(std::function<void()> block) { corvik::QXDispatch::ASYN_MainForce(std::move(block)); }

}  // namespace qx_clean_view_controller

using namespace qx_clean_view_controller;

std::shared_ptr<QXCleanViewController> QXCleanViewController::NewViewController() {
    return std::make_shared<QXCleanViewController>();
}

std::vector<pf::Dictionary> QXCleanViewController::Items() {
    struct Entry {
        long id;
        const char* title;
        bool ticked;
        bool localize;
    };
    static const Entry entries[] = {
        {5, "缓存文件", true, true},       {9, "已经删除的文章", true, true},
        {11, "文章整理（重复）", true, true}, {1, "视频、音乐、文本浏览记录", false, true},
        {22, "输入记录", false, true},     {2, "History", false, true},
        {3, "下载的文件", false, true},     {4, "Cookies", false, false},
        {7, "离线数据", false, true},       {8, "插件和其他数据", false, true},
        {10, "1个月前的文章（下载时间）", false, true},
    };
    std::vector<pf::Dictionary> items;
    for (const auto& e : entries)
        items.push_back(pf::Dictionary{{"id", pf::Value(e.id)},
                                       {"t", pf::Value(e.localize ? yw::localized(e.title) : std::string(e.title))},
                                       {"s", pf::Value(e.ticked ? 1 : 0)}});
    if (kIndexingAvailable) {
        items.push_back(pf::Dictionary{{"id", pf::Value(12)}, {"t", pf::Value(yw::localized("桌面搜索(订阅源)"))}, {"s", pf::Value(0)}});
        items.push_back(pf::Dictionary{{"id", pf::Value(13)}, {"t", pf::Value(yw::localized("桌面搜索(文章)"))}, {"s", pf::Value(0)}});
    }
    return items;
}

void QXCleanViewController::loadDataSource() {
    auto list = BSSettingSectionData::make("");
    list->multipleSelection = true;
    long row = 0;
    for (const auto& item : Items()) {
        auto data = BSSettingData::SettingName(item.get("t").asString(), item.get("s"), std::nullopt, "checkbox",
                                               std::nullopt, std::nullopt, std::nullopt,
                                               pf::Dictionary{{"info", pf::Value(item)}, {"red", pf::Value(1)}});
        data->selectedBlock = [](pf::Object*, pf::Object*, BSSettingData& r) {
            pf::Dictionary info = r.userInfo.get("info").asDictionary();
            info.set("s", pf::Value(r.get_bool() ? 1 : 0));
            r.userInfo.set("info", pf::Value(info));
        };
        if (item.get("s").boolValue()) list->addSelected({0, row});
        list->items.push_back(data);
        ++row;
    }
    std::weak_ptr<pf::Object> weak = weak_from_this();
    auto button = BSSettingData::SettingCenterButton(
        yw::localized("清除"), [weak](pf::Object*, BSSettingData&, pf::Object*, pf::Object*) {
            auto self = std::static_pointer_cast<QXCleanViewController>(weak.lock());
            if (!self) return;
            ACMessageConfirm(*self, yw::localized("请确认?"), [weak](const std::string&, bool confirmed) {
                auto me = std::static_pointer_cast<QXCleanViewController>(weak.lock());
                if (confirmed && me) me->StartClearAllItem(me->view().get(), nullptr);
            });
        });
    auto action = BSSettingSectionData::make("");
    action->items.push_back(button);
    RBTableRows rows{pf::Value(list), pf::Value(action)};
    setDataSource(std::move(rows));
}

void QXCleanViewController::reloadDataSourceUpdate() {
    loadDataSource();
    inner_reloadData();
}

void QXCleanViewController::viewDidLoad() {
    QXSetTableViewController::viewDidLoad();
    setTitle(title().empty() ? yw::localized("清除数据") : yw::localized(title()));
    largeTitle.navLargeTitleMode = 2;
}

std::vector<std::int64_t> QXCleanViewController::selectedIds() {
    std::vector<std::int64_t> ids;
    auto section = sectionAt(0);
    if (!section) return ids;
    for (const auto& path : section->selectedList) {
        auto row = section->itemAt(path.row);
        if (!row) continue;
        const pf::Value& id = row->userInfo.get("info").asDictionary().get("id");
        if (id.isNumber()) ids.push_back(id.integerValue());
    }
    return ids;
}

void QXCleanViewController::StartClearAllItem(pf::ui::View* view, std::function<void()> completion) {
    std::vector<std::int64_t> ids = selectedIds();
    if (ids.empty()) {
        if (completion) completion();
        return;
    }
    pf::ui::ViewPtr host = view ? std::static_pointer_cast<pf::ui::View>(view->shared_from_this()) : this->view();
    StartClear(*this, host, std::move(ids), std::move(completion));
}

void QXCleanViewController::StartClear(QXCleanViewController& controller, pf::ui::ViewPtr view,
                                       std::vector<std::int64_t> ids, std::function<void()> completion) {
    auto targets = QXCleanTargets::shared();
    asynProgressTask(
        controller,
        std::function<long()>([ids, targets] {
            RunClean(ids, targets);
            return 1L;
        }),
        std::move(view), nullptr,
        [completion](QXProgressHUD& hud, long, bool last) {
            if (!last) {
                hud.setMode(QXProgressHUDMode::Indeterminate);
                hud.setLabelText(yw::localized("清除成功!"));
                return;
            }
            if (completion) completion();
        });
}

void QXCleanViewController::RunClean(const std::vector<std::int64_t>& ids, const std::shared_ptr<QXCleanTargets>& keep) {
    QXCleanTargets& targets = *keep;
    for (std::int64_t id : ids) {
        switch (id) {
            case 1:
                targets.bookCleanTempDisk();
                targets.cleanWebUserBrowserImageURLs();
                targets.imageCacheCleanAll();
                targets.cleanMemoryURLSiteMapsCache();
                break;
            case 2:
                targets.cleanHistoryDisk();
                targets.clearRunGrlobalObjectAllHistory();
                break;
            case 3: targets.cleanDownloadFilesDisk(); break;
            case 4: onMain([keep, &targets] { targets.cleanWebCookies(); }); break;
            case 5:
                onMain([keep, &targets] { targets.cleanWebData(); });
                targets.webRequestDownloadCacheClearAll();
                targets.dataCacheRemoveAllHttpCache();
                targets.imageCacheCleanAll();
                targets.plugClearCacheData();
                targets.cleanMemoryURLSiteMapsCache();
                targets.cleanRSSFuzzySearchResult();
                break;
            case 6:
                targets.cleanWebUserNameAndPwd();
                targets.removeAllWebVideoURLCaches();
                break;
            case 7: targets.bookCleanDisk(); break;
            case 8: targets.removeAllPlug(); break;
            case 9: targets.newsCleanEasyCache(); break;
            case 10: targets.synCleanArticleOneMomthAgoCache(); break;
            case 11: {
                std::int64_t n = targets.synDeleteDuplicateTitleArticle();
                if (n > 0) {
                    std::string text = yw::localized("共删除%@篇文章");
                    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, std::to_string(n));
                    pf::NotificationCenter::defaultCenter().post(kAppStatuesBarMessageNotification, nullptr,
                                                                 pf::Dictionary{{"object", pf::Value(text)}});
                }
                break;
            }
            case 12: targets.removeAllRssSourceFromCSSearch(); break;
            case 22: targets.cleanInputHistory(); break;
            default: break;
        }
    }
}

}  // namespace lunvex::ui
