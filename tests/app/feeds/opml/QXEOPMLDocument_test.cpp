// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <fstream>

#include "app/feeds/opml/QXEOPMLBuilder.h"
#include "app/feeds/opml/QXEOPMLDocument.h"
#include "app/feeds/opml/QXEOPMLUtils.h"
#include "TestSupport.h"

using namespace lunvex;

namespace {
std::string writeOPMLFile(const std::string& name, const std::string& bytes) {
    auto path = (lunvex::test::makeTempDir("opml") / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

QXEOPMLOutlinePtr feed(const std::string& title, const std::string& url) {
    auto o = QXEOPMLOutline::make();
    o->title = title;
    o->text = title;
    o->xmlUrl = url;
    return o;
}

QXEOPMLOutlinePtr folder(const std::string& text, std::vector<QXEOPMLOutlinePtr> children) {
    auto o = QXEOPMLOutline::make();
    o->text = text;
    o->subOutlines = std::move(children);
    return o;
}

// "folder(child child)" or "feed<url>" for comparing trees.
std::string shape(const QXEOPMLOutlinePtr& o) {
    if (o->isNode()) return o->title.value_or("") + "<" + *o->xmlUrl + ">";
    std::string s = o->text.value_or("") + "(";
    if (o->subOutlines)
        for (const auto& c : *o->subOutlines) s += shape(c) + " ";
    return s + ")";
}

std::string shapes(const std::vector<QXEOPMLOutlinePtr>& list) {
    std::string s;
    for (const auto& o : list) s += shape(o) + "; ";
    return s;
}

QXEOPMLDocumentPtr load(const std::string& xml, bool* ok = nullptr, std::optional<pf::Error>* error = nullptr) {
    auto doc = QXEOPMLDocument::initWithFileURL("/tmp/in.opml");
    bool r = doc->loadFromContents(pf::Data(xml), "opml", error);
    if (ok) *ok = r;
    return doc;
}
}  // namespace

TEST(QXEOPMLDocument, SavedFileReadsBackWithSameFoldersAndFeeds) {
    auto path = writeOPMLFile("export.opml", "");
    auto out = QXEOPMLDocument::initWithFileURL(path);
    out->outlines = {
        feed("Top", "https://example.org/top.xml"),
        folder("News", {feed("A", "http://a.example/rss"),
                        folder("Deep", {folder("Deeper", {feed("B", "https://b.example/feed?x=1&y=2")})})}),
        folder("", {}),  // invalid: left out
    };
    bool saved = false;
    out->saveToURL(path, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);

    auto in = QXEOPMLDocument::initWithFileURL("file://" + path);
    bool opened = false;
    in->openWithCompletionHandler([&](bool ok) { opened = ok; });
    ASSERT_TRUE(opened);
    EXPECT_EQ(shapes(in->outlines),
              "Top<https://example.org/top.xml>; News(A<http://a.example/rss> Deep(Deeper(B<https://b.example/feed?x=1&y=2> ) ) ); ");
    EXPECT_EQ(in->outHeader->fromFileUrlName, "export.opml");
    EXPECT_EQ(in->outHeader->head->title, kQXEOPMLDefaultExportTitle);
    EXPECT_EQ(in->outHeader->head->createdBy, kQXEOPMLCreatedBy);
    ASSERT_TRUE(in->outHeader->head->dateCreated);
    EXPECT_NE(in->outHeader->head->dateCreated->find("GMT"), std::string::npos);
}

TEST(QXEOPMLDocument, ExportShape) {
    auto doc = QXEOPMLDocument::initWithFileURL("/tmp/x.opml");
    auto header = QXEOPMLFileOutHeader::initWithTilte(std::string("Mine"));
    header->head->link = "https://not.written/";
    doc->setExportOutlineHeader(header);
    doc->addOutlineWithText(std::string("n"), std::string("n"), std::string("atom"), std::string("https://x.example/a"),
                            std::string("https://x.example/"), std::nullopt, std::nullopt, 30);
    doc->addOutlineWithText(std::string("m"), std::nullopt, std::nullopt, std::string("https://x.example/b"),
                            std::nullopt, std::nullopt, std::string("https://x.example/i.png"), -1);
    pf::Data bytes = doc->contentsForType("opml");
    std::string text(bytes.view());
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"1.1\"><head><title>Mine</title>", 0), 0u)
        << text;
    EXPECT_EQ(text.find('\n', 40), std::string::npos) << "everything after the declaration is on one line";
    EXPECT_EQ(text.find("/>"), std::string::npos) << "no empty-element tags";
    EXPECT_EQ(text.find("not.written"), std::string::npos);
    EXPECT_NE(text.find("<outline title=\"n\" text=\"n\" type=\"atom\" xmlUrl=\"https://x.example/a\" "
                        "htmlUrl=\"https://x.example/\" interval=\"30\"></outline>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<outline text=\"m\" type=\"rss\" xmlUrl=\"https://x.example/b\" ex_icon=\"https://x.example/i.png\">"),
              std::string::npos);
    EXPECT_EQ(doc->content, text);

