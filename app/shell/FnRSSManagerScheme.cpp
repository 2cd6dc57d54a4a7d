#include "app/shell/FnRSSManagerScheme.h"

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/ui/common/foundation/TextEditing.h"
#include "foundation/text/Utf16.h"

namespace lunvex::shell {

using Kind = FnRSSSchemeAction::Kind;

const std::vector<std::string>& FnRSSManagerScheme::APPSCHEMEList(const std::string& bundleId) {
    static const std::vector<std::string> list{"readerlunvex",      "feed",           "feeds", bundleId,
                                               bundleId + ".feed", bundleId + ".feeds", bundleId + ".readerlunvex"};
    return list;
}

std::optional<std::string> FnRSSManagerScheme::searchText(const PasteboardText& pasteboard) {
    auto text = pasteboard ? pasteboard() : std::nullopt;
    // Cut by UTF-16 units without splitting a character.
    if (text && pf::text::length(*text) > 30) text = safe_substringToIndex(*text, 30);
    return text;
}

FnRSSSchemeAction FnRSSManagerScheme::appScheme(const std::string& host, const pf::Dictionary& query,
                                                const PasteboardText& pasteboard) {
    FnRSSSchemeAction a;
    std::optional<pf::URL> target;
    if (const auto* url = query.find("url"); url && url->isString()) target = yw::URLWithCommonString(url->asString());
    if (host == "shortcut") {
        a.kind = Kind::Shortcut;
        a.url = target;
        a.answer = true;
    } else if (host == "search") {
        a.kind = Kind::Search;
        if (const auto* key = query.find("key"); key && key->isString()) a.text = key->asString();
        else a.text = searchText(pasteboard);
    } else if (host == "favorite") {
        a.kind = Kind::Favorite;
    } else if (host == "subscribe") {
        a.kind = target ? Kind::Subscribe : Kind::AddSource;
        a.url = target;
    } else if (host == "qr") {
        a.kind = Kind::QR;
    } else if (host == "app" || host == "local" || host == "server" || host == "rss") {
        if (target) {
            a.kind = Kind::FeedSubscribeURL;
            a.url = target;
        }
    }
    return a;
}

FnRSSSchemeAction FnRSSManagerScheme::shortcutItem(const std::string& bundleId, const std::string& type,
                                                   const std::optional<std::string>& scheme,
                                                   const std::optional<pf::URL>& pasteboardURL,
                                                   const PasteboardText& pasteboard) {
    FnRSSSchemeAction a;
    std::optional<pf::URL> url;
    if (scheme) url = pf::URL::parse(*scheme);
    if (!url) url = pasteboardURL;
    if (type == bundleId + ".subscribe") {
        a.kind = url ? Kind::Subscribe : Kind::AddSource;
        a.url = url;
    } else if (type == bundleId + ".favorite") {
        a.kind = Kind::Favorite;
    } else if (type == bundleId + ".search") {
        a.kind = Kind::Search;
        a.text = searchText(pasteboard);
    }
    return a;
}

}  // namespace lunvex::shell
