// ctest-labels: unit
#include <gtest/gtest.h>

#include <thread>

#include "ReaderTestSupport.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/reader/RBBaseWebViewController.h"
#include "foundation/notification/NotificationCenter.h"

using namespace lunvex;
using namespace lunvex::reader;

namespace {
namespace rb_web_reader_unit_test {

// A reader without a window over an article whose body is already in memory.
struct Shown {
    reader_test::NewsHome home;
    RBReadModelPtr model;
    std::shared_ptr<RBWebViewController> reader;
};

Shown showPartial(const std::string& name) {
    Shown s{reader_test::freshNews(name), nullptr, nullptr};
    auto stored = reader_test::store(s.home, reader_test::article("https://news.test/p/" + name, std::string(40, 's'),
                                                                  "<p>" + std::string(1993, 'e') + "</p>"));
    s.model = RBReadModel::initWithModel(stored);
    bool loaded = false;
    s.model->synReadyData(true, 0, [&](std::int64_t, bool ok, const pf::Dictionary&) { loaded = ok; });
    EXPECT_TRUE(loaded);
    s.reader = std::make_shared<RBWebViewController>();
    return s;
}

}  // namespace rb_web_reader_unit_test
}  // namespace

namespace rwru = rb_web_reader_unit_test;

TEST(RBBaseWebViewController, ExtractionFirstInjectsOnceWhenThePageIsReady) {
    auto s = rwru::showPartial("first");
    s.reader->setSource(shell::readerSource(s.model));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.reader->extractReady() == 4; }, 20));
    EXPECT_EQ(s.reader->injectionCount(), 0) << "no page yet";
    s.reader->webPageLoadingLevel(0);
    EXPECT_EQ(s.reader->injectionCount(), 0) << "content ready is not enough";
    s.reader->webPageLoadingLevel(1);
    EXPECT_EQ(s.reader->injectionCount(), 1);
    EXPECT_EQ(s.reader->webHtmlExtractResult(), 1);
    s.reader->webPageLoadingLevel(2);
    s.reader->webPageLoadingLevel(3);
    EXPECT_EQ(s.reader->injectionCount(), 1);
}

TEST(RBBaseWebViewController, PageFirstInjectsWhenTheTextArrives) {
    auto s = rwru::showPartial("page");
    s.reader->setSource(shell::readerSource(s.model));
    s.reader->webPageLoadingLevel(0);
    s.reader->webPageLoadingLevel(1);
    EXPECT_LE(s.reader->injectionCount(), 1);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.reader->injectionCount() == 1; }, 20));
    s.reader->currentSourceResponseData(2, std::nullopt, true, {});
    s.reader->webPageLoadingLevel(2);
    EXPECT_EQ(s.reader->injectionCount(), 1);
    // A new navigation starts over; the text already extracted goes in again.
    s.reader->web_start();
    EXPECT_EQ(s.reader->webHtmlReady(), 0);
    s.reader->webPageLoadingLevel(1);
    EXPECT_EQ(s.reader->injectionCount(), 2);
}

TEST(RBBaseWebViewController, RacingReportersInjectOnlyOnce) {
    auto s = rwru::showPartial("race");
    s.reader->setSource(shell::readerSource(s.model));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.reader->extractReady() == 4; }, 20));
    for (int round = 0; round < 20; ++round) {
        s.reader->web_start();
        const auto before = s.reader->injectionCount();
        std::thread levels([&] {
            for (long level : {0L, 1L, 2L, 3L}) s.reader->webPageLoadingLevel(level);
        });
        std::thread data([&] { s.reader->currentSourceResponseData(2, std::nullopt, true, {}); });
        levels.join();
        data.join();
        EXPECT_EQ(s.reader->injectionCount() - before, 1) << round;
    }
}

TEST(RBBaseWebViewController, ShortOrUnwantedTextIsNotInjected) {
    auto home = reader_test::freshNews("short");
    for (std::size_t length : {9u, 10u}) {
        auto stored = reader_test::store(home, reader_test::article("https://news.test/s/" + std::to_string(length),
                                                                    std::string(60, 'c'), std::string(length, 'x')));
        auto model = RBReadModel::initWithModel(stored);
        model->synReadyData(true, 0, [](std::int64_t, bool, const pf::Dictionary&) {});
        auto reader = std::make_shared<RBWebViewController>();
        reader->setSource(shell::readerSource(model));
        ASSERT_TRUE(lunvex::test::waitFor([&] { return reader->extractReady() >= 3; }, 20)) << length;
        reader->webPageLoadingLevel(1);
        EXPECT_EQ(reader->injectionCount(), length == 10 ? 1 : 0) << length;
    }
}

