// The feed reader's recognition, channel header and item loop.
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>

#include "YWKit/Category/NS_Category/NSDate+QXDisplay.h"
#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "app/feeds/parser/BBSXMLParserContext.h"
#include "app/feeds/parser/FeedDate.h"
#include "app/feeds/parser/FeedInternetDate.h"
#include "app/feeds/parser/FeedNodeValues.h"
#include "app/feeds/parser/FeedTextServices.h"
#include "foundation/text/Utf16.h"
#include "foundation/text/StringOps.h"

namespace lunvex {

using feednode::attV;
using feednode::vV;

namespace {

using pf::text::startsWith;

void putText(pf::Dictionary& d, const std::string& key, const std::optional<std::string>& value) {
    if (value)
        d.set(key, *value);
    else
        d.remove(key);
}

bool absent(const pf::Dictionary& d, const std::string& key) { return !d.contains(key); }

bool emptyText(const OptText& t) { return !t || t->empty(); }

const char* const kFeedLinkTypes[] = {"application/rss+xml",
                                      "application/atom+xml",
                                      "application/rdf+xml",
                                      "application/rss",
                                      "application/atom",
                                      "application/rdf",
                                      "text/rss+xml",
                                      "text/atom+xml",
                                      "text/rss",
                                      "text/atom",
                                      "text/rdf"};

bool isFeedLinkType(const std::optional<std::string>& type) {
    if (!type) return false;
    for (const char* t : kFeedLinkTypes)
        if (*type == t) return true;
    return false;
}

}  // namespace

void BBSXMLParser::rss_parser(const ChannelHandler& channelHandler, const ItemHandler& itemHandler,
                              const CancelHandler& cancelHandler, const Completion& completion) {
    auto complete = [&](bool cancelled, std::int64_t nodes, std::int64_t items) {
        if (completion) completion(*this, cancelled, nodes, items);
    };
    if (!isValidParser()) return complete(false, -1, -1);

    Context cx;
    if (auto n = first(*doc_, "./rss/channel")) {
        cx.channelElement = *n;
        cx.rss = true;
    } else if (auto f = first(*doc_, "./feed")) {
        cx.channelElement = *f;
    }
    if (!cx.channelElement || !feednode::isElement(*cx.channelElement)) return complete(false, -1, -1);

    auto channel = std::make_shared<QXEItemChannel>();
    readChannel(cx, channel);

    if (cancelHandler && cancelHandler(*this)) cx.cancelled = true;
    if (channelHandler && channelHandler(*this, channel)) cx.cancelled = true;
    if (cx.cancelled) return complete(true, -1, -1);

    auto nodes = cx.channelElement->nodesForXPath(cx.rss ? "./item" : "./entry");
    if (!nodes) return complete(false, -1, -1);
    if (nodes->empty()) return complete(false, 0, -1);

    cx.itemCount = 0;
    cx.linkBase = cx.homeLink;
    if (!cx.linkBase) cx.linkBase = channel->link();
    if (!cx.linkBase) cx.linkBase = channel->url();
    cx.channelTitle = channel->title();
    for (const auto& node : *nodes) {
        parseItem(cx, node, itemHandler, cancelHandler);
        if (cx.cancelled) break;
    }
    complete(cx.cancelled, static_cast<std::int64_t>(nodes->size()), cx.itemCount);
}

void BBSXMLParser::readChannel(Context& cx, const QXEItemChannelPtr& channel) {
    const pf::xml::Node& ch = *cx.channelElement;
    pf::Dictionary& x = cx.extra;
    auto textAt = [&](const std::string& xpath) -> std::optional<std::string> {
        auto n = first(ch, xpath);
        if (!n) return std::nullopt;
        return feednode::text(**n);
    };
    auto valueAt = [&](const std::string& xpath) -> std::optional<std::string> {
        auto n = first(ch, xpath);
        if (!n) return std::nullopt;
        return vV(**n);
    };
    auto nonEmptyText = [&](const std::string& xpath) -> std::optional<std::string> {
        auto t = textAt(xpath);
        if (!t || t->empty()) return std::nullopt;
        return t;
    };
    auto date = [](const std::optional<std::string>& t) -> std::optional<pf::Date> {
        if (!t) return std::nullopt;
        return feedDate(*t);
    };
    const bool dc = docContainNamespaceForPrefix("dc");

    // Setup.
    cx.podcast = isPodcastRSS();
    cx.finalURL = finalURL_;
    cx.feedLink = finalURL_;
    QXEPodcastPtr podcast;
    if (cx.podcast) podcast = parserItunesPodcastChannel(ch, *channel);
    {
        auto version = feednode::attText(ch, "version");
        if (!version) {
            auto parent = ch.parent();
            if (parent && feednode::isElement(*parent)) version = feednode::attText(*parent, "version");
        }
        if (version) x.set("rssversion", *version);
    }
    x.set("isatom", pf::Value(cx.rss ? 0 : 1));

    // Links.
    std::vector<pf::xml::NodePtr> links;
    if (auto l = ch.nodesForXPath("./link")) links = *l;
    if (docContainNamespaceForPrefix("atom"))
        if (auto l = ch.nodesForXPath("./atom:link")) links.insert(links.end(), l->begin(), l->end());
    std::optional<std::string> selfLink;
    for (const auto& link : links) {
        auto href = attV(*link, "href");
        if (href) {
            auto rel = attV(*link, "rel");
            auto type = attV(*link, "type");
            if (rel == "alternate" || type == "text/html") {
                cx.homeLink = href;
                x.set("link_alternate", *href);
            } else if (rel == "self" || isFeedLinkType(type)) {
                if (!selfLink) selfLink = href;
                x.set("link_self", *href);
            } else if (rel == "search") {
                x.set("link_search", *href);
                putText(x, "link_search_type", type);
            } else if (rel == "hub") {
                x.set("link_hub", *href);
                putText(x, "link_hub_type", type);
            } else if (rel) {
                x.set("link_" + *rel, *href);
                if (type) x.set("link_" + *rel + "_type", *type);
            }
        } else if (auto v = vV(*link); v && utf16Length(*v) >= 4) {
            cx.homeLink = v;
        }
    }
    if (!cx.feedLink && selfLink) cx.feedLink = selfLink;

    // Home link.
    if (cx.homeLink && cx.feedLink && *cx.homeLink == *cx.feedLink) cx.homeLink.reset();
    if (!cx.homeLink) {
        if (auto n = first(ch, "./image/link")) {
            std::string t = feedTrim(feednode::text(**n));
            if (utf16Length(t) <= 2 && feednode::isElement(**n)) t = attV(**n, "href").value_or("");
            if (utf16Length(t) > 2) cx.homeLink = t;
        }
    }
    if (!cx.homeLink) {
        auto v =
            valueAt(cx.rss ? "./item/link[contains(text(),'http')][1]" : "./entry/link[contains(text(),'http')][1]");
        if (v && utf16Length(*v) >= 4 && startsWith(*v, "http")) {
            if (auto root = baseSiteURL(*v)) cx.homeLink = root;
        }
    }

    // Feed link. Only http(s) addresses become the channel's addresses; any
    // other text stays in the extra fields.
    if (cx.feedLink) {
        std::optional<std::string> resolved = startsWith(*cx.feedLink, "http") ? addURLPath(cx.feedLink, std::nullopt)
                                                                               : addURLPath(cx.feedLink, cx.finalURL);
        if (resolved) {
            cx.feedLink = resolved;
            channel->setUrl(*resolved);
        }
        x.set("rsslink", *cx.feedLink);
        if (!cx.homeLink && resolved) {
            if (auto root = baseSiteURL(*resolved)) {
                auto u = pf::URL::parse(*root);
                if (u && u->host() && startsWith(*u->host(), "feed.")) {
                    std::size_t at = root->find("://feed.");
                    if (at != std::string::npos) root->replace(at, 8, "://");
                }
                cx.homeLink = root;
            }
        }
    }
    if (cx.homeLink) {
        std::string home = feedTrim(*cx.homeLink);
        cx.homeLink = home;
        x.set("htmllink", home);
        if (auto web = addURLPath(home, cx.finalURL)) channel->setLink(web);
    }

    // Header fields of both formats.
    if (auto n = first(ch, "./category")) {
        std::string c = feednode::text(**n);
        if (auto term = feednode::attText(**n, "term"); term && !term->empty()) c = *term;
        x.set("category", c);
        channel->setSubtitle(c);
    }
    if (auto g = textAt("./generator")) x.set("generator", *g);
    auto imageTitle = valueAt("./image/title");
    putText(x, "imageTitle", imageTitle);
    channel->setTitle(valueAt("./title"));

    if (cx.rss) {
        if (auto g = textAt("./guid")) x.set("rguid", *g);
        if (auto d = textAt("./description")) {
            x.set("description", *d);
            channel->setDesc(*d);
            if (utf16Length(*d) <= 99 && emptyText(channel->title())) channel->setTitle(*d);
        }
        if (auto v = textAt("./language"))
            x.set("language", *v);
        else if (dc)
            putText(x, "language", textAt("./dc:language"));
        if (auto v = textAt("./copyright"))
            x.set("copyright", *v);
        else if (dc)
            putText(x, "copyright", nonEmptyText("./dc:rights"));
        if (auto v = textAt("./webMaster"))
            x.set("webMaster", *v);
        else if (dc)
            putText(x, "webMaster", textAt("./dc:publisher"));
        if (auto v = textAt("./managingEditor"))
            x.set("managingEditor", *v);
        else if (dc)
            putText(x, "managingEditor", nonEmptyText("./dc:creator"));
        for (const char* k : {"docs", "coding", "rating"})
            if (auto v = textAt(std::string("./") + k)) x.set(k, *v);
        if (auto n = first(ch, "./cloud"))
            if (auto d = feednode::vdict(**n)) x.set("cloud", *d);
        if (auto t = textAt("./ttl")) {
            x.set("ttlStr", *t);
            long long minutes = std::strtoll(feedTrim(*t).c_str(), nullptr, 10);
            if (minutes > 0) {
                channel->setTtl(minutes);
                x.set("ttl", pf::Value(minutes));
            }
        }
        if (docContainNamespaceForPrefix("sy")) {
            for (const char* k : {"updatePeriod", "updateFrequency", "updateBase"})
                if (auto t = textAt(std::string("./sy:") + k)) x.set(k, feedTrim(*t));
        }
        if (auto t = textAt("./pubDate")) {
            x.set("pubDateStr", *t);
            cx.pubDate = date(t);
        }
        if (auto n = first(ch, "./lastBuildDate")) {
            auto v = vV(**n);
            putText(x, "lastBuildDateStr", v);
            cx.updatedDate = date(feednode::text(**n));
        }
        if (auto v = valueAt("./image/url")) {
            if (auto icon = addURLPath(v, cx.finalURL)) {
                x.set("icon", *icon);
                channel->setIcon(*icon);
            }
        }
        for (xmlNodePtr c = ch.primitive()->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE || !c->name) continue;
            if (!std::strstr(reinterpret_cast<const char*>(c->name), "skip")) continue;
            auto child = pf::xml::Node::wrap(c, ch.owner());
            x.set(feednode::tagName(*child), feedTrim(feednode::text(*child)));
        }
        if (dc) {
            if (emptyText(channel->title())) {
                if (auto t = textAt("./dc:title")) channel->setTitle(*t);
            }
            if (absent(x, "language")) putText(x, "language", textAt("./dc:language"));
            if (auto v = valueAt("./dc:date")) {
                if (absent(x, "pubDateStr")) x.set("pubDateStr", *v);
                x.set("dc:date", *v);
                if (!cx.pubDate) cx.pubDate = date(v);
            }
            if (absent(x, "webMaster")) putText(x, "webMaster", textAt("./dc:publisher"));
            if (absent(x, "managingEditor")) putText(x, "managingEditor", nonEmptyText("./dc:creator"));
            if (absent(x, "copyright")) putText(x, "copyright", nonEmptyText("./dc:rights"));
        }
    } else {
        if (auto v = valueAt("./summary")) {
            x.set("summary", *v);
            channel->setDesc(*v);
        }
        if (auto v = valueAt("./subtitle")) {
            x.set("subtitle", *v);
            if (!channel->subtitle()) channel->setSubtitle(*v);
        }
        if (auto t = textAt("./id")) {
            x.set("rguid", *t);
            channel->setGuid(*t);
        }
        if (auto t = textAt("./rights")) x.set("copyright", *t);
        if (auto lang = feednode::attText(ch, "xml:lang"))
            x.set("language", *lang);
        else if (auto l2 = feednode::attText(ch, "lang"))
            x.set("language", *l2);
        else if (docContainNamespaceForPrefix("xml"))
            putText(x, "language", textAt("./xml:lang"));
        if (std::int64_t ttl = feedTTLFromHTTPResponseHeader(); ttl > 0) {
            channel->setTtl(ttl);
            x.set("ttl", pf::Value(ttl));
        }
        for (const char* who : {"author", "contributor"}) {
            std::string w(who);
            if (auto t = textAt("./" + w + "/name")) x.set(w, *t);
            if (auto t = textAt("./" + w + "/uri")) x.set(w + "_uri", *t);
            if (auto t = textAt("./" + w + "/email")) x.set(w + "_email", *t);
        }
        if (auto n = first(ch, "./logo")) {
            std::string t = feednode::text(**n);
            x.set("image", t);
            if (auto icon = addURLPath(feedTrim(t), nodeBase(**n))) channel->setIcon(*icon);
        }
        if (auto t = textAt("./published")) {
            x.set("pubDateStr", *t);
            cx.pubDate = date(t);
        }
        if (auto t = textAt("./updated")) {
            x.set("updatedStr", *t);
            cx.updatedDate = date(t);
        }
    }

