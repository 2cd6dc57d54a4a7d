// The item parse: one RSS item or Atom entry into one article.
#include <libxml/tree.h>

#include "YWKit/Category/NS_Category/NSDate+QXDisplay.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "app/feeds/model/QXEValueUpdate.h"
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

constexpr std::size_t kMaxImages = 30;

using pf::text::startsWith;

bool isAny(const std::string& s, std::initializer_list<const char*> list) {
    for (const char* v : list)
        if (s == v) return true;
    return false;
}

std::int64_t units(const std::string& s) { return utf16Length(s); }

// The markup inside an Atom content element of type "xhtml": the children of
// its wrapping div, serialised.
std::optional<std::string> xhtmlBody(const pf::xml::Node& content) {
    xmlNodePtr n = content.primitive();
    xmlNodePtr holder = n;
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE && c->name && std::string(reinterpret_cast<const char*>(c->name)) == "div") {
            holder = c;
            break;
        }
    }
    std::string out;
    for (xmlNodePtr c = holder->children; c; c = c->next) out += pf::xml::Node::wrap(c, content.owner())->XMLString();
    out = feedTrim(out);
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace

void BBSXMLParser::parseItem(Context& cx, const pf::xml::NodePtr& node, const ItemHandler& handler,
                             const CancelHandler& cancel) {
    if (cancel && cancel(*this)) cx.cancelled = true;
    if (cx.cancelled || !feednode::isElement(*node)) return;

    ItemState st;
    st.model = QXEModel::make();
    st.row = QXEModelDb::make();
    st.podcastItem = std::make_shared<QXEPodcastItem>();
    st.model->setCacheDBObject(st.row);
    st.row->setDbPermaLink(1);
    st.row->others();

    for (xmlNodePtr c = node->primitive()->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE && c->type != XML_TEXT_NODE && c->type != XML_CDATA_SECTION_NODE) continue;
        itemChild(cx, st, pf::xml::Node::wrap(c, node->owner()));
        if (!cx.cancelled && cancel && cancel(*this)) cx.cancelled = true;
        if (cx.cancelled) break;
    }
    st.model->setPodcastItem(st.podcastItem);
    if (cx.cancelled) return;
    const OptText& desc = st.row->dbDesc();
    const OptText& content = st.row->dbContent();
    const bool hasBody = (desc && !desc->empty()) || (content && !content->empty());
    // An item without a title is titled by the start of its text (as
    // microblog feeds publish them).
    if (auto title = st.model->showTitle(); (!title || title->empty()) && hasBody) {
        std::string plain;
        if (desc && !v_isJson(*desc)) plain = qxe_convertToPlainText(*desc, false);
        if (plain.empty() && content) plain = qxe_convertToPlainText(*content, false);
        std::string made = titleFromPlainText(plain);
        if (!made.empty()) st.row->setDbTitle(made);
    }
    // An item without a link is found at its permanent guid, else at its first enclosure.
    if (!st.model->webURL()) {
        pf::Dictionary& o = st.others();
        const pf::Value& guid = o.get("guid");
        const bool permanent = !o.contains("isPermaLink") || o.get("isPermaLink").integerValue() != 0;
        std::optional<std::string> address;
        if (cx.rss && permanent && guid.isString() && isWebAddress(feedTrim(guid.asString())))
            address = addURLPath(guid.asString(), std::nullopt);
        if (!address) address = st.firstEnclosure;
        if (address) st.row->setDbUrl(*address);
    }
    auto title = st.model->showTitle();
    // Only an item with nothing a reader could show is dropped.
    if ((!title || title->empty()) && !hasBody && !st.firstEnclosure) return;
    finishItem(cx, st);
    ++cx.itemCount;
    if (handler && handler(*this, st.model)) cx.cancelled = true;
}