TEST(RBBaseWebViewController, FontStepsStayWithinTheirRange) {
    reader_test::freshNews("font");
    auto settings = Settings::set();
    RBWebViewController reader;
    settings->setRssWebContentFontSize(40);
    EXPECT_EQ(reader._handlePopMenuAddFontAction(true), (pf::Dictionary{{"close", 1}, {"sindex", 0}, {"vindex", 0}}));
    EXPECT_EQ(settings->rssWebContentFontSize(), 40);
    settings->setRssWebContentFontSize(39);
    EXPECT_EQ(reader._handlePopMenuAddFontAction(true), (pf::Dictionary{{"close", 0}, {"sindex", 0}, {"vindex", 0}}));
    EXPECT_EQ(settings->rssWebContentFontSize(), 40);
    settings->setRssWebContentFontSize(10);
    EXPECT_EQ(reader._handlePopMenuAddFontAction(false).get("close"), pf::Value(1));
    // A stored size below the range steps from where it is.
    settings->setRssWebContentFontSize(8);
    EXPECT_EQ(reader._handlePopMenuAddFontAction(true).get("close"), pf::Value(0));
    EXPECT_EQ(settings->rssWebContentFontSize(), 9);
    // Without the generated page shown, commands answer the empty text and
    // bridge commands find no handler.
    EXPECT_EQ(reader.web_call_app_syn_command_handle("getFontSize", ""), std::string());
    bool handled = true;
    EXPECT_TRUE(reader.jsb_command_handleWindow(true, "j2a_rssinfo", pf::Value(), false, handled).isNull());
    EXPECT_FALSE(handled);
}

TEST(RBBaseWebViewController, ArticleLinksAndOtherSchemesAreRouted) {
    RBWebViewController reader;
    struct Case {
        const char* url;
        bool mainFrame, clicked;
        int kind;
        const char* address;
    } cases[] = {
        {"safaribhttps://news.test/a", true, true, 1, "https://news.test/a"},
        {"readercommenthttp://news.test/c", true, true, 1, "http://news.test/c"},
        {"safarihttps://news.test/a", true, true, 2, "https://news.test/a"},
        {"safarijavascript:alert(1)", true, true, 4, "javascript:alert(1)"},
        {"safaribfile:///etc/passwd", true, true, 4, "file:///etc/passwd"},
        {"safarifeedlunvex://", true, true, 3, ""},
        {"javascript:alert(1)", true, true, 3, ""},
        {"mailto:a@b.test", true, true, 3, ""},
        {"tel:123", true, true, 4, "tel:123"},
        {"tel:123", true, false, 3, "tel:123"},
        {"lunvex-res://app/article", true, false, 0, ""},
        {"readerlunvex://app/js/wcreader.js", true, false, 3, ""},
        {"readerlunvex://app/js/wcreader.js", false, false, 0, ""},
        {"https://img.test/frame", false, false, 0, ""},
    };
    for (const auto& c : cases) {
        std::string address;
        EXPECT_EQ(reader.linkDecision(c.url, c.mainFrame, c.clicked, address), c.kind) << c.url;
        EXPECT_EQ(address, c.address) << c.url;
    }
}

namespace {
namespace rb_web_reader_unit_test {
class Feed : public RBRssSourceProtocol {
public:
    std::string className() const override { return "Feed"; }
    std::string title() const override { return "Feed"; }
};
}  // namespace rb_web_reader_unit_test
}  // namespace

TEST(RBBaseWebViewController, DeletingTheArticlesFeedElsewhereClosesTheReader) {
    auto home = reader_test::freshNews("deleted");
    auto feed = std::make_shared<rwru::Feed>();
    auto other = std::make_shared<rwru::Feed>();
    auto model = RBReadModel::initWithModel(reader_test::store(home, reader_test::article("https://news.test/del/1")), feed);
    auto reader = std::make_shared<RBWebViewController>();
    int closes = 0;
    reader->closeReader = [&] { ++closes; };
    (void)reader->view();
    reader->setSource(shell::readerSource(model));
    EXPECT_EQ(reader->readMode()->siteTitle(), "Feed");
    pf::NotificationCenter::defaultCenter().post(kRSMUserSourceDelNotification, other);
    lunvex::test::waitFor([] { return false; }, 0.2);
    EXPECT_EQ(closes, 0);
    pf::NotificationCenter::defaultCenter().post(kRSMUserSourceDelNotification, feed);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return closes == 1; }, 20));
    EXPECT_TRUE(reader->qx_acp_closeVc());
}

TEST(RBBaseWebViewController, ATemporaryArticleReturnsToTheSourceShownBefore) {
    auto home = reader_test::freshNews("temp");
    auto first = shell::readerSource(
        RBReadModel::initWithModel(reader_test::store(home, reader_test::article("https://news.test/t/a"))));
    auto temp = shell::readerSource(
        RBReadModel::initWithModel(reader_test::store(home, reader_test::article("https://news.test/t/b"))));
    auto shared = std::make_shared<RBWebViewController>();
    auto& reader = *shared;
    reader.setSource(first);
    reader.showTempSource(temp);
    EXPECT_EQ(reader.source(), temp);
    EXPECT_TRUE(reader.isTempSource());
    reader.endTempSource();
    EXPECT_EQ(reader.source(), first);
    EXPECT_FALSE(reader.isTempSource());
    // Another article for the reader forgets the temporary state.
    reader.showTempSource(temp);
    reader.resetToSource(first);
    EXPECT_FALSE(reader.isTempSource());
    reader.endTempSource();
    EXPECT_EQ(reader.source(), first);
}
