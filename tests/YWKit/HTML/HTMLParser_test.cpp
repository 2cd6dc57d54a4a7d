// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "YWKit/HTML/HTMLParser.h"
#include "YWKit/Text/QXCharsetConvert.h"

using namespace yw;

TEST(HTMLParser, ParsesBytesInTheirEncodingWithFallbacks) {
    std::string utf8 = "<html><body><p>中文</p></body></html>";
    auto p = HTMLParser::initWithGBKData(pf::Data(utf8), nullptr);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->body());
    std::optional<pf::Error> err;
    EXPECT_FALSE(HTMLParser::initWithData(pf::Data(utf8), static_cast<const char*>(nullptr), &err));
    EXPECT_FALSE(err);  // a missing name fails silently
    HTMLParser q;
    EXPECT_TRUE(q.setHTMLData(pf::Data(utf8), static_cast<const char*>(nullptr)));
    EXPECT_EQ(q.body()->findChildTag("p")->allContents(), "中文");
    auto gbk = QXCharsetConvert::CommonConvertDataFromInData(pf::Data(utf8), std::string_view("utf-8"), false,
                                                             std::string_view("gbk"));
    ASSERT_TRUE(gbk);
    auto g = HTMLParser::initWithGBKData(*gbk, nullptr);
    EXPECT_EQ(g->body()->findChildTag("p")->allContents(), "中文");
}

TEST(HTMLParser, ErrorsAndEmptyDocuments) {
    std::optional<pf::Error> err;
    EXPECT_FALSE(HTMLParser::initWithString("", &err));
    ASSERT_TRUE(err);
    EXPECT_EQ(err->domain, kHTMLParserErrorDomain);
    EXPECT_EQ(err->code, 2);
    HTMLParser empty;
    EXPECT_FALSE(empty.body());
    err.reset();
    EXPECT_FALSE(empty.setParserHtmlDocFrom(HTMLInput(std::string("text")), "utf-8", false, 2401, &err));
    EXPECT_EQ(err->code, 1);
    EXPECT_FALSE(empty.searchWithXPathQuery("//p"));
}

TEST(HTMLParser, ANulByteDoesNotEndThePage) {
    std::string page("<html><body><p>a</p>\0<p>b</p></body></html>", 42);
    auto p = HTMLParser::initWithUTF8Data(pf::Data(page), nullptr);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->searchWithXPathQuery("//p")->size(), 2u);
}

TEST(HTMLParser, FindsTheHtmlElementAfterAComment) {
    auto p = HTMLParser::initWithString("<!-- c --><html><head><title>t</title></head><body><script>1</script></body></html>", nullptr);
    ASSERT_TRUE(p->html());
    EXPECT_EQ(p->html()->tagName(), "html");
    EXPECT_EQ(p->head()->tagName(), "head");
    EXPECT_EQ(p->rootScript()->allContents(), "1");
    EXPECT_TRUE(p->searchWithXPathQuery("//table")->empty());
    EXPECT_FALSE(p->searchWithXPathQuery("//["));
}

TEST(HTMLParser, EncodingNames) {
    EXPECT_EQ(HTMLParser::cfEncodingValueFromName(std::string("GB2312")), 0x0632u);
    EXPECT_EQ(HTMLParser::cfEncodingValueFromName(std::string("UTF8")), 0x08000100u);
    EXPECT_EQ(HTMLParser::cfEncodingValueFromName(std::string("gbk")), 0x0421u);
    EXPECT_EQ(HTMLParser::encodingValueFromName(std::nullopt), 0xFFFFFFFFu);
    EXPECT_EQ(HTMLParser::encodingValueFromName(std::string("utf-8")), 4u);
}

TEST(QXHTMLParser, FrontEnd) {
    auto q = QXHTMLParser::initWithHTML(HTMLInput(pf::Data(std::string("<p>x</p>"))), std::string(""));
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->htmlReadly());
    EXPECT_TRUE(q->mHtmlDocNode());
    EXPECT_FALSE(q->isCancel());
    q->cancelParser();
    EXPECT_TRUE(q->isCancel());
    EXPECT_EQ(QXHTMLParser::ScanUint64String(std::string("abc-12x3")), 12u);
    EXPECT_EQ(QXHTMLParser::FilterControlString(" \ta\r\nb \x01"), "ab");
    EXPECT_FALSE(q->BaseURLString());
    EXPECT_FALSE(QXHTMLParser::initWithHTML(HTMLInput(), std::nullopt));
    EXPECT_EQ(QXHTMLParser::DefaultNSStringEncodingList().size(), 5u);
}
