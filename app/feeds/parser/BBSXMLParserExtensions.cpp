// Extension elements of feeds (enclosures, Media RSS, iTunes podcast tags),
// the extra-field list operations and the text and address patches.
#include <libxml/tree.h>

#include <cctype>

#include "YWKit/Category/NS_Category/NSString+HTML.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/QXUtils/NSRegularExpression+QXRegex.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "YWKit/Category/NS_Category/NSString+QXURL.h"
#include "app/feeds/model/QXENeighbourServices.h"
#include "app/feeds/parser/BBSXMLParserContext.h"
#include "app/feeds/parser/FeedDate.h"
#include "app/feeds/parser/FeedInternetDate.h"
#include "app/feeds/parser/FeedNodeValues.h"
#include "app/feeds/parser/FeedTextServices.h"
#include "foundation/text/StringOps.h"

namespace lunvex {

using feednode::attText;
using feednode::attV;
using feednode::vV;

namespace {

using pf::text::startsWith;

// The list under key, made a list when it is missing or holds something else.
pf::Array& listAt(pf::Dictionary& d, const std::string& key) {
    pf::Value& v = d[key];
    if (!v.isArray()) v = pf::Value(pf::Array{});
    return v.mutableArray();
}

long long firstDigits(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && !std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    long long n = 0;
    bool any = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        if (n < 1000000000000LL) n = n * 10 + (s[i] - '0');
        any = true;
        ++i;
    }
    return any ? n : -1;
}

long long leadingInteger(const std::optional<std::string>& s) {
    if (!s) return 0;
    return std::strtoll(s->c_str(), nullptr, 10);
}

pf::Value optValue(const std::optional<std::string>& s) { return s ? pf::Value(*s) : pf::Value(); }

}  // namespace

namespace feedlists {

void addKeyed(pf::Dictionary& d, const std::string& listKey, const std::string& entryKey, const pf::Value& value) {
    if (listKey.empty() || entryKey.empty() || value.isNull()) return;
    pf::Array& list = listAt(d, listKey);
    if (list.empty() || !list.back().isDictionary() || list.back().asDictionary().contains(entryKey))
        list.push_back(pf::Value(pf::Dictionary{}));
    list.back().mutableDictionary().set(entryKey, value);
}

void addDict(pf::Dictionary& d, const std::string& listKey, const pf::Dictionary& entry) {
    if (listKey.empty()) return;
    listAt(d, listKey).push_back(pf::Value(entry));
}

void addUnique(pf::Dictionary& d, const std::string& listKey, const pf::Value& value) {
    if (listKey.empty() || value.isNull()) return;
    pf::Array& list = listAt(d, listKey);
    for (const auto& v : list)
        if (v == value) return;
    list.push_back(value);
}

}  // namespace feedlists

void BBSXMLParser::enclosureRule(Context& cx, ItemState& st, const pf::xml::Node& child) {
    pf::Dictionary& o = st.others();
    std::optional<std::string> address = attText(child, "url");
    if (!address) address = attText(child, "href");
    const auto length = attText(child, "length");
    const auto type = attText(child, "type");
    if (address) {
        if (auto u = addURLPath(address, cx.linkBase)) {
            if (type && type->find("image") != std::string::npos && !st.hasImage(*u) &&
                (!length || length->empty() || firstDigits(*length) > 10240))
                st.addImage(*u);
            feedlists::addKeyed(o, "enclosure", "url", *u);
            if (!st.firstEnclosure) st.firstEnclosure = *u;
        } else if (!feedTrim(*address).empty()) {
            // Not an http(s) address: kept as text, never as a URL.
            feedlists::addKeyed(o, "enclosure", "text", feedTrim(*address));
        }
    }
    if (length) feedlists::addKeyed(o, "enclosure", "length", *length);
    if (type) feedlists::addKeyed(o, "enclosure", "type", *type);
}

void BBSXMLParser::mediaThumbnailRule(ItemState& st, const pf::xml::Node& child) {
    std::string address;
    if (feednode::isElement(child)) {
        address = attText(child, "url").value_or("");
        if (address.size() <= 6 || !startsWith(address, "http")) address = feedTrim(feednode::text(child));
    } else {
        address = feedTrim(feednode::text(child));
    }
    if (address.size() > 6 && startsWith(address, "http") && isWebAddress(address)) {
        feedlists::addKeyed(st.others(), "media", "thumbnail", address);
        st.addImage(address);
    }
}

