// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "app/feeds/model/QXEOPMLOutline.h"

using namespace lunvex;

namespace {
// The first element of a one-element document.
pf::xml::ElementPtr element(const std::string& xml) {
    auto doc = pf::xml::Document::parse(xml, pf::xml::ParseOptions{});
    return doc ? doc->rootElement() : nullptr;
}
OptText attr(const pf::xml::ElementPtr& e, const char* name) { return e->attributeValue(name); }
}  // namespace

TEST(QXEOPMLOutlineRead, IntervalAndItemMaxRules) {
    struct Case {
        const char* interval;
        const char* itemMax;
        std::int64_t wantInterval, wantItemMax;
    };
    const Case cases[] = {
        {" 30 ", "20abc", 30, 20}, {"12.9", "0", 12, 0},   {"0.5", "-3", 0, 0},
        {"-5", " 7 ", 0, 7},       {"letters", "x", 0, 0}, {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        std::string xml = std::string("<outline text='t' interval='") + c.interval + "' itemMax='" + c.itemMax + "'/>";
        auto o = QXEOPMLOutline::initWithElement(element(xml));
        ASSERT_TRUE(o) << xml;
        EXPECT_EQ(o->interval, c.wantInterval) << xml;
        EXPECT_EQ(o->itemMax, c.wantItemMax) << xml;
    }
}

TEST(QXEOPMLOutlineRead, FolderOrFeed) {
    struct Case {
        const char* xml;
        bool valid, node, fold;
    };
    const Case cases[] = {
        {"<outline title='A'/>", false, false, false},
        {"<outline title='AB'/>", true, false, true},
        {"<outline text='A'/>", true, false, true},
        {"<outline text='A' xmlUrl='ftp://feeds.example/rss'/>", true, false, true},
        {"<outline xmlUrl='https://feeds.example/rss'/>", true, true, false},
        {"<outline xmlUrl='HTTP://feeds.example/rss' text='x'/>", true, true, false},
        {"<outline xmlUrl='http:/'/>", false, false, false},
        {"<outline TEXT='case matters'/>", false, false, false},
    };
    for (const Case& c : cases) {
        auto o = QXEOPMLOutline::initWithElement(element(c.xml));
        EXPECT_EQ(o != nullptr, c.valid) << c.xml;
        if (!o) continue;
        EXPECT_EQ(o->isNode(), c.node) << c.xml;
        EXPECT_EQ(o->isFold(), c.fold) << c.xml;
        ASSERT_TRUE(o->subOutlines);
    }
}

TEST(QXEOPMLOutlineRead, BlockSeesParentsFirstAndDroppedChildren) {
    auto root = element(
        "<outline text='Folder'><outline xmlUrl='http://a.example/rss' text='A'/>"
        "<outline title='B'/><outline text='Sub'><outline text='Deep'/></outline></outline>");
    std::vector<std::pair<std::int64_t, std::string>> seen;
    auto o = QXEOPMLOutline::initWithElement(root, 0, [&](std::int64_t depth, const QXEOPMLOutlinePtr& item) {
        seen.emplace_back(depth, item->text.value_or(item->title.value_or("")));
    });
    ASSERT_TRUE(o);
    std::vector<std::pair<std::int64_t, std::string>> want{{0, "Folder"}, {1, "A"}, {1, "B"}, {1, "Sub"}, {2, "Deep"}};
    EXPECT_EQ(seen, want);
    ASSERT_EQ(o->subOutlines->size(), 2u);  // the one-character title is dropped
}

TEST(QXEOPMLOutlineWrite, FeedAndFolderForms) {
    auto feed = QXEOPMLOutline::make();
    feed->title = "Title";
    feed->xmlUrl = "http://a.example/rss";
    feed->subOutlines = std::vector<QXEOPMLOutlinePtr>{QXEOPMLOutline::make()};
    (*feed->subOutlines)[0]->text = "child";
    auto e = feed->createOutlineXMLElement();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name(), "outline");
    EXPECT_EQ(attr(e, "type"), "rss");
    EXPECT_EQ(attr(e, "title"), "Title");
    EXPECT_FALSE(attr(e, "text"));
    EXPECT_FALSE(attr(e, "interval"));
    EXPECT_EQ(e->childCount(), 0u);

    feed->type = "";
    feed->interval = 15;
    e = feed->createOutlineXMLElement();
    EXPECT_EQ(attr(e, "type"), "");
    EXPECT_EQ(attr(e, "interval"), "15");

    auto folder = QXEOPMLOutline::make();
    folder->title = "Folder";
    folder->subOutlines = std::vector<QXEOPMLOutlinePtr>{feed, QXEOPMLOutline::make()};
    e = folder->createOutlineXMLElement();
    ASSERT_TRUE(e);
    EXPECT_EQ(attr(e, "text"), "Folder");
    EXPECT_FALSE(attr(e, "title"));
    EXPECT_EQ(e->elementsForName("outline").size(), 1u);  // the empty child writes nothing

    EXPECT_FALSE(QXEOPMLOutline::make()->createOutlineXMLElement());

    // What was written reads back.
    auto back = QXEOPMLOutline::initWithElement(e);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->subOutlines->size(), 1u);
    EXPECT_EQ((*back->subOutlines)[0]->interval, 15);
}

