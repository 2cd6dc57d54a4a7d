#pragma once
// QXWidgetManager: the program's side of the group it shares with the
// subscribe helper and the Today widget. It takes over the feeds the helper
// handed in, mirrors the subscribed flag onto the group's feed records and
// turns widget links ("readerlunvexwta") into router calls.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/group/FCSite.h"
#include "app/sources/manager/RBAddOption.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/url/URL.h"
#include "graphics/Image.h"

namespace Gtk {
class ApplicationWindow;
}

namespace lunvex {
class QXEModel;
class RBSourceManager;
namespace group {
class QXGroupData;
class QXGroupFile;
class QXGroupMR;
}  // namespace group
}  // namespace lunvex

namespace lunvex::shell {

inline constexpr const char* kQXWidgetScheme = "readerlunvexwta";
// The origin code of candidates made from the group store.
inline constexpr std::int64_t kQXWidgetAddOptionFrom = 8;

// A take-over candidate: carries the hand-off record it came from.
class QXWidgetAddOption : public RBAddOption {
public:
    static std::shared_ptr<QXWidgetAddOption> make() {
        return std::shared_ptr<QXWidgetAddOption>(new QXWidgetAddOption());
    }
    std::string className() const override { return "RBAddOption"; }
    std::shared_ptr<group::ECSiteAppHandle> obj;

protected:
    QXWidgetAddOption() = default;
};

// Where the widget links lead; unset entries do nothing.
struct QXWidgetRoutes {
    std::function<void()> addSource;
    std::function<void()> createInterestClip;
    std::function<void()> createFilterInterestClip;
    std::function<void(const std::string& rssId)> lookRssId;
    std::function<void(std::int64_t articleId)> rssModelId;
    // The router's calls.
    static QXWidgetRoutes router();
};

class QXWidgetManager : public std::enable_shared_from_this<QXWidgetManager> {
public:
    using Block = std::function<void()>;
    struct Environment {
        // The process's source manager when unset.
        std::function<std::shared_ptr<RBSourceManager>()> sources;
        // The default centre when null.
        pf::NotificationCenter* center = nullptr;
        // The "extensionSubscribeAutoGroup" setting when unset.
        std::function<bool()> autoGroup;
        // A toast (text, sub-text); the message popup when unset.
        std::function<void(const std::string&, const std::string&)> toast;
        // The utility and user-initiated queues and the main queue after a
        // delay; the dispatch queues when unset.
        std::function<void(Block)> utility;
        std::function<void(Block)> userInitiated;
        std::function<void(double, Block)> mainAfter;
        std::function<void(double, Block)> utilityAfter;
        // The source ids the Today widget leads with (last session aggregate,
        // last session, last updated source, without repeats); the source
        // manager's style record when unset.
        std::function<std::vector<std::string>()> todayWidgetTopsIdInfos;
        // A named image (the fixed entries' and the sources' default ones),
        // from any thread; none when unset: the widget draws its own.
        std::function<std::optional<pf::graphics::Image>(const std::string& name)> namedImage;
        // Seconds since 1970; the clock when unset.
        std::function<double()> now;
    };

    static std::shared_ptr<QXWidgetManager> mg();
    static std::shared_ptr<QXWidgetManager> create(Environment env);
    ~QXWidgetManager();
    QXWidgetManager(const QXWidgetManager&) = delete;
    QXWidgetManager& operator=(const QXWidgetManager&) = delete;

    group::QXGroupData& groupTodayData();
    group::QXGroupFile& groupSubscribeData();
    group::QXGroupMR& groupSubscribeDBMR();
    std::int64_t handleOps() const { return handleOps_.load(); }

    // ---- take-over
    void appLuanchedWidgetHandle();
    void appWillEnterForegroundWidgetHandle();
    void appLuanchedActionWidgetHanle();
    // Runs on the calling thread; a run already going makes this one return
    // at once (the running one reads what is pending when it starts, the
    // next trigger the rest). Answers the number of feeds added, or -1 when
    // it did not run.
    std::int64_t autoSubscribeFromActionExtensionFeeds();
    void _updateSiteAppHandle(const std::shared_ptr<group::ECSiteAppHandle>& handle,
                              std::shared_ptr<group::FCSite> site, std::int64_t state);

    // ---- add options
    RBAddOptionPtr AddOptionFrom(const std::shared_ptr<group::FCSite>& site, const pf::URL& url);
    RBAddOptionPtr AddOptionFromUrl(const std::optional<pf::URL>& url);
    bool isNotRssInRMDBForURL(const std::optional<std::string>& url);

    // ---- subscribed-flag mirror
    void addItemNotification(const pf::Notification& note) { pv_handleAddDelNotis(note, true); }
    void delItemNotification(const pf::Notification& note) { pv_handleAddDelNotis(note, false); }
    void pv_handleAddDelNotis(const pf::Notification& note, bool addOrDel);
    void synTOMRDB(const std::vector<pf::ObjectPtr>& sources, bool subscribe);

    // ---- widget links (always answer YES)
    static bool HandleWidgetUrl(const pf::URL& url, Gtk::ApplicationWindow* window,
                                const QXWidgetRoutes& routes = QXWidgetRoutes::router());
    static bool _HandleTodayWidgetUrl(const pf::URL& url, Gtk::ApplicationWindow* window,
                                      const QXWidgetRoutes& routes);

    // ---- Today widget data
    void appLuanchedTodayWidgetHanle();
    void updateTodayWidgetTopsDataSource();
    // Mode 1: the articles just popped from the styles' queue when there
    // are any; else the recent unread ones.
    void updateTodayWidgetDataSource(std::int64_t mode);
    pf::Array _todayWidgetRowsSource(const std::vector<std::shared_ptr<QXEModel>>& models);
    void updateTodayWidgetRowsSource(const std::vector<std::shared_ptr<QXEModel>>& models);
    void updateTodayWidgetMore(std::int64_t count);
    // The environment's named image, or none.
    std::optional<pf::graphics::Image> namedImage(const std::string& name) const;
    // The MD5 of a list's JSON text.
    static std::string listHash(const pf::Array& list);

    // ---- Today widget settings
    bool showImageInTodayWidget();
    void setShowImageInTodayWidget(bool show);
    bool isActiveTodayWidget();
    void setEnableTodayWidget(bool) {}

private:
    explicit QXWidgetManager(Environment env);
    void registerObservers();
    std::shared_ptr<RBSourceManager> sources() const;
    std::optional<pf::URL> feedURL(const std::shared_ptr<group::FCSite>& feed);
    std::shared_ptr<group::FCSite> feedOfHandle(const std::shared_ptr<group::ECSiteAppHandle>& handle);
    void perHostRoad(const std::vector<std::shared_ptr<group::ECSiteAppHandle>>& tasks, std::int64_t& added);
    void oneByOneRoad(const std::vector<std::shared_ptr<group::ECSiteAppHandle>>& tasks, std::int64_t& added);

    Environment env_;
    std::mutex groupMutex_;
    std::unique_ptr<group::QXGroupData> todayData_;
    std::unique_ptr<group::QXGroupFile> subscribeData_;
    std::unique_ptr<group::QXGroupMR> subscribeDBMR_;
    std::atomic<std::int64_t> handleOps_{0};
    std::atomic<bool> running_{false};
    // The thread of the take-over that runs now (none between runs).
    std::atomic<std::thread::id> runThread_{};
    std::vector<pf::NotificationCenter::Token> tokens_;
};

}  // namespace lunvex::shell
