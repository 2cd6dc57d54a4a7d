// The replacement of an address prefix in a source, its channel and its
// stored articles (the link-prefix setting of a source or a folder).
#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/site/text/URLJoin.h"
#include "app/update/QXEItem.h"
#include "foundation/log/Log.h"

namespace lunvex {
namespace {

// Replaces a text value that begins with the prefix; answers whether it did.
bool replaceText(pf::Value& value, const std::string& prefix, const std::string& replacement) {
    if (!value.isString()) return false;
    auto replaced = v_replacePrefix(value.asString(), prefix, replacement);
    if (!replaced) return false;
    value = pf::Value(*replaced);
    return true;
}

}  // namespace

std::int64_t QXEItem::replaceUrlPrefix(QXNewsManager& news, const std::string& prefix, const std::string& replacement,
                                       bool feed, bool info, bool article) {
    auto scheme = v_get_httpScheme(replacement);
    if (prefix.empty() || replacement.empty() || !scheme || scheme->size() < 7 || !isSuppertFeedUrlPrefixReplace())
        return -1;
    std::int64_t total = 0;
    if (feed) {
        auto n = _replaceUrlPrefix(news, prefix, replacement, true, info || article);
        if (n < 0) pf::log::write("替换failed!");
        else total += n;
    } else if (info) {
        auto n = _replaceUrlPrefix(news, prefix, replacement, false, true);
        if (n > 0) total += n;
    }
    if (info) {
        auto n = _replaceChannelUrlPrefix(news, prefix, replacement, true);
        if (n > 0) total += n;
        if (n < 0) pf::log::write("替换failed!");
    }
    if (article && rid && news.synItemRid(rid, prefix, replacement) != 0) total += 1;
    return total;
}

std::int64_t QXEItem::_replaceUrlPrefix(QXNewsManager& news, const std::string& prefix,
                                        const std::string& replacement, bool urlFlag, bool all) {
    pf::Dictionary changes;
    std::int64_t count = 0;
    auto take = [&](const OptText& field, const char* key) -> OptText {
        if (!field) return std::nullopt;
        auto replaced = v_replacePrefix(*field, prefix, replacement);
        if (!replaced) return std::nullopt;
        changes.set(key, pf::Value(*replaced));
        ++count;
        return replaced;
    };
    OptText newUrl, newLink, newIcon;
    std::optional<pf::Dictionary> newOthers;
    if (urlFlag) newUrl = take(url, "url");
    if (all) {
        newLink = take(link, "link");
        newIcon = take(icon, "icon");
        if (others) {
            auto json = othersJSONString();
            auto copy = json ? yw::GParserJSONString(json) : std::nullopt;
            if (copy && copy->isDictionary()) {
                pf::Dictionary d = copy->asDictionary();
                std::int64_t changed = 0;
                if (auto* v = d.find("other_icon"); v && replaceText(*v, prefix, replacement)) ++changed;
                if (auto* siteInfo = d.find("defaultSiteInfo"); siteInfo && siteInfo->isDictionary())
                    for (auto& [key, value] : siteInfo->mutableDictionary())
                        if (replaceText(value, prefix, replacement)) ++changed;
                if (changed > 0) {
                    if (auto text = yw::GQXJSONString(pf::Value(d))) changes.set("others", pf::Value(*text));
                    newOthers = std::move(d);
                    count += changed;
                }
            }
        }
    }
    if (changes.empty()) return 0;
    if (!news.synItem(*this, changes)) return -1;
    if (newUrl) {
        url = newUrl;
        urlChanged();
    }
    if (newLink) link = newLink;
    if (newIcon) setIcon(newIcon);
    if (newOthers) setOthers(std::move(newOthers));
    return count;
}

std::int64_t QXEItem::_replaceChannelUrlPrefix(QXNewsManager& news, const std::string& prefix,
                                               const std::string& replacement, bool all) {
    QXEItemChannelPtr channel = channelItem ? channelItem : news.getChannelFromDB(rid);
    if (!channel) return 0;
    pf::Dictionary changes;
    std::int64_t count = 0;
    auto take = [&](const OptText& field, const char* key) -> OptText {
        if (!field) return std::nullopt;
        auto replaced = v_replacePrefix(*field, prefix, replacement);
        if (!replaced) return std::nullopt;
        changes.set(key, pf::Value(*replaced));
        ++count;
        return replaced;
    };
    auto newUrl = take(channel->url(), "url");
    auto newGuid = take(channel->guid(), "guid");
    OptText newLink, newIcon, newInfo;
    if (all) {
        newLink = take(channel->link(), "link");
        newIcon = take(channel->icon(), "icon");
        pf::Dictionary extras = channel->others();
        std::int64_t changed = 0;
        for (auto& [key, value] : extras)
            if (replaceText(value, prefix, replacement)) ++changed;
        if (changed > 0) {
            newInfo = yw::GQXJSONString(pf::Value(extras));
            if (newInfo) changes.set("otherinfo", pf::Value(*newInfo));
            count += changed;
        }
    }
    if (changes.empty()) return 0;
    if (!news.synChannelRID(rid, changes)) return -1;
    if (newUrl) channel->setUrl(newUrl);
    if (newGuid) channel->setGuid(newGuid);
    if (newLink) channel->setLink(newLink);
    if (newIcon) channel->setIcon(newIcon);
    if (newInfo) channel->setOtherinfo(newInfo);
    return count;
}

}  // namespace lunvex
