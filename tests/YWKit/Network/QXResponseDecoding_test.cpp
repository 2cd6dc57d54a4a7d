// ctest-labels: unit
#include "YWKit/Network/QXResponseDecoding.h"

#include <gtest/gtest.h>

#include "ChineseText.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "foundation/crypto/Gzip.h"
#include "foundation/text/Utf16.h"

using lunvex::test::contains;
using lunvex::test::encode;
using lunvex::test::kSimplified;
using lunvex::test::kTraditional;
using yw::QXCharsetConvert;
using yw::QXResponseDecoding;
using yw::QXResponseFacts;

namespace {

pf::Dictionary headers(const std::string& contentType, const std::string& contentEncoding = "") {
    pf::Dictionary h;
    h.set("Content-Type", contentType);
    if (!contentEncoding.empty()) h.set("Content-Encoding", contentEncoding);
    return h;
}

}  // namespace

TEST(QXResponseDecoding, UnlabelledBig5PageComesBackAsText) {
    std::string page = "<html><head><title>小說</title></head><body><p>" + kTraditional + "</p></body></html>";
    auto facts = QXResponseFacts::fromResponse(headers("text/html"), encode(page, pf::kCFStringEncodingBig5));
    QXResponseDecoding decoding;
    auto text = decoding.responseUTF8String(facts, pf::kStringEncodingInvalid, true, nullptr);
    EXPECT_TRUE(contains(text, kTraditional));
    EXPECT_TRUE(decoding.mResponseDataEncodingIANAName.has_value());
}

TEST(QXResponseDecoding, GBKPageLabelledInItsMetaTag) {
    std::string page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"
                       "</head><body>" + kSimplified + "</body></html>";
    pf::Data body = encode(page, pf::kCFStringEncodingDOSChineseSimplif);
    auto facts = QXResponseFacts::fromResponse(headers("text/html"), body);
    QXResponseDecoding decoding;
    EXPECT_TRUE(contains(decoding.responseUTF8String(facts, pf::kStringEncodingInvalid, true, nullptr), kSimplified));
    EXPECT_EQ(QXResponseDecoding::ResponseCharsetINANameFromData(body), "gbk");
}

TEST(QXResponseDecoding, GzipEncodedUTF8Body) {
    std::string page = "<html><body>" + kSimplified + "</body></html>";
    auto gz = pf::gzipCompress(pf::Data(page));
    ASSERT_TRUE(gz);
    auto facts = QXResponseFacts::fromResponse(headers("text/html; charset=utf-8", "gzip"), *gz);
    QXResponseDecoding decoding;
    EXPECT_EQ(decoding.responseUTF8String(facts, pf::kStringEncodingInvalid, true, nullptr), page);
    EXPECT_EQ(decoding.mResponseDataEncodingIANAName, "utf-8");
}

TEST(QXResponseDecoding, ContentTypeCharsetDecodesFirst) {
    pf::Data body = encode("<p>" + kSimplified + "</p>", pf::kCFStringEncodingDOSChineseSimplif);
    auto facts = QXResponseFacts::fromResponse(headers("text/html; charset=GBK"), body);
    EXPECT_EQ(facts.responseContentTypeCharset, "GBK");
    QXResponseDecoding decoding;
    bool state = false;
    auto bytes = decoding.convertResponseDataToUTF8Data(facts, pf::kStringEncodingInvalid, false, &state, false, nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(state);
    EXPECT_EQ(decoding.mResponseDataEncodingIANAName, "gbk");
    // The declared name comes from Content-Type only when detection found nothing.
    EXPECT_EQ(decoding.mResponseDataHTMLCharsetIANAName.has_value(), !facts.mResponseDataCharsetIANAName.has_value());
}

TEST(QXResponseDecoding, WrongContentTypeCharsetFallsThrough) {
    // A Big5 page mislabelled utf-8: the label fails and a later step decodes it.
    std::string page = "<html><head><meta charset=\"big5\"></head><body>" + kTraditional + "</body></html>";
    pf::Data body = encode(page, pf::kCFStringEncodingBig5);
    std::optional<std::string> used, declared;
    auto bytes = QXResponseDecoding::ConvertResponseDataUTF8Data(
        body, std::string("utf-8"), pf::kStringEncodingInvalid, false,
        [&](const auto& u, const auto& d) { used = u; declared = d; }, nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->toString().find(kTraditional), std::string::npos);
    EXPECT_TRUE(used.has_value());
}

TEST(QXResponseDecoding, ImageGivesNoTextButOriginBytes) {
    pf::Data png(std::string("\x89PNG\r\n\x1a\n\x00\x00", 10));
    auto facts = QXResponseFacts::fromResponse(headers("image/png"), png);
    QXResponseDecoding decoding;
    EXPECT_FALSE(decoding.responseUTF8String(facts, pf::kStringEncodingInvalid, true, nullptr));
    bool state = true;
    auto bytes = decoding.responseUTF8Data(facts, pf::kStringEncodingInvalid, true, true, &state, nullptr);
    EXPECT_EQ(bytes, png);
    EXPECT_FALSE(state);
}

TEST(QXResponseDecoding, NamesReportedByTheFirstSteps) {
    pf::Data body = encode(kSimplified, pf::kCFStringEncodingDOSChineseSimplif);
    struct Case {
        pf::StringEncoding forced;
        std::optional<std::string> charset;
        std::optional<std::string> used;
    } cases[] = {
        {QXCharsetConvert::gbkEncoding(), std::nullopt, std::nullopt},   // forced: no names
        {pf::kStringEncodingInvalid, std::string("gbk"), std::string("gbk")},
        {pf::kUTF8StringEncoding, std::string("gbk"), std::string("gbk")},  // forced fails, label decodes
    };
    for (const auto& c : cases) {
        int calls = 0;
        std::optional<std::string> used = std::string("unset"), declared = std::string("unset");
        auto bytes = QXResponseDecoding::ConvertResponseDataUTF8Data(
            body, c.charset, c.forced, false,
            [&](const auto& u, const auto& d) { ++calls; used = u; declared = d; }, nullptr);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->toString(), kSimplified);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(used, c.used);
        EXPECT_FALSE(declared.has_value());
    }
}

