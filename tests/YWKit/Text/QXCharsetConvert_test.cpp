// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/DataExtensions.h"
#include "YWKit/Utils/UCSD/NSData+UCD.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "YWKit/QXUtils/QXEncoding.h"
#include "foundation/charset/Converter.h"
#include "foundation/text/Utf16.h"

using namespace yw;
using namespace std::string_literals;
using CC = QXCharsetConvert;

namespace {

const std::string kSimplified =
    "这是一个用于测试字符集检测的中文页面。我们希望它能够被正确地识别和解码。新闻、小说和论坛的页面常常没有声明编码。";
const std::string kTraditional =
    "這是一個用於測試字元集偵測的中文頁面。我們希望它能夠被正確地識別和解碼。新聞、小說和論壇的頁面常常沒有聲明編碼。";

pf::Data encoded(const std::string& text, pf::CFStringEncoding cf) {
    auto bytes = pf::charset::encode(text, cf);
    EXPECT_TRUE(bytes);
    return pf::Data(bytes.value_or(""));
}

// The order in which the request layer tries the steps of this class on an
// undeclared or mislabelled body: declared name, detection, the document's
// own declaration or byte-order mark, UTF-8 repair, the Chinese chain, UTF-8.
std::optional<std::string> decodeBody(const pf::Data& body, std::optional<std::string> label) {
    if (label)
        if (auto text = CC::CommonConvertStringFromInData(body, *label, true)) return text;
    USDResult detected = ywusdResult(body);
    if (detected.outString && !detected.lossyConversion) return detected.outString;
    auto declared = detected.outString ? CC::IANANameFromScanHTML(*detected.outString) : CC::IANANameFromScanHTMLData(body);
    if (!declared) declared = CC::IANANameFromScanROMData(body);
    if (declared && declared != label) {
        if (auto text = CC::CommonConvertStringFromInData(body, *declared, true)) return text;
        auto repaired = CC::UTF8StringFromUTF8Data(UTF8Data(body));
        if (repaired && !repaired->empty()) return repaired;
    }
    pf::CFStringEncoding used = pf::kCFStringEncodingInvalidId;
    if (auto text = CC::QXUTF8HtmlStringUseAllCNCodingFromHttpResponseData(body, &used)) return text;
    return CC::UTF8StringFromUTF8Data(body);
}

}  // namespace

TEST(QXCharsetConvert, MappedNamesAndNumbers) {
    struct Case {
        std::optional<std::string_view> name;
        pf::CFStringEncoding cf;
    };
    const Case cases[] = {
        {"gb2312", 0x0632}, {"GB2312", 0x0632},   {"UTF8", 0x08000100}, {"utf-8", 0x08000100},
        {"GBK", 0x0421},    {"gb18030", 0x0632},  {"big5", 0x0A03},     {"euc-cn", 0x0930},
        {"unknown-x", 0xFFFFFFFF}, {std::nullopt, 0xFFFFFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(CC::QXCFEncodingValueFromName(c.name), c.cf) << c.name.value_or("nil");
    EXPECT_EQ(CC::QXNSEncodingValueFromName("gb2312"), 0x80000632u);
    EXPECT_EQ(CC::QXNSEncodingValueFromName("utf-8"), 4u);
    EXPECT_EQ(CC::QXNSEncodingValueFromName(std::nullopt), 0xFFFFFFFFu);
    EXPECT_EQ(CC::QXNSEncodingValueFromName("unknown-x"), 0xFFFFFFFFu);
    EXPECT_EQ(CC::QXCFEncodeIANANameFrom(0x0421), "gbk");
    EXPECT_EQ(CC::QXNSEncodeIANANameFrom(5), "iso-8859-1");
    EXPECT_EQ(CC::defaultHTMLDecodeNSStringEncoding(), 5u);
    EXPECT_EQ(CC::gbkEncoding(), 0x80000421u);
    EXPECT_EQ(CC::gb2312Encoding(), 0x80000930u);
    EXPECT_TRUE(CC::CFStringEncodingInvalidId(0xFFFFFFFF));
    EXPECT_TRUE(CC::CFStringEncodingInvalidId(0x0B01));  // no converter here
    EXPECT_FALSE(CC::CFStringEncodingInvalidId(0x0A09));
    EXPECT_TRUE(CC::NSStringEncodingInvalidId(0xFFFFFFFF));
    // The canonical name, not the display name.
    EXPECT_EQ(CC::LocalizedNameOfCFEncoding(0x0632), CC::GetNameOfCFEncoding(0x0632));
    EXPECT_NE(CC::LocalizedNameOfCFEncoding(0x0632), CC::LocalizedNameOfStringEncoding(0x80000632));
    EXPECT_FALSE(CC::LocalizedNameOfCFEncoding(0x7777));
}

TEST(QXCharsetConvert, SniffsDeclaredCharsets) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"<meta charset=gbk>", "gbk"},
        {"<meta charset='big5'>", std::nullopt},  // the name group meets the quote
        {"<meta charset=\"big5\">", "big5"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">", "gb2312"},
        {"<?xml version=\"1.0\" encoding=\"GB18030\"?><rss/>", "GB18030"},
        {"<META CHARSET=gbk>", std::nullopt},
        {"<meta charset=\"iso-8859-1\">", std::nullopt},  // ten characters
        {"<meta charset=\"x\">", std::nullopt},
        {"<meta charset=\"shift_jis\">", "shift"},       // cut at the underscore
        {"<p>no declaration</p>", std::nullopt},
    };
    for (const auto& [html, name] : cases) EXPECT_EQ(CC::IANANameFromScanHTML(std::string_view(html)), name) << html;
    EXPECT_FALSE(CC::IANANameFromScanHTML(std::nullopt));
    pf::Data gbkPage = encoded("<meta charset=gbk><p>" + kSimplified + "</p>", 0x0421);
    EXPECT_EQ(CC::IANANameFromScanHTMLData(gbkPage), "gbk");
}

