// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+HTML.h"

using namespace yw;

TEST(NSStringHTML, ClassicConverter) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"<p>Hello</p><p>World</p>", "Hello World "},
        {"a<b>b</b>c", "abc"},
        {"&lt;b&gt;", "<b>"},
        {"  lead and trail  ", "lead and trail"},
        {"x<script>var a=1;</script>y", "xy"},
        {"x<SCRIPT>t</SCRIPT>y", "xt y"},
        {"a<!-- c -->b", "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(stringByConvertingHTMLToPlainText(c.in), c.out) << c.in;
}

TEST(NSStringHTML, NodeConverterKeepsLines) {
    EXPECT_EQ(qxe_stringByConvertingHTMLToPlainText("<p>one</p><p>two</p>", true), "one\ntwo\n");
    EXPECT_EQ(qxe_stringByConvertingHTMLToPlainText("one<br>two", true), "one\ntwo");
    EXPECT_EQ(qxe_stringByConvertingHTMLToPlainText("one<br/>two", true), "one\ntwo");
    EXPECT_EQ(qxe_stringByConvertingHTMLToPlainText("one<br>two", false), "one two");
    EXPECT_EQ(qxe_stringByConvertingHTMLToPlainText("<h2>T</h2>x", true), "T\nx");
    EXPECT_EQ(qxe_stringByConvertingHTMLToPlainText("a<b>b</b>c", true), "ab c");
    EXPECT_EQ(qxe_stringByConvertingHTMLToPlainText("a<script>x</script>b<style>s</style>c", true), "abc");
    EXPECT_EQ(qxe_stringByConvertingHTMLToPlainText("a<Script>x</Script>b", true), "ab");
    EXPECT_EQ(qxe_stringByConvertingHTMLToPlainText("a<script>never closed", true), "a");
    EXPECT_EQ(qxe_stringByConvertingHTMLToPlainText("a\n\nb", true), "a\nb");
    EXPECT_EQ(qxe_stringByConvertingHTMLToPlainText("a\n\nb", false), "a b");
    EXPECT_EQ(qxe_stringByConvertingHTMLToPlainText("a  \tb", true), "a  \tb");
    EXPECT_EQ(qxe_stringByConvertingHTMLToText("&amp;<p>x</p>", true), "&amp;x\n");
    EXPECT_EQ(qxe_stringByConvertingHTMLToPlainText("&amp;<p>x</p>", true), "&x\n");
    // Custom callbacks: every piece from the node block, filter by name.
    auto upper = [](const std::optional<std::string>& tag, bool isTag, const std::optional<std::string>& text,
                    const std::optional<std::string>&, bool) -> std::optional<std::string> {
        if (text) return "[" + *text + "]";
        if (isTag) return "<" + *tag + ">";
        return std::nullopt;
    };
    EXPECT_EQ(qxe_stringByConvertingHTMLNodeToString("a<i>b</i> <em>c</em>", upper,
                                                     [](const std::string& t) { return t == "em"; }),
              "[a][b]<i>");
}

TEST(NSStringHTML, TagSeparators) {
    struct Case {
        const char* in;
        const char* keep;
        const char* flat;
    } cases[] = {{"span", " ", " "}, {"li", "\n", " "}, {"  \t", "  \t", "  \t"}, {"", "", ""},
                 {" \n ", "\n", " "}, {"table", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(htmlTagToPlainTextValue(c.in, true), c.keep) << c.in;
        EXPECT_EQ(htmlTagToPlainTextValue(c.in, false), c.flat) << c.in;
    }
    EXPECT_TRUE(isWhitespace(""));
    EXPECT_FALSE(isWhitespace("\n"));
    EXPECT_TRUE(isNewlines("a\u2028"));
    EXPECT_EQ(removeWrap("a\nb\tc"), "ab\tc");
    EXPECT_EQ(removeWrap("a\tb\rc"), "ab\rc");
    EXPECT_EQ(GSCharters().size(), 3u);
    EXPECT_EQ(GSCharters()[2].size(), 52u);
}

TEST(NSStringHTML, EntityDecoding) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"&#x41;&#65;", "AA"},
        {"&#0;", "&#0;"},
        {"&#x110000;", "&#x110000;"},
        {"&#128512;", "\U0001F600"},
        {"&#xD800;", "\uFFFD"},
        {"&#57343;", "\uFFFD"},
        {"&AMP;", "&AMP;"},
        {"a & b", "a & b"},
        {"&#12345678901;", "&#12345678901;"},
        {"&eacute;&apos;&lt;", "é'<"},
        {"&amp;lt;", "&lt;"},
        {"&#xFFFF;", "&#xFFFF;"},
        {"&#12a;", "&#12a;"},
    };
    for (const auto& c : cases) EXPECT_EQ(stringByDecodingHTMLEntities(c.in), c.out) << c.in;
}

