// ctest-labels: unit
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <string>

#include "app/ui/common/foundation/DataDigest.h"
#include "app/ui/common/foundation/SmallUtilities.h"
#include "foundation/date/Calendar.h"

TEST(SmallUtilitiesDates, DaysMinutesAndValidNumbers) {
    auto cal = pf::Calendar::current();
    pf::Date start = cal.startOfDay(pf::Date::now());
    EXPECT_TRUE(lunvex::isEqualToDateTime(start, start.addingSeconds(23 * 3600 + 59 * 60)));
    EXPECT_FALSE(lunvex::isEqualToDateTime(start.addingSeconds(23 * 3600 + 59 * 60), start.addingSeconds(86400 + 60)));
    pf::Date now = pf::Date::now();
    EXPECT_EQ(lunvex::minutesAfterDate(now.addingSeconds(119), now), 1);
    EXPECT_EQ(lunvex::minutesAfterDate(now.addingSeconds(-119), now), -1);
    EXPECT_EQ(lunvex::minutesBeforeDate(now, now.addingSeconds(119)), 1);
    EXPECT_FALSE(lunvex::deteUIDes(now.addingSeconds(-3 * 3600)).empty());

    EXPECT_FALSE(lunvex::ywToValidDate(pf::Value(978307199.0)));
    EXPECT_TRUE(lunvex::ywToValidDate(pf::Value(978307200.0)));
    EXPECT_FALSE(lunvex::ywToValidDate(pf::Value(std::int64_t{0})));
    EXPECT_TRUE(lunvex::ywToValidDate(pf::Value(std::int64_t{1700000000000})));  // milliseconds: far future
    EXPECT_FALSE(lunvex::ywToValidDate(pf::Value("1700000000")));
    double t = pf::Date::now().secondsSince1970;
    EXPECT_FALSE(lunvex::ywToValidAyearDate(pf::Value(t - 31536000 - 1)));
    EXPECT_TRUE(lunvex::ywToValidAyearDate(pf::Value(t + 31536000 - 5)));
    EXPECT_TRUE(lunvex::ywToValidTenyearDate(pf::Value(t)));
}

TEST(SmallUtilitiesText, XmlEscapingAndClipboard) {
    EXPECT_EQ(lunvex::escapingSpecialXMLCharacters("a&b&&c \"q\" 'x' >y <"),
              "a&amp;b&amp;&amp;c &quot;q&quot; &#x27;x&#x27; &gt;y &lt;");
    EXPECT_EQ(lunvex::escapingSpecialXMLCharacters("&amp;"), "&amp;amp;");

    auto only = [](lunvex::PasteboardContents c) { return [c] { return c; }; };
    lunvex::PasteboardContents text;
    text.string = "https://feeds.example/rss";
    text.strings = {"https://feeds.example/rss"};
    EXPECT_EQ(lunvex::comURL(only(text))->absoluteString(), "https://feeds.example/rss");
    lunvex::PasteboardContents mail;
    mail.url = "mailto:a@example.com";
    EXPECT_EQ(lunvex::comURL(only(mail))->absoluteString(), "mailto:a@example.com");
    lunvex::PasteboardContents many;
    many.strings = {"not a link", "http://b.example/"};
    EXPECT_EQ(lunvex::comURL(only(many))->absoluteString(), "http://b.example/");
    EXPECT_FALSE(lunvex::comURL(only({})));
    EXPECT_FALSE(lunvex::comURL(nullptr));
    EXPECT_EQ(lunvex::WBChapterHeaderView::DefaultHeight(), 28.0);
}

TEST(SmallUtilitiesText, MeasuredAttributedText) {
    pf::AttributedString one("A few words of text");
    pf::AttributedString many("A few words of text, and a good many more words after them, enough to wrap.");
    double wide = lunvex::read_boundingWidthForHeight(one, 20);
    EXPECT_GT(wide, 0);
    EXPECT_GT(lunvex::read_boundingHeightForWidth(many, 60), lunvex::read_boundingHeightForWidth(one, 1000));
    pf::AttributedString five("abcde");
    EXPECT_EQ(lunvex::read_safeSubstringWithRange(five, {2, 3}), std::optional<std::string>("cde"));
    EXPECT_FALSE(lunvex::read_safeSubstringWithRange(five, {3, 3}));
}

TEST(SmallUtilitiesText, VideoElementBeforeTheNode) {
    auto parent = yw::HTMLNode::initWithName("div");
    ASSERT_TRUE(parent);
    EXPECT_FALSE(lunvex::AddHTM5VideoToNode(nullptr, std::string("https://v.example/a.mp4")));
    EXPECT_FALSE(lunvex::AddHTM5VideoToNode(parent, std::nullopt));
}

TEST(SmallUtilitiesRSA, PrivateKeyRoundTripFromConfiguration) {
    EXPECT_FALSE(lunvex::YWRSAServer::encryptString("x"));  // no key configured
    EVP_PKEY* key = EVP_RSA_gen(1024);
    ASSERT_TRUE(key);
    unsigned char* der = nullptr;
    PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key);
    int len = i2d_PKCS8_PRIV_KEY_INFO(info, &der);
    ASSERT_GT(len, 0);
    std::string base64 = lunvex::w_e64(pf::Data(der, der + len));
    OPENSSL_free(der);
    PKCS8_PRIV_KEY_INFO_free(info);
    EVP_PKEY_free(key);
    lunvex::YWRSAServer::setPVKey(base64);
    auto sealed = lunvex::YWRSAServer::encryptString(std::string(300, 'm'));
    ASSERT_TRUE(sealed);
    EXPECT_EQ(lunvex::YWRSAServer::decryptString(*sealed), std::string(300, 'm'));
    EXPECT_FALSE(lunvex::YWRSAServer::decryptString("AAAA"));
    lunvex::YWRSAServer::setPVKey(std::nullopt);
}
