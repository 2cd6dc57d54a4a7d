// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "app/feeds/model/QXEOPMLOutline.h"
#include "app/feeds/opml/RBOPMLAttributes.h"
#include "app/feeds/opml/RBOPMLDocument.h"
#include "app/feeds/opml/RBOPMLNotOPMLFileError.h"
#include "app/feeds/opml/RBSAXParser.h"

using namespace lunvex;

namespace {
// Writes every event as text; character data is joined until the next tag.
class SAXRecorder : public RBSAXParserDelegate {
public:
    std::string log, pending;
    std::string storeIn;  // element whose text is collected
    std::vector<std::optional<std::string>> collected;

    void flush() {
        if (!pending.empty()) log += "'" + pending + "'";
        pending.clear();
    }
    void saxParserXMLStartElement(RBSAXParser& p, const xmlChar* name, const xmlChar* prefix, const xmlChar*, int,
                                  const xmlChar**, int n, int, const xmlChar** attributes) override {
        flush();
        log += "<";
        if (prefix) log += std::string(reinterpret_cast<const char*>(prefix)) + ":";
        log += reinterpret_cast<const char*>(name);
        if (auto d = p.attributesDictionary(attributes, n))
            for (const auto& [k, v] : *d) log += " " + k + "=" + v.asString();
        log += ">";
        if (!storeIn.empty() && RBSAXEqualTags(name, storeIn.c_str())) p.beginStoringCharacters();
    }
    void saxParserXMLEndElement(RBSAXParser& p, const xmlChar* name, const xmlChar*, const xmlChar*) override {
        flush();
        log += "</" + std::string(reinterpret_cast<const char*>(name)) + ">";
        if (!storeIn.empty() && RBSAXEqualTags(name, storeIn.c_str())) collected.push_back(p.currentStringWithTrimmedWhitespace());
    }
    void saxParserXMLCharactersFound(RBSAXParser&, const xmlChar* ch, std::size_t n) override {
        pending.append(reinterpret_cast<const char*>(ch), n);
    }
    void saxParserDidReachEndOfDocument(RBSAXParser&) override {
        flush();
        log += "|end";
    }
};

// A small OPML reader of the kind the account layer builds on the parser.
class TreeReader : public RBSAXParserDelegate {
public:
    std::shared_ptr<RBOPMLDocument> document = std::make_shared<RBOPMLDocument>();
    std::vector<std::shared_ptr<RBOPMLItem>> stack{document};

    void saxParserXMLStartElement(RBSAXParser& p, const xmlChar* name, const xmlChar*, const xmlChar*, int,
                                  const xmlChar**, int n, int, const xmlChar** attributes) override {
        if (RBSAXEqualTags(name, "title")) p.beginStoringCharacters();
        if (!RBSAXEqualTags(name, "outline")) return;
        auto item = std::make_shared<RBOPMLItem>(p.attributesDictionary(attributes, n).value_or(pf::Dictionary{}));
        stack.back()->addChild(item);
        stack.push_back(item);
    }
    void saxParserXMLEndElement(RBSAXParser& p, const xmlChar* name, const xmlChar*, const xmlChar*) override {
        if (RBSAXEqualTags(name, "title")) document->title = p.currentStringWithTrimmedWhitespace();
        if (RBSAXEqualTags(name, "outline") && stack.size() > 1) stack.pop_back();
    }
    const std::string* saxParserInternedStringForName(RBSAXParser&, const xmlChar* name, const xmlChar* prefix) override {
        if (!prefix && RBSAXEqualTags(name, "xmlUrl")) return &opml_keys::xmlUrl;
        return nullptr;
    }
};

std::string record(const std::string& xml, const std::vector<std::size_t>& cuts, SAXRecorder* into = nullptr) {
    auto rec = std::make_shared<SAXRecorder>();
    if (into) rec->storeIn = into->storeIn;
    RBSAXParser parser(rec);
    std::size_t at = 0;
    for (std::size_t cut : cuts) {
        parser.parseBytes(xml.data() + at, cut - at);
        at = cut;
    }
    parser.parseBytes(xml.data() + at, xml.size() - at);
    parser.finishParsing();
    if (into) into->collected = rec->collected;
    return rec->log;
}
}  // namespace

