#include "app/shell/router/RBRouter.h"

#include <gtkmm.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/RBMainSplitViewController.h"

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

void RBRouter::RouterToHome(const std::function<bool(RBNavigation&)>& keep, bool containsDetailNav, bool animated,
                            const std::function<void()>& completion) {
    auto* nav = RootNav();
    if (containsDetailNav) RouterDetailToRoot();
    if (nav && !(keep && keep(*nav))) nav->popToRootViewController(animated);
    if (completion) completion();
}

bool RBRouter::RootNavPushViewController(const RBScreenPtr& screen, bool withDetail, bool topReplace, bool animated) {
    auto* nav = withDetail ? RootDetailNav() : RootNav();
    if (!nav || !screen) return false;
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
}  // namespace rb_router_detail

bool RBRouter::RouterRBSetVc(bool shouldDetail) {
    return rb_router_detail::pushUtility("RBSettingViewController", shouldDetail);
}
bool RBRouter::RouterDownloadVc(bool shouldDetail) {
    return rb_router_detail::pushUtility("QXWDownloadController", shouldDetail);
}
bool RBRouter::RouterMyFiles(bool shouldDetail) {
    return rb_router_detail::pushUtility("MyFilesFilesViewController", shouldDetail);
}
bool RBRouter::RouterMyOfflineFiles() { return rb_router_detail::pushUtility("OfflineFilesFilesViewController", false); }
bool RBRouter::RouterAccountsList() { return rb_router_detail::pushUtility("AccountsListViewController", false); }
bool RBRouter::RouterToAddFeedbinAccount() {
    return rb_router_detail::pushUtility("AddFeedbinAccountViewController", false);
}
bool RBRouter::RouterAddCustomFeed() { return rb_router_detail::pushUtility("UserPatchViewController", false); }

void RBRouter::RouterToCustomWebBrowserCompletion(const std::function<void()>& completion) {
    rb_router_detail::pushUtility("RBCustomWebBrowser", true);
    if (completion) completion();
}

bool RBRouter::RouterToSourceOption(std::int64_t ops, const std::string& title) {
    pf::Dictionary p;
    p.set("ops", pf::Value(ops));
    p.set("title", pf::Value(title));
    return rb_router_detail::pushUtility("RBSourceOptionViewController", false, p);
}

}  // namespace lunvex::shell
