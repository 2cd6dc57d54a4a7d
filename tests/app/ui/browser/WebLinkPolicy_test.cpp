// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/ui/browser/WebLinkPolicy.h"
#include "app/ui/common/url/URLClassification.h"

using namespace lunvex::browser;

namespace {
namespace web_link_policy_test {

pf::URL url(const std::string& text) { return *pf::URL::parse(text); }

const char* name(WebLinkAction a) {
    switch (a) {
        case WebLinkAction::WebView: return "WebView";
        case WebLinkAction::Telephone: return "Telephone";
        case WebLinkAction::SMS: return "SMS";
        case WebLinkAction::Mail: return "Mail";
        case WebLinkAction::DataDownload: return "DataDownload";
        case WebLinkAction::StoreLink: return "StoreLink";
        case WebLinkAction::DownloadOrOpen: return "DownloadOrOpen";
        case WebLinkAction::Drop: return "Drop";
        case WebLinkAction::BlackListPrompt: return "BlackListPrompt";
        case WebLinkAction::NotHandledPrompt: return "NotHandledPrompt";
        case WebLinkAction::Ordinary: return "Ordinary";
    }
    return "?";
}

}  // namespace web_link_policy_test
}  // namespace

namespace wlpt = web_link_policy_test;

TEST(WebLinkPolicy, EachKindOfLinkGoesToItsHandlerUnderTheDefaultSwitches) {
    lunvex::setStoreLinkConfig({".store.example", "apps.store.example"});
    struct Case {
        const char* link;
        WebLinkAction action;
        bool takenOver;
    };
    const Case cases[] = {
        {"tel:+15551234", WebLinkAction::Telephone, true},
        {"sms:+15550000", WebLinkAction::SMS, true},
        {"mailto:me@example.org", WebLinkAction::Mail, true},
        {"data:application/octet-stream;base64,AAAA", WebLinkAction::DataDownload, true},
        // A data URL of any type is taken over; only data:application offers "Save".
        {"data:text/plain,hello", WebLinkAction::DataDownload, true},
        {"https://apps.store.example/app/name/id123456789", WebLinkAction::StoreLink, true},
        {"https://files.example.org/setup.ipa", WebLinkAction::DownloadOrOpen, true},
        {"https://files.example.org/archive.zip", WebLinkAction::DownloadOrOpen, true},
        {"https://files.example.org/tool.exe", WebLinkAction::DownloadOrOpen, true},
        {"app-prefs:root=General", WebLinkAction::Drop, true},
        {"wvjbscheme://__bridge__", WebLinkAction::Drop, true},
        // Black-listed and unknown schemes are dropped while the site may not handle them.
        {"ucbrowser://open", WebLinkAction::Drop, true},
        {"myapp://open?x=1", WebLinkAction::Drop, true},
        // Ordinary pages, documents, feeds, our own schemes and about: go on by the tab type.
        {"https://example.org/page", WebLinkAction::Ordinary, false},
        {"http://example.org/report.pdf", WebLinkAction::Ordinary, false},
        {"http://example.org/notes.txt", WebLinkAction::Ordinary, false},
        {"feed://example.org/rss", WebLinkAction::Ordinary, false},
        {"readerlunvex://command", WebLinkAction::Ordinary, false},
        {"about:blank", WebLinkAction::Ordinary, false},
        {"file:///tmp/page.html", WebLinkAction::Ordinary, false},
        // The host's bundle pages and blobs are the web view's own.
        {"lunvex-res://bundle/page.html", WebLinkAction::WebView, false},
        {"blob:https://example.org/1234", WebLinkAction::WebView, false},
    };
    for (const Case& c : cases) {
        const WebLinkDecision d = webLinkDecision(wlpt::url(c.link), {});
        EXPECT_STREQ(wlpt::name(d.action), wlpt::name(c.action)) << c.link;
        EXPECT_EQ(d.takenOver, c.takenOver) << c.link;
    }
    lunvex::setStoreLinkConfig({});
}