TEST(NSStringHTML, EntityEncoding) {
    EXPECT_EQ(stringByEncodingHTMLEntities("é"), "&eacute;");
    EXPECT_EQ(stringByEncodingHTMLEntities("中"), "&#20013;");
    // A character outside the basic plane is one reference, and comes back as itself.
    EXPECT_EQ(stringByEncodingHTMLEntities("\U0001F600"), "&#128512;");
    EXPECT_EQ(stringByEncodingHTMLEntities("a\U0001F600\u00E9b"), "a&#128512;&eacute;b");
    for (const char* text : {"\U0001F600", "x\U0001F4F0 y", "\U00020000\u4E2D"}) {
        EXPECT_EQ(stringByDecodingHTMLEntities(stringByEncodingHTMLEntities(text)), text);
        EXPECT_EQ(qx_decodeHTMLCharacterEntities(stringByEncodingHTMLEntities(text)), text);
    }
    // References to the two halves of a pair, as older encoders wrote them, make one character.
    EXPECT_EQ(stringByDecodingHTMLEntities("&#55357;&#56832;"), "\U0001F600");
    EXPECT_EQ(qx_decodeHTMLCharacterEntities("&#55357;&#56832;&#x1F600;"), "\U0001F600\U0001F600");
    EXPECT_EQ(stringByDecodingHTMLEntities("&#55357;x"), "\uFFFDx");
    EXPECT_EQ(stringByEncodingHTMLEntities("é<", true), "é&lt;");
    EXPECT_EQ(qxegtm_stringByEscapingForHTML("a\"'&"), "a&quot;&apos;&amp;");
    EXPECT_EQ(qxegtm_stringByEscapingForHTML(""), "");

    EXPECT_EQ(qx_decodeHTMLCharacterEntities("&nbsp;&copy;&amp;&#65;&#x42;&#xD800;"), "\u00A0\u00A9&AB\uFFFD");
    EXPECT_EQ(qx_decodeHTMLCharacterEntities("plain"), "plain");
    EXPECT_EQ(qx_encodeHTMLCharacterEntities("a<b>&"), "a&lt;b&gt;&amp;");
}

TEST(NSStringHTML, XMLAndOthers) {
    EXPECT_EQ(gtm_stringBySanitizingToXMLSpec("a\x01\tb\n\r\U0001F600"), "a\tb\n\r\U0001F600");
    EXPECT_EQ(gtm_stringBySanitizingAndEscapingForXML("<a & 'b'>"), "&lt;a &amp; &apos;b&apos;&gt;");
    EXPECT_EQ(gtm_stringBySanitizingToXMLSpec("\uFFFE"), "");
    EXPECT_EQ(xmlSimpleEscapeString("<'&'>"), "&lt;&#x27;&amp;&#x27;&gt;");
    EXPECT_EQ(xmlSimpleUnescapeString("&lt;&#x27;&amp;&gt;"), "<'&>");

    EXPECT_EQ(stringWithNewLinesAsBRs("a\r\nb\n\nc"), "a<br />b<br /><br />c");
    EXPECT_EQ(stringByRemovingNewLinesAndWhitespace("  a \n\t b  "), "a b");
    EXPECT_EQ(stringByLinkifyingURLs("see http://example.org/x?a=1&b=2 now"),
              "see <a href=\"http://example.org/x?a=1&b=2\" class=\"linkified\">http://example.org/x?a=1&b=2</a> now");
    EXPECT_EQ(stringByLinkifyingURLs("<a href=\"http://example.org\">"), "<a href=\"http://example.org\">");
}
