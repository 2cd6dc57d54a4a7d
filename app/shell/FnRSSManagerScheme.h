#pragma once
// What an application URL or a desktop quick action asks of the feed
// reader: the decision only, so the screens it leads to stay out of it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace lunvex::shell {

struct FnRSSSchemeAction {
    enum class Kind {
        None,
        Shortcut,          // the application's browser at url (none: empty)
        Search,            // home search for text
        Favorite,          // the favourites list
        Subscribe,         // the home screen subscribes url
        AddSource,         // the add-source screen
        QR,                // the code scanner
        FeedSubscribeURL,  // the feed subscribe route with url
    };
    Kind kind = Kind::None;
    std::optional<pf::URL> url;
    std::optional<std::string> text;
    // What the function answers the delegate.
    bool answer = false;
};

class FnRSSManagerScheme {
public:
    // The schemes the feed reader takes, made once for bundleId's process.
    static const std::vector<std::string>& APPSCHEMEList(const std::string& bundleId = "app.lunvex");
    // The pasteboard's text, read only when an entry needs it.
    using PasteboardText = std::function<std::optional<std::string>()>;
    static FnRSSSchemeAction appScheme(const std::string& host, const pf::Dictionary& query,
                                       const PasteboardText& pasteboard);
    // A quick action of type, with its "scheme" entry and the pasteboard's URL.
    static FnRSSSchemeAction shortcutItem(const std::string& bundleId, const std::string& type,
                                          const std::optional<std::string>& scheme,
                                          const std::optional<pf::URL>& pasteboardURL,
                                          const PasteboardText& pasteboard);
    // The pasteboard's text for search: its first 30 characters.
    static std::optional<std::string> searchText(const PasteboardText& pasteboard);
};

}  // namespace lunvex::shell