TEST(WebLinkPolicy, SchemePromptsAndWhiteListedSchemesFollowTheSwitches) {
    struct Case {
        long pathType;
        bool white, disable, prompt, shows;
        WebLinkAction action;
        bool takenOver;
    };
    const Case cases[] = {
        // White-listed and queried schemes: to the page only with the switch on.
        {203, false, true, false, true, WebLinkAction::Drop, true},
        {204, false, true, false, true, WebLinkAction::Drop, true},
        {203, true, true, false, true, WebLinkAction::Ordinary, false},
        {204, true, false, false, true, WebLinkAction::Ordinary, false},
        // No prompt: dropped while the site may not handle the scheme, else ordinary.
        {-999, false, true, false, true, WebLinkAction::Drop, true},
        {-999, false, false, false, true, WebLinkAction::Ordinary, false},
        {205, false, false, false, true, WebLinkAction::Ordinary, false},
        // Prompt on: asked even when the site may not handle it (and then taken over).
        {-999, false, true, true, true, WebLinkAction::NotHandledPrompt, true},
        {205, false, true, true, false, WebLinkAction::BlackListPrompt, true},
        {-999, false, false, true, true, WebLinkAction::NotHandledPrompt, true},
        // A sheet that cannot show lets the link go on when the site handles the scheme.
        {-999, false, false, true, false, WebLinkAction::NotHandledPrompt, false},
        {205, false, false, true, false, WebLinkAction::BlackListPrompt, false},
        // Other kinds ignore the switches.
        {0, true, false, true, false, WebLinkAction::Ordinary, false},
        {201, false, true, true, true, WebLinkAction::Ordinary, false},
        {6, false, true, false, true, WebLinkAction::Ordinary, false},
        {104, false, true, false, true, WebLinkAction::Ordinary, false},
    };
    for (const Case& c : cases) {
        WebLinkSwitches s;
        s.whiteSchemesToPage = c.white;
        s.disableSiteHandleScheme = c.disable;
        s.schemePrompt = c.prompt;
        s.promptShows = c.shows;
        const WebLinkDecision d = webLinkDecisionForPathType(c.pathType, s);
        const std::string at = "type " + std::to_string(c.pathType) + " white " + std::to_string(c.white) + " disable " +
                               std::to_string(c.disable) + " prompt " + std::to_string(c.prompt) + " shows " +
                               std::to_string(c.shows);
        EXPECT_STREQ(wlpt::name(d.action), wlpt::name(c.action)) << at;
        EXPECT_EQ(d.takenOver, c.takenOver) << at;
    }
}

TEST(WebLinkPolicy, OnlyTheOneRedirectPairIsRefused) {
    const auto saved = webRedirectRefusedHosts();
    setWebRedirectRefusedHosts({"search.example", "portal.example"});
    struct Case {
        const char *from, *to;
        bool allowed;
    };
    const Case cases[] = {
        {"https://www.search.example/s?q=1", "https://m.portal.example/", false},
        {"https://WWW.SEARCH.EXAMPLE/s", "https://PORTAL.EXAMPLE/x", false},
        {"https://www.search.example/s", "https://www.search.example/t", true},
        {"https://other.example/", "https://portal.example/", true},
        {"https://portal.example/", "https://search.example/", true},
        // The words are matched in hosts only.
        {"https://other.example/search.example", "https://other.example/portal.example", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(webRedirectAllowed(pf::URL::parse(c.from), pf::URL::parse(c.to)), c.allowed) << c.from << " -> " << c.to;
    EXPECT_TRUE(webRedirectAllowed(std::nullopt, pf::URL::parse("https://portal.example/")));
    setWebRedirectRefusedHosts({"", ""});
    EXPECT_TRUE(webRedirectAllowed(pf::URL::parse("https://search.example/"), pf::URL::parse("https://portal.example/")));
    setWebRedirectRefusedHosts(saved);
}

TEST(WebLinkPolicy, ViewportExceptionsMatchWholeTextOrPattern) {
    const std::string page = "https://news.example/article/7?view=1";
    auto entry = [](const char* regex, pf::Value rmatch) {
        pf::Dictionary d{{"regex", pf::Value(regex)}};
        if (!rmatch.isNull()) d.set("rmatch", rmatch);
        return pf::Value(d);
    };
    struct Case {
        pf::Array entries;
        bool matches;
        const char* what;
    };
    const Case cases[] = {
        {{entry("https://news.example/article/7?view=1", pf::Value(std::int64_t(1)))}, true, "rmatch 1, the whole text"},
        {{entry("https://news.example/article/7", pf::Value(std::int64_t(1)))}, false, "rmatch 1, a part only"},
        {{entry("article/\\d+", pf::Value(std::int64_t(0)))}, true, "rmatch 0, a part matches"},
        {{entry("article/\\d+", pf::Value())}, true, "rmatch missing counts as 0"},
        {{entry("article/\\d+", pf::Value("0"))}, true, "rmatch as text"},
        {{entry("article/\\d+", pf::Value(std::int64_t(2)))}, false, "other rmatch values never match"},
        {{entry("^https://other\\.example/", pf::Value(std::int64_t(0)))}, false, "a pattern that does not match"},
        {{pf::Value("not a dictionary"), entry("news\\.example", pf::Value(std::int64_t(0)))}, true, "odd entries are skipped"},
        {{}, false, "no entries"},
    };
    for (const Case& c : cases) EXPECT_EQ(webViewportExceptionMatches(c.entries, page), c.matches) << c.what;
}