TEST(QXCharsetConvert, ByteOrderMarks) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"\xEF\xBB\xBFx", "utf-8"}, {"\xFE\xFF", "utf-16be"}, {"\xFF\xFEx", "unicode"},
        {"", std::nullopt},         {"\xEF\xBB", std::nullopt}, {"\xFF", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto& [bytes, name] : cases) EXPECT_EQ(CC::IANANameFromScanROMData(pf::Data(bytes)), name);
}

TEST(QXCharsetConvert, HttpBodyToUTF8) {
    pf::Data utf8(kSimplified);
    EXPECT_FALSE(CC::QXUTF8HtmlDataFromHttpResponseData(utf8, std::nullopt, false));
    EXPECT_EQ(CC::QXUTF8HtmlDataFromHttpResponseData(utf8, std::nullopt, true), utf8);
    EXPECT_FALSE(CC::QXUTF8HtmlDataFromHttpResponseData(encoded(kSimplified, 0x0421), std::nullopt, true));
    EXPECT_EQ(CC::QXUTF8HtmlDataFromHttpResponseData(encoded(kSimplified, 0x0421), "gbk", false), utf8);
    EXPECT_FALSE(CC::QXUTF8HtmlDataFromHttpResponseData(utf8, "no-such", true));
    // A byte-order mark decides the byte order over the declared one.
    std::string be = "\xFE\xFF"s + encoded(kSimplified, pf::kCFStringEncodingUTF16BE).toString();
    EXPECT_EQ(CC::QXUTF8HtmlDataFromHttpResponseData(pf::Data(be), "utf-16le", false), utf8);
    EXPECT_EQ(CC::QXUTF8HtmlDataFromHttpResponseData(pf::Data(be), std::nullopt, true), utf8);
    std::string le = "\xFF\xFE"s + encoded(kSimplified, pf::kCFStringEncodingUTF16LE).toString();
    EXPECT_EQ(CC::QXUTF8HtmlDataFromHttpResponseData(pf::Data(le), std::nullopt, true), utf8);
    // A UTF-8 mark is not part of the text.
    EXPECT_EQ(CC::QXUTF8HtmlDataFromHttpResponseData(pf::Data("\xEF\xBB\xBF" + kSimplified), std::nullopt, true), utf8);
}

TEST(QXCharsetConvert, ChineseFallbackChain) {
    pf::CFStringEncoding used = 0xFFFFFFFF;
    EXPECT_EQ(CC::CommonAllCNEncodingConvertStringFromData(pf::Data("plain ascii"s), &used), "plain ascii");
    EXPECT_EQ(used, 0x0421u);
    used = 0xFFFFFFFF;
    EXPECT_EQ(CC::CommonAllCNEncodingConvertStringFromData(encoded(kSimplified, 0x0421), &used), kSimplified);
    EXPECT_EQ(used, 0x0421u);
    // Characters outside GBK fall through to GB 18030.
    used = 0xFFFFFFFF;
    EXPECT_EQ(CC::CommonAllCNEncodingConvertStringFromData(encoded(kSimplified + "😀", 0x0632), &used), kSimplified + "😀");
    EXPECT_EQ(used, 0x0632u);
    // Nothing decodes: nil, the out value untouched.
    used = 0x1234;
    EXPECT_FALSE(CC::CommonAllCNEncodingConvertStringFromData(pf::Data("ab\xA1 "s), &used));
    EXPECT_EQ(used, 0x1234u);
    EXPECT_TRUE(CC::QXUTF8HtmlDataUseAllCNCodingFromHttpResponseData(encoded(kSimplified, 0x0421), nullptr));
}

