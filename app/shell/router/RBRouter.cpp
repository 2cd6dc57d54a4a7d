#include "app/shell/router/RBRouter.h"

#include <gtkmm.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/RBMainSplitViewController.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::shell {

namespace rb_router_detail {

std::map<std::string, RBRouter::ScreenFactory>& factories() {
    static auto* table = new std::map<std::string, RBRouter::ScreenFactory>;
    return *table;
}

// The titles of the screens that come with later changes.
std::string placeholderTitle(const std::string& className, const pf::Dictionary& parameters) {
    if (const pf::Value* t = parameters.find("title"); t && t->isString()) return t->asString();
    static const std::map<std::string, std::string> titles = {
        {"RBSettingViewController", "设置"},
        {"QXWDownloadController", "下载管理"},
        {"MyFilesFilesViewController", "我的文件"},
        {"OfflineFilesFilesViewController", "离线文件"},
        {"RBCustomWebBrowser", "浏览器"},
        {"AccountsListViewController", "Accounts"},
        {"AddFeedbinAccountViewController", "Feedbin"},
        {"UserPatchViewController", "Custom Feed"},
        {"RBSourceOptionViewController", "Recently Deleted"},
        {"RBImportOPMLFileController", "Import OPML"},
        {"RBImportOPMLFilesController", "Import OPML"},
        {"RBImportRSSURLController", "Feed File"},
    };
    if (className == "RBFlagTableViewController") {
        const pf::Value* f = parameters.find("flagType");
        const std::int64_t flag = f && f->isNumber() ? f->integerValue() : 0;
        return yw::localized(flag == 1 ? "已删除" : flag == 2 ? "浏览记录" : "我的收藏");
    }
    auto it = titles.find(className);
    return yw::localized(it != titles.end() ? it->second : className);
}

}  // namespace rb_router_detail

void RBRouter::registerScreen(const std::string& className, ScreenFactory factory) {
    rb_router_detail::factories()[className] = std::move(factory);
}

RBScreenPtr RBRouter::NewViewController(const std::string& className, const pf::Dictionary& parameters) {
    auto& table = rb_router_detail::factories();
    if (auto it = table.find(className); it != table.end() && it->second) return it->second(parameters);
    return std::make_shared<RBPlaceholderScreen>(className, rb_router_detail::placeholderTitle(className, parameters),
                                                 parameters);
}

Gtk::ApplicationWindow* RBRouter::AppFirstActivedWindow() {
    auto* app = AppBaseDelegate::shareApp();
    return app ? app->currentWindow() : nullptr;
}

RBMainSplitViewController* RBRouter::RootVC() {
    auto* app = AppBaseDelegate::shareApp();
    auto* window = AppFirstActivedWindow();
    return app && window ? app->rootForWindow(window) : nullptr;
}

RBNavigation* RBRouter::RootNav() {
    auto* root = RootVC();
    return root ? &root->masterNavVC() : nullptr;
}

RBNavigation* RBRouter::RootDetailNav() {
    auto* root = RootVC();
    return root ? &root->detailNavVC() : nullptr;
}

void RBRouter::RouterDetailNavToRoot() {
    if (auto* nav = RootDetailNav()) nav->popToRootViewController(true);
}

void RBRouter::RouterDetailToRoot() {
    auto* nav = RootDetailNav();
    if (nav && nav->stackCount() > 1) nav->popToRootViewController(false);
}

int RBRouter::RouterNav(RBNavigation* nav, const std::string& className,
                        const std::function<bool(const RBScreen&)>& test, bool animated) {
    if (!nav || !test) return 0;
    const auto& stack = nav->viewControllers();
    int passed = 0;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it, ++passed) {
        if ((className.empty() || (*it)->className() == className) && test(**it)) {
            if (passed == 0) return 1;
            nav->popToViewController(it->get(), animated);
            return 2;
        }
    }
    return 0;
}

RBScreen* RBRouter::GetAppCurrentVC() {
    auto* root = RootVC();
    auto* presented = root ? root->presentation().presentedViewController() : nullptr;
    return presented ? presented->visibleViewController() : nullptr;
}

