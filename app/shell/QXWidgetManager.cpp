#include "app/shell/QXWidgetManager.h"

#include <algorithm>

#include <charconv>
#include <map>
#include <thread>

#include "app/feeds/newsdb/RBMgStyles.h"
#include "app/group/QXGroupData.h"
#include "app/group/QXGroupFile.h"
#include "app/group/QXGroupMR.h"
#include "app/settings/Settings.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/framework/feedback/ZToastView.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "corvik/QXDispatch.h"

namespace lunvex::shell {

using group::ECSiteAppHandle;
using group::FCSite;

namespace {
constexpr std::int64_t kNoChange = 9;
constexpr const char* kPluginSubscription = "Plugin Subscription";
}  // namespace

QXWidgetRoutes QXWidgetRoutes::router() {
    QXWidgetRoutes r;
    r.addSource = [] { RBRouter::RoutToMainAddSourceController(); };
    r.lookRssId = [](const std::string& id) { RBRouter::RouterToLookRssId(id); };
    r.rssModelId = [](std::int64_t id) { RBRouter::RouterToRssModelId(id); };
    // The folder and filter-set creation screens are not in the router yet:
    // those links bring the program forward only.
    return r;
}

std::shared_ptr<QXWidgetManager> QXWidgetManager::mg() {
    // Never destroyed: queued take-overs may still reach it during exit.
    static auto* instance = new std::shared_ptr<QXWidgetManager>(create({}));
    return *instance;
}

std::shared_ptr<QXWidgetManager> QXWidgetManager::create(Environment env) {
    auto manager = std::shared_ptr<QXWidgetManager>(new QXWidgetManager(std::move(env)));
    manager->groupSubscribeDBMR();
    manager->registerObservers();
    return manager;
}

QXWidgetManager::QXWidgetManager(Environment env) : env_(std::move(env)) {
    if (!env_.center) env_.center = &pf::NotificationCenter::defaultCenter();
    if (!env_.sources) env_.sources = [] { return RBSourceManager::mg(); };
    if (!env_.autoGroup) env_.autoGroup = [] { return Settings::set()->extensionSubscribeAutoGroup(); };
    if (!env_.toast)
        env_.toast = [](const std::string& text, const std::string& sub) { ui::QXMessagePopup::gTextSub(text, sub); };
    if (!env_.utility) env_.utility = [](Block b) { corvik::QXDispatch::ASYN_Task(std::move(b)); };
    if (!env_.userInitiated) env_.userInitiated = [](Block b) { corvik::QXDispatch::ASYN_UIBg(std::move(b)); };
    if (!env_.mainAfter)
        env_.mainAfter = [](double delay, Block b) { corvik::QXDispatch::ASYN_After(delay, std::move(b)); };
    if (!env_.utilityAfter)
        env_.utilityAfter = [](double delay, Block b) {
            corvik::QXDispatch::ASYN_After(delay, std::move(b), corvik::QXDispatch::UTILITY());
        };
    if (!env_.todayWidgetTopsIdInfos)
        env_.todayWidgetTopsIdInfos = [sources = env_.sources] {
            std::vector<std::string> ids;
            auto mg = sources();
            auto styles = mg ? mg->styles() : nullptr;
            if (!styles) return ids;
            for (const auto& id : {styles->lastSessionAggId(), styles->lastSessionId(), styles->lastUpdatedId()})
                if (id && !id->empty() && std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
            return ids;
        };
    if (!env_.now) env_.now = [] { return pf::Date::now().secondsSince1970; };
}

QXWidgetManager::~QXWidgetManager() {
    for (auto token : tokens_) env_.center->removeObserver(token);
}

void QXWidgetManager::registerObservers() {
    std::weak_ptr<QXWidgetManager> weak = weak_from_this();
    tokens_.push_back(env_.center->addObserver(kRSMUserSourceAddNotification, nullptr, nullptr,
                                               [weak](const pf::Notification& note) {
                                                   if (auto self = weak.lock()) self->addItemNotification(note);
                                               }));
    tokens_.push_back(env_.center->addObserver(kRSMUserSourceDelNotification, nullptr, nullptr,
                                               [weak](const pf::Notification& note) {
                                                   if (auto self = weak.lock()) self->delItemNotification(note);
                                               }));
}

std::shared_ptr<RBSourceManager> QXWidgetManager::sources() const { return env_.sources(); }

group::QXGroupData& QXWidgetManager::groupTodayData() {
    std::lock_guard lock(groupMutex_);
    if (!todayData_) todayData_ = std::make_unique<group::QXGroupData>(group::kQXGroupIdentifier);
    return *todayData_;
}

group::QXGroupFile& QXWidgetManager::groupSubscribeData() {
    std::lock_guard lock(groupMutex_);
    if (!subscribeData_) subscribeData_ = std::make_unique<group::QXGroupFile>(group::kQXGroupIdentifier);
    return *subscribeData_;
}

group::QXGroupMR& QXWidgetManager::groupSubscribeDBMR() {
    std::lock_guard lock(groupMutex_);
    if (!subscribeDBMR_) subscribeDBMR_ = std::make_unique<group::QXGroupMR>(group::kQXGroupIdentifier, "");
    return *subscribeDBMR_;
}

// ---- take-over

void QXWidgetManager::appLuanchedWidgetHandle() {
    std::weak_ptr<QXWidgetManager> weak = weak_from_this();
    env_.utility([weak] {
        if (auto self = weak.lock()) self->appLuanchedActionWidgetHanle();
    });
}

void QXWidgetManager::appWillEnterForegroundWidgetHandle() { appLuanchedActionWidgetHanle(); }

void QXWidgetManager::appLuanchedActionWidgetHanle() {
    std::weak_ptr<QXWidgetManager> weak = weak_from_this();
    env_.utility([weak] {
        if (auto self = weak.lock()) self->autoSubscribeFromActionExtensionFeeds();
    });
}

std::int64_t QXWidgetManager::autoSubscribeFromActionExtensionFeeds() {
    // Data-ready and foreground triggers may overlap: one run at a time, so
    // no pending record is subscribed twice.
    if (running_.exchange(true)) return -1;
    struct Release {
        std::atomic<bool>& flag;
        ~Release() { flag = false; }
    } release{running_};

    auto tasks = groupSubscribeDBMR().appHandleAllTasks();
    if (tasks.empty()) return 0;
    env_.toast("Processing pre-subscribed list ...", kPluginSubscription);
    handleOps_ = 1;
    std::int64_t added = 0;
    // The run's results are kept on the records and saved together at its end.
    runThread_ = std::this_thread::get_id();
    if (env_.autoGroup())
        perHostRoad(tasks, added);
    else
        oneByOneRoad(tasks, added);
    runThread_ = std::thread::id();
    if (auto context = groupSubscribeDBMR().managedObjectContext()) {
        std::lock_guard lock(context->mutex());
        context->save();
    }
    const std::string text = "Add " + std::to_string(added) + " Feeds";
    handleOps_ = 0;
    auto toast = env_.toast;
    env_.mainAfter(1.0, [toast, text] { toast(text, kPluginSubscription); });
    return added;
}

namespace {
// Records read their values through the store's one context: reads take its
// lock like the store's own operations do.
std::unique_lock<std::recursive_mutex> lockStore(group::QXGroupMR& mr) {
    auto context = mr.managedObjectContext();
    return context ? std::unique_lock(context->mutex()) : std::unique_lock<std::recursive_mutex>();
}
}  // namespace

std::optional<pf::URL> QXWidgetManager::feedURL(const std::shared_ptr<FCSite>& feed) {
    if (!feed) return std::nullopt;
    std::string text;
    {
        auto lock = lockStore(groupSubscribeDBMR());
        text = feed->url();
    }
    return yw::URLWithCommonString(text);
}

std::shared_ptr<FCSite> QXWidgetManager::feedOfHandle(const std::shared_ptr<ECSiteAppHandle>& handle) {
    auto lock = lockStore(groupSubscribeDBMR());
    if (auto feed = handle->feed()) return feed;
    auto feed = groupSubscribeDBMR().getExistFeedUUID(handle->uuid());
    if (feed) handle->setValueForKey("feed", pf::Value(feed));
    return feed;
}

void QXWidgetManager::perHostRoad(const std::vector<std::shared_ptr<ECSiteAppHandle>>& tasks, std::int64_t& added) {
    // Without a source manager nothing is decided: the records stay pending.
    auto mg = sources();
    if (!mg) return;
    // Hosts in the order first met, each with its candidates.
    std::vector<std::pair<std::string, std::vector<RBAddOptionPtr>>> hosts;
    std::map<std::string, std::size_t> hostIndex;
    for (const auto& handle : tasks) {
        auto feed = feedOfHandle(handle);
        auto url = feedURL(feed);
        if (!url || !url->host() || url->host()->empty()) {
            _updateSiteAppHandle(handle, feed, group::ECSiteHandleFailed);
            continue;
        }
        if (mg->isSubscribeForUrl(url->absoluteString())) {
            _updateSiteAppHandle(handle, feed, group::ECSiteHandleDone);
            continue;
        }
        auto option = std::dynamic_pointer_cast<QXWidgetAddOption>(AddOptionFrom(feed, *url));
        if (!option) {
            _updateSiteAppHandle(handle, feed, group::ECSiteHandleFailed);
            continue;
        }
        option->obj = handle;
        auto [it, inserted] = hostIndex.emplace(*url->host(), hosts.size());
        if (inserted) hosts.push_back({*url->host(), {}});
        hosts[it->second].second.push_back(option);
    }
    for (const auto& [host, options] : hosts) {
        mg->createSourceAggregate(
            host, options,
            [this, &added](const RBAddOptionPtr& option, std::int64_t code) {
                std::int64_t state = kNoChange;
                if (code < 0) {
                    state = group::ECSiteHandleAddFailed;
                } else if (code == 1) {
                    state = group::ECSiteHandleDone;
                    ++added;
                } else if (code == 2) {
                    state = group::ECSiteHandleDone;
                }
                auto widgetOption = std::dynamic_pointer_cast<QXWidgetAddOption>(option);
                if (widgetOption && widgetOption->obj)
                    _updateSiteAppHandle(widgetOption->obj, nullptr, state);
            },
            [](const auto&, bool, bool, std::int64_t) {});
    }
}

void QXWidgetManager::oneByOneRoad(const std::vector<std::shared_ptr<ECSiteAppHandle>>& tasks, std::int64_t& added) {
    auto mg = sources();
    if (!mg) return;
    for (const auto& handle : tasks) {
        auto feed = feedOfHandle(handle);
        auto url = feedURL(feed);
        // Text that only reads as a relative reference is no feed address.
        if (!url || !url->hasScheme()) {
            _updateSiteAppHandle(handle, feed, group::ECSiteHandleFailed);
            continue;
        }
        if (mg->isSubscribeForUrl(url->absoluteString())) {
            _updateSiteAppHandle(handle, feed, group::ECSiteHandleDone);
            continue;
        }
        auto option = AddOptionFrom(feed, *url);
        if (!option) {
            _updateSiteAppHandle(handle, feed, group::ECSiteHandleFailed);
            continue;
        }
        std::int64_t state = kNoChange;
        mg->subscribeAddOptionList({option}, [&](const std::vector<RBAddOptionPtr>&, std::int64_t a, std::int64_t e,
                                                 std::int64_t, std::int64_t f) {
            if (a > 0) {
                state = group::ECSiteHandleDone;
                ++added;
            }
            if (e > 0) state = group::ECSiteHandleDone;
            if (f != 0) state = group::ECSiteHandleAddFailed;
        });
        _updateSiteAppHandle(handle, feed, state);
    }
}

void QXWidgetManager::_updateSiteAppHandle(const std::shared_ptr<ECSiteAppHandle>& handle,
                                           std::shared_ptr<FCSite> site, std::int64_t state) {
    if (!handle) return;
    auto& mr = groupSubscribeDBMR();
    auto lock = lockStore(mr);
    if (!site) site = handle->feed();
    if (!site) site = mr.getExistFeedUUID(handle->uuid());
    const bool inRun = runThread_.load() == std::this_thread::get_id();
    pf::Dictionary changes;
    if (state != kNoChange) {
        handle->setValueForKey("handleState", pf::Value(state));
        if (!inRun) mr.updateAppHandle(static_cast<std::int16_t>(state), handle->uuid(), {});
        const bool subscribed = state == group::ECSiteHandleDone;
        if (site && site->subscribe() != subscribed) changes.set("subscribe", pf::Value(subscribed));
    }
    if (site && !site->optionshandle()) changes.set("optionshandle", pf::Value(1));
    if (!site || changes.empty()) return;
    if (!inRun) {
        mr.updateFeedInfo(site, changes, {});
        return;
    }
    for (const auto& key : changes.keys()) site->setValueForKey(key, changes.get(key));
}

// ---- add options

RBAddOptionPtr QXWidgetManager::AddOptionFrom(const std::shared_ptr<FCSite>& site, const pf::URL& url) {
    auto option = QXWidgetAddOption::make();
    option->siteUrl = url.absoluteString();
    option->from = kQXWidgetAddOptionFrom;
    if (site) {
        auto lock = lockStore(groupSubscribeDBMR());
        option->title = site->title();
        option->siteDesc = site->desc();
    }
    if (!option->siteUrlValid()) return nullptr;
    return option;
}

RBAddOptionPtr QXWidgetManager::AddOptionFromUrl(const std::optional<pf::URL>& url) {
    if (!url) return nullptr;
    if (auto site = groupSubscribeDBMR().getExistFeed(url->absoluteString())) return AddOptionFrom(site, *url);
    return AddOptionFrom(nullptr, *url);
}

bool QXWidgetManager::isNotRssInRMDBForURL(const std::optional<std::string>& url) {
    if (!url) return true;
    auto site = groupSubscribeDBMR().getExistFeed(url);
    auto lock = lockStore(groupSubscribeDBMR());
    return site && site->type() < 0;
}

// ---- subscribed-flag mirror

void QXWidgetManager::pv_handleAddDelNotis(const pf::Notification& note, bool addOrDel) {
    // The take-over writes the flag of what it subscribes itself.
    if (handleOps_.load() > 0) return;
    if (!std::dynamic_pointer_cast<RBRssSourceProtocol>(note.object)) return;
    std::vector<pf::ObjectPtr> list{note.object};
    std::weak_ptr<QXWidgetManager> weak = weak_from_this();
    env_.userInitiated([weak, list, addOrDel] {
        if (auto self = weak.lock()) self->synTOMRDB(list, addOrDel);
    });
}

void QXWidgetManager::synTOMRDB(const std::vector<pf::ObjectPtr>& sources, bool subscribe) {
    auto& mr = groupSubscribeDBMR();
    for (const auto& object : sources) {
        auto source = std::dynamic_pointer_cast<RBSourceItem>(object);
        if (!source || !source->item() || !source->item()->url) continue;
        const auto& url = source->item()->url;
        if (mr.existFeedUrl(url)) mr.updateFeedInfoUrl(url, pf::Dictionary{{"subscribe", pf::Value(subscribe)}}, {});
    }
}

// ---- widget links

bool QXWidgetManager::HandleWidgetUrl(const pf::URL& url, Gtk::ApplicationWindow* window,
                                      const QXWidgetRoutes& routes) {
    if (url.host() == std::optional<std::string>("widget") && url.path().starts_with("/today"))
        _HandleTodayWidgetUrl(url, window, routes);
    return true;
}

bool QXWidgetManager::_HandleTodayWidgetUrl(const pf::URL& url, Gtk::ApplicationWindow*,
                                            const QXWidgetRoutes& routes) {
    const auto query = yw::queryDictionary(url);
    const auto text = [&](const char* key) {
        const auto& v = query.get(key);
        return v.isString() ? v.asString() : std::string();
    };
    if (text("model").empty()) return true;
    const auto action = text("action");
    const auto value = text("value");
    if (action == "add") {
        if (value == "i_1" && routes.addSource) routes.addSource();
        else if (value == "i_2" && routes.createInterestClip) routes.createInterestClip();
        else if (value == "i_3" && routes.createFilterInterestClip) routes.createFilterInterestClip();
    } else if (action == "open") {
        if (routes.lookRssId) routes.lookRssId(value);
    } else if (action == "see") {
        // Only a whole number is an article id.
        std::int64_t id = 0;
        const char* begin = value.data();
        const auto [end, ec] = std::from_chars(begin, begin + value.size(), id);
        if (ec == std::errc() && end == begin + value.size() && !value.empty() && routes.rssModelId)
            routes.rssModelId(id);
    }
    return true;
}

// ---- Today widget settings

bool QXWidgetManager::showImageInTodayWidget() { return groupTodayData().showImageInTodayWidget(); }
void QXWidgetManager::setShowImageInTodayWidget(bool show) { groupTodayData().setShowImageInTodayWidget(show); }
bool QXWidgetManager::isActiveTodayWidget() { return groupTodayData().todayWidgetUpdateIsActive(); }

}  // namespace lunvex::shell
