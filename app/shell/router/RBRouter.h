#pragma once
// RBRouter: where screens go. Class methods only and no state: each call
// looks up the current window's root (the split controller), its master
// navigation (the tab bar at its root) and its detail navigation
// (BRSplitDetailHomeEmpty at its root). Screens are made by class name from
// a table; a class whose screen comes later opens a titled placeholder until
// its screen registers. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/feeds/model/QXEModel.h"
#include "app/shell/router/RBReaderSource.h"
#include "app/shell/router/RBNavigation.h"
#include "app/shell/router/RBPresentation.h"
#include "app/sources/manager/RBAddOption.h"
#include "app/sources/manager/RBSourceProtocols.h"
#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace Gtk {
class ApplicationWindow;
}

namespace lunvex::shell {

class RBMainSplitViewController;

class RBRouter {
public:
    RBRouter() = delete;

    // Makes the screen of a class (its parameters: "title", "flagType", "ops").
    using ScreenFactory = std::function<RBScreenPtr(const pf::Dictionary& parameters)>;
    static void registerScreen(const std::string& className, ScreenFactory factory);
    static RBScreenPtr NewViewController(const std::string& className, const pf::Dictionary& parameters = {});

    static Gtk::ApplicationWindow* AppFirstActivedWindow();
    static RBMainSplitViewController* RootVC();
    static RBNavigation* RootNav();
    static RBNavigation* RootDetailNav();
    // The screen on show over the root: what the root presents (one level;
    // a navigation's top screen); null when nothing is (the root is on show).
    static RBScreen* GetAppCurrentVC();
    // Where a route may push: the master navigation while nothing is
    // presented; a presented navigation (a browser picker among them);
    // null when a plain screen is presented.
    static RBNavigation* CanPushNavVc();
    // Where a route may present: the end of the chain (the root when nothing
    // is presented).
    static RBPresenter* CanPresentVc();
    // Presents from from, or from CanPresentVc; false when nothing was shown.
    static bool PresentViewController(const RBPresentedPtr& presented, bool animated,
                                      const std::function<void()>& completion, RBPresenter* from = nullptr);
    // Dismisses the end of the chain that starts at presented; completion runs
    // once, also for null.
    static void _DismissVC(RBPresented* presented, bool animated, const std::function<void()>& completion);

    static void RouterDetailNavToRoot();
    static void RouterDetailToRoot();
    // 0 none found, 1 found on top, 2 found and popped to. No test: nothing matches.
    static int RouterNav(RBNavigation* nav, const std::string& className,
                         const std::function<bool(const RBScreen&)>& test, bool animated);
    // Back to the tab bar (and the detail to its root when containsDetailNav),
    // unless keep answers true; then completion.
    static void RouterToHome(const std::function<bool(RBNavigation&)>& keep, bool containsDetailNav, bool animated,
                             const std::function<void()>& completion);
    static void RouterToHome(const std::function<bool(RBNavigation&)>& keep, const std::function<void()>& completion) {
        RouterToHome(keep, true, false, completion);
    }
    static void RouterToHome() { RouterToHome({}, true, false, {}); }
    static void RouterMainNavToHome(bool animated) { RouterToHome({}, false, animated, {}); }
    static bool RootNavPushViewController(const RBScreenPtr& screen, bool withDetail, bool topReplace, bool animated);
    static bool RouterRootNavPushDetailViewController(const RBScreenPtr& screen);

