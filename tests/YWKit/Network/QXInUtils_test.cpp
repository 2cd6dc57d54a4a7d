// ctest-labels: unit
#include "YWKit/Network/QXInUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "YWKit/Network/QXAFNetworkCenter.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "TestSupport.h"

using namespace yw;

namespace {
QXCookie cookie(const std::string& name, const std::string& value, const std::string& domain) {
    return QXCookie{{kQXCookieName, pf::Value(name)}, {kQXCookieValue, pf::Value(value)}, {kQXCookieDomain, pf::Value(domain)}};
}
}  // namespace

TEST(QXInUtils, EncodingNames) {
    EXPECT_EQ(QXInUtils::QXCFEncodingValueFromName(std::string("GB2312")), pf::kCFStringEncodingGB_18030_2000);
    EXPECT_EQ(QXInUtils::QXCFEncodingValueFromName(std::string("gbk")), pf::kCFStringEncodingDOSChineseSimplif);
    EXPECT_EQ(QXInUtils::QXCFEncodingValueFromName(std::string("UTF8")), pf::kCFStringEncodingUTF8);
    EXPECT_EQ(QXInUtils::QXCFEncodingValueFromName(std::string("Shift_JIS")), pf::kCFStringEncodingShiftJIS);
    EXPECT_EQ(QXInUtils::QXCFEncodingValueFromName(std::nullopt), pf::kCFStringEncodingInvalidId);
    EXPECT_EQ(QXInUtils::QXNSEncodingValueFromName(std::string("no-such-charset")), pf::kStringEncodingInvalid);
    EXPECT_EQ(QXInUtils::QXNSEncodingValueFromName(std::string("utf-8")), 4u);
}

TEST(QXInUtils, ContentType) {
    struct Case {
        std::string text;
        std::optional<std::string> mime;
        bool encodingSet;
        std::optional<std::string> name;
    } cases[] = {
        {"text/html; charset=GBK", "text/html", true, "GBK"},
        {"text/html", "text/html", false, std::nullopt},
        {"  text/plain ;charset=\"utf-8\"", "text/plain", false, "\"utf-8\""},
        {";charset=utf-8", ";charset=utf-8", false, std::nullopt},
    };
    for (const auto& c : cases) {
        std::optional<std::string> mime, name;
        pf::StringEncoding enc = 999;
        QXInUtils::parseMimeType(&mime, &enc, &name, c.text);
        EXPECT_EQ(mime, c.mime) << c.text;
        EXPECT_EQ(enc != 999, c.encodingSet) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
    }
    std::optional<std::string> mime, name;
    pf::StringEncoding enc = 0;
    QXInUtils::parseMimeType(&mime, &enc, &name, std::string("text/html; charset=GBK"));
    EXPECT_EQ(enc, pf::charset::stringEncodingFromCF(pf::kCFStringEncodingDOSChineseSimplif));
}

TEST(QXInUtils, RFC1123DatesInEnglishWhateverTheLocale) {
    setenv("LANG", "de_DE.UTF-8", 1);
    auto full = QXInUtils::dateFromRFC1123String("Sun, 06 Nov 1994 08:49:37 GMT");
    ASSERT_TRUE(full);
    EXPECT_DOUBLE_EQ(full->secondsSince1970, 784111777);
    auto bare = QXInUtils::dateFromRFC1123String("06 Nov 1994 08:49 GMT");
    ASSERT_TRUE(bare);
    EXPECT_DOUBLE_EQ(bare->secondsSince1970, 784111740);
    EXPECT_FALSE(QXInUtils::dateFromRFC1123String("yesterday"));
}

TEST(QXInUtils, ExpiryFollowsMaxAgeThenExpires) {
    double now = pf::Date::now().secondsSince1970;
    auto e = QXInUtils::expiryDateForRequest(pf::Dictionary{{"Cache-Control", pf::Value("public, max-age=60")}}, 0);
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->secondsSince1970 - now, 60, 5);
    e = QXInUtils::expiryDateForRequest(pf::Dictionary{{"Expires", pf::Value("Sun, 06 Nov 1994 08:49:37 GMT")}}, 0);
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->secondsSince1970, 784111777);
    // A given max-age wins over both headers; no header gives no expiry.
    e = QXInUtils::expiryDateForRequest(pf::Dictionary{{"Expires", pf::Value("Sun, 06 Nov 1994 08:49:37 GMT")}}, 30);
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->secondsSince1970 - now, 30, 5);
    EXPECT_FALSE(QXInUtils::expiryDateForRequest(pf::Dictionary{}, 0));
    EXPECT_FALSE(QXInUtils::expiryDateForRequest(pf::Dictionary{{"Cache-Control", pf::Value("max-age=x")}}, 0));
}

