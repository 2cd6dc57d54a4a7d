// URL joining and page icons of the HTML rule parser. Relative links are
// resolved by RFC 3986 against the base the request's rules choose.
#include <array>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "app/site/center/QXSite.h"
#include "app/site/parsers/BBSHTMLParser.h"
#include "app/site/parsers/DUZParserPatch.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/text/URLJoin.h"
#include "foundation/log/Log.h"
#include "foundation/url/URL.h"

namespace lunvex {

namespace {
namespace bbs_html_url_detail {
bool isNullMarker(const std::string& s) { return s == "qxeNULL" || s == "qxenull" || s == "qxenil"; }
bool isGenericTopDomain(const std::string& label) {
    static const std::array<const char*, 22> tlds = {"com", "net", "org",  "edu",  "gov",    "mil",  "int",  "info",
                                                     "biz", "name", "pro", "aero", "coop",   "museum", "mobi", "asia",
                                                     "tel", "travel", "jobs", "cat", "xxx", "app"};
    std::string l = rules::lowered(label);
    for (const char* t : tlds)
        if (l == t) return true;
    return false;
}
bool isCountryDomain(const std::string& label) {
    if (label.size() != 2) return false;
    for (char c : label)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}
std::string siteRoot(const pf::URL& u) {
    std::string s = u.scheme().value_or("http") + "://" + u.host().value_or("");
    if (u.port()) s += ":" + std::to_string(*u.port());
    return s + "/";
}
// The base with the link appended as a path component.
std::string appendPath(const std::string& base, const std::string& link) {
    if (base.empty() || base.back() == '/') return base + link;
    return base + "/" + link;
}
std::string cleaned(const std::string& s) { return rules::trimmed(yw::filterControlString(s)); }
}  // namespace bbs_html_url_detail
}  // namespace

std::optional<std::string> BBSHTMLParser::generalJoin(const std::optional<std::string>& base, const std::string& link) const {
    auto absolute = pf::URL::parse(link);
    if (absolute && absolute->hasScheme()) return absolute->absoluteString();
    if (!base) return std::nullopt;
    auto b = pf::URL::parse(*base);
    if (!b || !b->hasScheme()) return std::nullopt;
    auto joined = pf::URL::parse(link, *b);
    if (!joined) return std::nullopt;
    return joined->absoluteString();
}

std::optional<std::string> BBSHTMLParser::addURLPath(const std::optional<std::string>& linkIn, const std::optional<std::string>& b) {
    using namespace bbs_html_url_detail;
    if (!source) {
        pf::log::write("ALERT!!!! SOURCE CAN NOT NILL");
        return linkIn;
    }
    if (!linkIn) return std::nullopt;
    std::string p = filterReHttpScheme(*linkIn);
    if (isNullMarker(p)) return p;
    bool patched = false;
    if (auto joined = DUZParserPatch::Patch_AddURLPath(p, b, *this, &patched); patched) return joined;
    auto s = source->site();
    std::string F = source->finalURL().value_or("");
    std::optional<std::string> U = source->url();
    if (U && (!rules::hasPrefix(*U, "http") || rules::contains(*U, "lunvexjsevent"))) U.reset();
    auto siteHost = s ? s->siteHost() : std::nullopt;
    auto explicitBase = [&](const std::string& B) -> std::optional<std::string> {
        std::string lp = rules::lowered(p);
        if (rules::contains(B, "?") || rules::contains(B, "&") || rules::contains(B, "=")) return generalJoin(B, p);
        if (rules::hasPrefix(lp, "https://") || rules::hasPrefix(lp, "http://") || rules::hasPrefix(lp, "ftp://")) return generalJoin(B, p);
        auto BU = pf::URL::parse(B);
        if (!BU || !BU->hasScheme()) return generalJoin(B, p);
        std::string scheme = *BU->scheme();
        if (rules::hasPrefix(p, "://")) return scheme + p;
        if (rules::hasPrefix(p, "//")) {
            std::string r = p.substr(2);
            std::string host = r.substr(0, r.find('/'));
            auto labels = rules::splitText(host, ".");
            if (labels.size() >= 2 &&
                (isGenericTopDomain(labels.back()) || rules::contains(r, "/") || isCountryDomain(labels.back())))
                return scheme + ":" + p;
            return appendPath(siteRoot(*BU), r);
        }
        if (rules::hasPrefix(p, "/")) return appendPath(BU->absoluteString(), p.substr(1));
        return appendPath(BU->absoluteString(), p);
    };
    if (b && !b->empty()) return explicitBase(*b);
    if (source->base)
        if (auto bt = rules::textOf(source->pathValueForString(pf::Value(*source->base))); bt && source->baseurl == 3)
            return explicitBase(*bt);
    switch (source->baseurl) {
        case 1: return generalJoin(siteHost, p);
        case 2: return generalJoin(!F.empty() ? std::optional<std::string>(F) : (U ? U : siteHost), p);
        default: break;
    }
    if (auto D = getPathBaseUrl()) return generalJoin(D, p);
    if (F.empty() || (U && F == *U)) return generalJoin(U ? U : siteHost, p);
    // The final address differs from the page address: resolve between them.
    auto FU = pf::URL::parse(F);
    auto PU = U ? pf::URL::parse(*U) : std::nullopt;
    std::optional<std::string> R;
    if (FU && PU && FU->host() && PU->host() && *FU->host() != *PU->host()) {
        R = F;
    } else if (U) {
        R = *U;
        if (FU && PU && FU->scheme() == std::optional<std::string>("https") && PU->scheme() == std::optional<std::string>("http"))
            R = "https://" + U->substr(7);
    } else {
        R = F;
    }
    auto hint = rx_stringByMatching(p, "//[0-9a-zA-Z]+\\.([0-9a-zA-Z]+)\\.[a-zA-Z]{2,4}/\\.*", 1);
    if (!hint) hint = rx_stringByMatching(p, "//([0-9a-zA-Z]+)\\.[a-zA-Z]{2,4}/\\.*", 1);
    if (R && hint)
        if (auto RU = pf::URL::parse(*R); RU && RU->host()) {
            auto labels = rules::splitText(*RU->host(), ".");
            if (labels.size() >= 2 && labels[labels.size() - 2] == *hint) return RU->scheme().value_or("http") + ":" + p;
        }
    return generalJoin(R ? R : siteHost, p);
}

std::optional<std::string> BBSHTMLParser::getPathBaseUrl() {
    if (docBaseLinker) return docBaseLinker;
    auto h = head();
    if (!h) return std::nullopt;
    auto base = h->nodeForXPath("/base[contains(@href,'http') or contains(@HREF,'http')]");
    if (!base) return std::nullopt;
    auto href = base->getAttributeNamed("href");
    if (!href) href = base->getAttributeNamed("HREF");
    if (!href) return std::nullopt;
    std::string t = bbs_html_url_detail::cleaned(*href);
    if (t.empty()) return std::nullopt;
    docBaseLinker = t;
    return t;
}

const std::vector<std::string>& BBSHTMLParser::iconXPaths() {
    static const std::vector<std::string> x = {
        "//link[@href][contains(@rel, 'apple-touch-icon') or contains(@href, 'touch-icon') or contains(@rel, 'APPLE-TOUCH-ICON') or "
        "contains(@href, 'TOUCH-ICON') or contains(@rel, 'apple-touch-icon')]",
        "//link[contains(@rel, 'shortcut') and contains(@rel,'icon')]",
        "//link[(contains(@rel, 'shortcut') or contains(@rel, 'SHORTCUT')) and (contains(@rel,'icon') or contains(@rel,'ICON'))]",
        "//link[contains(@rel, 'bookmark') or contains(@rel, 'BOOKMARK')]",
        "//link[@rel='icon'][contains(@sizes, 'x') or contains(@sizes, 'X')]",
    };
    return x;
}

std::optional<std::string> BBSHTMLParser::iconNodeURL(const yw::HTMLNodePtr& node) {
    auto href = node->getAttributeNamed("href");
    if (!href) href = node->getAttributeNamed("HREF");
    if (!href) return std::nullopt;
    std::string t = bbs_html_url_detail::cleaned(*href);
    if (t.size() <= 3) return std::nullopt;
    if (!rules::hasPrefix(rules::lowered(t), "http")) {
        auto j = addURLPath(t, std::nullopt);
        if (!j) return std::nullopt;
        t = *j;
    }
    if (t.size() > 8 && rules::hasPrefix(rules::lowered(t), "http")) {
        if (auto u = pf::URL::parse(t)) return u->absoluteString();
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> BBSHTMLParser::getShortcutICONURLList(bool firstOnly) {
    auto h = head();
    if (!h) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& x : iconXPaths()) {
        bool found = false;
        if (auto nodes = h->nodesForXPath(x))
            for (auto& n : *nodes) {
                auto u = iconNodeURL(n);
                if (!u) continue;
                if (std::find(out.begin(), out.end(), *u) == out.end()) out.push_back(*u);
                found = true;
                if (firstOnly) break;
            }
        if (firstOnly && found) break;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::string> BBSHTMLParser::getShortcutICONURL() {
    auto list = getShortcutICONURLList(true);
    if (!list) return std::nullopt;
    return list->front();
}

std::optional<std::string> BBSHTMLParser::getBookmarkICONURL() {
    auto h = head();
    if (!h) return std::nullopt;
    yw::HTMLNodePtr n;
    for (const char* x : {"//link[contains(@rel, 'bookmark') or contains(@rel, 'BOOKMARK')]",
                          "//link[@rel='icon'][contains(@sizes, 'x') or contains(@sizes, 'X')]", "//link[contains(@rel, 'apple-touch-icon')]"})
        if ((n = h->nodeForXPath(x))) break;
    if (!n) return std::nullopt;
    std::string t = bbs_html_url_detail::cleaned(n->getAttributeNamed("href").value_or(""));
    if (t.empty()) return std::nullopt;
    if (rules::contains(rules::lowered(t), "http")) return t;
    return addURLPath(t, std::nullopt);
}

}  // namespace lunvex