TEST(QXResponseDecoding, LossyDetectionThenDeclarationThenRepair) {
    // Detection reads these bytes only lossily, and no fallback decodes them.
    const std::string broken("\x81\x30\x81\x30\xfe\xff\x80", 7);
    pf::Data declared(std::string("<html><meta charset=\"big5\">") + broken + "</html>");
    std::optional<std::string> used, html;
    auto bytes = QXResponseDecoding::ConvertResponseDataUTF8Data(
        declared, std::nullopt, pf::kStringEncodingInvalid, false,
        [&](const auto& u, const auto& d) { used = u; html = d; }, nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(html, "big5");
    EXPECT_TRUE(pf::text::isValidUtf8(bytes->view()));

    pf::Data undeclared(std::string("<html>") + broken + "</html>");
    int asked = 0;
    auto stop = [&] { ++asked; return true; };
    EXPECT_FALSE(QXResponseDecoding::ConvertResponseDataUTF8Data(undeclared, std::nullopt, pf::kStringEncodingInvalid,
                                                                 true, nullptr, stop));
    EXPECT_EQ(asked, 2);  // before the byte-order probe and before the fallbacks
    asked = 0;
    EXPECT_FALSE(QXResponseDecoding::ConvertResponseDataUTF8Data(undeclared, std::nullopt, pf::kStringEncodingInvalid,
                                                                 false, nullptr, stop));
    EXPECT_EQ(asked, 1);
}

TEST(QXResponseDecoding, CachedTextIsReturnedAgain) {
    std::string page = "<p>" + kSimplified + "</p>";
    auto facts = QXResponseFacts::fromResponse(headers("text/plain; charset=utf-8"), pf::Data(page));
    QXResponseDecoding decoding;
    EXPECT_EQ(decoding.responseUTF8String(facts, pf::kStringEncodingInvalid, true, nullptr), page);
    QXResponseFacts other = facts;
    other.responseAbleData = pf::Data(std::string("changed"));
    EXPECT_EQ(decoding.responseUTF8String(other, pf::kStringEncodingInvalid, false, nullptr), page);
    bool isutf8 = false;
    EXPECT_EQ(decoding.responseUTF8Data(other, pf::kStringEncodingInvalid, false, false, &isutf8, nullptr), pf::Data(page));
    EXPECT_TRUE(isutf8);
    decoding.resetRun();
    EXPECT_EQ(decoding.responseUTF8String(other, pf::kStringEncodingInvalid, false, nullptr), "changed");
}

TEST(QXResponseDecoding, DeclaredCharsetSniffingTable) {
    struct Case {
        const char* text;
        std::optional<std::string> name;
    } cases[] = {
        {"<meta charset=utf-8>", "utf-8"},
        {"<meta charset=\"utf-8\">", "utf-8"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">", "gb2312"},
        {"<?xml version=\"1.0\" encoding=\"big5\"?><rss/>", "big5"},
        {"<meta charset=\"x\">", std::nullopt},
        {"<meta charset=\"abcdefghij\">", std::nullopt},
        {"<META CHARSET=\"utf-8\">", std::nullopt},
        {"<p>no declaration</p>", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QXResponseDecoding::ResponseCharsetINANameFromString(std::string_view(c.text)), c.name) << c.text;
    }
    EXPECT_FALSE(QXResponseDecoding::ResponseCharsetINANameFromString(std::nullopt));
}

TEST(QXResponseDecoding, RewritingTheDeclaredCharset) {
    EXPECT_EQ(QXResponseDecoding::ReplacingHTMLText(
                  "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">", std::nullopt),
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
    EXPECT_EQ(QXResponseDecoding::ReplacingHTMLText("x charset=gbk", std::nullopt), "x charset=utf-8k");
    EXPECT_EQ(QXResponseDecoding::ReplacingHTMLText("<p>plain</p>", "big5"), "<p>plain</p>");
}

TEST(QXResponseDecoding, ClassConstants) {
    EXPECT_EQ(QXResponseDecoding::textMimeTypes().size(), 12u);
    EXPECT_EQ(QXResponseDecoding::textMimeTypes().front(), "text");
    EXPECT_EQ(QXResponseDecoding::textMimeTypes().back(), "txt");
    EXPECT_EQ(QXResponseDecoding::DefaultHTMLDecodeNSStringEncoding(), 5u);
    EXPECT_EQ(QXResponseDecoding::GB2312StringEncoding(),
              pf::charset::stringEncodingFromCF(pf::kCFStringEncodingGB_18030_2000));
    QXResponseDecoding decoding;
    EXPECT_EQ(decoding.customResponseEncodingIANAName(pf::kStringEncodingInvalid), "utf-8");
}
