#include <mutex>

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/settings/Settings.h"
#include "app/site/plugins/SiteItem.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/sitedb/QXEgConfigure.h"
#include "app/site/text/RuleFunctionStrings.h"

namespace lunvex {

namespace {
namespace site_item_home {

struct Sources {
    std::mutex mutex;
    SiteItem::HomeURLSource home;
    std::function<bool()> desktop;
};

Sources& sources() {
    static Sources s;
    return s;
}

std::optional<std::string> homeText(const std::string& sid, bool desktop) {
    SiteItem::HomeURLSource home;
    {
        std::lock_guard lock(sources().mutex);
        home = sources().home;
    }
    if (home) return home(sid, desktop);
    return QXEgConfigure::sharedConfigure().getSiteHomeUrlFromID(sid, desktop);
}

bool desktopAgent() {
    std::function<bool()> check;
    {
        std::lock_guard lock(sources().mutex);
        check = sources().desktop;
    }
    return check ? check() : Settings::set()->isPCUA();
}

}  // namespace site_item_home
}  // namespace

void SiteItem::setHomeURLSource(HomeURLSource source) {
    std::lock_guard lock(site_item_home::sources().mutex);
    site_item_home::sources().home = std::move(source);
}

void SiteItem::setDesktopAgentCheck(std::function<bool()> check) {
    std::lock_guard lock(site_item_home::sources().mutex);
    site_item_home::sources().desktop = std::move(check);
}

std::optional<pf::URL> SiteItem::homeURL(const std::optional<std::string>& nameSpaceIn) {
    const std::optional<std::string> nameSpace = nameSpaceIn ? nameSpaceIn : runnamespace;
    const bool desktop = site_item_home::desktopAgent();
    {
        std::lock_guard lock(homeMutex_);
        if (homeURLCache_ && (desktop != homeURLCacheUAFlag_ || homeURLCacheNSpace_ != nameSpace)) homeURLCache_.reset();
        if (homeURLCache_) return *homeURLCache_ ? **homeURLCache_ : URL();
    }
    // Asked outside the lock: two callers at once store the same answer.
    std::optional<std::optional<pf::URL>> found;
    std::optional<std::string> text = sid ? site_item_home::homeText(*sid, desktop) : std::nullopt;
    if (text && isQXEFunctionString(*text)) {
        pf::Value run = DUZFunction::QXERunValue(pf::Value(*text), [&](DUZFunction& fn) {
            fn.siteid = sid;
            fn.setRunnamespace(nameSpace.value_or(""));
        });
        auto url = run.isString() ? yw::URLWithCommonString(run.asString()) : std::nullopt;
        // A host-less result is not remembered, so the next call runs the function again.
        if (url && url->host() && !url->host()->empty()) found.emplace(url);
    } else if (text && !text->empty()) {
        // Almost any text parses as a relative URL; one without a host is no
        // usable home address, and that is remembered too.
        auto url = yw::URLWithCommonString(*text);
        if (url && (!url->host() || url->host()->empty())) url.reset();
        found.emplace(url);
    }
    std::lock_guard lock(homeMutex_);
    homeURLCache_ = found;
    homeURLCacheNSpace_ = nameSpace;
    homeURLCacheUAFlag_ = desktop;
    if (found && *found) return **found;
    return URL();
}

}  // namespace lunvex