    // Utility screens: into the detail column, else from, else where
    // CanPushNavVc says; false when nowhere can take them.
    static bool RouterRBSetVc(bool shouldDetail, RBNavigation* from = nullptr);
    static bool RouterDownloadVc(bool shouldDetail, RBNavigation* from = nullptr);
    static bool RouterMyFiles(bool shouldDetail, RBNavigation* from = nullptr);
    static bool RouterMyOfflineFiles(RBNavigation* from = nullptr);
    // Pushed on nav; without one presented over the end of the chain, in a
    // navigation of its own.
    static bool RouterAccountsList(RBNavigation* nav = nullptr);
    static bool RouterToAddFeedbinAccount(RBNavigation* nav = nullptr);
    static bool RouterAddCustomFeed(RBNavigation* nav = nullptr);
    // The application's browser in the detail column.
    static void RouterToCustomWebBrowserCompletion(const std::function<void()>& completion);
    // (initial URL, final URL, opened)
    using BrowserCompletion = std::function<void(const std::string&, const std::string&, bool)>;
    // The application's browser at url in the detail column, on a later turn
    // of the main queue; userInfo's "title" and "history" go along.
    // presented(YES) once it is there, else presented(NO) and completion(url, url, NO).
    static void RouterToCustomWebBrowser(const std::optional<pf::URL>& url, const pf::Dictionary& userInfo,
                                         std::function<void(bool)> presented, BrowserCompletion completion);
    static constexpr const char* kCustomWebBrowserClass = "RBCustomWebBrowser";
    // The first screen of the class in a navigation (bottom first), or null.
    static RBScreen* _getExistControllerFrom(const std::string& className, RBNavigation* nav);
    static RBScreen* _getExistControllerFromDetailNav(const std::string& className);
    // The home tab selected, then block.
    static void _safe_RouterMainTab(const std::function<void()>& block);

    // From home: the favourite (0), deleted (1) or history (2) article list;
    // a list of that type already in the master navigation is popped to.
    static bool RouterToFlagVC(std::int64_t flagType);
    static bool RouterToRSSFavorites() { return RouterToFlagVC(0); }
    static bool RouterToRSSHistory() { return RouterToFlagVC(2); }
    // Home, unless a subscription is being added (the add-source screen in
    // the master navigation), then the add-source screen.
    static void RoutToMainAddSourceController();
    // Home (kept as RoutToMainAddSourceController keeps it), then the
    // add-source screen in the detail column with url as its typed text.
    static void RoutToMainSubscribe(const pf::URL& url);
    // Home (kept likewise), the home tab selected, then the text to the home
    // screen's search through mainSearchText (unset: nothing).
    static void RoutToMainSearchText(const std::optional<std::string>& text);
    static inline std::function<void(const std::optional<std::string>& text)> mainSearchText;
    // The desktop has no camera scanner: a toast says so.
    static void RouterGoToQR();
    // A feed-scheme URL opens the add-source screen with its feed address;
    // false for no URL or any other scheme.
    static bool RouterToFeedSubscribeURL(const std::optional<pf::URL>& url, RBNavigation* from = nullptr);
    // What the source screens bring for the application's own feed URLs
    // (hosts app, local, server, rss): the add option a URL makes (null
    // when it makes none) and the binding of an option to its live source.
    // Unset: the add-source screen reads such a URL itself.
    struct VFeedHooks {
        std::function<RBAddOptionPtr(const pf::URL& url)> addOptionFromVFeedURL;
        std::function<void(const RBAddOptionPtr& option, const RBRssPtr& source)> bindSourceState;
    };
    static inline VFeedHooks vfeedHooks;
    // The class of the navigation the subscribe screen of such a URL comes in.
    static constexpr const char* kAddSourceNavigationClass = "RBAddSourceNVC";
    // Script links: host "dscript" (a site patch into the local patch folder)
    // or "olscript" (an offline script), the file named by the "url" item.
    // https only (plain http for this machine), a plain ".xml" or ".json"
    // name; the user confirms host and name before anything is fetched, and
    // once more before an existing script is replaced. False when the link
    // is refused; done(saved) once it has ended.
    static bool RouterToInstallScript(const pf::URL& url, const std::string& host,
                                      std::function<void(bool saved)> done = {});
    // A script file's name: the last piece of its address's path, decoded;
    // nothing when it could leave its folder.
    static std::optional<std::string> scriptFileName(const pf::URL& fileURL);
    // The user's yes or no to (title, message); a dialog over the current
    // window when unset.
    static inline std::function<void(const std::string& title, const std::string& message,
                                     std::function<void(bool)> answer)>
        scriptConfirm;
    // The parameter the add-source screen takes its typed text from.
    static constexpr const char* kAddSourceTextKey = "text";
    // True when the navigation holds the add-source screen: going home leaves it alone.
    static bool homeStateKeep(RBNavigation& nav);
    // One of each in the detail column: a second ask while one is there does nothing.
    static bool RouterToAddSourceController(RBNavigation* from);
    static bool RouterToSourceList(RBNavigation* from);
    static bool RouterToSourceAccountsList(RBNavigation* from);