    auto empty = QXEOPMLDocument::initWithFileURL("/tmp/y.opml");
    empty->addOutlineWithText(std::string(""), std::string("x"), std::nullopt, std::string("ftp:"), std::nullopt,
                              std::nullopt, std::nullopt, 0);
    std::string t(empty->contentsForType("").view());
    EXPECT_NE(t.find("<head>"), std::string::npos);
    EXPECT_EQ(t.find("<body"), std::string::npos) << t;
    EXPECT_NE(t.find("<title>RSS Zaraza Lunvex Export</title>"), std::string::npos);
}

TEST(QXEOPMLDocument, TitlesAndUrlsAreEscapedAndRoundTrip) {
    const std::string title = "Tom & Jerry <b>\"quoted\"</b> 'apos' \xE4\xB8\xAD";
    const std::string url = "https://example.org/feed?a=1&b=<2>&c=\"3\"";
    auto doc = QXEOPMLDocument::initWithFileURL("/tmp/e.opml");
    doc->setExportOutlineHeader(QXEOPMLFileOutHeader::initWithTilte(title));
    doc->outlines = {feed(title, url), folder(title, {feed("inner", url)})};
    std::string text(doc->contentsForType("").view());
    EXPECT_NE(text.find("&amp;"), std::string::npos);
    EXPECT_NE(text.find("&lt;"), std::string::npos);
    EXPECT_NE(text.find("&quot;"), std::string::npos);
    EXPECT_NE(text.find("\xE4\xB8\xAD"), std::string::npos) << "non-ASCII stays as itself";
    EXPECT_EQ(text.find("<b>"), std::string::npos);

    bool ok = false;
    auto back = load(text, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back->outHeader->head->title, title);
    ASSERT_EQ(back->outlines.size(), 2u);
    EXPECT_EQ(back->outlines[0]->title, title);
    EXPECT_EQ(back->outlines[0]->xmlUrl, url);
    EXPECT_EQ(back->outlines[1]->text, title);
    EXPECT_EQ((*back->outlines[1]->subOutlines)[0]->xmlUrl, url);
}

