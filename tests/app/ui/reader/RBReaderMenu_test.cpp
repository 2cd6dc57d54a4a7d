// ctest-labels: unit
#include <gtest/gtest.h>

#include <atomic>

#include "ReaderTestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/reader/RBBaseWebViewController.h"
#include "foundation/value/JSON.h"

using namespace lunvex;
using namespace lunvex::reader;

namespace {
namespace rb_reader_menu_test {

struct Route {
    std::string url;
    std::int64_t type = -1;
};

// A reader without a window over one stored article of a feed with the browser type.
struct Shown {
    reader_test::NewsHome home;
    RBReadModelPtr model;
    std::shared_ptr<RBBaseWebViewController> reader;
    std::vector<Route> routes;
    int browsers = 0;
};

std::unique_ptr<Shown> show(const std::string& name, std::int64_t browserType,
                            std::shared_ptr<RBBaseWebViewController> reader = std::make_shared<RBWebViewController>(),
                            std::optional<std::string> allDesc = std::nullopt) {
    auto s = std::make_unique<Shown>();
    s->home = reader_test::freshNews(name);
    Settings::resetSharedInstanceForTesting();
    auto feed = reader_test::storedFeed(s->home, false);
    feed->item()->iBrowserType = browserType;
    auto stored = reader_test::store(s->home, reader_test::article("https://news.test/m/" + name, std::string(60, 'c'), std::nullopt, allDesc),
                                     feed->item()->rid.value_or(0));
    s->model = RBReadModel::initWithModel(stored, feed);
    s->reader = std::move(reader);
    auto* raw = s.get();
    s->reader->routeToBrowser = [raw](const std::string& url, std::int64_t type, std::function<void(bool)> done) {
        raw->routes.push_back({url, type});
        if (done) done(true);
    };
    s->reader->presentBrowser = [raw] { ++raw->browsers; };
    s->reader->setSource(shell::readerSource(s->model));
    return s;
}

}  // namespace rb_reader_menu_test
}  // namespace

namespace rrm = rb_reader_menu_test;

TEST(RBReaderMenu, TheMenuAnswersItsItemsAndLeavesTheRestToTheShell) {
    auto s = rrm::show("answers", 0);
    auto& reader = *s->reader;
    const pf::Dictionary close{{"close", 1}, {"sindex", 0}, {"vindex", 0}};
    const pf::Dictionary stay{{"close", 0}, {"sindex", 0}, {"vindex", 0}};
    EXPECT_EQ(reader.shouldClosePopMenuDidClick(pf::Value("MENU_GOBROWSER")), close);
    EXPECT_EQ(s->browsers, 1);
    EXPECT_EQ(reader.shouldClosePopMenuDidClick(pf::Value("MENU_WEBNAVPAGE")), close);
    EXPECT_EQ(reader.shouldClosePopMenuDidClick(pf::Value("MENU_WEBPAGEREFRESH")), close);
    EXPECT_EQ(reader.shouldClosePopMenuDidClick(pf::Value("MENU_ADD_COLLECTION")), close);
    // The font steps keep the menu open until the limit.
    Settings::set()->setRssWebContentFontSize(39);
    EXPECT_EQ(reader.shouldClosePopMenuDidClick(pf::Value("MENU_FONT_ADD")), stay);
    EXPECT_EQ(Settings::set()->rssWebContentFontSize(), 40);
    EXPECT_EQ(reader.shouldClosePopMenuDidClick(pf::Value("MENU_FONT_ADD")), close);
    EXPECT_EQ(reader.shouldClosePopMenuDidClick(pf::Value("MENU_FONT_SUB")), stay);
    EXPECT_EQ(Settings::set()->rssWebContentFontSize(), 39);
    // Not one of the reader's or the shell's actions.
    EXPECT_FALSE(reader.shouldClosePopMenuDidClick(pf::Value("MENU_NOT_THERE")));
    EXPECT_TRUE(s->routes.empty());

    // The article's address opens later, in the browser its feed asks for.
    EXPECT_EQ(reader.shouldClosePopMenuDidClick(pf::Value("MENU_OPEN_ORIGIN")), close);
    EXPECT_TRUE(s->routes.empty());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !s->routes.empty(); }, 20));
    EXPECT_EQ(s->routes.front().url, "https://news.test/m/answers");
    // The page's menu: the web page's items, the favourite among them.
    auto items = reader.basePopMenuItems();
    ASSERT_TRUE(items);
    bool collection = false;
    for (const auto& item : *items)
        if (item.isDictionary() && pf::jsonSerialize(item).value_or("").find("MENU_ADD_COLLECTION") != std::string::npos)
            collection = true;
    EXPECT_TRUE(collection);
    EXPECT_EQ(reader.extensionWebShareURL(), std::string("https://news.test/m/answers"));
    EXPECT_EQ(reader.extensionWebShareTitle(), std::string("Title"));
}

TEST(RBReaderMenu, TheArticlesAddressOpensByItsFeedsBrowserType) {
    // Browser type: 0 automatic, 1 the in-app browser, 2 the system browser.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{0, 0}, {1, 2}, {2, 3}};
    for (const auto& [browserType, openType] : cases) {
        auto s = rrm::show("type" + std::to_string(browserType), browserType);
        s->reader->gotoOrginalURLBrowser();
        ASSERT_EQ(s->routes.size(), 1u) << browserType;
        EXPECT_EQ(s->routes.front().type, openType) << browserType;
        // "safarib" links take the same way.
        s->reader->openInBrowser("https://news.test/other");
        ASSERT_EQ(s->routes.size(), 2u);
        EXPECT_EQ(s->routes.back().type, openType) << browserType;
        EXPECT_EQ(s->routes.back().url, "https://news.test/other");
    }
    // Only web addresses leave the reader.
    auto s = rrm::show("scheme", 2);
    s->reader->_routerWebBrowserUrl("file:///etc/passwd", s->model);
    s->reader->openInBrowser("javascript:alert(1)");
    EXPECT_TRUE(s->routes.empty());
}

TEST(RBReaderMenu, ACommentAddressOpensAMomentLater) {
    auto s = rrm::show("comment", 2);
    std::vector<std::string> opened;
    s->reader->openInBrowser = [&](const std::string& url) { opened.push_back(url); };
    s->reader->_routerWebBrowserUrl(std::string("https://news.test/comments"));
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !opened.empty(); }, 20));
    EXPECT_EQ(opened, std::vector<std::string>{"https://news.test/comments"});
}

TEST(RBReaderMenu, TheStandAloneReadersVisitCountsOnceTheAddressOpens) {
    auto s = rrm::show("normal", 2, std::make_shared<RBNormalWebViewController>(), "<p>the whole description</p>");
    s->model->setShowAllDesc(true);
    ASSERT_TRUE(s->model->pageHtml());
    ASSERT_FALSE(s->model->browsedSetAccess());
    s->reader->gotoOrginalURLBrowser();
    ASSERT_EQ(s->routes.size(), 1u);
    EXPECT_TRUE(s->model->browsedSetAccess());
}