// Pages as they arrive: unlabelled GBK, Big5 and UTF-8 with one broken byte.
TEST(QXCharsetConvert, PagesDecodeThroughTheWholeChain) {
    const std::string gbkHtml = "<html><body><p>" + kSimplified + "</p></body></html>";
    EXPECT_EQ(decodeBody(encoded(gbkHtml, 0x0421), std::nullopt), gbkHtml);
    // Mislabelled as UTF-8 by the server.
    EXPECT_EQ(decodeBody(encoded(gbkHtml, 0x0421), "utf-8"), gbkHtml);

    const std::string big5Html = "<html><body><p>" + kTraditional + "</p></body></html>";
    EXPECT_EQ(decodeBody(encoded(big5Html, 0x0A03), std::nullopt), big5Html);
    EXPECT_EQ(decodeBody(encoded(big5Html, 0x0A03), "big5"), big5Html);

    const std::string utf8Html = "<html><head><meta charset=\"utf-8\"></head><body><p>" + kSimplified + "</p></body></html>";
    std::string broken = utf8Html;
    std::size_t at = broken.find("一个") + 3;  // the lead byte of 个
    broken[at] = '\xFF';
    auto text = decodeBody(pf::Data(broken), std::nullopt);
    ASSERT_TRUE(text);
    EXPECT_TRUE(pf::text::isValidUtf8(*text));
    std::string expected = utf8Html;
    expected.replace(at, 3, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(*text, expected);
    EXPECT_NE(text->find("这是一"), std::string::npos);
    EXPECT_NE(text->find("用于测试"), std::string::npos);
}

TEST(QXCharsetConvert, TranscodingAndDirectConverters) {
    pf::Data gbk = encoded(kSimplified, 0x0421);
    EXPECT_EQ(CC::CommonConvertDataFromInData(gbk, std::string_view("gbk"), false, std::string_view("big5")),
              std::nullopt);  // simplified forms are missing from Big5
    auto gb18030 = CC::CommonConvertDataFromInData(gbk, 0x0421, false, 0x0632);
    ASSERT_TRUE(gb18030);
    EXPECT_EQ(CC::ConvertStringFromData(*gb18030, 0x0632u, false), kSimplified);
    EXPECT_FALSE(CC::CommonConvertDataFromInData(gbk, 0x0421, false, 0xFFFFFFFF));
    EXPECT_EQ(CC::ConvertDataFromUTF8Data(pf::Data(kSimplified), 0x0421, false), gbk);
    EXPECT_EQ(CC::CommonConvertDataFromInDataNS(gbk, CC::gbkEncoding(), false, 4), pf::Data(kSimplified));
    EXPECT_EQ(CC::UTF8FromSimplifGBKData(gbk), kSimplified);
    EXPECT_EQ(CC::UTF8FromGB2312Data(encoded("中文", 0x0930)), "中文");
    EXPECT_EQ(CC::UTF8FromHZ_GB2312Data(encoded("中文", 0x0A05)), "中文");
    EXPECT_EQ(CC::UTF8FromBig5Data(encoded(kTraditional, 0x0A03)), kTraditional);
    EXPECT_EQ(CC::UTF8FromBig5EData(encoded(kTraditional, 0x0A03)), kTraditional);
    EXPECT_EQ(CC::GBKFromUTF8String(kSimplified), gbk);
    EXPECT_FALSE(CC::GBKFromUTF8String("😀"));
    EXPECT_EQ(CC::stringGBKFromUTF8("中文"), "中文");
    EXPECT_EQ(CC::stringGBKFromUTF8("😀"), "");
    EXPECT_FALSE(CC::UTF8StringFromUTF8Data(pf::Data("\xC3\x28"s)));
    EXPECT_EQ(CC::QXUTF8StringFromData(gbk, "GBK"), kSimplified);
    EXPECT_FALSE(CC::QXUTF8StringFromData(gbk, "nope"));
    EXPECT_EQ(CC::QXUTF8FromDataUseStringEncoding(gbk, CC::gbkEncoding()), kSimplified);
}

TEST(QXCharsetConvert, URLEscapingInChineseEncodings) {
    EXPECT_EQ(CC::stringFromGBKURLdecode("%D6%D0%CE%C4"), "中文");
    EXPECT_EQ(CC::stringFromGB2312URLdecode("%D6%D0%CE%C4"), "中文");
    EXPECT_EQ(CC::stringFromUTF8URLdecode("%E4%B8%AD"), "中");
    EXPECT_FALSE(CC::stringFromUTF8URLdecode("%D6%D0"));
    EXPECT_EQ(CC::encodeStringFromGB2312URLString("中文 a"), "%D6%D0%CE%C4%20a");
    EXPECT_EQ(CC::encodeStringFromUTF8URLString("中 a&b"), "%E4%B8%AD%20a%26b");
}

TEST(QXCharsetConvert, RewritesDeclarations) {
    EXPECT_EQ(CC::UTF8HtmlMetaCharsetReplacing("<meta charset=gbk><p>x</p><meta charset=big5>", std::nullopt),
              "<meta charset=utf-8><p>x</p><meta charset=big5>");
    // Quoted: the new name goes before the quote; the old value stays.
    EXPECT_EQ(CC::UTF8HtmlMetaCharsetReplacing("<meta charset=\"gbk\">", "utf-8"), "<meta charset=utf-8\"gbk\">");
    EXPECT_EQ(CC::UTF8HtmlAllCharsetReplacing("<meta charset=\"gbk\"><script charset=gb2312>", std::nullopt),
              "<meta charset=\"utf-8\"><script charset=utf-8>");
    // The last group needs a character: a bare name before a blank keeps its last one.
    EXPECT_EQ(CC::UTF8HtmlAllCharsetReplacing("<script charset=gbk src=x>", std::nullopt), "<script charset=utf-8k src=x>");
    EXPECT_EQ(CC::UTF8HtmlAllCharsetReplacing("<meta content=\"text/html; charset=gbk\">", std::nullopt),
              "<meta content=\"text/html; charset=utf-8\">");
    EXPECT_EQ(CC::UTF8HtmlAllCharsetReplacing("a charset=gbk>", "$2x"), "a charset=$2x>");
    EXPECT_EQ(CC::UTF8XMLStringReplacingXMLHeader("<?XML version=\"1.0\" encoding=\"gbk\"?><a/>"),
              "<?xml version='1.0' encoding='utf-8' ?><a/>");
    std::string name;
    pf::Data out = CC::UTF8CharsetDataFromData(pf::Data("<meta charset=gbk>\xE9"s), &name, std::nullopt);
    EXPECT_EQ(out.toString(), "<meta charset=utf-8>\xC3\xA9");
    EXPECT_EQ(name, "utf-8");
}

TEST(QXCharsetConvert, CountingFunctions) {
    EXPECT_EQ(qx_countGBK(""), 0u);
    EXPECT_EQ(qx_countGBK("\xB0"), 0u);
    EXPECT_EQ(qx_countGBK("\xB0\xA1\xB0"), 2u);  // the last byte is never a lead byte
    EXPECT_EQ(qx_countUTF8("a\xC3\xA9z"), 2u);
    EXPECT_EQ(qx_countUTF8("\xE4\xB8"), 0u);  // stops at a sequence running past the end
    std::string gbk = encoded(kSimplified, 0x0421).toString();
    EXPECT_TRUE(qx_beUtf8(kSimplified.c_str()));
    EXPECT_FALSE(qx_beUtf8(gbk.c_str()));
}

TEST(QXEncoding, ByteStringConversions) {
    std::string gb = QXEncoding::UnicodeToGB18030("中文").value();
    EXPECT_EQ(QXEncoding::GB18030ToUnicode(gb.c_str()), "中文");
    EXPECT_EQ(QXEncoding::UTF8ToGB18030("中文"), gb);
    EXPECT_EQ(QXEncoding::GB18030ToUTF8(gb.c_str()), "中文");
    EXPECT_FALSE(QXEncoding::UTF8ToUnicode("\xC3"));
    EXPECT_FALSE(QXEncoding::UnicodeToISO88591("中"));
    EXPECT_EQ(QXEncoding::UnicodeToISO88591("é"), "\xE9");
    EXPECT_EQ(QXEncoding::UnicodeCStrToUnicode("\xFF\xFE\x2D\x4E", 4), "中");
    EXPECT_EQ(QXEncoding::UnicodeCStrToUnicode("\x4E\x2D", 2), "中");
    EXPECT_EQ(QXEncoding::UrlEncode("a b/c?d=中%"), "a%20b%2Fc%3Fd%3D中%25");
}