TEST(QXEOPMLDocument, ExternalEntitiesAreNeitherLoadedNorExpanded) {
    auto secret = writeOPMLFile("secret.txt", "SECRET-TOKEN");
    const std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE opml [\n"
                            "<!ENTITY file SYSTEM \"file://" + secret + "\">\n"
                            "<!ENTITY net SYSTEM \"http://127.0.0.1:9/x\">\n"
                            "<!ENTITY % pe SYSTEM \"file://" + secret + "\"> %pe;\n]>\n"
                            "<opml version=\"1.1\"><head><title>&file;&net;</title></head><body>"
                            "<outline text=\"x&file;\" title=\"t\"/><outline text=\"&net;\" title=\"net\"/>"
                            "</body></opml>";
    auto path = writeOPMLFile("xxe.opml", xml);
    auto doc = QXEOPMLDocument::initWithFileURL(path);
    bool opened = false;
    doc->openWithCompletionHandler([&](bool ok) { opened = ok; });
    ASSERT_TRUE(opened);
    {
        EXPECT_EQ(doc->outlines.size(), 2u);
        std::string all = doc->content + doc->outHeader->head->title.value_or("");
        for (const auto& o : doc->outlines) all += o->text.value_or("") + o->title.value_or("");
        EXPECT_EQ(all.find("SECRET-TOKEN"), std::string::npos);
        if (doc->xmlDocument) {
            EXPECT_EQ(doc->xmlDocument->XMLStringWithDeclaration().find("SECRET-TOKEN"), std::string::npos);
        }
    }
    // The one-call reader takes another parse path.
    std::string seen;
    QXEOPMLUtils::OPMLUtilsParserOPMLFileUrl(path, nullptr,
                                             [&](auto&, auto, auto, const QXEOPMLOutlinePtr& o, auto&, bool) {
                                                 if (o) seen += o->text.value_or("") + o->title.value_or("");
                                             });
    EXPECT_EQ(seen.find("SECRET-TOKEN"), std::string::npos);
}

TEST(QXEOPMLDocument, ReadingRules) {
    bool ok = false;
    auto doc = load("<opml><head><title>  Spaced\n</title><ownerName> me </ownerName><description>d</description></head>"
                    "<body><outline text=\"\" title=\"x\"/><outline text=\"\" title=\"xy\"/>"
                    "<outline title=\"f\" xmlUrl=\"ftp://example.org/feed\"/><outline xmlUrl=\"http:/\" text=\"s\"/>"
                    "<outline text=\"feed\" xmlUrl=\"https://e.example/r\"><outline text=\"child\"/></outline>"
                    "</body></opml>",
                    &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(doc->outHeader->head->title, "Spaced");
    EXPECT_EQ(doc->outHeader->head->ownerName, "me");
    EXPECT_EQ(doc->outHeader->head->desc, "d");
    EXPECT_EQ(doc->outHeader->fromFileType, "opml");
    ASSERT_EQ(doc->outlines.size(), 3u);  // "x" dropped, the ftp one has a one-letter title
    EXPECT_EQ(doc->outlines[0]->title, "xy");
    EXPECT_TRUE(doc->outlines[0]->isFold());
    EXPECT_FALSE(doc->outlines[1]->isNode()) << "too short to be a feed";
    EXPECT_TRUE(doc->outlines[2]->isNode());

    // A feed that had children is written without them.
    auto out = QXEOPMLDocument::initWithFileURL("/tmp/o.opml");
    out->outlines = doc->outlines;
    EXPECT_EQ(std::string(out->contentsForType("").view()).find("child"), std::string::npos);

    // Not OPML but well formed: opens empty.
    auto other = load("<rss><channel/></rss>", &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(other->outlines.empty());
    EXPECT_FALSE(other->outHeader->head->title);
}

TEST(QXEOPMLDocument, DeclaredEncodingIsReadWhenBytesAreNotUtf8) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><opml><body><outline text=\"Caf\xE9\"/></body></opml>";
    bool ok = false;
    auto doc = load(xml, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(doc->outlines.size(), 1u);
    EXPECT_EQ(doc->outlines[0]->text, "Caf\xC3\xA9");
    EXPECT_FALSE(doc->content.empty());
}

TEST(QXEOPMLDocument, CancelAndCustomParser) {
    const std::string xml = "<opml><body><outline text=\"a\"/><outline text=\"b\"/><outline text=\"c\"/></body></opml>";
    auto doc = QXEOPMLDocument::initWithFileURL("/tmp/c.opml");
    doc->setCancelBlock([](QXEOPMLDocument& d) { return d.outlines.size() == 1; });
    EXPECT_TRUE(doc->loadFromContents(pf::Data(xml), "opml"));
    EXPECT_EQ(doc->outlines.size(), 1u);
    EXPECT_TRUE(doc->canclled);

    auto cancelled = QXEOPMLDocument::initWithFileURL("/tmp/c.opml");
    cancelled->Cancel();
    EXPECT_TRUE(cancelled->loadFromContents(pf::Data(xml), "opml"));
    EXPECT_TRUE(cancelled->outlines.empty());

    auto custom = QXEOPMLDocument::initWithFileURL("/tmp/c.opml");
    custom->setCustomParserOutline([](const pf::xml::ElementPtr& e) -> QXEOPMLOutlinePtr {
        if (e->attributeValue("text") == "b") return nullptr;
        auto o = QXEOPMLOutline::make();
        o->text = "custom-" + e->attributeValue("text").value_or("");
        return o;
    });
    EXPECT_TRUE(custom->loadFromContents(pf::Data(xml), "opml"));
    ASSERT_EQ(custom->outlines.size(), 2u);
    EXPECT_EQ(custom->outlines[1]->text, "custom-c");
}

TEST(QXEOPMLDocument, BrokenFilesFailWithAnErrorAndDoNotCrash) {
    bool ok = true;
    std::optional<pf::Error> error;
    load("", &ok, &error);
    EXPECT_FALSE(ok);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, pf::xml::kErrorDomain);
    EXPECT_EQ(error->code, 0);

    error.reset();
    auto junk = load(std::string("\x01\x02 not xml at all \xff", 20), &ok, &error);
    EXPECT_FALSE(ok);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 1);
    EXPECT_TRUE(junk->outlines.empty());
    EXPECT_EQ(junk->outHeader->fromFileUrlName, "in.opml");

    // Truncated at every length: either refused with an error or read with
    // the parser's complaint kept on the tree.
    const std::string full = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><opml version=\"1.1\"><head><title>T\xC3\xA9</title>"
                             "</head><body><outline text=\"F\"><outline text=\"a\" xmlUrl=\"https://a.example/\"/>"
                             "</outline></body></opml>";
    for (std::size_t n = 1; n < full.size(); ++n) {
        error.reset();
        auto doc = load(full.substr(0, n), &ok, &error);
        if (ok)
            EXPECT_TRUE(doc->xmlDocument && doc->xmlDocument->docError) << n;
        else
            EXPECT_TRUE(error) << n;
    }

    std::optional<pf::Error> reported;
    bool finished = false;
    auto bad = writeOPMLFile("bad.opml", std::string("\x01\x02\x03", 3));
    QXEOPMLUtils::OPMLUtilsParserOPMLFileUrl(bad, nullptr, [&](auto&, auto count, auto, auto&, auto& e, bool f) {
        reported = e;
        finished = f;
        EXPECT_EQ(count, 0);
    });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(reported);
}

TEST(QXEOPMLDocument, NestingBeyondTheCapIsRefused) {
    std::string xml = "<opml><body>";
    for (int i = 0; i < 70; ++i) xml += "<outline text=\"n\">";
    for (int i = 0; i < 70; ++i) xml += "</outline>";
    xml += "</body></opml>";
    bool ok = true;
    std::optional<pf::Error> error;
    auto doc = load(xml, &ok, &error);
    EXPECT_FALSE(ok);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, kQXEOPMLOutlineErrorDomain);
    EXPECT_EQ(error->code, kQXEOPMLOutlineTooDeep);
    EXPECT_TRUE(doc->outlines.empty());
}

