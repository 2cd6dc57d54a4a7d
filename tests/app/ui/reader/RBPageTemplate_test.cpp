// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/ui/reader/RBHtmlSanitizer.h"
#include "app/ui/reader/RBPageTemplate.h"
#include "app/ui/reader/RBReaderScheme.h"

using namespace lunvex::reader;

TEST(RBPageTemplate, TextAndLinkMarkersAreEscapedAndEmptyValuesClear) {
    const std::string page = "<t><#title#></t><s><#subtitle#></s><a href=\"<#url#>\"><#host#></a><#url#>";
    auto out = wcj_addTitle(page, std::string("<script>alert(1)</script>"));
    out = wcj_addSubTitle(out, std::string("A & B"));
    out = wcj_addURL(out, std::string("safarihttps://x.test/?a=\"1\"&b='2'"));
    out = wcj_addHost(out, std::nullopt);
    EXPECT_EQ(out,
              "<t>&lt;script&gt;alert(1)&lt;/script&gt;</t><s>A &amp; B</s>"
              "<a href=\"safarihttps://x.test/?a=&quot;1&quot;&amp;b=&#39;2&#39;\"></a>"
              "safarihttps://x.test/?a=&quot;1&quot;&amp;b=&#39;2&#39;");
    // A marker not in the text leaves it as it is; switches write 1 and 0.
    EXPECT_EQ(wcj_addTitle("plain", std::string("x")), "plain");
    EXPECT_EQ(wcj_setShowExpandButton("<#showExpandButton#>|<#showExpandButton#>", true), "1|1");
    EXPECT_EQ(wcj_setShowContentBeforeLine("<#showContentBeforeLine#>", false), "0");
    EXPECT_EQ(wcj_addExpandOrginal("<#展开原文#>/<#隐藏原文#>", std::nullopt, std::string("h")), "/");
    EXPECT_EQ(wcj_addExpandOrginal("<#展开原文#>/<#隐藏原文#>", std::string("e"), std::nullopt), "e/");
}

TEST(RBPageTemplate, ThemeColoursTakeOnlyColourTexts) {
    const pf::Dictionary vars{{"$main-bg-color", "#101010"},
                              {"$main-text-color", "rgba(1, 2, 3, 0.5)"},
                              {"$sub-text-color", "red;} body{display:none"}};
    auto out = wcj_makeSystemCSSStyle("<#bgColor#>|<#main-color#>|<#sub-color#>|<#main-tint-color#>", vars);
    EXPECT_EQ(out, "#101010|rgba(1, 2, 3, 0.5)|initial|initial");
}

TEST(RBPageTemplate, PlayListsWriteEscapedItemsAndEmptyListsClear) {
    const std::string page = "<#AplayerJs#>|<#AplayerCss#>|<#AplayerLoadJs#>";
    pf::Array list{pf::Dictionary{{"url", "https://a.test/one.mp3"}, {"name", "short"}, {"image", "https://a.test/c.png"}},
                   pf::Dictionary{{"url", "https://a.test/\"two</script>.mp3"}, {"name", "A longer name"}},
                   pf::Dictionary{{"url", "short"}}};
    EXPECT_EQ(wcj_addBodyAplayerJS(page, std::string("J"), std::nullopt, list),
              "J||[{ url:\"https://a.test/one.mp3\",cover:\"https://a.test/c.png\"}, "
              "{ url:\"https://a.test/\\\"two\\u003c/script>.mp3\",name:\"A longer name\"}]");
    EXPECT_EQ(wcj_addBodyDplayerJS("<#DplayerLoadJs#>", std::string("J"), std::string("C"), list).substr(0, 59),
              "[{ url:\"https://a.test/one.mp3\",pic:\"https://a.test/c.png\"}");
    EXPECT_EQ(wcj_addBodyAudioPlayList(page, pf::Array{}), "||''");
    EXPECT_EQ(wcj_addBodyAplayerJS(page, std::nullopt, std::nullopt, list), "||''");
}

TEST(RBPageTemplate, DetectorsFindCodeFencesAndMathematics) {
    struct Case {
        const char* text;
        bool fence, latex;
    } cases[] = {
        {"a ```code``` b", true, false},
        {"```\nmulti\nline\n```", true, false},
        {"<pre>x</pre>", false, false},
        {"(plain) (parentheses)", false, false},
        {"$$x^2$$ and $$y$$", false, true},
        {"inline \\(a+b\\) here", false, true},
        {"display \\[a\\] here", false, true},
        {"$$x\n$$", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wcj_hasPreAndIsMd(c.text, false), c.fence) << c.text;
        EXPECT_EQ(wcj_hasLatex(c.text), c.latex) << c.text;
    }
    EXPECT_TRUE(wcj_hasPreAndIsMd("<pre>x</pre>", true));
}