TEST(RBSAXParser, ChunksSplitAnywhereGiveTheSameEvents) {
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><opml version=\"2.0\"><head><title>Caf\xC3\xA9 "
                            "\xE2\x82\xAC</title></head><body><outline text=\"\xE4\xB8\xAD\xE6\x96\x87\" "
                            "xmlUrl=\"https://e.example/f?a=1&amp;b=2\"/></body></opml>";
    const std::string whole = record(xml, {});
    EXPECT_EQ(whole, "<opml version=2.0><head><title>'Caf\xC3\xA9 \xE2\x82\xAC'</title></head><body>"
                     "<outline text=\xE4\xB8\xAD\xE6\x96\x87 xmlUrl=https://e.example/f?a=1&b=2></outline></body></opml>|end");
    for (std::size_t cut = 1; cut < xml.size(); ++cut) ASSERT_EQ(record(xml, {cut}), whole) << "cut at " << cut;
    std::vector<std::size_t> everyByte;
    for (std::size_t i = 1; i < xml.size(); ++i) everyByte.push_back(i);
    EXPECT_EQ(record(xml, everyByte), whole);
}

TEST(RBSAXParser, CollectsTextOfOneElement) {
    SAXRecorder r;
    r.storeIn = "title";
    record("<opml><head><title> <![CDATA[A & <B>]]> </title><title>x<b>y</b>z</title></head></opml>", {}, &r);
    ASSERT_EQ(r.collected.size(), 2u);
    EXPECT_EQ(r.collected[0], "A & <B>");
    EXPECT_FALSE(r.collected[1]) << "the child element's end drops the text";

    r.collected.clear();
    record("<t><title>\xC3</title><title></title></t>", {}, &r);  // invalid UTF-8 recovers
    for (const auto& c : r.collected) EXPECT_FALSE(c && c->find('\xC3') != std::string::npos);
}

TEST(RBSAXParser, AttributeNamesAndPrefixes) {
    EXPECT_EQ(record("<o xmlns:z=\"urn:z\" z:externalID=\"7\" text=\"a\" text2=\"b\"/>", {}),
              "<o z:externalID=7 text=a text2=b></o>|end");
    EXPECT_EQ(record("<o v=\"a&amp;b&lt;c&#233;&#38;#38;\"/>", {}), "<o v=a&b<c\xC3\xA9&#38;></o>|end");
    EXPECT_TRUE(RBSAXEqualTags(reinterpret_cast<const xmlChar*>("outline"), "outline"));
    EXPECT_FALSE(RBSAXEqualTags(reinterpret_cast<const xmlChar*>("outlines"), "outline"));
    EXPECT_FALSE(RBSAXEqualTags(reinterpret_cast<const xmlChar*>("out"), "outline"));
    EXPECT_FALSE(RBSAXEqualTags(nullptr, "outline"));
}

TEST(RBSAXParser, BuildsAnOutlineTree) {
    auto reader = std::make_shared<TreeReader>();
    RBSAXParser parser(reader);
    parser.parseData(pf::Data(std::string(
        "<opml><head><title> Subs </title></head><body><outline text=\"F\"><outline text=\"a\" XMLURL=\"https://a/\" "
        "xmlUrl=\"https://exact/\"/></outline></body></opml>")));
    parser.finishParsing();
    EXPECT_EQ(reader->document->title, "Subs");
    auto top = reader->document->children();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_FALSE(top[0]->feedSpecifier());
    auto feed = top[0]->children().at(0);
    ASSERT_TRUE(feed->feedSpecifier());
    EXPECT_EQ(feed->feedSpecifier()->feedURL(), "https://exact/");
    EXPECT_EQ(feed->feedSpecifier()->title(), "a");
}