TEST(QXEOPMLUtils, ReportsEachTopLevelOutline) {
    auto path = writeOPMLFile("u.opml", "<opml><body><outline text=\"F\"><outline text=\"G\"><outline text=\"H\"/></outline>"
                                    "</outline><outline text=\"x\"/><outline text=\"\"/></body></opml>");
    std::vector<std::string> calls;
    std::vector<std::int64_t> depths;
    QXEOPMLUtils::OPMLUtilsParserOPMLFileUrl(
        path, [&](std::int64_t depth, const QXEOPMLOutlinePtr&) { depths.push_back(depth); },
        [&](auto& url, std::int64_t count, std::int64_t index, const QXEOPMLOutlinePtr& o, auto& e, bool finished) {
            EXPECT_EQ(url, path);
            EXPECT_FALSE(e);
            calls.push_back(std::to_string(count) + ":" + std::to_string(index) + ":" +
                            (o ? o->text.value_or("") : "-") + (finished ? ":end" : ""));
        });
    EXPECT_EQ(calls, (std::vector<std::string>{"3:0:F", "3:1:x", "3:2:-:end"}));
    EXPECT_EQ(depths, (std::vector<std::int64_t>{0, 1, 2, 0, 0}));

    int n = 0;
    QXEOPMLUtils::OPMLUtilsParserOPMLFileUrl(std::nullopt, nullptr, [&](auto& url, auto, auto, auto&, auto& e, bool f) {
        ++n;
        EXPECT_FALSE(url);
        EXPECT_FALSE(e);
        EXPECT_TRUE(f);
    });
    QXEOPMLUtils::OPMLUtilsParserOPMLFileUrl(path + ".missing", nullptr, [&](auto& url, auto, auto, auto&, auto& e, bool f) {
        ++n;
        EXPECT_TRUE(url);
        EXPECT_FALSE(e);
        EXPECT_TRUE(f);
    });
    EXPECT_EQ(n, 2);
}

TEST(QXEOPMLBuilder, HeaderAndOutlineElements) {
    QXEOPMLBuilder b(1.1f);
    EXPECT_EQ(b.root->attributeValue("version"), "1.1");
    b.addOutLineFolder("first", nullptr);  // body before head
    b.setHeaderTag("ownerId", std::nullopt);
    EXPECT_FALSE(b.getHeaderTagValue("ownerId"));
    b.setHeaderTag("ownerId", std::string("7"));
    b.setHeaderTag("ownerId", std::nullopt);
    EXPECT_EQ(b.getHeaderTagValue("ownerId"), "");
    QXEOPMLOutHeader h;
    h.title = "T";
    h.desc = "D";
    b.updateOuterHeader(h);
    auto f = b.addOutLineFolder("F", nullptr);
    b.addOutLine(std::string("t"), std::string("https://u/"), std::nullopt, std::string("i"), std::nullopt, f);
    EXPECT_FALSE(b.addOutLineObject(QXEOPMLOutline::make(), nullptr));
    std::string xml = b.outXML();
    EXPECT_NE(xml.find("<opml version=\"1.1\"><body><outline text=\"first\"></outline><outline text=\"F\">"
                       "<outline title=\"t\" xmlUrl=\"https://u/\" ex_icon=\"i\" type=\"rss\"></outline></outline></body><head>"
                       "<ownerId></ownerId><title>T</title><description>D</description><createdBy>"),
              std::string::npos)
        << xml;
    EXPECT_NE(b.outPrintXML().find("\n  <body>"), std::string::npos);
}
