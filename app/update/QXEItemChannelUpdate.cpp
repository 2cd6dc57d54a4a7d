// The source record brought up to date from a freshly fetched channel.
#include <algorithm>
#include <cctype>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/settings/Settings.h"
#include "corvik/QXDispatch.h"
#include "app/update/QXEItem.h"
#include "app/update/QXUpdateText.h"

namespace lunvex {
namespace {

std::string afterScheme(const std::string& text) {
    auto at = text.find("://");
    return at == std::string::npos ? text : text.substr(at + 3);
}

bool isHTTPAddress(const std::string& text) {
    std::string l = qxUpdateLowered(text);
    return l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
}

bool sameNumber(const OptReal& a, const OptReal& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}

}  // namespace

OptReal QXEItem::othersForItemLastPublicDate() const {
    if (!others) return std::nullopt;
    const pf::Value& v = others->get("itemPublicDate");
    if (!v.isNumber()) return std::nullopt;
    return v.doubleValue();
}

pf::Dictionary QXEItem::updateInfoFromChannel(QXEItemChannel& channel) {
    pf::Dictionary changes;
    if (auto t = channel.outTTL(); t && t != ttl) {
        ttl = t;
        changes.set("ttl", pf::Value(*t));
    }
    if ((!ttl || *ttl < 0) && (!uttl || *uttl < 0)) {
        uttl = Settings::set()->defaultRssUseTTL() * 60;
        changes.set("uttl", pf::Value(*uttl));
    }
    if (auto p = channel.outLastPublicDate(); p && p != lpubdate) {
        lpubdate = p;
        changes.set("lpubdate", pf::Value(*p));
    }
    if (auto u = channel.othersForRssKeyUpdatedTime(); u && u != luptime) {
        luptime = u;
        changes.set("luptime", pf::Value(*u));
    }
    if (channel.desc()) {
        std::string d = qxUpdateTrimmed(*channel.desc());
        if (!d.empty() && OptText(d) != desc) {
            desc = d;
            changes.set("desc", pf::Value(d));
        }
    }
    bool markerSet = false;
    if (channel.title() && !qxUpdateTrimmed(*channel.title()).empty()) {
        const std::string& t = *channel.title();
        const bool blank = !title || qxUpdateTrimmed(*title).empty();
        if (blank || (url && !isSubscribed())) {
            if (OptText(t) != title) {
                setTitle(t);
                changes.set("title", pf::Value(t));
            }
        } else if (!(others && others->get("_up_tfu_").integerValue() == 1) && url && title && t != *title) {
            const bool equalsAddress =
                qxUpdateLowered(*title) == qxUpdateLowered(*url) || afterScheme(*title) == afterScheme(*url);
            if (equalsAddress) {
                if (!others) others.emplace();
                others->set("_up_tfu_", pf::Value(1));
                markerSet = true;
                setTitle(t);
                changes.set("title", pf::Value(t));
            }
        }
        if (!name || name->empty()) {
            setName(t);
            changes.set("name", pf::Value(t));
        }
    }
    auto takeAddress = [&](const OptText& value, OptText& field, const char* key) {
        if (!value || value->empty() || !isHTTPAddress(*value)) return;
        if (field && !qxUpdateTrimmed(*field).empty() && *field == *value) return;
        field = value;
        changes.set(key, pf::Value(*value));
    };
    takeAddress(channel.link(), link, "link");
    OptText oldIcon = icon;
    takeAddress(channel.icon(), oldIcon, "icon");
    if (oldIcon != icon) setIcon(oldIcon);

    bool othersChanged = markerSet;
    if (!others) others.emplace();
    const bool atom = channel.isAtom();
    if (others->get("isAtom").boolValue() != atom) {
        others->set("isAtom", pf::Value(atom));
        othersChanged = true;
    }
    if (auto d = channel.othersForRssItemPublicDate(); d && !sameNumber(d, othersForItemLastPublicDate())) {
        others->set("itemPublicDate", pf::Value(*d));
        if (auto s = channel.othersForRssItemPublicDateStr()) others->set("itemPublicDateStr", pf::Value(*s));
        othersChanged = true;
    }
    if (auto r = channel.othersForRssItemReverseOrder();
        r && (!others->get("itemReverse").isNumber() || others->get("itemReverse").integerValue() != *r)) {
        others->set("itemReverse", pf::Value(*r));
        othersChanged = true;
    }
    if (othersChanged) {
        if (auto json = othersJSONString()) changes.set("others", pf::Value(*json));
    }
    return changes;
}

bool QXEItem::contentChangedFromChannel(QXEItemChannel& channel) {
    if (!lastdate || *lastdate < 978307200 || *lastdate > 978307200000) return true;
    if (sameNumber(channel.outLastPublicDate(), lpubdate) && sameNumber(channel.othersForRssKeyUpdatedTime(), luptime))
        return false;
    auto mine = othersForItemLastPublicDate();
    auto theirs = channel.othersForRssItemPublicDate();
    return !(mine && theirs && *mine == *theirs);
}

void QXEItem::fixedTitleEqualUrl(const std::shared_ptr<QXNewsManager>& news, std::function<void(bool)> done) {
    auto finish = [&done](bool wrote) {
        if (done) done(wrote);
    };
    if (!news || !name || name->empty() || !title || title->rfind("http", 0) != 0) return finish(false);
    std::optional<pf::Dictionary> copy = others;
    if (isSubscribed() || !url) {
        const bool marked = others && others->get("_up_tfu_").integerValue() == 1;
        if (marked || !url || *name == *url || *name == *title) return finish(false);
        const bool equalsAddress =
            qxUpdateLowered(*title) == qxUpdateLowered(*url) || afterScheme(*title) == afterScheme(*url);
        if (!equalsAddress) return finish(false);
        if (!copy) copy.emplace();
        copy->set("_up_tfu_", pf::Value(1));
    }
    std::weak_ptr<QXEItem> weakSelf = std::static_pointer_cast<QXEItem>(shared_from_this());
    std::weak_ptr<QXNewsManager> weakNews = news;
    const std::string newTitle = *name;
    corvik::QXDispatch::ASYN_Background([weakSelf, weakNews, copy, newTitle, done] {
        auto self = weakSelf.lock();
        auto store = weakNews.lock();
        // The store sets the title and extras on the record once the row is written.
        const bool wrote = self && store && store->saveItemOthersTitle(*self, copy, newTitle);
        if (done) done(wrote);
    });
}

}  // namespace lunvex