TEST(RBSAXParser, ExternalEntitiesAreNeitherLoadedNorExpanded) {
    auto dir = lunvex::test::makeTempDir("sax");
    auto secret = (dir / "secret.txt").string();
    std::ofstream(secret) << "SECRET-TOKEN";
    const std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE opml [<!ENTITY file SYSTEM \"file://" + secret +
                            "\"><!ENTITY net SYSTEM \"http://127.0.0.1:9/\"><!ENTITY inner \"INNER\">]>"
                            "<opml><head><title>&file;&net;&inner;</title></head><body>"
                            "<outline text=\"&file;\" xmlUrl=\"&net;\"/></body></opml>";
    const std::string log = record(xml, {});
    EXPECT_EQ(log.find("SECRET-TOKEN"), std::string::npos) << log;
    EXPECT_EQ(log.find("INNER"), std::string::npos) << log;
}

TEST(RBSAXParser, MalformedInputNeverCrashes) {
    const std::string xml = "<opml><head><title>T</title></head><body><outline text=\"a\" xmlUrl=\"https://a/\">"
                            "<outline text=\"b\"/></outline></body></opml>";
    for (std::size_t n = 0; n <= xml.size(); ++n) {
        auto reader = std::make_shared<TreeReader>();
        RBSAXParser parser(reader);
        parser.parseBytes(xml.data(), n);
        parser.finishParsing();
        parser.finishParsing();  // a second finish is harmless
    }
    std::string junk = "<<<&&&\x01\x02</x></y><outline text=\"\xff\"";
    EXPECT_NO_FATAL_FAILURE(record(junk, {3, 7}));

    // Cancel before any data does nothing; after it, no more events.
    auto rec = std::make_shared<SAXRecorder>();
    RBSAXParser parser(rec);
    parser.cancel();
    parser.parseData(pf::Data(std::string("<a><b>")));
    parser.cancel();
    parser.parseData(pf::Data(std::string("<c/></b></a>")));
    parser.finishParsing();
    EXPECT_EQ(rec->log, "<a><b>");
}

TEST(RBSAXParser, OutlinesBeyondTheCapsStopTheParse) {
    std::string deep = "<opml><body>";
    for (int i = 0; i < kQXEOPMLMaxDepth + 5; ++i) deep += "<outline text=\"n\">";
    auto reader = std::make_shared<TreeReader>();
    RBSAXParser parser(reader);
    parser.parseData(pf::Data(deep));
    parser.finishParsing();
    ASSERT_TRUE(parser.error());
    EXPECT_EQ(parser.error()->code, kQXEOPMLOutlineTooDeep);
    std::size_t depth = 0;
    for (auto items = reader->document->children(); !items.empty(); items = items[0]->children()) ++depth;
    EXPECT_EQ(depth, static_cast<std::size_t>(kQXEOPMLMaxDepth + 1));

    auto ok = std::make_shared<TreeReader>();
    RBSAXParser fine(ok);
    fine.parseData(pf::Data(std::string("<opml><body><outline text=\"a\"/></body></opml>")));
    fine.finishParsing();
    EXPECT_FALSE(fine.error());
}

TEST(RBOPMLAttributes, CaseInsensitiveLookups) {
    struct Case {
        pf::Dictionary attributes;
        std::optional<std::string> xmlUrl;
    };
    const Case cases[] = {
        {{{"XMLURL", pf::Value("upper")}, {"xmlUrl", pf::Value("exact")}}, "exact"},
        {{{"XMLURL", pf::Value("first")}, {"xmlurl", pf::Value("second")}}, "first"},
        {{{"xmlUrlx", pf::Value("longer")}}, std::nullopt},
        {{{"text", pf::Value("t")}}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(opml_xmlUrl(c.attributes), c.xmlUrl);
    pf::Dictionary all{{"TEXT", pf::Value("1")},     {"Title", pf::Value("2")},   {"DESCRIPTION", pf::Value("3")},
                       {"Type", pf::Value("4")},     {"VERSION", pf::Value("5")}, {"htmlurl", pf::Value("6")}};
    EXPECT_EQ(opml_text(all), "1");
    EXPECT_EQ(opml_title(all), "2");
    EXPECT_EQ(opml_description(all), "3");
    EXPECT_EQ(opml_type(all), "4");
    EXPECT_EQ(opml_version(all), "5");
    EXPECT_EQ(opml_htmlUrl(all), "6");
}

TEST(RBOPMLNotOPMLFileError, DomainCodeAndTexts) {
    pf::Error e = RBOPMLNotOPMLFileError("subs.xml");
    EXPECT_EQ(e.domain, "com.readerlunvex.OPML");
    EXPECT_EQ(e.code, 1024);
    EXPECT_EQ(e.localizedDescription(), "The file \xE2\x80\x98subs.xml\xE2\x80\x99 can\xE2\x80\x99t be parsed because it\xE2\x80\x99s not an OPML file.");
    EXPECT_EQ(e.userInfo.get("NSLocalizedFailureReason").asString(), "The file is not an OPML file.");
}