    // A source's article list on the master navigation, by what the source is.
    static bool RouterToRSSContentList(const RBRssPtr& source);
    // A feed's list shown as part of an aggregate (feeds only).
    static bool RouterToRSSContentList(const RBRssPtr& source, const RBRssPtr& aggregate);
    // Home first (home tab selected), then the source's list.
    static void RouterToLook(const RBRssPtr& source);
    static void RouterToLookRssId(const std::string& rssId);
    // The subscribe and detail screen of a source with its add option.
    static RBScreenPtr SourceBaseViewControllerFrom(const RBRssPtr& source, const RBAddOptionPtr& option);
    // The source's subscribe and detail screen on from, else the master navigation.
    static void RouterRSSSourceDetail(const RBRssPtr& source, const RBAddOptionPtr& option, RBNavigation* from);
    // A source's settings pages in the detail column; the all and base
    // settings replace a settings page on top.
    static bool RouterToRSSSourceSets(const RBRssPtr& source);
    static bool RouterToRSSSourceDefaultSets(const RBRssPtr& source);
    static bool RouterToRSSSourceOffline(const RBRssPtr& source);
    static bool RouterToRSSSourceConfigStyles(const RBRssPtr& source);
    static bool RouterToRSSSourceFilterStyles(const RBRssPtr& source);
    // On from; without one, home first and then the detail column.
    static bool RouterToRSSSourceChannel(const RBRssPtr& source, RBNavigation* from);

    // ---- the reading road
    // A list's neighbours of the current model: direction 1 next, 0
    // previous, -1 the current one was deleted; completion gets the
    // neighbour or null.
    using NavOptions = std::function<void(const RBReadModelPtr& current, std::int64_t direction,
                                          std::function<void(const RBReadModelPtr& next)> completion)>;
    // What a shown model asks back: (model, the reader's option or -1 when
    // nothing opened, the answer or null).
    using MoreModelsBlock =
        std::function<void(const pf::ObjectPtr& model, std::int64_t option, RBReaderAnswer answer)>;
    // The reading views' read models of news articles (unset: the article
    // routes open nothing).
    struct ReadModelHooks {
        std::function<RBReadModelPtr(const QXEModelPtr& article, const RBRssPtr& aggregate)> initWithModel;
        // Null when the news database holds no such article.
        std::function<RBReadModelPtr(std::int64_t articleId)> initWithModelId;
        // The whole description shown.
        std::function<void(const RBReadModelPtr& model, bool on)> setShowAllDesc;
    };
    static inline ReadModelHooks readModelHooks;
    // A news article (of an aggregate) in its reader.
    static void RouterToRssModel(const QXEModelPtr& article, NavOptions navOptions = {});
    static void RouterToRssModel(const QXEModelPtr& article, const RBRssPtr& aggregate, NavOptions navOptions);
    // False when no article has the id.
    static bool RouterToRssModelId(std::int64_t articleId, NavOptions navOptions = {});
    // A new stand-alone reader on the model (null for none).
    static RBScreenPtr getRouterVCForReadModel(const RBReadModelPtr& model);
    static RBScreenPtr getRouterVCForModel(const QXEModelPtr& article);
    static RBScreenPtr getRouterVCForModelAllDetail(const QXEModelPtr& article);
    // A new stand-alone reader with the whole description, in the detail column.
    static void RouterVCForModelAllDetail(const QXEModelPtr& article);
    static constexpr const char* kNormalReaderClass = "RBNormalWebViewController";
    // The model in its reader; the reader's options served by the list.
    static bool RouterToRssReadMode(const RBReadModelPtr& model, NavOptions navOptions);
    // By the model's open type; false for anything but a read model.
    static bool RouterToShow(const pf::ObjectPtr& model, MoreModelsBlock moreModels);
    // The in-app reader in the detail column; an existing one is reused.
    static void RouterToReadMode(const RBReadModelPtr& model, MoreModelsBlock moreModels);
    // The in-app browser view presented over the window: presented(YES)
    // when shown, else presented(NO) and completion(url, url, false).
    static void RouterToAppInSafari(const std::string& url, std::function<void(bool)> presented,
                                    std::function<void(const std::string&, const std::string&, bool)> completion);
    // The desktop's browser; completion(url, url, opened).
    static void RouterToDeviceSafari(const std::string& url,
                                     std::function<void(const std::string&, const std::string&, bool)> completion);
    static constexpr const char* kReaderClass = "RBWebViewController";
    // The presented browser picker: dismissed back to its first page.
    static constexpr const char* kBrowserPickerClass = "RBBrowserPicker";

