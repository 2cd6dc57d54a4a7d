// ctest-labels: unit asan
#include "app/feeds/parser/BBSXMLParser.h"
#include "app/feeds/parser/FeedInternetDate.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/feeds/parser/FeedTextServices.h"
#include "foundation/charset/Converter.h"
#include "foundation/charset/Encoding.h"
#include "foundation/text/Utf16.h"
#include "foundation/value/JSON.h"

using namespace lunvex;

namespace {

struct Parsed {
    QXEItemChannelPtr channel;
    std::vector<QXEModelPtr> items;
    int completions = 0;
    bool cancelled = false;
    std::int64_t nodes = -2, count = -2;
    pf::Dictionary extra() const { return channel ? channel->others() : pf::Dictionary(); }
};

struct Options {
    std::optional<pf::HTTPURLResponse> response;
    std::function<bool()> channelStop;
    std::function<bool(std::size_t seen)> itemStop;
    std::function<bool()> cancel;
};

Parsed parseData(const pf::Data& data, const std::optional<std::string>& url, const Options& opt = {}) {
    Parsed out;
    auto parser = BBSXMLParser::initWithData(data, url);
    parser->setResponseObject(opt.response);
    parser->rss_parser(
        [&](BBSXMLParser&, const QXEItemChannelPtr& c) {
            out.channel = c;
            return opt.channelStop ? opt.channelStop() : false;
        },
        [&](BBSXMLParser&, const QXEModelPtr& m) {
            out.items.push_back(m);
            return opt.itemStop ? opt.itemStop(out.items.size()) : false;
        },
        opt.cancel ? BBSXMLParser::CancelHandler([&](BBSXMLParser&) { return opt.cancel(); }) : nullptr,
        [&](BBSXMLParser&, bool cancelled, std::int64_t nodes, std::int64_t count) {
            ++out.completions;
            out.cancelled = cancelled;
            out.nodes = nodes;
            out.count = count;
        });
    return out;
}

Parsed parse(const std::string& text,
             const std::optional<std::string>& url = std::string("https://feeds.example.com/feed"),
             const Options& opt = {}) {
    return parseData(pf::Data(text), url, opt);
}

pf::Data fixture(const std::string& name) {
    std::ifstream in(test::sourceDir() / "tests/app/feeds/parser/fixtures" / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return pf::Data(s.str());
}

std::string rss(const std::string& channelBody, const std::string& ns = "") {
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"" + ns + "><channel>" + channelBody + "</channel></rss>";
}

std::string item(const std::string& body) { return "<item>" + body + "</item>"; }

std::string linked(const std::string& body) {
    return item("<title>T</title><link>https://site.example.com/a</link>" + body);
}

const QXEModelDb& row(const Parsed& p, std::size_t i = 0) { return *p.items.at(i)->cacheDBObject(); }

pf::Dictionary others(const Parsed& p, std::size_t i = 0) {
    auto d = pf::jsonParse(*row(p, i).dbOtherinfo());
    return d && d->isDictionary() ? d->asDictionary() : pf::Dictionary();
}

std::string str(const pf::Value& v) { return v.isString() ? v.asString() : std::string("<not text>"); }

std::vector<std::string> images(const QXEModelDb& r) {
    std::vector<std::string> out;
    if (r.dbImages())
        for (const auto& v : *r.dbImages()) out.push_back(v.asString());
    return out;
}

// Every text an article or channel carries, for leak checks.
std::string everything(const Parsed& p) {
    std::string all;
    if (p.channel) {
        for (const auto& t : {p.channel->title(), p.channel->desc(), p.channel->link(), p.channel->url(),
                              p.channel->otherinfo(), p.channel->subtitle()})
            all += t.value_or("") + "\n";
    }
    for (const auto& m : p.items) {
        const auto& r = *m->cacheDBObject();
        for (const auto& t : {r.dbTitle(), r.dbDesc(), r.dbContent(), r.dbUrl(), r.dbOtherinfo(), r.dbAllDesc()})
            all += t.value_or("") + "\n";
    }
    return all;
}

}  // namespace

// ---- real-world shapes ------------------------------------------------------------

struct ShapeCase {
    const char* name;
    const char* file;
    const char* url;
    std::function<void(const Parsed&)> check;
};

TEST(BBSXMLParserShapes, RealWorldFeedsGiveTheirChannelAndArticles) {
    const ShapeCase cases[] = {
        {"rss 2.0 with content:encoded and enclosures", "rss2.xml", "https://news.example.com/feed.xml",
         [](const Parsed& p) {
             EXPECT_EQ(p.nodes, 3);
             EXPECT_EQ(p.count, 3);  // the item without an address is kept, without one
             EXPECT_EQ(row(p, 2).dbTitle(), "No link here");
             EXPECT_FALSE(p.items[2]->webURL());
             EXPECT_EQ(p.channel->title(), "Example News_Daily");
             EXPECT_EQ(p.channel->link(), "https://news.example.com/");
             EXPECT_EQ(p.channel->url(), "https://news.example.com/feed.xml");
             EXPECT_EQ(p.channel->guid(), "https://news.example.com/feed.xml");
             EXPECT_EQ(p.channel->ttl(), 30);
             EXPECT_EQ(p.channel->icon(), "https://news.example.com/logo.png");
             auto x = p.extra();
             EXPECT_EQ(str(x.get("link_self")), "https://news.example.com/feed.xml");
             EXPECT_EQ(str(x.get("skipHours")), "1");
             EXPECT_EQ(str(x.get("imageTitle")), "Example logo");
             EXPECT_EQ(x.get("pubDateTime").doubleValue(), 1609581600);
             EXPECT_EQ(x.get("updatedTime").doubleValue(), 1609585200);
             // The last item has no date, so the item order is unknown.
             EXPECT_FALSE(x.contains("itemReverse"));
             EXPECT_EQ(x.get("isatom").integerValue(), 0);

             const auto& r = row(p);
             auto o = others(p);
             EXPECT_EQ(r.dbTitle(), "First & foremost");
             EXPECT_EQ(r.dbUrl(), "https://news.example.com/2021/first.html");
             EXPECT_EQ(r.dbPermaLink(), 0);
             EXPECT_EQ(o.get("isPermaLink").integerValue(), 0);
             EXPECT_EQ(r.dbGuid(), "first-guid-1");
             EXPECT_EQ(r.dbPTime(), 1609578000);
             EXPECT_NE(r.dbContent()->find("<b>first</b>"), std::string::npos);
             EXPECT_EQ(r.dbcontentLen(), static_cast<std::int64_t>(r.dbContent()->size()));
             EXPECT_EQ(r.dbDesc(), "A short plain summary.");
             ASSERT_EQ(o.get("enclosure").count(), 2u);
             EXPECT_EQ(str(o.get("enclosure")[0]["url"]), "https://media.example.com/first.mp3");
             EXPECT_EQ(str(o.get("enclosure")[0]["type"]), "audio/mpeg");
             EXPECT_EQ(str(o.get("enclosure")[1]["url"]), "https://news.example.com/photos/first.jpg");
             EXPECT_EQ(str(o.get("enclosure")[1]["length"]), "20000");
             // The image enclosure is the only image; the body is not searched then.
             EXPECT_EQ(images(r), std::vector<std::string>{"https://news.example.com/photos/first.jpg"});
             EXPECT_EQ(o.get("category").count(), 2u);
             EXPECT_EQ(str(o.get("slash:comments")[0]["text"]), "12");
             EXPECT_EQ(r.dbSubDesc1(), "News");
             EXPECT_EQ(r.dbSubDesc2(), r.dbPdate());
             EXPECT_EQ(r.dbSubDesc3(), "Jane Writer");
             EXPECT_EQ(r.dbReferer(), "https://news.example.com/feed.xml");
             EXPECT_EQ(r.contentType(), 3u);

             const auto& second = row(p, 1);
             EXPECT_EQ(second.dbContent(), "<p>An escaped <b>HTML</b> description long enough.</p>");
             EXPECT_EQ(second.dbDesc(), "An escaped HTML description long enough.");
         }},
        {"rss 0.91 with a doctype", "rss091.xml", "http://cafe.example.org/rss",
         [](const Parsed& p) {
             EXPECT_EQ(p.count, 1);
             EXPECT_EQ(p.channel->title(), "Café Weekly");
             EXPECT_EQ(str(p.extra().get("rssversion")), "0.91");
             EXPECT_EQ(str(p.extra().get("language")), "fr");
             EXPECT_EQ(p.channel->icon(), "http://cafe.example.org/cafe.gif");
             EXPECT_EQ(row(p).dbTitle(), "Nouveau café ouvert");
             EXPECT_EQ(row(p).dbDesc(), "Un café ouvre près de la gare.");
         }},
        {"atom 1.0 with xml:base and xhtml content", "atom_base.xml", "https://feeds.example.net/journal",
         [](const Parsed& p) {
             EXPECT_EQ(p.count, 2);
             EXPECT_EQ(p.channel->title(), "Example Journal");
             EXPECT_EQ(p.channel->subtitle(), "Notes and essays");
             EXPECT_EQ(p.channel->link(), "https://blog.example.net/journal/");
             EXPECT_EQ(p.channel->guid(), "urn:uuid:60a76c80-d399-11d9-b93C-0003939e0af6");
             EXPECT_EQ(p.channel->icon(), "https://blog.example.net/logo.svg");
             auto x = p.extra();
             EXPECT_EQ(x.get("isatom").integerValue(), 1);
             EXPECT_EQ(str(x.get("language")), "en");
             EXPECT_EQ(str(x.get("author")), "Ann Author");
             EXPECT_EQ(str(x.get("author_email")), "ann@example.net");
             EXPECT_EQ(str(x.get("link_hub")), "https://hub.example.net/");
             EXPECT_EQ(str(x.get("updatedStr")), "2021-03-04T05:06:07Z");

             const auto& r = row(p);
             auto o = others(p);
             EXPECT_EQ(r.dbUrl(), "https://blog.example.net/journal/posts/relative.html");
             EXPECT_EQ(r.dbContent(), "<p>Hello <em>xhtml</em> world</p>");
             EXPECT_EQ(r.dbDesc(), "Plain summary of the entry.");
             EXPECT_EQ(r.dbGuid(), "tag:blog.example.net,2021:relative");
             EXPECT_EQ(r.dbPTime(), 1614762000);
             EXPECT_EQ(r.dbUTime(), 1614834367);
             EXPECT_EQ(str(o.get("olink")[0]["href"]), "https://blog.example.net/journal/related.html");
             EXPECT_EQ(str(o.get("enclosure")[0]["href"]), "https://blog.example.net/journal/files/talk.mp3");
             EXPECT_EQ(images(r), std::vector<std::string>{"https://blog.example.net/journal/img/preview.png"});

             const auto& second = row(p, 1);
             EXPECT_EQ(second.dbTitle(), "Second entry");
             EXPECT_EQ(second.dbUrl(), "https://other.example.org/deep/two.html");
             EXPECT_NE(second.dbContent()->find("<img src=\"/pics/two.png\">"), std::string::npos);
             EXPECT_EQ(images(second), std::vector<std::string>{"https://blog.example.net/pics/two.png"});
         }},
        {"itunes podcast", "podcast.xml", "https://pod.example.com/feed",
         [](const Parsed& p) {
             ASSERT_EQ(p.count, 1);
             auto pod = p.channel->podcast();
             ASSERT_TRUE(pod);
             EXPECT_EQ(str(pod->author()), "Pod Hosts");
             EXPECT_EQ(str(pod->type()), "episodic");
             EXPECT_EQ(str(pod->owner_name()), "Owner Name");
             EXPECT_EQ(str(pod->owner_email()), "owner@example.com");
             ASSERT_TRUE(pod->categorys());
             ASSERT_EQ(pod->categorys()->size(), 2u);
             EXPECT_EQ((*pod->categorys())[0]["Technology"].count(), 1u);
             EXPECT_EQ(str((*pod->categorys())[0]["Technology"][0]), "Podcasting");
             EXPECT_EQ((*pod->categorys())[1]["News"].count(), 0u);
             // Channel fall-backs from the podcast record.
             EXPECT_EQ(p.channel->subtitle(), "Weekly tech chat");
             EXPECT_EQ(p.channel->desc(), "Two hosts talk about technology every week.");
             EXPECT_EQ(p.channel->icon(), "https://pod.example.com/cover.jpg");
             EXPECT_EQ(str(p.extra().get("author")), "Pod Hosts");

             const auto& r = row(p);
             EXPECT_EQ(r.dbTitle(), "Episode 1: Beginnings");
             auto episode = p.items[0]->podcastItem();
             ASSERT_TRUE(episode);
             EXPECT_EQ(str(episode->episodeType()), "full");
             EXPECT_EQ(str(episode->duration()), "00:42:10");
             EXPECT_EQ(str(episode->image()), "https://pod.example.com/ep1.jpg");
             // content:encoded plus an itunes summary: the summary is the body, hint 3.
             EXPECT_EQ(r.dbContent(), "The summary of episode one.");
             EXPECT_EQ(r.dbImageLayoutType(), 3);
             EXPECT_EQ(images(r), std::vector<std::string>{"https://pod.example.com/ep1.jpg"});
         }},
        {"media rss thumbnails", "media.xml", "https://photos.example.com/rss",
         [](const Parsed& p) {
             ASSERT_EQ(p.count, 2);
             auto o = others(p);
             const auto& media = o.get("media");
             ASSERT_EQ(media.count(), 1u);
             EXPECT_EQ(str(media[0]["thumbnail"]), "https://photos.example.com/sunset_t.jpg");
             EXPECT_EQ(str(media[0]["content"]), "https://photos.example.com/sunset.jpg");
             EXPECT_EQ(str(media[0]["width"]), "800");
             EXPECT_EQ(str(media[0]["medium"]), "image");
             EXPECT_EQ(str(media[0]["type"]), "html");
             std::string title = str(media[0]["title"]);
             EXPECT_EQ(title.find('<'), std::string::npos) << title;
             EXPECT_NE(title.find("over the bay"), std::string::npos) << title;
             EXPECT_EQ(images(row(p)), std::vector<std::string>{"https://photos.example.com/sunset_t.jpg"});
             // A six-character url attribute gives way to the element text.
             EXPECT_EQ(images(row(p, 1)), std::vector<std::string>{"https://photos.example.com/fallback_t.jpg"});
         }},
        {"utf-8 bom with a gbk declaration", "bom_gbk_decl.xml", "https://cn.example.com/rss",
         [](const Parsed& p) {
             ASSERT_EQ(p.count, 1);
             EXPECT_EQ(p.channel->title(), "中文频道");
             EXPECT_EQ(row(p).dbTitle(), "第一条新闻");
             EXPECT_EQ(row(p).dbDesc(), "内容摘要");
         }},
        {"gbk bytes with a gbk declaration", "gbk.xml", "https://gbk.example.com/rss",
         [](const Parsed& p) {
             ASSERT_EQ(p.count, 1);
             EXPECT_EQ(p.channel->title(), "新闻中心");
             EXPECT_EQ(row(p).dbTitle(), "今日要闻");
             EXPECT_EQ(row(p).dbDesc(), "国内外重要新闻");
             EXPECT_EQ(row(p).dbPdate(), "2020-10-01 12:30");
         }},
        {"broken markup read by the recovering parser", "broken.xml", "https://broken.example.com/rss",
         [](const Parsed& p) {
             ASSERT_TRUE(p.channel);
             EXPECT_EQ(p.channel->link(), "https://broken.example.com/");
             ASSERT_EQ(p.count, 2);
             EXPECT_EQ(row(p).dbUrl(), "https://broken.example.com/1");
             EXPECT_EQ(row(p).dbTitle(), "Fish chips");
             EXPECT_EQ(row(p, 1).dbTitle(), "Second item");
             EXPECT_EQ(row(p, 1).dbUrl(), "https://broken.example.com/2");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed p = parseData(fixture(c.file), std::string(c.url));
        ASSERT_TRUE(p.channel);
        EXPECT_EQ(p.completions, 1);
        EXPECT_FALSE(p.cancelled);
        EXPECT_EQ(static_cast<std::int64_t>(p.items.size()), p.count);
        c.check(p);
    }
}

// ---- safety -----------------------------------------------------------------------

TEST(BBSXMLParserSafety, ExternalEntitiesAndDTDsAreNeitherFetchedNorExpanded) {
    auto dir = test::makeTempDir("xxe");
    const std::string marker = "SECRET-MARKER-7f3a";
    {
        std::ofstream(dir / "secret.txt") << marker;
        std::ofstream(dir / "evil.dtd") << "<!ENTITY dtdent \"" << marker << "\">";
    }
    test::LoopbackServer server;
    server.handle("/evil.dtd", [&](const test::LoopbackServer::Request&) {
        test::LoopbackServer::Response r;
        r.body = "<!ENTITY netent \"" + marker + "\">";
        return r;
    });
    const std::string file = "file://" + (dir / "secret.txt").string();
    const std::string dtd = "file://" + (dir / "evil.dtd").string();
    const std::string feeds[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY xxe SYSTEM \"" + file + "\">]>" +
            rss("<title>&xxe;</title>" + linked("<description>&xxe;</description>")),
        "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY % ext SYSTEM \"" + dtd + "\"> %ext;]>" +
            rss("<title>a &dtdent;</title>" + linked("<description>&dtdent;</description>")),
        "<?xml version=\"1.0\"?><!DOCTYPE rss SYSTEM \"" + server.url("/evil.dtd") + "\">" +
            rss("<title>b &netent;</title>" + linked("<description>&netent;</description>")),
        "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY net SYSTEM \"" + server.url("/evil.dtd") + "\">]>" +
            rss("<title>c</title>" + linked("<description>&net;</description>")),
    };
    for (const auto& f : feeds) {
        SCOPED_TRACE(f);
        Parsed p = parse(f);
        EXPECT_EQ(p.completions, 1);
        EXPECT_EQ(everything(p).find(marker), std::string::npos) << everything(p);
    }
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST(BBSXMLParserSafety, EntityExpansionBombEndsQuickly) {
    std::string decl = "<!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\">";
    char prev = 'a';
    for (char c = 'b'; c <= 'j'; ++c) {
        decl += std::string("<!ENTITY ") + c + " \"";
        for (int i = 0; i < 10; ++i) decl += std::string("&") + prev + ";";
        decl += "\">";
        prev = c;
    }
    decl += "]>";
    Parsed p =
        parse("<?xml version=\"1.0\"?>" + decl + rss("<title>&j;</title>" + linked("<description>&j;</description>")));
    EXPECT_EQ(p.completions, 1);
    EXPECT_LT(everything(p).size(), 10000000u);
}

TEST(BBSXMLParserSafety, NonWebAddressesStayTextAndNeverBecomeURLs) {
    Parsed p =
        parse(rss("<title>Local</title><link>file:///etc/passwd</link>"
                  "<image><url>file:///etc/icon.png</url></image>" +
                      item("<title>Only a file link</title><link>file:///etc/passwd</link>") +
                      item("<title>Script link</title><link>javascript:alert(1)</link>") +
                      item("<title>Web link</title><link>file:///etc/hosts</link>"
                           "<link>https://ok.example.com/post</link>"
                           "<enclosure url=\"file:///etc/shadow\" length=\"1\" type=\"audio/mpeg\"/>"
                           "<enclosure url=\"file:///img.jpg\" type=\"image/jpeg\"/>"
                           "<media:thumbnail url=\"file:///thumb.jpg\"/>"
                           "<itunes:enclosure url=\"file:///etc/ep.mp3\" type=\"audio/mpeg\"/>"
                           "<content:encoded><![CDATA[<img src=\"file:///x.jpg\">]]></content:encoded>"),
                  " xmlns:media=\"http://search.yahoo.com/mrss/\" xmlns:itunes=\"http://www.itunes.com/dtds/"
                  "podcast-1.0.dtd\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\""));
    ASSERT_TRUE(p.channel);
    EXPECT_FALSE(p.channel->link());
    EXPECT_FALSE(p.channel->icon());
    EXPECT_EQ(str(p.extra().get("htmllink")), "file:///etc/passwd");
    EXPECT_EQ(p.nodes, 3);
    // Items whose only address is not a web address are kept without one.
    ASSERT_EQ(p.count, 3);
    EXPECT_FALSE(p.items[0]->webURL());
    EXPECT_FALSE(p.items[1]->webURL());
    EXPECT_FALSE(row(p, 0).dbUrl());
    p.items.erase(p.items.begin(), p.items.begin() + 2);
    const auto& r = row(p);
    EXPECT_EQ(r.dbUrl(), "https://ok.example.com/post");
    EXPECT_TRUE(images(r).empty());
    auto o = others(p);
    EXPECT_EQ(str(o.get("olink")[0]["text"]), "file:///etc/hosts");
    for (const auto& e : o.get("enclosure").asArray()) EXPECT_FALSE(e.asDictionary().contains("url"));
    EXPECT_EQ(str(o.get("enclosure")[0]["text"]), "file:///etc/shadow");
    auto episode = p.items[0]->podcastItem();
    ASSERT_TRUE(episode && episode->enclisureList);
    EXPECT_TRUE(episode->enclisureList->at(0)->url().isNull());
    for (const auto& m : p.items) {
        auto u = m->webURL();
        ASSERT_TRUE(u);
        EXPECT_FALSE(u->isFileURL());
    }
}

TEST(BBSXMLParserSafety, RelativeAddressesResolveOnlyToWebAddresses) {
    EXPECT_EQ(BBSXMLParser::addURLPath(std::string("/a/b.html"), std::string("https://x.example.com/feed")),
              "https://x.example.com/a/b.html");
    EXPECT_EQ(BBSXMLParser::addURLPath(std::string("//cdn.example.com/i.png"), std::string("https://x.example.com/")),
              "https://cdn.example.com/i.png");
    EXPECT_EQ(BBSXMLParser::addURLPath(std::string("图片/1.jpg"), std::string("http://x.example.com/a/")),
              "http://x.example.com/a/%E5%9B%BE%E7%89%87/1.jpg");
    EXPECT_FALSE(BBSXMLParser::addURLPath(std::string("/etc/passwd"), std::string("file:///home/")));
    EXPECT_FALSE(BBSXMLParser::addURLPath(std::string("file:///etc/passwd"), std::string("https://x.example.com/")));
    EXPECT_FALSE(BBSXMLParser::addURLPath(std::string("JavaScript:alert(1)"), std::string("https://x.example.com/")));
    EXPECT_FALSE(
        BBSXMLParser::addURLPath(std::string("data:image/png;base64,AAAA"), std::string("https://x.example.com/")));
    EXPECT_FALSE(BBSXMLParser::addURLPath(std::string("rel.html"), std::nullopt));
    EXPECT_FALSE(BBSXMLParser::addURLPath(std::string("  "), std::string("https://x.example.com/")));
}

// ---- bad input ----------------------------------------------------------------------

TEST(BBSXMLParserBadInput, EmptyGarbageAndNonFeedsGiveErrorsNotCrashes) {
    {
        std::optional<pf::Error> error;
        auto parser = BBSXMLParser::initWithData(pf::Data(), std::string("https://x.example.com/"), &error);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, 0);
        EXPECT_FALSE(parser->isValidParser());
        Parsed p = parseData(pf::Data(), std::string("https://x.example.com/"));
        EXPECT_FALSE(p.channel);
        EXPECT_EQ(p.completions, 1);
        EXPECT_EQ(p.nodes, -1);
        EXPECT_EQ(p.count, -1);
    }
    {
        std::optional<pf::Error> error;
        auto parser =
            BBSXMLParser::initWithData(pf::Data(std::string("\x01\x02 not xml at all \xff\xfe")), std::nullopt, &error);
        EXPECT_FALSE(parser->isValidParser());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, 1);
    }
    const std::string notFeeds[] = {
        "",
        "\x01\x02\x03\x04garbage\xff",
        "<html><head><title>A page</title></head><body><p>no feed</p></body></html>",
        "<?xml version=\"1.0\"?><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
        "xmlns=\"http://purl.org/rss/1.0/\"><channel><title>RSS 1.0</title></channel>"
        "<item><title>x</title><link>https://a.example.com/</link></item></rdf:RDF>",
        "<rss version=\"2.0\"><item><title>no channel</title></item></rss>",
        "{\"title\": \"a JSON feed\"}",
        "<rss><channel>",
    };
    for (const auto& s : notFeeds) {
        SCOPED_TRACE(s);
        Parsed p = parse(s);
        EXPECT_EQ(p.completions, 1);
        EXPECT_TRUE(p.items.empty());
        if (!p.channel) {
            EXPECT_EQ(p.nodes, -1);
            EXPECT_EQ(p.count, -1);
        } else {
            EXPECT_EQ(p.nodes, 0);  // "<rss><channel>" recovers into an empty channel
        }
    }
}

// ---- the call contract ----------------------------------------------------------------

TEST(BBSXMLParserContract, HandlersStopAndCancelAsTheyAnswer) {
    std::string three = rss("<title>C</title>" + linked("") + linked("") + linked(""));
    {
        Options o;
        o.channelStop = [] { return true; };
        Parsed p = parse(three, std::string("https://f.example.com/"), o);
        EXPECT_TRUE(p.channel);
        EXPECT_TRUE(p.items.empty());
        EXPECT_TRUE(p.cancelled);
        EXPECT_EQ(p.nodes, -1);
        EXPECT_EQ(p.count, -1);
        EXPECT_EQ(p.completions, 1);
    }
    {
        Options o;
        o.itemStop = [](std::size_t seen) { return seen == 1; };
        Parsed p = parse(three, std::string("https://f.example.com/"), o);
        EXPECT_EQ(p.items.size(), 1u);
        EXPECT_TRUE(p.cancelled);
        EXPECT_EQ(p.nodes, 3);
        EXPECT_EQ(p.count, 1);
    }
    {
        // The cancel handler is asked before the channel handler, before each
        // item and after each child; answering yes on the fourth call drops the
        // first article while it is being built.
        int calls = 0;
        Options o;
        o.cancel = [&] { return ++calls >= 4; };
        Parsed p = parse(three, std::string("https://f.example.com/"), o);
        EXPECT_TRUE(p.items.empty());
        EXPECT_TRUE(p.cancelled);
        EXPECT_EQ(p.nodes, 3);
        EXPECT_EQ(p.count, 0);
        EXPECT_EQ(calls, 4);
    }
    {
        Parsed p = parse(rss("<title>Empty</title>"));
        EXPECT_EQ(p.nodes, 0);
        EXPECT_EQ(p.count, -1);
        EXPECT_FALSE(p.cancelled);
    }
    {
        auto parser = BBSXMLParser::initWithData(pf::Data(three), std::nullopt);
        parser->rss_parser(nullptr, nullptr, nullptr, nullptr);  // every handler is optional
    }
}

// ---- channel rules ---------------------------------------------------------------

TEST(BBSXMLParserChannel, LinkRules) {
    const std::string atomNs = " xmlns:atom=\"http://www.w3.org/2005/Atom\"";
    {
        Parsed p = parse(rss("<title>A</title><link>https://home.example.com/</link>"
                             "<atom:link rel=\"self\" href=\"https://other.example.com/rss\"/>",
                             atomNs),
                         std::string("https://feeds.example.com/rss"));
        EXPECT_EQ(p.channel->link(), "https://home.example.com/");
        EXPECT_EQ(p.channel->url(), "https://feeds.example.com/rss");
        EXPECT_EQ(str(p.extra().get("link_self")), "https://other.example.com/rss");
        EXPECT_EQ(str(p.extra().get("rsslink")), "https://feeds.example.com/rss");
    }
    {
        // Without a final URL the self link is the feed link.
        Parsed p =
            parse(rss("<title>A</title><atom:link rel=\"self\" href=\"https://other.example.com/rss\"/>", atomNs),
                  std::nullopt);
        EXPECT_EQ(p.channel->url(), "https://other.example.com/rss");
        EXPECT_EQ(p.channel->link(), "https://other.example.com/");
    }
    {
        // An alternate link equal to the fetched address is ignored; the image link takes over.
        Parsed p = parse(rss("<title>A</title><atom:link rel=\"alternate\" href=\"https://f.example.com/rss\"/>"
                             "<image><link>https://img-home.example.com/</link></image>",
                             atomNs),
                         std::string("https://f.example.com/rss"));
        EXPECT_EQ(p.channel->link(), "https://img-home.example.com/");
    }
    {
        Parsed p = parse(rss("<title>A</title>" + item("<title>t</title><link>https://site.example.com/p/1</link>")),
                         std::string("https://f.example.com/rss"));
        EXPECT_EQ(p.channel->link(), "https://site.example.com/");
    }
    {
        Parsed p = parse(rss("<title>A</title>"), std::string("https://feed.example.com/rss"));
        EXPECT_EQ(p.channel->link(), "https://example.com/");
    }
    {
        // An href without rel or type changes nothing.
        Parsed p = parse(rss("<title>A</title><atom:link href=\"https://x.example.com/\"/>", atomNs),
                         std::string("https://f.example.com/rss"));
        EXPECT_EQ(p.channel->link(), "https://f.example.com/");
    }
}

TEST(BBSXMLParserChannel, HeaderFieldRules) {
    const std::string d99(99, 'd'), d100(100, 'd');
    EXPECT_EQ(parse(rss("<description>" + d99 + "</description>")).channel->title(), d99);
    EXPECT_FALSE(parse(rss("<description>" + d100 + "</description>")).channel->title());

    auto ttl0 = parse(rss("<title>t</title><ttl>0</ttl>"));
    EXPECT_EQ(str(ttl0.extra().get("ttlStr")), "0");
    EXPECT_FALSE(ttl0.extra().contains("ttl"));
    EXPECT_FALSE(ttl0.channel->ttl());
    EXPECT_EQ(parse(rss("<title>t</title><ttl>30</ttl>")).channel->ttl(), 30);

    auto dc = parse(rss("<title>t</title><dc:date>2021-01-02T03:04:05Z</dc:date>",
                        " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""));
    EXPECT_EQ(str(dc.extra().get("pubDateStr")), "2021-01-02T03:04:05Z");
    EXPECT_EQ(str(dc.extra().get("dc:date")), "2021-01-02T03:04:05Z");
    EXPECT_EQ(dc.extra().get("pubDateTime").doubleValue(), 1609556645);
    EXPECT_EQ(dc.extra().get("updatedTime").doubleValue(), 1609556645);

    struct Order {
        const char* first;
        const char* last;
        int reverse;
        double used;
    };
    const Order orders[] = {
        {"Sat, 02 Jan 2021 00:00:00 GMT", "Fri, 01 Jan 2021 00:00:00 GMT", 1, 1609545600},
        {"Fri, 01 Jan 2021 00:00:00 GMT", "Sat, 02 Jan 2021 00:00:00 GMT", 0, 1609545600},
        {"Fri, 01 Jan 2021 00:00:00 GMT", "Fri, 01 Jan 2021 00:00:00 GMT", 1, 1609459200},
    };
    for (const auto& o : orders) {
        auto p = parse(rss("<title>t</title>" + linked(std::string("<pubDate>") + o.first + "</pubDate>") +
                           linked(std::string("<pubDate>") + o.last + "</pubDate>")));
        EXPECT_EQ(p.extra().get("itemReverse").integerValue(), o.reverse) << o.first;
        EXPECT_EQ(p.extra().get("itemPublicDate").doubleValue(), o.used) << o.first;
    }
}

TEST(BBSXMLParserChannel, DublinCoreAndSyndicationFallbacks) {
    auto p = parse(rss("<title></title><dc:title>DC title</dc:title><dc:language>en</dc:language>"
                       "<dc:publisher>Publisher</dc:publisher><dc:creator></dc:creator><dc:rights>Rights</dc:rights>"
                       "<sy:updatePeriod> hourly </sy:updatePeriod><sy:updateFrequency>2</sy:updateFrequency>"
                       "<pubDate>garbage</pubDate><dc:date>2021-01-02T03:04:05Z</dc:date>",
                       " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                       " xmlns:sy=\"http://purl.org/rss/1.0/modules/syndication/\""));
    ASSERT_TRUE(p.channel);
    EXPECT_EQ(p.channel->title(), "DC title");
    auto x = p.extra();
    EXPECT_EQ(str(x.get("language")), "en");
    EXPECT_EQ(str(x.get("webMaster")), "Publisher");
    EXPECT_FALSE(x.contains("managingEditor"));  // an empty creator is no editor
    EXPECT_EQ(str(x.get("copyright")), "Rights");
    EXPECT_EQ(str(x.get("updatePeriod")), "hourly");
    EXPECT_EQ(str(x.get("updateFrequency")), "2");
    // The unreadable pubDate keeps its text; the date comes from dc:date.
    EXPECT_EQ(str(x.get("pubDateStr")), "garbage");
    EXPECT_EQ(str(x.get("dc:date")), "2021-01-02T03:04:05Z");
    EXPECT_EQ(x.get("pubDateTime").doubleValue(), 1609556645);
}

TEST(BBSXMLParserChannel, AtomTTLFromCacheHeaders) {
    struct Case {
        const char* cacheControl;
        std::optional<std::int64_t> ttl;
    };
    const Case cases[] = {{"max-age=100", std::nullopt}, {"max-age=200", 5},         {"public, max-age=1800", 30},
                          {"max-age=172800", 1440},      {"no-cache", std::nullopt}, {nullptr, std::nullopt}};
    const std::string atom = "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>A</title></feed>";
    for (const auto& c : cases) {
        pf::HTTPURLResponse r;
        r.statusCode = 200;
        if (c.cacheControl) r.headers.set("Cache-Control", std::string(c.cacheControl));
        Options o;
        o.response = r;
        auto p = parse(atom, std::string("https://a.example.com/atom"), o);
        SCOPED_TRACE(c.cacheControl ? c.cacheControl : "none");
        EXPECT_EQ(p.channel->ttl(), c.ttl);
        EXPECT_EQ(p.extra().contains("ttl"), c.ttl.has_value());
    }
}

// ---- item rules --------------------------------------------------------------------

TEST(BBSXMLParserItem, TitlesGuidsAndDrops) {
    auto p = parse(rss("<title>C</title>" + item("<title>Only a title</title>") +
                       item("<title>   </title><link>https://a.example.com/ws</link>") +
                       item("<title>First</title><title>Second</title><link>https://a.example.com/1</link>"
                            "<guid isPermaLink=\"FALSE\">g-1</guid><id>atom-id</id><p>not stored</p>"
                            "<custom>kept</custom>")));
    EXPECT_EQ(p.nodes, 3);
    // A title alone keeps an item; a blank title with nothing else drops it.
    ASSERT_EQ(p.count, 2);
    EXPECT_EQ(row(p).dbTitle(), "Only a title");
    p.items.erase(p.items.begin());
    EXPECT_EQ(row(p).dbTitle(), "Second");
    EXPECT_EQ(row(p).dbPermaLink(), 0);
    auto o = others(p);
    EXPECT_EQ(str(o.get("guid")), "g-1");
    EXPECT_EQ(o.get("isPermaLink").integerValue(), 0);
    EXPECT_FALSE(o.contains("p"));
    EXPECT_EQ(str(o.get("custom")), "kept");
}

TEST(BBSXMLParserItem, AuthorCommentCategoryAndBodyRules) {
    const std::string ns = " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                           " xmlns:wfw=\"http://wellformedweb.org/CommentAPI/\""
                           " xmlns:content=\"http://purl.org/rss/1.0/modules/content/\"";
    auto p = parse(rss("<title>C</title>" +
                           item("<title>Plain</title>"
                                "<itunes:title xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">From itunes"
                                "</itunes:title><link>https://a.example.com/1</link>"
                                "<dc:creator>Ann</dc:creator><dc:creator>Bob</dc:creator>"
                                "<category_id>7</category_id><category_title>Seven</category_title>"
                                "<wfw:commentRss>https://a.example.com/c</wfw:commentRss>"
                                "<content:encoded><![CDATA[<p>Body</p>]]></content:encoded>"
                                "<content:encoded></content:encoded>") +
                           item("<title>Second</title><link>https://a.example.com/2</link>"
                                "<author><name>http://writer.example.com/</name><uri> https://u.example.com/ </uri>"
                                "</author><category>Cat1</category>"),
                       ns));
    ASSERT_EQ(p.count, 2);
    const auto& r = row(p);
    // An itunes:title replaces the title even outside a podcast feed.
    EXPECT_EQ(r.dbTitle(), "From itunes");
    auto o = others(p);
    EXPECT_EQ(str(o.get("author")), "Ann");
    EXPECT_EQ(str(o.get("dc:creator")), "Bob");
    EXPECT_EQ(r.dbSubDesc3(), "Ann");
    ASSERT_EQ(o.get("dc:category").count(), 1u);
    EXPECT_EQ(str(o.get("dc:category")[0]["id"]), "7");
    EXPECT_EQ(str(o.get("dc:category")[0]["text"]), "Seven");
    EXPECT_EQ(str(o.get("commentRss")), "https://a.example.com/c");
    // The last content element wins, and an empty one clears the body.
    EXPECT_FALSE(r.dbContent());

    const auto& second = row(p, 1);
    auto o2 = others(p, 1);
    EXPECT_EQ(str(o2.get("author")), "http://writer.example.com/");
    EXPECT_EQ(str(o2.get("author_uri")), "https://u.example.com/");
    // An author that is an address gives way to the first category.
    EXPECT_EQ(second.dbSubDesc3(), "Cat1");
}

TEST(BBSXMLParserItem, AtomLinkDictionaries) {
    auto p = parse(
        "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>A</title><entry><title>E</title>"
        "<link rel=\"alternate\" href=\"https://a.example.com/alt\"/>"
        "<link rel=\"self\" href=\"https://a.example.com/self\"/>"
        "<link rel=\"replies\" href=\"https://a.example.com/replies\" type=\"application/atom+xml\"/>"
        "<link rel=\"enclosure\" href=\"https://a.example.com/e.mp3\" type=\"audio/mpeg\"/>"
        "<link rel=\"related\" href=\"https://a.example.com/pic.jpg\" type=\"image/jpeg\"/>"
        "</entry></feed>");
    ASSERT_EQ(p.count, 1);
    EXPECT_EQ(row(p).dbUrl(), "https://a.example.com/alt");
    auto o = others(p);
    ASSERT_EQ(o.get("olink").count(), 1u);
    EXPECT_EQ(str(o.get("olink")[0]["href"]), "https://a.example.com/replies");
    EXPECT_EQ(str(o.get("enclosure")[0]["href"]), "https://a.example.com/e.mp3");
    EXPECT_EQ(images(row(p)), std::vector<std::string>{"https://a.example.com/pic.jpg"});
}

TEST(BBSXMLParserItem, DescriptionAndContentThresholds) {
    struct Case {
        std::string desc;
        bool content;
        bool allDesc;
    };
    const std::string html30 = "<b>" + std::string(23, 'h') + "</b>";  // 30 characters
    const std::string html31 = "<b>" + std::string(24, 'h') + "</b>";
    const Case cases[] = {
        {std::string(99, 'p'), false, false},
        {std::string(100, 'p'), true, false},
        {std::string(119, 'p'), true, false},
        {std::string(120, 'p'), true, true},
        {html30, false, false},
        {html31, true, false},
        {"{\"key\": \"" + std::string(120, 'j') + "\"}", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        std::string escaped;
        for (char ch : c.desc)
            escaped += ch == '<' ? std::string("&lt;") : ch == '>' ? std::string("&gt;") : std::string(1, ch);
        auto p = parse(rss("<title>C</title>" + linked("<description>" + escaped + "</description>")));
        ASSERT_EQ(p.count, 1);
        const auto& r = row(p);
        EXPECT_EQ(r.dbContent().has_value(), c.content);
        EXPECT_EQ(r.dbAllDesc().has_value(), c.allDesc);
        ASSERT_TRUE(r.dbDesc());
        EXPECT_LE(utf16Length(*r.dbDesc()), 60);
    }
}

TEST(BBSXMLParserItem, ImagesAreCappedAtThirty) {
    std::string body;
    for (int i = 0; i < 35; ++i)
        body += "<media:thumbnail url=\"https://img.example.com/" + std::to_string(i) + ".jpg\"/>";
    auto p = parse(rss("<title>C</title>" + linked(body), " xmlns:media=\"http://search.yahoo.com/mrss/\""));
    ASSERT_EQ(p.count, 1);
    const auto& r = row(p);
    EXPECT_EQ(images(r).size(), 30u);
    EXPECT_EQ(r.dbImageCount(), 30);
    ASSERT_TRUE(r.dbContentOthers());
    EXPECT_EQ(r.dbContentOthers()->get("images").count(), 35u);

    std::string many;
    for (int i = 0; i < 40; ++i) many += "&lt;img src=\"https://b.example.com/" + std::to_string(i) + ".png\"&gt;";
    auto q = parse(rss("<title>C</title>" + linked("<description>" + many + "</description>")));
    EXPECT_EQ(images(row(q)).size(), 30u);
    EXPECT_FALSE(row(q).dbContentOthers()->contains("images"));
}

TEST(BBSXMLParserItem, ThumbnailFilterRejectionsAreRemembered) {
    int asked = 0;
    setQXEThumbnailFilter([&](const std::string& url) {
        ++asked;
        return url.find("ad.") == std::string::npos;
    });
    const std::string body =
        "<description>&lt;img src=\"https://ad.example.com/x.png\"&gt;"
        "&lt;img src=\"https://i.example.com/y.png\"&gt;</description>";
    auto p = parse(rss("<title>C</title>" + linked(body) + linked(body)));
    setQXEThumbnailFilter(nullptr);
    ASSERT_EQ(p.count, 2);
    EXPECT_EQ(images(row(p)), std::vector<std::string>{"https://i.example.com/y.png"});
    EXPECT_EQ(images(row(p, 1)), std::vector<std::string>{"https://i.example.com/y.png"});
    EXPECT_EQ(asked, 3);  // the rejected address is not asked about again
}

TEST(BBSXMLParserItem, DatesFallBackToTheChannel) {
    auto p = parse(rss("<title>C</title><pubDate>Sat, 02 Jan 2021 10:00:00 GMT</pubDate>" + linked("")));
    ASSERT_EQ(p.count, 1);
    EXPECT_EQ(row(p).dbPTime(), 1609581600);
    EXPECT_FALSE(row(p).dbUTime());
    auto q = parse(rss("<title>C</title>" + linked("<updated>2021-01-02T10:00:00Z</updated>")));
    EXPECT_EQ(row(q).dbPTime(), 1609581600);
    EXPECT_EQ(row(q).dbUTime(), 1609581600);
    auto bad = parse(rss("<title>C</title>" + linked("<pubDate>not a date</pubDate>")));
    EXPECT_FALSE(row(bad).dbPTime());
    EXPECT_EQ(str(others(bad).get("pubdate")), "not a date");
}

TEST(BBSXMLParserItem, EnclosureAndMediaImageRules) {
    struct Case {
        std::string element;
        bool image;
        int hint;
    };
    const Case cases[] = {
        {"<enclosure url=\"https://m.example.com/a.jpg\" length=\"5000\" type=\"image/jpeg\"/>", false, 0},
        {"<enclosure url=\"https://m.example.com/a.jpg\" length=\"20000\" type=\"image/jpeg\"/>", true, -1},
        {"<enclosure url=\"https://m.example.com/a.jpg\" length=\"\" type=\"image/jpeg\"/>", true, -1},
        {"<enclosure url=\"https://m.example.com/a.jpg\" type=\"image/jpeg\"/>", true, -1},
        {"<media:content url=\"https://m.example.com/a.jpg\" medium=\"image\" width=\"800\" height=\"300\"/>", true,
         -1},
        {"<media:content url=\"https://m.example.com/a.jpg\" medium=\"image\" width=\"800\" height=\"500\"/>", true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        auto p = parse(rss("<title>C</title>" + linked(c.element), " xmlns:media=\"http://search.yahoo.com/mrss/\""));
        ASSERT_EQ(p.count, 1);
        EXPECT_EQ(!images(row(p)).empty(), c.image);
        // A single image may turn to hint 3 by chance; hint 3 from the size never goes back.
        if (c.hint == 3) {
            EXPECT_EQ(row(p).dbImageLayoutType(), 3);
        }
    }
    auto two = parse(rss("<title>C</title>" +
                         linked("<enclosure url=\"https://m.example.com/1.mp3\" length=\"1\" type=\"audio/mpeg\"/>"
                                "<enclosure url=\"https://m.example.com/2.mp3\" length=\"2\" type=\"audio/mpeg\"/>")));
    auto list = others(two).get("enclosure");
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(str(list[1]["url"]), "https://m.example.com/2.mp3");
    EXPECT_EQ(str(list[1]["length"]), "2");
}

TEST(BBSXMLParserItem, ListLabelFromTheChannelTitle) {
    struct Case {
        const char* title;
        const char* label;
        bool category;
    };
    const Case cases[] = {{"Sports_DailyNews", "Sports", true},
                          {"DailyNews - Sports", "Sports", true},
                          {"Daily News", "Daily News", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto p = parse(rss(std::string("<title>") + c.title + "</title>" + linked("")));
        EXPECT_EQ(row(p).dbSubDesc1(), c.label);
        EXPECT_EQ(others(p).contains("dc:category"), c.category);
        if (c.category) {
            EXPECT_EQ(str(others(p).get("dc:category")[0]["text"]), c.label);
        }
    }
    auto source =
        parse(rss("<title>Sports_DailyNews</title>" + linked("<source url=\"https://s.example.com/\">Wire</source>")));
    EXPECT_EQ(row(source).dbSubDesc1(), "Wire");
    EXPECT_EQ(str(others(source).get("source_url")), "https://s.example.com/");
}

// ---- charsets -------------------------------------------------------------------------

TEST(BBSXMLParserCharsets, DeclaredAndUndeclaredCharsetsDecode) {
    auto feedIn = [](const std::string& declaration, const std::string& title) {
        return declaration + "<rss version=\"2.0\"><channel><title>" + title + "</title><item><title>" + title +
               "</title><link>https://c.example.com/1</link></item></channel></rss>";
    };
    auto encoded = [](const std::string& utf8, pf::CFStringEncoding cf) {
        auto b = pf::charset::encode(utf8, cf);
        return b ? *b : std::string();
    };
    auto cf = [](const char* name) { return pf::charset::cfEncodingFromIANAName(name); };
    struct Case {
        const char* name;
        std::string bytes;
        std::string title;
    };
    const std::string latin = "Café crème";
    const std::string gbkOnly = "镕基";  // outside GB2312, inside GBK
    std::vector<Case> cases = {
        {"iso-8859-1", encoded(feedIn("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", latin), cf("iso-8859-1")),
         latin},
        {"windows-1252",
         encoded(feedIn("<?xml version='1.0' encoding='windows-1252'?>", "“quoted”"), cf("windows-1252")), "“quoted”"},
        {"gb2312 declared, gbk bytes",
         encoded(feedIn("<?xml version=\"1.0\" encoding=\"gb2312\"?>", gbkOnly), cf("gbk")), gbkOnly},
        {"big5", encoded(feedIn("<?xml version=\"1.0\" encoding=\"big5\"?>", "臺灣新聞"), cf("big5")), "臺灣新聞"},
        {"utf-16 declared on utf-8 bytes", feedIn("<?xml version=\"1.0\" encoding=\"utf-16\"?>", "Grüße"), "Grüße"},
        {"utf-16le with bom",
         "\xFF\xFE" +
             encoded(feedIn("<?xml version=\"1.0\" encoding=\"utf-16\"?>", "Grüße"), pf::kCFStringEncodingUTF16LE),
         "Grüße"},
        {"utf-16be without bom",
         encoded(feedIn("<?xml version=\"1.0\" encoding=\"utf-16\"?>", "Grüße"), pf::kCFStringEncodingUTF16BE),
         "Grüße"},
        {"undeclared utf-8", feedIn("", "日本語のニュース"), "日本語のニュース"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        Parsed p = parseData(pf::Data(c.bytes), std::string("https://c.example.com/rss"));
        ASSERT_TRUE(p.channel);
        EXPECT_EQ(p.channel->title(), c.title);
        ASSERT_EQ(p.count, 1);
        EXPECT_EQ(row(p).dbTitle(), c.title);
    }
}

TEST(BBSXMLParserContract, ParserInstallsTheFeedDateReaderForTheRecords) {
    BBSXMLParser parser;
    // The channel record's own date reading now takes the feed forms too.
    auto d = eg_commonDate("2020年10月1日 12:30");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->secondsSince1970, feedDate("2020年10月1日 12:30")->secondsSince1970);
}

// What real feeds publish and a reader shows.
TEST(BBSXMLParserReaderText, NamedEntitiesAndEmojiSurviveInEveryTextField) {
    auto p = parse(rss("<title>Caf&eacute;&nbsp;News &mdash; daily</title>" +
                       item("<title>Caf&eacute;&nbsp;cr&egrave;me &#x1F600; &hellip;</title>"
                            "<link>https://a.example.com/1</link>"
                            "<description>Voil&agrave;&nbsp;&#128512; &ldquo;quoted&rdquo; &amp; more</description>"
                            "<dc:creator>Ren&eacute;e</dc:creator>"),
                       " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""));
    ASSERT_TRUE(p.channel);
    EXPECT_EQ(p.channel->title(), "Caf\u00e9\u00a0News \u2014 daily");
    ASSERT_EQ(p.count, 1);
    EXPECT_EQ(row(p).dbTitle(), "Caf\u00e9\u00a0cr\u00e8me \U0001F600 \u2026");
    EXPECT_EQ(row(p).dbDesc(), "Voil\u00e0\u00a0\U0001F600 \u201cquoted\u201d & more");
    EXPECT_EQ(str(others(p).get("author")), "Ren\u00e9e");
}

TEST(BBSXMLParserReaderText, WhiteSpaceBetweenInlineElementsIsKept) {
    const std::string atom =
        "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>A</title><entry><title>E</title>"
        "<link href=\"https://a.example.com/e\"/>"
        "<summary type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\">a <b>bold</b> word</div></summary>"
        "<content type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\"><b>one</b> <i>two</i>\n<em>three</em></div>"
        "</content></entry></feed>";
    // The HTML readers turn libxml2's thread-wide blank default off; the feed keeps its blanks anyway.
    int savedDefault = xmlKeepBlanksDefault(0);
    auto p = parse(atom);
    xmlKeepBlanksDefault(savedDefault);
    ASSERT_EQ(p.count, 1);
    EXPECT_EQ(row(p).dbDesc(), "a bold word");
    ASSERT_TRUE(row(p).dbContent());
    EXPECT_NE(row(p).dbContent()->find("</b> <i>"), std::string::npos) << *row(p).dbContent();
    EXPECT_NE(row(p).dbContent()->find("</i>\n<em>"), std::string::npos) << *row(p).dbContent();
}

TEST(BBSXMLParserReaderText, ScriptAndStyleNeverReachPlainText) {
    auto p = parse(rss("<title>C</title>" +
                       item("<title>&lt;script&gt;alert(1)&lt;/script&gt;Safe &lt;style&gt;b{}&lt;/style&gt;title</title>"
                            "<link>https://a.example.com/1</link>"
                            "<description><![CDATA[<p>Hello <SCRIPT type=\"x\">evil()</SCRIPT><style>p{color:red}</style>"
                            "world</p>]]></description>") +
                       item("<title>Second</title><link>https://a.example.com/2</link>"
                            "<description>plain &lt;script&gt;x()</description>")));
    ASSERT_EQ(p.count, 2);
    EXPECT_EQ(row(p).dbTitle(), "Safe title");
    ASSERT_TRUE(row(p).dbDesc());
    EXPECT_EQ(row(p).dbDesc()->find("evil"), std::string::npos) << *row(p).dbDesc();
    EXPECT_EQ(row(p).dbDesc()->find("color"), std::string::npos) << *row(p).dbDesc();
    EXPECT_NE(row(p).dbDesc()->find("Hello"), std::string::npos);
    EXPECT_NE(row(p).dbDesc()->find("world"), std::string::npos);
    // An unclosed script swallows the rest, never shows it.
    ASSERT_TRUE(row(p, 1).dbDesc());
    EXPECT_EQ(row(p, 1).dbDesc()->find("x()"), std::string::npos) << *row(p, 1).dbDesc();
}

TEST(BBSXMLParserReaderText, TitleLessAndLinkLessItemsAreKept) {
    const std::string status =
        "Just landed in Lisbon after a long flight and the city looks wonderful in the evening light, more photos "
        "tomorrow";
    auto p = parse(rss(
        "<title>Micro</title>" +
        // a microblog post: no title, only text
        item("<description>" + status + "</description><link>https://m.example.com/p/1</link>") +
        // a guid-only item
        item("<title>Guid only</title><guid>https://blog.example.com/posts/7</guid>") +
        // a guid that is not a permanent link: the enclosure gives the address
        item("<title>Episode</title><guid isPermaLink=\"false\">https://blog.example.com/ep/8</guid>"
             "<enclosure url=\"https://cdn.example.com/ep8.mp3\" length=\"1\" type=\"audio/mpeg\"/>") +
        // a guid that is no address at all, and no link: kept with its title
        item("<title>Note</title><guid>tag:example.com,2024:9</guid>") +
        // nothing to show: dropped
        item("<guid>https://blog.example.com/posts/10</guid>") +
        // a short status becomes the whole title
        item("<description>&lt;p&gt;Short &lt;b&gt;one&lt;/b&gt;&lt;/p&gt;</description>")));
    EXPECT_EQ(p.nodes, 6);
    ASSERT_EQ(p.count, 5);
    const std::string t0 = *row(p, 0).dbTitle();
    EXPECT_LE(pf::text::length(t0), 100);
    EXPECT_EQ(status.rfind(t0, 0), 0u) << t0;             // the start of the text
    EXPECT_EQ(status[t0.size()], ' ') << t0;              // cut at a word boundary
    EXPECT_EQ(row(p, 0).dbUrl(), "https://m.example.com/p/1");
    EXPECT_EQ(row(p, 1).dbUrl(), "https://blog.example.com/posts/7");
    EXPECT_EQ(row(p, 2).dbUrl(), "https://cdn.example.com/ep8.mp3");
    EXPECT_EQ(row(p, 3).dbTitle(), "Note");
    EXPECT_FALSE(row(p, 3).dbUrl());
    EXPECT_EQ(row(p, 4).dbTitle(), "Short one");
}

TEST(BBSXMLParserReaderText, TransportCharsetComesBeforeTheDeclaration) {
    // Served as windows-1252 while the document claims utf-8.
    const std::string bytes = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>Caf\xe9"
                              "</title><item><title>\x93Quoted\x94 na\xefve</title>"
                              "<link>https://a.example.com/1</link></item></channel></rss>";
    pf::HTTPURLResponse r;
    r.statusCode = 200;
    r.headers.set("Content-Type", std::string("text/xml; charset=windows-1252"));
    auto parser = BBSXMLParser::initWithData(pf::Data(bytes), std::string("https://a.example.com/feed"), r);
    Parsed p;
    parser->rss_parser([&](BBSXMLParser&, const QXEItemChannelPtr& c) { p.channel = c; return false; },
                       [&](BBSXMLParser&, const QXEModelPtr& m) { p.items.push_back(m); return false; }, nullptr,
                       nullptr);
    ASSERT_TRUE(p.channel);
    EXPECT_EQ(p.channel->title(), "Caf\u00e9");
    ASSERT_EQ(p.items.size(), 1u);
    EXPECT_EQ(row(p).dbTitle(), "\u201cQuoted\u201d na\u00efve");
    EXPECT_EQ(parser->responseObject()->statusCode, 200);

    // A declared charset that cannot decode the bytes falls back to detection, not to nothing.
    const std::string mislabelled = "<?xml version=\"1.0\" encoding=\"iso-2022-jp\"?><rss version=\"2.0\"><channel>"
                                    "<title>Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln</title></channel></rss>";
    EXPECT_NE(BBSXMLParser::UTF8FeedText(pf::Data(mislabelled)).find("Grüße aus Köln"), std::string::npos);
    const std::string gbk = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss><channel><title>\xd6\xd0\xce\xc4\xd0\xc2"
                            "\xce\xc5\xb1\xa8\xb5\xc0\xa3\xac\xbd\xf1\xcc\xec\xb5\xc4\xcd\xb7\xcc\xf5</title>"
                            "</channel></rss>";
    std::string text = BBSXMLParser::UTF8FeedText(pf::Data(gbk));
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(pf::text::isValidUtf8(text));
}