    // Fall-backs.
    if (emptyText(channel->title()) && imageTitle) channel->setTitle(*imageTitle);
    if (emptyText(channel->title()) && channel->subtitle()) channel->setTitle(*channel->subtitle());
    if (podcast) {
        if (!cx.pubDate) cx.pubDate = podcast->cacheGenDate();
        if (absent(x, "pubDateStr") && podcast->orgGenDateStr()) x.set("pubDateStr", *podcast->orgGenDateStr());
        if (!channel->subtitle() && podcast->subtitle().isString())
            channel->setSubtitle(podcast->subtitle().asString());
        if (absent(x, "author") && podcast->author().isString()) x.set("author", podcast->author());
        if (!channel->desc() && podcast->summary().isString()) {
            channel->setDesc(podcast->summary().asString());
            x.set("summary", podcast->summary());
        }
        if (!channel->icon() && podcast->image().isString()) {
            if (auto icon = addURLPath(podcast->image().asString(), cx.finalURL)) channel->setIcon(*icon);
            x.set("image", podcast->image());
        }
    }
    if (!cx.pubDate) cx.pubDate = cx.updatedDate;
    if (!cx.updatedDate) cx.updatedDate = cx.pubDate;

    // Item order and item date.
    auto firstItem = getItemFirstPubDate(ch, cx.rss);
    auto lastItem = getItemLastPubDate(ch, cx.rss);
    if (firstItem && lastItem) {
        pf::Date a = firstItem->get("d").asDate(), b = lastItem->get("d").asDate();
        const pf::Dictionary& used = a >= b ? *firstItem : *lastItem;
        x.set("itemReverse", pf::Value(a >= b ? 1 : 0));
        x.set("itemPublicDate", pf::Value(used.get("d").asDate().secondsSince1970));
        x.set("itemPublicDateStr", used.get("ds"));
    }
    if (cx.pubDate) {
        channel->setPubdate(yw::ywshowYMDHMString(*cx.pubDate));
        x.set("pubDateTime", pf::Value(cx.pubDate->secondsSince1970));
    }
    if (cx.updatedDate) {
        channel->setUpdatedate(yw::ywshowYMDHMString(*cx.updatedDate));
        x.set("updatedTime", pf::Value(cx.updatedDate->secondsSince1970));
    }
    // The podcast record rides in the same dictionary.
    if (const pf::Value* p = channel->others().find(EX_OBJ_PODCAST)) x.set(EX_OBJ_PODCAST, *p);
    channel->setOthers(x);
    channel->convertOtherInfo();
    if (!channel->guid() && cx.finalURL) channel->setGuid(*cx.finalURL);
}

}  // namespace lunvex