RBNavigation* RBRouter::CanPushNavVc() {
    auto* root = RootVC();
    if (!root) return nullptr;
    auto* presented = root->presentation().presentedViewController();
    if (!presented) return RootNav();
    // A browser picker is a navigation too.
    return presented->navigation();
}

RBPresenter* RBRouter::CanPresentVc() {
    auto* root = RootVC();
    if (!root) return nullptr;
    auto& chain = root->presentation();
    if (auto* last = chain.last()) return last;
    return &chain;
}

bool RBRouter::PresentViewController(const RBPresentedPtr& presented, bool animated,
                                     const std::function<void()>& completion, RBPresenter* from) {
    if (!from) from = CanPresentVc();
    if (!from || !presented) return false;
    return from->presentation()->present(*from, presented, animated, completion);
}

void RBRouter::_DismissVC(RBPresented* presented, bool animated, const std::function<void()>& completion) {
    if (!presented) {
        if (completion) completion();
        return;
    }
    auto* chain = presented->presentation();
    if (!chain) {
        if (completion) completion();
        return;
    }
    if (presented->className() == kBrowserPickerClass) {
        if (auto* over = presented->presentedViewController()) {
            // What the picker presents first, then the picker itself.
            std::weak_ptr<RBPresented> weak;
            for (const auto& p : chain->chain())
                if (p.get() == presented) weak = p;
            _DismissVC(over, animated, [weak, animated, completion] {
                if (auto picker = weak.lock())
                    _DismissVC(picker.get(), animated, completion);
                else if (completion)
                    completion();
            });
            return;
        }
        // Back to its first page, then it goes.
        if (auto* nav = presented->navigation()) nav->popToRootViewController(false);
        chain->dismiss(*presented, true, completion);
        return;
    }
    // Only the end of the chain goes.
    if (auto* over = presented->presentedViewController()) {
        _DismissVC(over, animated, completion);
        return;
    }
    if (auto* nav = presented->navigation()) nav->popToRootViewController(animated);
    chain->dismiss(*presented, animated, completion);
}

void RBRouter::RouterToHome(const std::function<bool(RBNavigation&)>& keep, bool containsDetailNav, bool animated,
                            const std::function<void()>& completion) {
    auto* root = RootVC();
    if (auto* presented = root ? root->presentation().presentedViewController() : nullptr) {
        // Looked up again once the dismissal is done: the window may have gone meanwhile.
        _DismissVC(presented, false, [keep, animated, completion] {
            auto* nav = RootNav();
            if (nav && !(keep && keep(*nav))) nav->popToRootViewController(animated);
            if (completion) completion();
        });
        return;
    }
    auto* nav = RootNav();
    if (containsDetailNav) RouterDetailToRoot();
    if (nav && !(keep && keep(*nav))) nav->popToRootViewController(animated);
    if (completion) completion();
}

bool RBRouter::RootNavPushViewController(const RBScreenPtr& screen, bool withDetail, bool topReplace, bool animated) {
    if (!screen) return false;
    RBNavigation* nav = withDetail ? RootDetailNav() : RootNav();
    if (!nav) return false;
    if (withDetail) {
        auto* root = RootVC();
        if (auto* last = root ? root->presentation().last() : nullptr) {
            if (last->navigation()) {
                nav = last->navigation();
            } else {
                // A plain screen is presented: the new one goes over it.
                if (auto* over = last->presentedViewController();
                    topReplace && over && over->className() == screen->className())
                    _DismissVC(over, false, {});
                return PresentViewController(RBPresented::withScreen(screen), true, {}, last);
            }
        }
    }
    auto* top = nav->topViewController();
    // Never pops the root: only a pushed screen of the same class is replaced.
    if (topReplace && nav->stackCount() >= 2 && top && top->className() == screen->className())
        nav->popViewController(false);
    nav->pushViewController(screen, animated);
    return true;
}

bool RBRouter::RouterRootNavPushDetailViewController(const RBScreenPtr& screen) {
    return screen && RootNavPushViewController(screen, true, false, true);
}