void BBSXMLParser::itemChild(Context& cx, ItemState& st, const pf::xml::NodePtr& childPtr) {
    const pf::xml::Node& child = *childPtr;
    const bool element = feednode::isElement(child);
    const std::string local = feednode::localName(child);
    const std::string tag = feednode::tag(child);
    pf::Dictionary& o = st.others();
    bool podcastHandled = false;
    if (cx.podcast) podcastHandled = parserItunesPodcastItem(*st.podcastItem, local, tag, element ? &child : nullptr);
    auto value = [&] { return vV(child); };
    auto parsed = [](const std::string& t) { return feedDate(t); };

    if (local == "title" || tag == "dc:title") {
        if (auto v = value()) st.row->setDbTitle(item_textTitle_patch(*v));
    } else if (tag == "guid") {
        if (auto v = value()) o.set("guid", *v);
        if (auto p = feednode::attText(child, "isPermaLink"); p && text::lower(*p) == "false") {
            o.set("isPermaLink", pf::Value(0));
            st.row->setDbPermaLink(0);
        }
    } else if (tag == "dc:identifier" || local == "identifier" || local == "id") {
        if (auto v = value(); v && !o.contains("guid")) o.set("guid", *v);
    } else if (local == "pic" || local == "image") {
        if (auto v = value(); v && units(*v) >= 3)
            if (auto u = addURLPath(v, cx.linkBase)) st.addImage(*u);
    } else if (local == "link" || startsWith(tag, "link_") || tag == "dc:link") {
        linkRule(cx, st, child, tag);
    } else if (isAny(tag, {"dc:creator", "dc:rightsholder", "dc:publisher", "dc:author"}) ||
               isAny(local, {"creator", "author", "authorname"})) {
        std::optional<std::string> name;
        if (auto n = feednode::findChildTagNoCase(child, "name"))
            name = vV(*n);
        else
            name = value();
        if (name) o.set(o.contains("author") ? tag : std::string("author"), *name);
        if (auto uri = feednode::findChildTagNoCase(child, "uri")) o.set("author_uri", feedTrim(feednode::text(*uri)));
    } else if (tag == "ingested") {
        if (auto v = value()) o.set("dc:ingested", *v);
    } else if (tag == "dc:subject" || local == "subject") {
        if (auto v = value()) o.set("subject", *v);
    } else if (local == "category" || tag == "dc:category") {
        if (auto d = feednode::vdict(child)) feedlists::addUnique(o, "category", *d);
    } else if (tag == "category_id") {
        if (auto v = value()) feedlists::addKeyed(o, "dc:category", "id", *v);
    } else if (tag == "category_title") {
        if (auto v = value()) feedlists::addKeyed(o, "dc:category", "text", *v);
    } else if (tag == "comments") {
        if (auto d = feednode::vdict(child)) feedlists::addDict(o, "comments", *d);
    } else if (tag == "slash:comments" || tag == "dc:comments") {
        if (auto v = value()) feedlists::addKeyed(o, tag, "text", *v);
    } else if (tag == "dc:commentrss" || tag == "wfw:commentrss") {
        if (auto v = value(); v && startsWith(*v, "http")) o.set("commentRss", *v);
    } else if (tag == "media:thumbnail") {
        mediaThumbnailRule(st, child);
    } else if (tag == "media:content") {
        mediaContentRule(st, child);
    } else if (tag == "enclosure") {
        if (element) enclosureRule(cx, st, child);
    } else if (local == "pubDate" || tag == "published" || tag == "dc:date") {
        if (auto v = value()) {
            o.set(tag, *v);
            if (auto d = parsed(*v)) st.pubDate = d;
        }
    } else if (tag == "updated" || tag == "modified") {
        if (auto v = value()) {
            o.set("updatedStr", *v);
            if (auto d = parsed(*v)) st.updatedDate = d;
        }
    } else if (tag == "index") {
        if (auto v = value()) o.set("index", *v);
    } else if (tag == "source") {
        if (auto v = value()) {
            if (startsWith(*v, "http"))
                o.set("source_url", *v);
            else
                st.row->setDbSource(*v);
        }
        if (auto u = feednode::attText(child, "url"); u && !u->empty()) o.set("source_url", *u);
    } else if (tag == "source_id") {
        if (auto v = value()) o.set("source_id", *v);
    } else if (local == "description") {
        if (auto v = value()) st.row->setDbDesc(*v);
    } else if (tag == "summary") {
        std::string t = feedTrim(feednode::text(child));
        const OptText& cur = st.row->dbDesc();
        if (units(t) > (cur ? units(*cur) : 0) && !v_isHaveHTML(t)) st.row->setDbDesc(t);
    } else if (tag == "content:encoded" || tag == "content") {
        if (auto atts = feednode::vAtts(child)) {
            pf::Value entry(*atts);
            pf::Value& list = st.contentExtra["content"];
            if (!list.isArray()) list = pf::Value(pf::Array{});
            bool there = false;
            for (const auto& e : list.asArray())
                if (e == entry) there = true;
            if (!there) list.mutableArray().push_back(entry);
        }
        std::optional<std::string> body = value();
        if (element && feednode::attText(child, "type") == std::optional<std::string>("xhtml")) body = xhtmlBody(child);
        st.row->setDbContent(body);
    } else if (podcastHandled) {
        // The podcast item took it.
    } else if (auto v = value()) {
        if (v_isHTMLNode(tag)) return;
        o.set(tag, *v);
        if (tag == "text" && v->find(':') != std::string::npos && !st.pubDate) {
            if (auto d = parsed(*v)) {
                st.pubDate = d;
                o.remove("text");
            }
        }
    }
}

