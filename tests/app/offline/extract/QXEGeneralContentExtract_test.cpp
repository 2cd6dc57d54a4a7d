// ctest-labels: unit
#include "app/offline/extract/QXEGeneralContentExtract.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "YWKit/HTML/YWHTMLDocument.h"
#include "app/offline/extract/QXEGceDensity.h"
#include "foundation/text/Utf16.h"
#include "TestSupport.h"

namespace lunvex {
namespace {

std::string readFixture(const std::string& name) {
    std::ifstream in(test::sourceDir() / "tests/app/offline/fixtures" / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

QXExtractResult extractPage(const std::string& html, const std::string& url, const char* charset = nullptr) {
    std::shared_ptr<yw::YWHTMLDocument> doc;
    if (charset)
        doc = yw::YWHTMLDocument::initWithData(pf::Data(std::string_view(html)), url, charset,
                                               yw::YWHTMLDocument::OptionsMask());
    else
        doc = yw::YWHTMLDocument::initWithHTMLString(html);
    EXPECT_TRUE(doc);
    QXEGeneralContentExtract extract(doc, pf::URL::parse(url));
    return extract.parser();
}

struct PageCase {
    const char* name;
    const char* file;
    const char* charset;
    std::vector<std::string> present;
    std::vector<std::string> absent;
    std::vector<std::string> images;
};

TEST(GeneralExtractionPages, FindsTheArticleAndDropsTheBoilerplate) {
    const std::vector<PageCase> cases = {
        {"news article", "news_article.html", nullptr,
         {"voted eleven to two", "Work on the foundations is due to begin in March"},
         {"Most read", "Related stories", "Share on social", "Finally! This should", "All rights reserved", "Sport"},
         {"https://news.example.com/media/2026/bridge-render.jpg"}},
        {"blog post with code", "blog_post.html", nullptr,
         {"clang++ -ftime-trace", "measure before guessing", "forward declaration"},
         {"3 responses", "Powered by", "Archive"},
         {}},
        {"GBK news page", "gbk_news.html", "GBK",
         {"海堤加固工程", "城市防灾体系建设"},
         {"热门推荐", "版权所有", "首页"},
         {}},
        {"many short paragraphs with images", "short_paragraphs.html", nullptr,
         {"We set off early.", "Home before dark"},
         {"Privacy"},
         {"https://img.example.org/hills/01.jpg", "https://img.example.org/hills/02.jpg",
          "https://news.example.com/hills/03.jpg"}},
        {"video player block", "video_player.html", nullptr,
         {"mp3_player_area", "tall ships", "fireworks over the water"},
         {"property of their owners"},
         {}},
    };
    for (const auto& c : cases) {
        const auto result = extractPage(readFixture(c.file), "https://news.example.com/story/1", c.charset);
        ASSERT_TRUE(result.html) << c.name;
        ASSERT_TRUE(result.text) << c.name;
        for (const auto& p : c.present) {
            EXPECT_NE(result.html->find(p), std::string::npos) << c.name << ": html lacks " << p;
        }
        for (const auto& a : c.absent) {
            EXPECT_EQ(result.html->find(a), std::string::npos) << c.name << ": html keeps " << a;
            EXPECT_EQ(result.text->find(a), std::string::npos) << c.name << ": text keeps " << a;
        }
        if (!c.images.empty()) {
            EXPECT_EQ(result.imgs, c.images) << c.name;
        }
        for (const auto& image : result.imgs) EXPECT_EQ(image.rfind("http", 0), 0u) << c.name << ": " << image;
    }
}

TEST(GeneralExtractionPages, AListingPageGivesOnlyItsLinkList) {
    // Nothing but links scores a density of 0; the menu and the pager are gone.
    const auto result = extractPage(readFixture("listing_page.html"), "https://news.example.com/news");
    ASSERT_TRUE(result.html);
    EXPECT_EQ(result.html->rfind("<ul class=\"list\">", 0), 0u);
    for (const char* gone : {"Home", "Next", "?page=2"}) EXPECT_EQ(result.html->find(gone), std::string::npos) << gone;
    EXPECT_TRUE(result.imgs.empty());
}

TEST(GeneralExtractionPages, ThePlayerBlockComesFirstAndIsNoCandidate) {
    const auto result = extractPage(readFixture("video_player.html"), "https://news.example.com/v");
    ASSERT_TRUE(result.html);
    EXPECT_EQ(result.html->find("<div id=\"mp3_player_area\">"), 0u);
    // The player's audio is gone from the tree, so only the video's source remains an image.
    EXPECT_EQ(result.imgs, std::vector<std::string>{"https://cdn.example.org/video/festival.mp4"});
}

TEST(GeneralExtractionImages, AddressesAreMadeAbsolute) {
    const auto base = pf::URL::parse("https://news.example.com/a/b.html");
    struct Case {
        const char* src;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"//cdn.example.org/x.jpg", "https://cdn.example.org/x.jpg"},
        {"://cdn.example.org/x.jpg", "https://cdn.example.org/x.jpg"},
        {"http://other.example.org/y.png", "http://other.example.org/y.png"},
        {"/pic.jpg", "https://news.example.com/pic.jpg"},
        {"pic.jpg", "https://news.example.com/a/pic.jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(QXEGeneralContentExtract::handleImageUrl(c.src, base), c.expected) << c.src;
    EXPECT_EQ(QXEGeneralContentExtract::handleImageUrl("/pic.jpg", std::nullopt), std::nullopt);
    EXPECT_EQ(QXEGeneralContentExtract::handleImageUrl("//cdn.example.org/x.jpg", std::nullopt),
              "http://cdn.example.org/x.jpg");
}

TEST(GeneralExtractionMeasure, MediaWeightFollowsTheAddressWords) {
    struct Case {
        const char* src;
        std::int64_t weight;
    };
    const std::vector<Case> cases = {
        {"/img/logo.png", -2}, {"/video/a.jpg", 1}, {"/video/logo.jpg", -1}, {"/advert/x.jpg", -2}, {"/p/x.jpg", 0}};
    for (const auto& c : cases) {
        auto doc = yw::YWHTMLDocument::initWithHTMLString(std::string("<html><body><div><p>Some words here.</p><img src=\"") +
                                                          c.src + "\"></div></body></html>");
        QXEGeneralContentExtract extract(doc, pf::URL::parse("https://e.example.com/"));
        auto div = doc->nodeForXPath("//div");
        auto d = extract.ready_calc_text_density(div);
        ASSERT_TRUE(d) << c.src;
        EXPECT_EQ(d->pcWt.pcWeights, c.weight) << c.src;
        EXPECT_EQ(d->pcWt.pcNNumber, 1) << c.src;
    }
}

TEST(GeneralExtractionMeasure, NodesInsideABlockquoteAreNoCandidates) {
    auto doc = yw::YWHTMLDocument::initWithHTMLString(
        "<html><body><div><p>Outer text that is long enough.</p><blockquote><p>Quoted words.</p></blockquote></div>"
        "</body></html>");
    QXEGeneralContentExtract extract(doc, pf::URL::parse("https://e.example.com/"));
    EXPECT_FALSE(extract.ready_calc_text_density(doc->nodeForXPath("//blockquote")));
    EXPECT_FALSE(extract.ready_calc_text_density(doc->nodeForXPath("//blockquote/p")));
    auto outer = extract.ready_calc_text_density(doc->nodeForXPath("//div"));
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->unlikeInfo.ltgi, 1);
    EXPECT_EQ(outer->unlikeInfo.lti, 13);
}

TEST(GeneralExtractionMeasure, ASingleElementNodeAwayFromTheBodyIsRejected) {
    auto doc = yw::YWHTMLDocument::initWithHTMLString(
        "<html><body><div><section><span>deep words</span></section></div><p><b>top words</b></p></body></html>");
    QXEGeneralContentExtract extract(doc, pf::URL::parse("https://e.example.com/"));
    EXPECT_FALSE(extract.ready_calc_text_density(doc->nodeForXPath("//section")));
    EXPECT_TRUE(extract.ready_calc_text_density(doc->nodeForXPath("//body/p")));
}

// The numbers of the density record and the running deviation.
TEST(DensityArithmetic, SymbolDensityDensityAndDeviation) {
    struct SbdiCase {
        std::int64_t ti, lti, marks;
        float expected;
    };
    const std::vector<SbdiCase> sbdi = {{200, 40, 7, 20.f}, {200, 40, 9, 16.f}, {200, 240, 7, 1.f}};
    for (const auto& c : sbdi) {
        QXEGceDensity d;
        d.ti = c.ti;
        d.lti = c.lti;
        d.ti_text = std::string(static_cast<std::size_t>(c.marks), ',') + "abc";
        EXPECT_FLOAT_EQ(d.calc_sbdi(), c.expected) << c.marks;
    }
    struct DensityCase {
        std::int64_t highWeight;
        float expected;
    };
    for (const auto& c : std::vector<DensityCase>{{0, 73.333336f}, {1, 88.0f}}) {
        QXEGceDensity d;
        d.tgi = 12;
        d.ltgi = 3;
        d.lsub_tgi = 1;
        d.brNumber = 2;
        d.ti = 500;
        d.lti = 60;
        d.highWeight = c.highWeight;
        EXPECT_NEAR(d.calc_DENSITY(), c.expected, 0.01) << c.highWeight;
    }
    QXEGceDensity plain;
    plain.ti = 300;
    plain.tgi = 10;
    EXPECT_FLOAT_EQ(plain.calc_DENSITY(), 30.f);
    plain.highWeight = 1;
    EXPECT_FLOAT_EQ(plain.calc_DENSITY(), 36.f);

    QXEGceAcc two;
    two.addDateValue(2.0);
    two.addDateValue(4.0);
    EXPECT_DOUBLE_EQ(two.mean(), 3.0);
    EXPECT_DOUBLE_EQ(two.var(), 2.0);
    EXPECT_NEAR(two.stddev(), 1.4142, 1e-4);
    QXEGceAcc one;
    one.addDateValue(5.0);
    EXPECT_DOUBLE_EQ(one.var(), 1.0);
    EXPECT_DOUBLE_EQ(one.stddev(), 1.0);
}

TEST(DensityArithmetic, ScoresFollowTheDeviation) {
    QXEGceDensity d;
    d.density = 30;
    d.sbdi = 20;
    d.ptgi = 2;
    d.text_tag_count = 4;
    EXPECT_FLOAT_EQ(d.calc_score(1.0f), 0.f);
    EXPECT_LE(d.calc_score(0.5f), 0.f);
    EXPECT_GT(d.calc_score(4.0f), 0.f);
    QXEGceDensity none;
    none.score = 7;
    EXPECT_FLOAT_EQ(none.calc_score(4.0f), 0.f);
    EXPECT_FLOAT_EQ(none.score, 7.f);
}

TEST(DensityArithmetic, RejectionNeedsTheBodyLevel) {
    QXEGceDensity d;
    d.ti = 10;
    d.tgi = 1;
    EXPECT_TRUE(d.shouldInvalid());
    d.parentIsBody = true;
    EXPECT_FALSE(d.shouldInvalid());
}

}  // namespace
}  // namespace lunvex

namespace lunvex {
namespace {

std::int64_t xpathCount(const yw::YWHTMLNodePtr& node, const std::string& xpath) {
    auto list = node->nodesForXPath(xpath);
    return list ? static_cast<std::int64_t>(list->size()) : 0;
}

yw::YWHTMLNodeList xpathNodes(const yw::YWHTMLNodePtr& node, const std::string& xpath) {
    return node->nodesForXPath(xpath).value_or(yw::YWHTMLNodeList{});
}

// The measurement walks the tree itself; its counts must be those of the XPath forms.
TEST(GeneralExtractionMeasure, CountsEqualTheirXPathForms) {
    for (const char* file : {"news_article.html", "blog_post.html", "short_paragraphs.html", "video_player.html"}) {
        auto doc = yw::YWHTMLDocument::initWithHTMLString(readFixture(file));
        QXEGeneralContentExtract extract(doc, pf::URL::parse("https://news.example.com/s"));
        auto nodes = doc->nodesForXPath("//body//*");
        ASSERT_TRUE(nodes && !nodes->empty()) << file;
        int measured = 0;
        for (const auto& node : *nodes) {
            auto d = extract.ready_calc_text_density(node);
            if (!d) continue;
            ++measured;
            const std::string where = std::string(file) + " " + node->XPath();
            EXPECT_EQ(d->tgi, xpathCount(node, ".//*")) << where;
            EXPECT_EQ(d->brNumber, xpathCount(node, ".//br")) << where;
            EXPECT_EQ(d->ptgi, xpathCount(node, ".//p[string-length(text())>0]|.//p//*[string-length(text())>0] "))
                << where;
            EXPECT_EQ(d->ti_text, get_all_text_of_element(node)) << where;
            std::string byXPath;
            for (const auto& t : xpathNodes(node, ".//text()")) byXPath += t->jcTextValue();
            EXPECT_EQ(d->ti_text, byXPath) << where;
            if (d->text_tag_count > 1) {
                EXPECT_EQ(d->text_tag_count, xpathCount(node, ".//*//*[string-length(text())>0]")) << where;
            }
            std::int64_t links = 0, linkText = 0, linkSub = 0;
            for (const auto& a : xpathNodes(node, ".//a")) {
                ++links;
                std::string t;
                for (const auto& x : xpathNodes(a, ".//text()")) t += x->jcTextValue();
                linkText += pf::text::length(t);
                linkSub += xpathCount(a, ".//*[not(contains(name(),'p'))]");
            }
            std::int64_t media = 0, mediaSub = 0;
            for (const char* word : {"audio", "video", "source", "img", "svg"})
                for (const auto& m : xpathNodes(node, std::string(".//") + word)) {
                    ++media;
                    mediaSub += xpathCount(m, ".//*");
                }
            EXPECT_EQ(d->lti, linkText) << where;
            EXPECT_EQ(d->ltgi, links + media) << where;
            EXPECT_EQ(d->lsub_tgi, linkSub) << where;
            EXPECT_EQ(d->pcWt.pcNNumber, media) << where;
            EXPECT_EQ(d->pcWt.pcSubNNumber, mediaSub) << where;
            EXPECT_EQ(d->unlikeInfo.ltgi, xpathCount(node, ".//blockquote")) << where;
        }
        EXPECT_GT(measured, 3) << file;
    }
}

}  // namespace
}  // namespace lunvex