namespace rb_router_detail {
bool pushUtility(const std::string& className, bool shouldDetail, const pf::Dictionary& parameters = {}) {
    return RBRouter::RootNavPushViewController(RBRouter::NewViewController(className, parameters), shouldDetail, false,
                                               true);
}

// The utility screens' place: the detail column, else from, else CanPushNavVc.
bool placeUtility(const std::string& className, bool shouldDetail, RBNavigation* from,
                  const pf::Dictionary& parameters = {}) {
    if (shouldDetail) return pushUtility(className, true, parameters);
    RBNavigation* nav = from ? from : RBRouter::CanPushNavVc();
    if (!nav) return false;
    nav->pushViewController(RBRouter::NewViewController(className, parameters), true);
    return true;
}

// On nav, else presented in a navigation of its own over the end of the chain.
bool placeAccountScreen(const std::string& className, RBNavigation* nav) {
    auto screen = RBRouter::NewViewController(className);
    if (nav) {
        nav->pushViewController(screen, true);
        return true;
    }
    // No window: no navigation (and no widget) is made.
    auto* over = RBRouter::CanPresentVc();
    return over && RBRouter::PresentViewController(RBPresented::withNavigation(screen), true, [] {}, over);
}
}  // namespace rb_router_detail

bool RBRouter::RouterRBSetVc(bool shouldDetail, RBNavigation* from) {
    return rb_router_detail::placeUtility("RBSettingViewController", shouldDetail, from);
}
bool RBRouter::RouterDownloadVc(bool shouldDetail, RBNavigation* from) {
    return rb_router_detail::placeUtility("QXWDownloadController", shouldDetail, from);
}
bool RBRouter::RouterMyFiles(bool shouldDetail, RBNavigation* from) {
    return rb_router_detail::placeUtility("MyFilesFilesViewController", shouldDetail, from);
}
bool RBRouter::RouterMyOfflineFiles(RBNavigation* from) {
    return rb_router_detail::placeUtility("OfflineFilesFilesViewController", false, from);
}
bool RBRouter::RouterAccountsList(RBNavigation* nav) {
    return rb_router_detail::placeAccountScreen("AccountsListViewController", nav);
}
bool RBRouter::RouterToAddFeedbinAccount(RBNavigation* nav) {
    return rb_router_detail::placeAccountScreen("AddFeedbinAccountViewController", nav);
}
bool RBRouter::RouterAddCustomFeed(RBNavigation* nav) {
    return rb_router_detail::placeAccountScreen("UserPatchViewController", nav);
}

void RBRouter::RouterToCustomWebBrowser(const std::optional<pf::URL>& url, const pf::Dictionary& userInfo,
                                        std::function<void(bool)> presented, BrowserCompletion completion) {
    // Always a later turn: a presentation still running has ended by then.
    pf::DispatchQueue::main()->async([url, userInfo, presented, completion] {
        const std::string address = url ? url->absoluteString() : std::string();
        pf::Dictionary p;
        if (url) p.set("url", pf::Value(address));
        const pf::Value* title = userInfo.find("title");
        p.set("title", pf::Value(title && title->isString() ? title->asString() : address));
        if (const pf::Value* history = userInfo.find("history")) p.set("history", *history);
        const bool shown = rb_router_detail::pushUtility(kCustomWebBrowserClass, true, p);
        if (presented) presented(shown);
        if (!shown && completion) completion(address, address, false);
    });
}

void RBRouter::RouterToCustomWebBrowserCompletion(const std::function<void()>& completion) {
    rb_router_detail::pushUtility(kCustomWebBrowserClass, true);
    if (completion) completion();
}

bool RBRouter::RouterToSourceOption(std::int64_t ops, const std::string& title) {
    pf::Dictionary p;
    p.set("ops", pf::Value(ops));
    p.set("title", pf::Value(title));
    return rb_router_detail::pushUtility("RBSourceOptionViewController", false, p);
}

}  // namespace lunvex::shell