// Only a decimal number of seconds counts: "inf", "nan" or hex must not make
// an entry fresh forever (or unreadable); Expires then decides.
TEST(QXInUtils, MaxAgeIsADecimalNumberOnly) {
    const std::string expires = "Sun, 06 Nov 1994 08:49:37 GMT";
    for (const char* cc : {"max-age=inf", "max-age=infinity", "max-age=nan", "max-age=0x3c", "max-age=-nan"}) {
        SCOPED_TRACE(cc);
        auto e = QXInUtils::expiryDateForRequest(
            pf::Dictionary{{"Cache-Control", pf::Value(cc)}, {"Expires", pf::Value(expires)}}, 0);
        ASSERT_TRUE(e);
        EXPECT_DOUBLE_EQ(e->secondsSince1970, 784111777);
        EXPECT_FALSE(QXInUtils::expiryDateForRequest(pf::Dictionary{{"Cache-Control", pf::Value(cc)}}, 0));
    }
    double now = pf::Date::now().secondsSince1970;
    auto e = QXInUtils::expiryDateForRequest(pf::Dictionary{{"Cache-Control", pf::Value("max-age = 1.5e2, private")}}, 0);
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->secondsSince1970 - now, 150, 5);
    e = QXInUtils::expiryDateForRequest(pf::Dictionary{{"Cache-Control", pf::Value("max-age=-30")}}, 0);
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->secondsSince1970 - now, -30, 5);
}

TEST(QXInUtils, CookieSelection) {
    auto url = pf::URL::parse("http://www.example.com/page");
    // The host's cookie wins a name clash whichever comes first.
    for (bool hostFirst : {true, false}) {
        QXCookieList list = hostFirst ? QXCookieList{cookie("a", "1", "www.example.com"), cookie("a", "2", "other.org")}
                                      : QXCookieList{cookie("a", "2", "other.org"), cookie("a", "1", "www.example.com")};
        EXPECT_EQ(QXInUtils::HeaderCookies(list, url), std::optional<std::string>("a=1"));
        list.push_back(cookie("b", "3", "other.org"));
        EXPECT_EQ(QXInUtils::HeaderCookies(list, url), std::optional<std::string>("a=1; b=3"));
    }
    QXCookieList skipped{cookie("d", "DeLeTeD", "www.example.com"), cookie("l", "1", "localhost"),
                         cookie("p", "1", ".example.com")};
    EXPECT_EQ(QXInUtils::HeaderCookies(skipped, url), std::optional<std::string>("p=1"));
    EXPECT_EQ(QXInUtils::HeaderCookies(std::nullopt, url), std::nullopt);
    EXPECT_EQ(QXInUtils::parentDomain("x.y.z"), std::optional<std::string>(".y.z"));
    EXPECT_EQ(QXInUtils::parentDomain(".y.z"), std::optional<std::string>(".y.z"));
    EXPECT_EQ(QXInUtils::parentDomain("y.z"), std::optional<std::string>(".z"));
    EXPECT_EQ(QXInUtils::parentDomain("localhost"), std::nullopt);
}

TEST(QXInUtils, TextOperations) {
    EXPECT_EQ(QXInUtils::base64forData(pf::Data(std::string_view("a"))), "YQ==");
    EXPECT_EQ(QXInUtils::base64forData(pf::Data(std::string_view("abc"))), "YWJj");
    EXPECT_EQ(QXInUtils::base64forData(std::nullopt), "");

    auto urls = QXInUtils::CSSURLsFromString("a{background:url(\"a.png\")} b{x:url( ' b.png ' )} c{y:URL(c.png)}");
    EXPECT_EQ(urls, (std::vector<std::string>{"a.png", "b.png", "c.png"}));
    EXPECT_EQ(QXInUtils::CSSURLsFromString("a{x:url(a.png)} b{y:url()} c{z:url(c.png)}"),
              (std::vector<std::string>{"a.png"}));
    EXPECT_EQ(QXInUtils::CSSURLsFromString("x:url(tail.png"), (std::vector<std::string>{"tail.png"}));

    EXPECT_EQ(QXInUtils::relativePathTo("/a/c/img.png", "/a/b/page.html"), "../c/img.png");
    EXPECT_EQ(QXInUtils::relativePathTo("/a/b/x/img.png", "/a/b/page.html"), "x/img.png");
    EXPECT_EQ(QXInUtils::relativePathTo("/a/b/page.html", "/a/b/page.html"), "");
    EXPECT_EQ(QXInUtils::relativePathTo("/a/b", ""), "");
}

TEST(QXInUtils, ConvertWebpWithoutDecoderAnswersTrueAndWritesNothing) {
    QXAFNetworkCenter::Center()->setWebpImageBlock(nullptr);
    auto dir = lunvex::test::makeTempDir("webp");
    std::string target = (dir / "out.png").string();
    EXPECT_TRUE(QXInUtilsConvertWebp((dir / "missing.webp").string(), target));
    EXPECT_FALSE(QXFileUtil::isFileExist(target));
}
