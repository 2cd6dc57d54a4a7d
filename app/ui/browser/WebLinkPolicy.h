#pragma once
// The pure half of the web screens' navigation policy: what a link becomes
// (its kind decides the handler), whether a main-page redirect is refused,
// and whether a page is a viewport exception. No state, any thread; the
// controller runs the handlers and shows the prompts.
#include <optional>
#include <string>
#include <utility>

#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace lunvex::browser {

enum class WebLinkAction {
    WebView,          // the web view's own (bundle pages, blobs): no answer
    Telephone,        // call prompt, taken over
    SMS,
    Mail,
    DataDownload,     // "Save" sheet for a data:application URL, taken over
    StoreLink,        // store link: remembered answer or the choice sheet, taken over
    DownloadOrOpen,   // a package or archive file: "Download" sheet, taken over
    Drop,             // taken over, nothing shown
    BlackListPrompt,  // the not-handled sheet for a black-listed scheme
    NotHandledPrompt, // the not-handled sheet for an unknown scheme
    Ordinary,         // by the screen's tab type
};

// The screen's switches the decision reads.
struct WebLinkSwitches {
    bool whiteSchemesToPage = false;  // enableWhiteSiteHandleScheme
    bool disableSiteHandleScheme = true;
    bool schemePrompt = false;        // enableSiteSchemePrompt
    bool promptShows = true;          // the sheet would show (or needs none: remembered never)
};

struct WebLinkDecision {
    WebLinkAction action = WebLinkAction::Ordinary;
    // The handler runs; takenOver: the web view must not load the link.
    // Ordinary and WebView decisions are not taken over here.
    bool takenOver = false;
};

WebLinkDecision webLinkDecision(const pf::URL& link, const WebLinkSwitches& switches);
// The same from a path type (the classification of the link).
WebLinkDecision webLinkDecisionForPathType(long pathType, const WebLinkSwitches& switches);

// The one main-page redirect refused: from a host containing the first word
// to a host containing the second.
std::pair<std::string, std::string> webRedirectRefusedHosts();
void setWebRedirectRefusedHosts(std::pair<std::string, std::string> words);
bool webRedirectAllowed(const std::optional<pf::URL>& from, const std::optional<pf::URL>& to);

// Viewport exceptions from the site database ({"regex", "rmatch"} entries):
// rmatch 1 equals the whole URL text, 0 or none matches it as a pattern; any
// other never matches. True when an entry matches (the page gets no viewport element).
bool webViewportExceptionMatches(const pf::Array& entries, const std::string& urlText);

}  // namespace lunvex::browser