void BBSXMLParser::linkRule(Context& cx, ItemState& st, const pf::xml::Node& child, const std::string& tag) {
    const std::optional<std::string> base = nodeBase(child);
    auto d = feednode::vdict(child, [&](const std::string& name, const std::string& v) -> std::optional<std::string> {
        if (name != "text" && name != "href" && name != "src") return v;
        // A link that is not an http(s) address is kept as written.
        if (auto r = addURLPath(v, base)) return r;
        return v;
    });
    if (!d) return;
    pf::Dictionary& o = st.others();
    std::optional<std::string> link;
    if (d->get("text").isString())
        link = d->get("text").asString();
    else if (d->get("href").isString())
        link = d->get("href").asString();
    const bool web = link && isWebAddress(*link);
    auto takeAddress = [&] {
        if (!st.row->dbUrl()) st.row->setDbUrl(*link);
    };
    if (d->size() == 1) {
        if (web)
            takeAddress();
        else if (!link && startsWith(tag, "link_"))
            feedlists::addDict(o, tag, *d);
        else if (link)
            feedlists::addDict(o, "olink", *d);
        return;
    }
    const pf::Value& rel = d->get("rel");
    if (link && rel.isString() && (rel.asString() == "alternate" || rel.asString() == "self") && web) {
        takeAddress();
        return;
    }
    const pf::Value& type = d->get("type");
    if (type.isString() && type.asString().find("image") != std::string::npos) {
        std::optional<std::string> src;
        if (d->get("src").isString())
            src = d->get("src").asString();
        else if (d->get("href").isString())
            src = d->get("href").asString();
        if (auto u = addURLPath(src, cx.linkBase)) st.addImage(*u);
    } else if (rel.isString() && rel.asString() == "enclosure") {
        feedlists::addDict(o, "enclosure", *d);
    } else {
        feedlists::addDict(o, "olink", *d);
    }
}