void BBSXMLParser::mediaContentRule(ItemState& st, const pf::xml::Node& child) {
    pf::Dictionary& o = st.others();
    if (!feednode::isElement(child)) {
        std::string t = feedTrim(feednode::text(child));
        if (!t.empty() && startsWith(t, "http")) feedlists::addKeyed(o, "media", "content", t);
        return;
    }
    const std::string url = attText(child, "url").value_or("");
    if (!url.empty() && startsWith(url, "http")) feedlists::addKeyed(o, "media", "content", url);
    const std::string width = attText(child, "width").value_or("");
    const std::string height = attText(child, "height").value_or("");
    if (!width.empty() && !height.empty()) {
        feedlists::addKeyed(o, "media", "width", width);
        feedlists::addKeyed(o, "media", "height", height);
    }
    const std::string medium = attText(child, "medium").value_or("");
    if (!medium.empty()) {
        feedlists::addKeyed(o, "media", "medium", medium);
        if (medium == "image" && st.images.empty() && !url.empty()) {
            if (isWebAddress(url)) st.addImage(url);
            if (leadingInteger(width) > 600 && leadingInteger(height) > 400) st.layoutHint = 3;
        }
    }
    if (auto title = feednode::findChildTagNoCase(child, "title")) {
        std::string t = feedTrim(feednode::text(*title));
        std::string type = attText(*title, "type").value_or("");
        if (!type.empty()) feedlists::addKeyed(o, "media", "type", type);
        if (!t.empty()) {
            if (type == "html") {
                t = yw::_urlDecodeString(t).value_or(t);
                if (v_isHaveHTML(t)) t = yw::qxe_stringByConvertingHTMLToPlainText(t);
            }
            t = feedTrim(t);
            if (!t.empty()) feedlists::addKeyed(o, "media", "title", t);
        }
    }
}

QXEPodcastPtr BBSXMLParser::parserItunesPodcastChannel(const pf::xml::Node& channel, QXEItemChannel& record) const {
    auto p = std::make_shared<QXEPodcast>();
    auto valueAt = [&](const std::string& xpath) -> std::optional<std::string> {
        auto n = first(channel, xpath);
        if (!n) return std::nullopt;
        return vV(**n);
    };
    p->setHostname(optValue(valueAt("./fireside:hostname")));
    if (auto g = valueAt("./fireside:genDate")) {
        if (auto d = feedDate(*g)) {
            p->setGenDate(pf::Value(d->secondsSince1970));
            p->setCacheGenDate(d);
            p->setOrgGenDateStr(*g);
        }
    }
    p->setType(optValue(valueAt("./itunes:type")));
    p->setSubtitle(optValue(valueAt("./itunes:subtitle")));
    p->setAuthor(optValue(valueAt("./itunes:author")));
    p->setSummary(optValue(valueAt("./itunes:summary")));
    if (auto n = first(channel, "./itunes:image")) p->setImage(optValue(attV(**n, "href")));
    p->setMExplicit(optValue(valueAt("./itunes:explicit")));
    p->setKeywords(optValue(valueAt("./itunes:keywords")));
    p->setOwner_name(optValue(valueAt("./itunes:owner/itunes:name")));
    p->setOwner_email(optValue(valueAt("./itunes:owner/itunes:email")));
    if (auto cats = channel.nodesForXPath("./itunes:category")) {
        pf::Array list;
        for (const auto& c : *cats) {
            auto text = attV(*c, "text");
            if (!text) continue;
            pf::Array subs;
            if (auto sub = c->nodesForXPath("./itunes:category")) {
                for (const auto& s : *sub) {
                    auto t = attV(*s, "text");
                    if (!t) continue;
                    pf::Value v(*t);
                    bool there = false;
                    for (const auto& e : subs)
                        if (e == v) there = true;
                    if (!there) subs.push_back(v);
                }
            }
            list.push_back(pf::Value(pf::Dictionary{{*text, pf::Value(subs)}}));
        }
        p->setCategorys(list);
    }
    record.setPodcast(p);
    return p;
}