    // The class names of the source screens.
    static constexpr const char* kSourceSettingsClass = "RBSourceBaseViewController";
    // The deleted feeds (ops 0) and other source option lists.
    static bool RouterToSourceOption(std::int64_t ops, const std::string& title);

    // ---- files brought in and shown
    // The picker's answer: (chosen files as URIs, empty when cancelled;
    // cancelled; a flag this picker always sets).
    using DocumentHandler = std::function<void(const std::vector<std::string>& urls, bool cancelled, bool flag)>;
    // The document types of an OPML import, in the order offered.
    static const std::vector<std::string>& OPMLDocumentTypes();
    // A one-file picker for the types over from's window (the root's
    // without); false when there is no window to show it over.
    static bool Router(RBPresenter* from, const std::vector<std::string>& types, std::int64_t mode,
                       DocumentHandler handler);
    // (OPML files chosen, cancelled, the picker's flag).
    using OPMLImportCompletion = std::function<void(std::int64_t count, bool cancelled, bool flag)>;
    static bool Router(RBPresenter* from, OPMLImportCompletion completion);
    // What the OPML picker's answer does: the completion, then the
    // import screens of what was chosen.
    static void _importOPMLPicked(const std::vector<std::string>& urls, bool cancelled, bool flag,
                                  const OPMLImportCompletion& completion);
    // The import screens; false when nowhere can take them.
    static bool RouterToOPMLFiles(const std::vector<std::string>& urls);
    static bool RouterToOPMLFileUrl(const std::string& url);
    static bool RouterToRSSFileUrl(const std::string& url, const std::string& originURL,
                                   const std::string& originResponse);
    // OPML, XML and Markdown files have a screen of their own.
    static bool CanAutoRouterFileUrl(const std::string& url);
    static bool AutoRouterFileUrl(const std::string& url);
    // The desktop offers no camera to the image picker.
    static bool CameraValid() { return false; }
    // The image sheet's titles (localisation keys) and their values.
    static std::vector<std::pair<std::string, std::int64_t>> imageSheetTitles(bool cameraValid, bool canDelete);
    // What a tapped title's value reports as the image route's action: 1
    // save, 2 delete, 3 reset; -1 for the pickers (they report on their own).
    static std::int64_t imageSheetAction(std::int64_t value);
    // The file web viewer's title: the given one, else a file's name.
    static std::string fileWebViewerTitle(const std::string& url, const std::string& title);
    // On nav, else in the detail column; the page's own title replaces the
    // shown one when useWebTitle.
    static bool RouterToFileWebViewer(const std::string& url, const std::string& title, bool useWebTitle,
                                      RBNavigation* nav);
    static bool RouterToFileWebViewer(const std::string& url, const std::string& title, RBNavigation* nav) {
        return RouterToFileWebViewer(url, title, title.empty(), nav);
    }
    static bool RouterToFileWebViewer(const std::string& url, RBNavigation* nav = nullptr) {
        return RouterToFileWebViewer(url, std::string(), nav);
    }
    // The help page: the server's with a network, else the bundled one;
    // false when neither is there.
    static bool RouterToHelper();
    static constexpr const char* kImportOPMLFileClass = "RBImportOPMLFileController";
    static constexpr const char* kImportOPMLFilesClass = "RBImportOPMLFilesController";
    static constexpr const char* kImportRSSFileClass = "RBImportRSSURLController";
    static constexpr const char* kFileWebViewerClass = "PA_SMViewController";
};

}  // namespace lunvex::shell
