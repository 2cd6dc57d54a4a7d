// RBRouter's source routes: a source's article list, its subscribe and
// detail screen and its settings pages. What a source is decides, tested in
// the order feed, aggregate, account feed.
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "foundation/log/Log.h"

namespace lunvex::shell {

namespace rb_router_sources_detail {

pf::Dictionary sourceParameters(const RBRssPtr& source) {
    pf::Dictionary p;
    p.set("source", pf::Value(std::static_pointer_cast<pf::Object>(source)));
    p.set("title", pf::Value(source->title()));
    return p;
}

RBScreenPtr settingsPage(const RBRssPtr& source, const char* page) {
    auto p = sourceParameters(source);
    p.set("page", pf::Value(std::string(page)));
    return RBRouter::NewViewController(RBRouter::kSourceSettingsClass, p);
}

// The desktop is the pad-or-Mac idiom: the all and base settings replace
// a settings page on top.
constexpr bool kPadOrMac = true;

}  // namespace rb_router_sources_detail

bool RBRouter::RouterToRSSContentList(const RBRssPtr& source) {
    using namespace rb_router_sources_detail;
    if (!source) return false;
    const char* className = nullptr;
    switch (sourceLeafKind(source)) {
    case RBSourceLeaf::Source: className = "RBSCListController"; break;
    case RBSourceLeaf::Aggregate: {
        auto* aggregate = dynamic_cast<const RBRssAggregateProtocol*>(source.get());
        className = aggregate && aggregate->isAppInnerNews() ? "RBSCAppListController" : "RBSAggregateListController";
        break;
    }
    case RBSourceLeaf::Account: className = "RBAcountMainViewController"; break;
    case RBSourceLeaf::None: pf::log::write("router to undefine"); return false;
    }
    const bool pushed = RootNavPushViewController(NewViewController(className, sourceParameters(source)), false, false,
                                                  true);
    if (std::string(className) == "RBAcountMainViewController") pf::log::write("router to account...");
    return pushed;
}

bool RBRouter::RouterToRSSContentList(const RBRssPtr& source, const RBRssPtr& aggregate) {
    using namespace rb_router_sources_detail;
    if (!std::dynamic_pointer_cast<RBSourceItem>(source)) return false;
    auto p = sourceParameters(source);
    if (aggregate) p.set("betoAggregate", pf::Value(std::static_pointer_cast<pf::Object>(aggregate)));
    auto* nav = RootNav();
    if (!nav) return false;
    nav->pushViewController(NewViewController("RBSCListController", p), true);
    return true;
}

void RBRouter::RouterToLook(const RBRssPtr& source) {
    if (auto* nav = RootNav(); nav && nav->topViewController()) nav->popToRootViewController(false);
    _safe_RouterMainTab([source] { RouterToRSSContentList(source); });
}

void RBRouter::RouterToLookRssId(const std::string& rssId) {
    if (rssId.empty()) return;
    if (auto source = RBSourceManager::mg()->getSourceItemFromRSSId(rssId)) RouterToLook(source);
}

RBScreenPtr RBRouter::SourceBaseViewControllerFrom(const RBRssPtr& source, const RBAddOptionPtr& option) {
    using namespace rb_router_sources_detail;
    auto p = sourceParameters(source);
    p.set("page", pf::Value(std::string("base")));
    if (option) p.set("addOption", pf::Value(std::static_pointer_cast<pf::Object>(option)));
    return NewViewController(kSourceSettingsClass, p);
}

void RBRouter::RouterRSSSourceDetail(const RBRssPtr& source, const RBAddOptionPtr& option, RBNavigation* from) {
    if (!source) return;
    auto screen = SourceBaseViewControllerFrom(source, option);
    auto* root = RootNav();
    if (from && from != root) {
        // Every navigation of this shell shows its own bar.
        screen->setDisableNavigationView(true);
        from->pushViewController(screen, true);
        return;
    }
    if (!root) return;
    screen->setDisableNavigationView(true);
    root->pushViewController(screen, true);
}

bool RBRouter::RouterToRSSSourceSets(const RBRssPtr& source) {
    using namespace rb_router_sources_detail;
    return source && RootNavPushViewController(settingsPage(source, "all"), true, kPadOrMac, true);
}
bool RBRouter::RouterToRSSSourceDefaultSets(const RBRssPtr& source) {
    using namespace rb_router_sources_detail;
    return source && RootNavPushViewController(settingsPage(source, "base"), true, kPadOrMac, true);
}
bool RBRouter::RouterToRSSSourceOffline(const RBRssPtr& source) {
    using namespace rb_router_sources_detail;
    return source && RootNavPushViewController(settingsPage(source, "offline"), true, false, true);
}
bool RBRouter::RouterToRSSSourceConfigStyles(const RBRssPtr& source) {
    using namespace rb_router_sources_detail;
    return source && RootNavPushViewController(settingsPage(source, "config"), true, false, true);
}
bool RBRouter::RouterToRSSSourceFilterStyles(const RBRssPtr& source) {
    using namespace rb_router_sources_detail;
    return source && RootNavPushViewController(settingsPage(source, "filter"), true, false, true);
}

bool RBRouter::RouterToRSSSourceChannel(const RBRssPtr& source, RBNavigation* from) {
    using namespace rb_router_sources_detail;
    if (!source) return false;
    auto screen = settingsPage(source, "channel");
    if (from) {
        from->pushViewController(screen, true);
        return true;
    }
    bool pushed = false;
    RouterToHome([](RBNavigation&) { return false; },
                 [&] { pushed = RootNavPushViewController(screen, true, false, true); });
    return pushed;
}

}  // namespace lunvex::shell
