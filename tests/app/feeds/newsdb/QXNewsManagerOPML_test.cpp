// ctest-labels: unit
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "NewsDbQueryTestSupport.h"

namespace lunvex {

TEST(QXNewsManagerOPML, ExportWritesOneOutlinePerSource) {
    auto home = newsdb_test::freshHome("opml-export");
    auto mg = newsdb_test::open(home);
    auto a = std::make_shared<BTDBItem>();
    a->name = std::string("Alpha");
    a->url = std::string("https://a.example/feed");
    a->ttl = 0;
    auto b = std::make_shared<BTDBItem>();
    b->title = std::string("Beta title");
    b->url = std::string("https://b.example/atom");
    b->ttl = 30;
    std::string path = (home.dir / "out.opml").string();
    std::string gotUrl;
    bool ok = false;
    std::int64_t n = -1;
    QXNewsManager::QXOPMLItemTraits traits;
    traits.isAtom = [](const BTDBItem& i) { return i.url && i.url->find("atom") != std::string::npos; };
    mg->exportItemList({a, b}, std::string("My feeds"), path, [&](const std::string& u, bool s, std::int64_t c) {
        gotUrl = u;
        ok = s;
        n = c;
    }, traits);
    EXPECT_TRUE(ok);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(gotUrl, path);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    EXPECT_NE(xml.find("My feeds"), std::string::npos);
    EXPECT_NE(xml.find("text=\"Alpha\""), std::string::npos);
    EXPECT_NE(xml.find("title=\"Beta title\""), std::string::npos);
    EXPECT_EQ(xml.find("text=\"Beta title\""), std::string::npos) << "no name, no text";
    EXPECT_NE(xml.find("type=\"atom\""), std::string::npos);
    EXPECT_NE(xml.find("interval=\"30\""), std::string::npos);
    EXPECT_EQ(xml.find("interval=\"0\""), std::string::npos) << "a ttl of 0 is written as unset";

    std::string empty = (home.dir / "empty.opml").string();
    ok = true;
    mg->exportItemList({}, std::string("none"), empty, [&](const std::string&, bool s, std::int64_t c) {
        ok = s;
        n = c;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(std::filesystem::exists(empty));
}

}  // namespace lunvex