bool BBSXMLParser::parserItunesPodcastItem(QXEPodcastItem& item, const std::string&, const std::string& tagName,
                                           const pf::xml::Node* element) const {
    auto value = [&] { return element ? optValue(vV(*element)) : pf::Value(); };
    if (tagName == "itunes:episodetype")
        item.setEpisodeType(value());
    else if (tagName == "itunes:author")
        item.setAuthor(value());
    else if (tagName == "itunes:subtitle")
        item.setSubtitle(value());
    else if (tagName == "itunes:duration")
        item.setDuration(value());
    else if (tagName == "itunes:explicit")
        item.setMExplicit(value());
    else if (tagName == "itunes:image")
        item.setImage(element ? optValue(attV(*element, "href")) : pf::Value());
    else if (tagName == "itunes:keywords")
        item.setKeywords(value());
    else if (tagName == "itunes:summary")
        item.setSummary(value());
    else if (tagName == "itunes:enclosure") {
        if (!element) return true;
        auto e = std::make_shared<QXEPodcastEnclosure>();
        auto url = attV(*element, "url");
        // A player fetches this address: only http(s) is taken.
        if (url && isWebAddress(*url)) e->setUrl(*url);
        if (auto n = feednode::attNV(*element, "length")) e->setLength(*n);
        e->setMimtype(optValue(attV(*element, "type")));
        if (!item.enclisureList) item.enclisureList.emplace();
        for (const auto& present : *item.enclisureList)
            if (present->isEqual(e.get())) return true;
        item.enclisureList->push_back(e);
    } else {
        return false;
    }
    return true;
}

std::string BBSXMLParser::item_textTitle_patch(const std::string& title) {
    return qxe_convertToPlainText(title, false);
}

std::string BBSXMLParser::item_textDesc_patch(const std::string& text) const {
    return QXEParserPatch::apply(qxe_convertToPlainText(feedFilterControlString(text), false));
}

std::string BBSXMLParser::item_htmlDesc_patch(const std::string& html) const {
    return item_textDesc_patch(yw::qxe_stringByConvertingHTMLToPlainText(stripScriptAndStyle(html)));
}

std::string BBSXMLParser::item_htmlContent_patch(const std::string& html,
                                                 const std::optional<std::string>& rssUrl) const {
    std::string body = html;
    const std::string& marker = QXEFeedParserConfig::shared().contentCutMarker;
    if (!marker.empty() && rssUrl && rssUrl->find(marker) != std::string::npos) {
        const std::string start = "<div class=\"news_txt";
        if (std::size_t at = body.find(start); at != std::string::npos) body.erase(0, at);
        if (std::size_t end = body.find("<div>获取更多RSS：<br>"); end != std::string::npos) body.erase(end);
    }
    return QXEParserPatch::apply(body);
}

std::optional<std::string> BBSXMLParser::des1Label(const std::string& channelTitle) {
    // Fixed expressions, compiled once per process.
    static const pf::RegexPtr underscore = pf::Regex::compile("(\\S+)\\s*_\\s*(\\S+)");
    static const pf::RegexPtr dash = pf::Regex::compile("\\s*(\\S+)\\s*-\\s*(\\S+)\\s*");
    if (underscore && yw::isMatch(*underscore, channelTitle)) return yw::matche(*underscore, channelTitle, 1);
    if (dash && yw::isMatch(*dash, channelTitle)) return yw::matche(*dash, channelTitle, 2);
    return std::nullopt;
}

std::string BBSXMLParser::item_des1_patch(const std::string& channelTitle, const QXEModel*, pf::Dictionary& others) {
    auto label = des1Label(channelTitle);
    if (!label) return channelTitle;
    feedlists::addKeyed(others, "dc:category", "text", *label);
    return *label;
}

std::string BBSXMLParser::url_patch(const std::string& address) {
    const auto& config = QXENewsURLConfig::shared();
    const std::string& plain = config.refererPlainPagePrefix;
    if (plain.empty() || !startsWith(address, plain)) return address;
    return yw::replace(address, plain, config.refererSecurePagePrefix);
}

}  // namespace lunvex
