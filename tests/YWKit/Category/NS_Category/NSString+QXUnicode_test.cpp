// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+QXHTML.h"
#include "YWKit/Category/NS_Category/NSString+QXUnicode.h"

using namespace yw;
using Opt = std::optional<std::string>;

TEST(QXUnicodeEscapes, DecodeCases) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"\\u4e2d\\u6587", "中文"},
        {"abc", "abc"},
        {"100%", "100%"},             // does not parse: the input comes back
        {"%u4E2D!", "中!"},           // percent-u decodes too
        {"say \"hi\"", "say \"hi\""},  // quotes survive
        {"a\\nb", "a\nb"},
        {"\\101", "A"},               // octal escape
        {"end\\", "end\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUnicode(c.in), c.out) << c.in;
    EXPECT_EQ(decodeNOUUnicode("\\4e2d\\u6587"), "中文");
    EXPECT_EQ(filterUnicodeString(""), "");
    EXPECT_EQ(unescapeUnicode("x%u4e2dy"), "x中y");
    EXPECT_EQ(unescapeUnicode("x%zz"), "x%zz");
    EXPECT_EQ(unescapeUnicode("%U6587%u5B57"), "文字");
}

TEST(QXUnicodeEscapes, EncodeAndNonLossyAscii) {
    EXPECT_EQ(StringWithUnicodeString("A", true), Opt("%u  41"));
    EXPECT_EQ(StringWithUnicodeString("中", false), Opt("\\u4E2D"));
    EXPECT_EQ(StringWithUnicodeString("", false), std::nullopt);
    EXPECT_EQ(encodeUnicode("中a"), Opt("\\u4E2D\\u  61"));
    EXPECT_EQ(ac_EncodeUtf8UnicodeString("中a"), "\\u4e2da");
    EXPECT_EQ(ac_EncodeUtf8UnicodeString("a\\b"), "a\\\\b");
    EXPECT_EQ(ac_DecodeUtf8UnicodeString("\\u4e2da"), Opt("中a"));
    EXPECT_EQ(ac_DecodeUtf8UnicodeString("a\\\\b"), Opt("a\\b"));
    EXPECT_EQ(ac_DecodeUtf8UnicodeString("\\ud83d\\ude00"), Opt("😀"));
    EXPECT_EQ(ac_DecodeUtf8UnicodeString("中"), std::nullopt);
    EXPECT_EQ(ac_DecodeUtf8UnicodeString("\\u4e2"), std::nullopt);
    EXPECT_EQ(ac_DecodeUtf8UnicodeString("\\q"), std::nullopt);
    for (const char* s : {"", "plain", "中文 😀 \\ end", "é"}) EXPECT_EQ(ac_DecodeUtf8UnicodeString(ac_EncodeUtf8UnicodeString(s)), Opt(s));
}

TEST(QXUnicodeEscapes, CookieValues) {
    EXPECT_EQ(decodedCookieValue("a+b%20c"), "a b c");
    EXPECT_EQ(decodedCookieValue("100%"), "100%");  // malformed escape kept
    EXPECT_EQ(decodedCookieValue("%E4%B8%AD"), "中");
    EXPECT_EQ(decodedCookieValue(encodedCookieValue("a b/中")), "a b/中");
}

TEST(QXHTMLCleanup, Cases) {
    struct Case {
        std::string (*op)(std::string_view);
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {_escapingHTMLString, "<a href=\"x\">", "&lt;a href=&quot;x&quot;&gt;"},
        {_escapingHTMLString, "", ""},
        {_escapingHTMLString, "it's & 中", "it&apos;s &amp; 中"},
        {RemoveDoubleBRTagInHtml, "<br><BR/> <br>", "<br> <br>"},
        {RemoveDoubleBRTagInHtml, "<br>\n<br>x<br><br>", "<br>x<br>"},
        {SimplifyTablesInHtml, "<table width=\"100\">", "<table idth=\"100\">"},
        {SimplifyTablesInHtml, "<table width=100>", "<table width=100>"},
        {SimplifyTablesInHtml, "<TABLE Width='5'>\n<table width='7'>", "<TABLE idth='5'>\n<table idth='7'>"},
        {RemoveExtraLineBreaksInHtml, "<p>\n\ta</p>>\u00A0<br>  <br>", "<p> a</p>><br>"},
        {StringFlattenHTML, "<p>a<b>b</b></p>", " a b  "},
        {StringFlattenHTML, "no tags", "no tags"},
        {StringFlattenHTML, "x <y", "x <y"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.op(c.in), c.out) << c.in;

    EXPECT_EQ(removeHTMLTag("<SCRIPT src=1>x</script>", "script"), "x");
    EXPECT_EQ(RemoveHTMLTag("p", "<p>a</p><pre>b</pre>< p class=x>c"), "a<pre>b</pre>c");
    EXPECT_EQ(RemoveHTMLTag("a.b", "<a.b>x</a.b><axb>"), "x<axb>");  // the name is literal
    EXPECT_EQ(RemoveHTMLTag("(", "<(>x"), "x");
    EXPECT_EQ(RemoveHTMLTag("", "<p>x"), "<p>x");

    EXPECT_EQ(UTF8HtmlMetaCharsetReplacing("<meta charset=gb2312>", "utf-8"), "<meta charset=utf-8>");
    EXPECT_EQ(UTF8HtmlAllCharsetReplacing("<meta content=\"text/html; charset=GBK\">"),
              "<meta content=\"text/html; charset=utf-8\">");
    EXPECT_EQ(UTF8HtmlAllCharsetReplacing("<p>none</p>"), "<p>none</p>");
}