void BBSXMLParser::finishItem(Context& cx, ItemState& st) {
    QXEModelDb& row = *st.row;
    pf::Dictionary& o = st.others();

    auto shown = [&](const pf::Date& d) {
        if (cx.shownSeconds != d.secondsSince1970) {
            cx.shownText = yw::ywshowYMDHMString(d);
            cx.shownSeconds = d.secondsSince1970;
        }
        return cx.shownText;
    };

    // Dates.
    if (!st.pubDate) st.pubDate = st.updatedDate;
    if (!st.updatedDate) st.updatedDate = st.pubDate;
    if (!st.pubDate) st.pubDate = cx.pubDate ? cx.pubDate : cx.updatedDate;
    if (st.pubDate) {
        row.setDbPdate(shown(*st.pubDate));
        row.setDbPTime(st.pubDate->secondsSince1970);
        o.set("pubDateTime", pf::Value(st.pubDate->secondsSince1970));
    }
    if (st.updatedDate) {
        row.setDbUpdate(shown(*st.updatedDate));
        row.setDbUTime(st.updatedDate->secondsSince1970);
        o.set("updatedTime", pf::Value(st.updatedDate->secondsSince1970));
    }

    // Podcast image.
    if (st.images.empty() && st.podcastItem->image().isString())
        if (auto u = addURLPath(st.podcastItem->image().asString(), cx.linkBase)) st.images.push_back(*u);

    // Description and content.
    const OptText desc = row.dbDesc();
    const bool descHTML = desc && v_isHaveHTML(*desc);
    const bool descJSON = desc && v_isJson(*desc);
    bool contentFromDesc = false;
    if (row.dbContent() && st.podcastItem->summary().isString() && !st.podcastItem->summary().asString().empty()) {
        row.setDbContent(st.podcastItem->summary().asString());
        st.layoutHint = 3;
    }
    if (desc && !descJSON && !row.dbContent()) {
        std::int64_t n = units(*desc);
        if (n > 99 || (descHTML && n >= 31)) {
            row.setDbContent(*desc);
            contentFromDesc = true;
        }
    }
    if (row.dbContent()) {
        row.setDbContent(item_htmlContent_patch(*row.dbContent(), cx.finalURL));
        if (contentFromDesc) row.setDbDesc(row.dbContent());
    }

    // Images from the body.
    if (st.images.empty()) {
        auto search = [&](const std::string& html) {
            extractImages(
                html, [&](const std::string& u) { return addURLPath(u, cx.linkBase); },
                [&](const std::string& u) {
                    for (const auto& r : cx.rejectedThumbnails)
                        if (r == u) return true;
                    return false;
                },
                [&](const std::string& u) { cx.rejectedThumbnails.push_back(u); },
                [&](const std::string& u) {
                    if (isWebAddress(u)) st.addImage(u);
                    return st.images.size() >= kMaxImages;
                });
        };
        if (row.dbContent()) search(*row.dbContent());
        if (desc && !contentFromDesc && st.images.size() < kMaxImages) search(*desc);
    }

    // Layout and images.
    if (!st.images.empty()) {
        std::size_t n = st.images.size();
        if (n == 1) {
            if (st.layoutHint != 3 && random_() % 8 == 0) st.layoutHint = 3;
        } else if (n >= 3) {
            if (st.layoutHint == 3 && random_() % 2 == 0) st.layoutHint = 0;
        }
        row.setDbImageLayoutType(st.layoutHint);
        pf::Array kept;
        for (std::size_t i = 0; i < n && i < kMaxImages; ++i) kept.push_back(st.images[i]);
        if (n > kMaxImages) {
            pf::Array all;
            for (const auto& u : st.images) all.push_back(u);
            st.contentExtra.set("images", all);
        }
        row.setDbImageCount(static_cast<std::int64_t>(kept.size()));
        row.setDbImages(std::move(kept));
    }

    // Description text.
    if (row.dbDesc()) {
        std::string d = *row.dbDesc();
        if (descHTML) {
            if (!contentFromDesc) d = item_htmlContent_patch(d, cx.finalURL);
            d = item_htmlDesc_patch(d);
        } else {
            d = item_textDesc_patch(d);
        }
        if (units(d) >= 120) {
            row.setDbAllDesc(d);
            row.setDbAllDescLen(units(d));
        }
        row.setDbDesc(qx_cellValidDesc(d));
    }

    // Guid and address.
    if (const pf::Value* g = o.find("guid"); g && g->isString()) {
        std::string patched = url_patch(g->asString());
        o.set("guid", patched);
        row.setDbGuid(patched);
    }
    if (row.dbUrl()) row.setDbUrl(url_patch(*row.dbUrl()));
    row.setDbReferer(cx.finalURL);
    row.setContentType(3);

    // Labels.
    if (row.dbSource() && !row.dbSource()->empty())
        row.setDbSubDesc1(row.dbSource());
    else if (cx.channelTitle && !cx.channelTitle->empty()) {
        if (!cx.des1Known) {
            cx.des1Label = des1Label(*cx.channelTitle);
            cx.des1Known = true;
        }
        if (cx.des1Label) feedlists::addKeyed(o, "dc:category", "text", *cx.des1Label);
        row.setDbSubDesc1(cx.des1Label ? *cx.des1Label : *cx.channelTitle);
    }
    if (row.dbPdate()) row.setDbSubDesc2(row.dbPdate());
    const pf::Value& author = o.get("author");
    if (author.isString() && !startsWith(author.asString(), "http"))
        row.setDbSubDesc3(author.asString());
    else
        row.setDbSubDesc3(st.model->oCategory());

    row.setDbContentOthers(st.contentExtra);
    row.makeOthersToInfo();
    if (row.dbContent()) row.setDbcontentLen(units(*row.dbContent()));
}

}  // namespace lunvex