TEST(QXEOPMLOutlineLimits, DeepFilesAreRefused) {
    std::string xml = "<?xml version='1.0'?><opml version='2.0'><body>";
    for (int i = 0; i < 10000; ++i) xml += "<outline text='n'>";
    for (int i = 0; i < 10000; ++i) xml += "</outline>";
    xml += "</body></opml>";
    std::optional<pf::Error> err;
    auto outlines = readOPMLOutlines(pf::Data(std::string_view(xml)), nullptr, &err);
    EXPECT_FALSE(outlines);
    EXPECT_TRUE(err);

    // A tree built in memory, past the parser's own limits, meets our cap.
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr top = xmlNewDocNode(doc, nullptr, BAD_CAST "outline", nullptr);
    xmlDocSetRootElement(doc, top);
    xmlNodePtr cur = top;
    for (int i = 0; i < 10000; ++i) {
        xmlNodePtr n = xmlNewDocNode(doc, nullptr, BAD_CAST "outline", nullptr);
        xmlNewProp(n, BAD_CAST "text", BAD_CAST "n");
        xmlAddChild(cur, n);
        cur = n;
    }
    xmlNewProp(top, BAD_CAST "text", BAD_CAST "top");
    auto document = pf::xml::Document::adopt(doc);
    err.reset();
    int calls = 0;
    auto o = QXEOPMLOutline::initWithElement(document->rootElement(), 0,
                                             [&](std::int64_t, const QXEOPMLOutlinePtr&) { ++calls; }, &err);
    EXPECT_FALSE(o);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->domain, kQXEOPMLOutlineErrorDomain);
    EXPECT_EQ(err->code, kQXEOPMLOutlineTooDeep);
    EXPECT_LE(calls, kQXEOPMLMaxDepth + 1);

    // At the cap itself the file still reads.
    std::string ok = "<opml><body>";
    for (int i = 0; i <= kQXEOPMLMaxDepth; ++i) ok += "<outline text='n'>";
    for (int i = 0; i <= kQXEOPMLMaxDepth; ++i) ok += "</outline>";
    ok += "</body></opml>";
    auto fine = readOPMLOutlines(pf::Data(std::string_view(ok)), nullptr);
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->size(), 1u);
}

TEST(QXEOPMLOutlineLimits, ExternalEntitiesAreNotLoaded) {
    std::string xml =
        "<?xml version='1.0'?><!DOCTYPE opml [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>"
        "<opml><body><outline text='&x;A'/></body></opml>";
    auto outlines = readOPMLOutlines(pf::Data(std::string_view(xml)), nullptr);
    if (outlines && !outlines->empty()) {
        EXPECT_EQ((*outlines)[0]->text.value_or("").find("root:"), std::string::npos);
    }
}

TEST(QXEOPMLOutlineLimits, TooManyOutlinesAreRefused) {
    std::string xml = "<opml><body>";
    xml.reserve(static_cast<std::size_t>(kQXEOPMLMaxOutlines) * 20);
    for (std::int64_t i = 0; i <= kQXEOPMLMaxOutlines; ++i) xml += "<outline text='n'/>";
    xml += "</body></opml>";
    std::optional<pf::Error> err;
    EXPECT_FALSE(readOPMLOutlines(pf::Data(std::string_view(xml)), nullptr, &err));
    ASSERT_TRUE(err);
    EXPECT_EQ(err->code, kQXEOPMLOutlineTooMany);
}
