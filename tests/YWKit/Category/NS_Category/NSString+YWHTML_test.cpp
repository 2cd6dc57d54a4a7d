// ctest-labels: unit
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+NodeText.h"
#include "YWKit/Category/NS_Category/NSString+YWHTML.h"

using namespace yw;

TEST(NSStringYWHTML, PipelineWithoutTablesBreaksOrFrames) {
    EXPECT_EQ(p_prepareHTML("<p>a\tb\nc  d</p>\u00A0<i>x</i>"), "<p>a b c d</p><i>x</i>");
}

TEST(NSStringYWHTML, TagRemovalIsByWholeNameAndCaseInsensitive) {
    EXPECT_EQ(removeTag("p", "<P class=x>a</p><pre>b</pre><param>"), "a<pre>b</pre><param>");
    EXPECT_EQ(removeTag("b", "<b>x</B><br><blockquote>q</blockquote>"), "x<br><blockquote>q</blockquote>");
    EXPECT_EQ(removeTag("a.b", "<axb>k</axb>"), "<axb>k</axb>");  // the name is literal
    EXPECT_EQ(p_prepareHTMLAndRemoveTags("<font>f</font><span>s</span>", {"font", "span"}), "fs");
}

TEST(NSStringYWHTML, TablesAndBreaks) {
    EXPECT_EQ(simplifyTablesInHtml("<table width=\"100\"><tr></tr></table>"), "<table idth=\"100\"><tr></tr></table>");
    EXPECT_EQ(simplifyTablesInHtml("<table width = \"100\">"), "<table width = \"100\">");
    EXPECT_EQ(removeExtraLineBreaksInHtml("<br><br><br><br><br>"), "<br><br><br>");
    EXPECT_EQ(removeExtraLineBreaksInHtml("a    b"), "a  b");
}

TEST(NSStringYWHTML, Frames) {
    EXPECT_EQ(disableIFrameForNonSupportedSrcInHtml("<iframe src=\"about:blank\"></iframe>"),
              "<iframe src=\"about:blank\"></iframe>");
    // Only the frame that was matched goes, not the text up to a later frame.
    EXPECT_EQ(disableIFrameForNonSupportedSrcInHtml(
                  "<iframe src=\"http://ads.example/x\"></iframe><p>keep</p><iframe src=\"about:blank\"></iframe>"),
              "<p>keep</p><iframe src=\"about:blank\"></iframe>");
    EXPECT_EQ(disableIFrameForNonSupportedSrcInHtml("<IFRAME SRC='http://ads.example/'></IFRAME>t"), "t");
    EXPECT_TRUE(shoudAllowURL("https://" + ywVideoHosts().firstService + "/embed/1"));
    EXPECT_FALSE(shoudAllowURL("http://ads.example/"));
    // The allow-list is exactly: about:blank, "file", the first service's host
    // anywhere in the source, the second service's player host itself.
    const std::string player = ywVideoHosts().secondServicePlayer;
    EXPECT_TRUE(shoudAllowURL("about:blank"));
    EXPECT_TRUE(shoudAllowURL("file"));
    EXPECT_TRUE(shoudAllowURL(player));
    for (const std::string& refused : {std::string("file:///etc/passwd"), std::string("file://localhost/home/u/.ssh/id_rsa"),
                                       "https://" + player + "/video/1", "//" + player + "/video/1",
                                       "http://" + player + ".evil.example/", std::string("")})
        EXPECT_FALSE(shoudAllowURL(refused)) << refused;
    EXPECT_EQ(disableIFrameForNonSupportedSrcInHtml("<p>a</p><iframe src=\"file:///etc/passwd\"></iframe><p>b</p>"),
              "<p>a</p><p>b</p>");
    EXPECT_EQ(extendYouTubeSupportInHtml("<object><param src=\"http://h/v/abc\"></object>"),
              "<iframe src=\"http://" + ywVideoHosts().firstService + "/embed/abc\" frameborder=\"0\" allowfullscreen></iframe>");
}

TEST(NSStringYWHTML, TextOperations) {
    std::int64_t v = 0;
    EXPECT_TRUE(p_scanToUint64("id: -42x7", &v));
    EXPECT_EQ(v, 42);
    EXPECT_FALSE(p_scanToUint64("letters", &v));
    EXPECT_TRUE(p_scanToUint64("99999999999999999999999", &v));
    EXPECT_EQ(v, INT64_MAX);
    EXPECT_TRUE(p_scanToUint64("7", nullptr));
    EXPECT_EQ(standPlainText("  a \n\n b ", true), "        a\n        b");
    EXPECT_TRUE(shouldAddWrap("BR"));
    EXPECT_TRUE(shouldAddWrap("Div"));
    EXPECT_FALSE(shouldAddWrap("wbr"));
    EXPECT_TRUE(ywShouldAddWrap("wbr"));
    EXPECT_TRUE(p_isOnlyNumber(""));
    EXPECT_FALSE(p_isOnlyNumber("-1"));
    EXPECT_TRUE(p_isOnlySignedNumber("-1"));
    EXPECT_TRUE(p_isEqualToNOCASEString("AbC", std::string("aBc")));
    EXPECT_FALSE(p_isEqualToNOCASEString("a", std::nullopt));
    EXPECT_EQ(ywStringFilterAb("a&#13;b"), "ab");
    EXPECT_EQ(yw_stringByTrimming("\u3000 a b\n"), "a b");
    EXPECT_EQ(p_filterControlString("\x01 a\r\n \x02"), "a");
    EXPECT_EQ(p_filterControlString(" \x01a "), "\x01a");
    EXPECT_EQ(p_filterAllWarningString("\n a \t"), "a");
}