TEST(RBHtmlSanitizer, BodiesKeepTextAndLoseEverythingThatRuns) {
    const std::optional<std::string> base = std::string("https://news.test/a/b.html");
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"<p>Hello <b>world</b></p>", "<p>Hello <b>world</b></p>"},
        {"<img src=\"x.png\" onerror=\"alert(1)\">", "<img src=\"https://news.test/a/x.png\">"},
        {"<script>alert(1)</script><p>t</p>", "<p>t</p>"},
        {"<iframe src=\"https://e.test\"></iframe>x", "x"},
        {"<object data=\"x\"></object>z<embed src=\"y\">", "z"},
        {"<a href=\"javascript:alert(1)\">l</a>", "<a>l</a>"},
        {"<a href=\" JaVa\tScRiPt:alert(1)\">l</a>", "<a>l</a>"},
        {"<a href=\"//cdn.test/p\">l</a>", "<a href=\"https://cdn.test/p\">l</a>"},
        {"<a href=\"mailto:a@b.test\">m</a>", "<a href=\"mailto:a@b.test\">m</a>"},
        {"<img src=\"data:image/png;base64,AAAA\">", "<img src=\"data:image/png;base64,AAAA\">"},
        {"<img src=\"data:image/svg+xml;base64,AAAA\">", "<img>"},
        {"<a href=\"data:text/html,<script>x</script>\">d</a>", "<a>d</a>"},
        {"<custom-tag><i>kept</i></custom-tag>", "<i>kept</i>"},
        {"<svg><script>x</script></svg>after", "after"},
        {"<div style=\"background:url(javascript:x)\" class=\"c\">s</div>", "<div class=\"c\">s</div>"},
        {"<!-- note --><p onclick=\"x()\" title=\"t\">p</p>", "<p title=\"t\">p</p>"},
        {"<form action=\"https://e.test\"><input name=a></form>done", "done"},
    };
    for (const auto& c : cases) EXPECT_EQ(RBHtmlSanitizer::sanitize(c.in, base), c.out) << c.in;
    // Without a web address to resolve against, relative addresses go.
    EXPECT_EQ(RBHtmlSanitizer::sanitize("<img src=\"x.png\">", std::nullopt), "<img>");
    EXPECT_EQ(RBHtmlSanitizer::sanitize("", base), "");
}

TEST(RBHtmlSanitizer, SchemesAreReadAsTheBrowserWould) {
    EXPECT_EQ(RBHtmlSanitizer::schemeOf("HTTPS://x"), "https");
    EXPECT_EQ(RBHtmlSanitizer::schemeOf("java\nscript:x"), "javascript");
    EXPECT_EQ(RBHtmlSanitizer::schemeOf("/path:with/colon"), "");
    EXPECT_EQ(RBHtmlSanitizer::schemeOf("a/b:c"), "");
    EXPECT_TRUE(RBHtmlSanitizer::isWebAddress("http://x.test"));
    EXPECT_FALSE(RBHtmlSanitizer::isWebAddress("ftp://x.test"));
    EXPECT_FALSE(RBHtmlSanitizer::isWebAddress("http:x"));
}

TEST(RBReaderScheme, ServesItsOwnFilesAndNothingElse) {
    auto page = RBReaderScheme::resourceFor("readerlunvex://app/js/wcreader.js");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->second, "application/javascript");
    EXPECT_NE(page->first.toString().find("app_addExtractContent"), std::string::npos);
    EXPECT_FALSE(RBReaderScheme::resourceFor("readerlunvex://app/js/../templete/wctemplete.html"));
    EXPECT_FALSE(RBReaderScheme::resourceFor("readerlunvex://app/templete/wctemplete.html"));
    EXPECT_FALSE(RBReaderScheme::resourceFor("readerlunvex://other/js/wcreader.js"));
    EXPECT_FALSE(RBReaderScheme::resourceFor("readerlunvex://app/lib/%2e%2e/etc/passwd"));
    EXPECT_FALSE(RBReaderScheme::resourceFor("readerlunvex://app/lib/nothing.js"));
    // The packaged libraries, when installed.
    if (auto hl = RBReaderScheme::resourceFor("readerlunvex://app/lib/highlight.js")) {
        EXPECT_NE(hl->first.toString().find("hljs"), std::string::npos);
    }
}

TEST(RBPageTemplate, TheShippedTemplateCarriesEveryMarkerAndAStrictPolicy) {
    auto t = WebPageHtmlTemplate();
    ASSERT_TRUE(t);
    for (const char* marker : {"<#title#>", "<#subtitle#>", "<#html#>", "<#extracthtml#>", "<#url#>", "<#bUrl#>",
                               "<#host#>", "<#commenturl#>", "<#bgColor#>", "<#showExpandButton#>", "<#AplayerLoadJs#>",
                               "<#DplayerLoadJs#>", "<#highlight#>", "<#latex#>", "ywmdb"})
        EXPECT_NE(t->find(marker), std::string::npos) << marker;
    EXPECT_NE(t->find("script-src readerlunvex:;"), std::string::npos);
    EXPECT_NE(t->find("--bg-color"), std::string::npos);
}
