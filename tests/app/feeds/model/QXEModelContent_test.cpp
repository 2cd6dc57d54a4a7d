// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "app/feeds/model/QXEModelContent.h"
#include "foundation/crypto/Gzip.h"
#include "foundation/text/Utf16.h"

using namespace lunvex;

namespace {
// The few body columns these tests read and write.
constexpr const char* kSchema =
    "CREATE TABLE manews_content (idx integer PRIMARY KEY AUTOINCREMENT, rid integer, cateid integer, gid integer,"
    " mid integer, contentLen integer, content text, excontentLen integer, excontent text, oLen integer,"
    " odata blob, oextractlen integer, oextract text, cdate double, udate double, others text);";

// Inserts the record's values with named parameters; the row id becomes idx.
bool insert(pf::sql::Database& db, QXEModelContent& body) {
    pf::Dictionary kv = body._updateDBKV();
    std::string cols, params;
    for (const auto& [key, value] : kv) {
        if (!pf::sql::Database::isValidIdentifier(key)) return false;
        cols += (cols.empty() ? "" : ",") + key;
        params += (params.empty() ? ":" : ",:") + key;
    }
    if (!db.executeNamed("INSERT INTO manews_content (" + cols + ") VALUES (" + params + ")", kv)) return false;
    body.setIdx(db.lastInsertRowId());
    return true;
}
}  // namespace

TEST(QXEModelContentStore, BodyStoredAndReadBackKeepsTexts) {
    auto dir = lunvex::test::makeTempDir("body");
    auto db = pf::sql::Database::open((dir / "data.db").string());
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->executeScript(kSchema));

    std::string page = "<html><body>页面 page ünïcode</body></html>";
    QXEModelContent body;
    body.setMid(12);
    body.setRid(5001);
    body.updateContentFrom(std::string("<p>内容</p>"));
    body.updateExContentFrom(std::string("full description"));
    body.updateOExtract(std::string("extracted 正文"));
    body.updateODataFrom(page);
    body.others().set("res_url", "http://site.example/a");
    ASSERT_TRUE(insert(*db, body));

    auto rs = db->query("SELECT * FROM manews_content WHERE idx=?", {pf::Value(static_cast<long long>(*body.idx()))});
    ASSERT_TRUE(rs && rs->next());
    auto back = QXEModelContent::_DBResultSet(*rs);
    EXPECT_EQ(back->content(), "<p>内容</p>");
    EXPECT_EQ(back->contentLen(), 9);
    EXPECT_EQ(back->excontent(), "full description");
    EXPECT_EQ(back->excontentLen(), 16);
    EXPECT_EQ(back->oExtract(), "extracted 正文");
    EXPECT_EQ(back->oExtractLen(), 12);
    EXPECT_EQ(back->oLen(), pf::text::length(page));
    EXPECT_EQ(back->odataString(), page);
    EXPECT_EQ(back->orginalHtmlPage(), page);
    EXPECT_EQ(back->mid(), 12);
    EXPECT_TRUE(back->idxValid());
    EXPECT_FALSE(back->hasOthers());  // others is not read from the row

    // Completing from the row dictionary takes the others column.
    rs = db->query("SELECT * FROM manews_content WHERE idx=?", {pf::Value(static_cast<long long>(*body.idx()))});
    ASSERT_TRUE(rs->next());
    EXPECT_TRUE(back->_fillValueFromResultSet(rs->row()));
    EXPECT_EQ(back->odataFromURL()->absoluteString(), "http://site.example/a");
    bool extract = true;
    EXPECT_EQ(back->htmlPage(&extract), "<p>内容</p>");
    EXPECT_FALSE(extract);
}

TEST(QXEModelContentStore, PageBytesAreARealGzipStream) {
    auto dir = lunvex::test::makeTempDir("gz");
    std::string page(5000, 'x');
    page += "end of page";
    QXEModelContent body;
    body.updateODataFrom(page);
    ASSERT_TRUE(body.odata());
    auto gz = dir / "page.html.gz";
    {
        std::ofstream out(gz, std::ios::binary);
        out.write(reinterpret_cast<const char*>(body.odata()->data()), static_cast<std::streamsize>(body.odata()->size()));
    }
    std::string cmd = "gzip -d -f '" + gz.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "page.html", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), page);
}

TEST(QXEModelContentStore, DamagedOrOversizedPageGivesNoText) {
    QXEModelContent body;
    body.setOLen(10);
    body.setOdata(pf::Data(std::string_view("not gzip at all")));
    EXPECT_FALSE(body.odataString());
    EXPECT_FALSE(body.orginalHtmlPage());

    // More than the cap of zeros compresses small but must not inflate.
    pf::Data zeros(kODataInflateCap + 1, 0);
    auto bomb = QXEModelContent::GZIPODataFromData(zeros);
    ASSERT_TRUE(bomb);
    EXPECT_LT(bomb->size(), std::size_t{1} << 20);
    EXPECT_FALSE(QXEModelContent::CDataFromGZIPOData(*bomb));
    body.setOdata(bomb);
    EXPECT_FALSE(body.odataString());

    // Bytes that are not UTF-8 give no text either.
    body.setOdata(QXEModelContent::GZIPODataFromData(pf::Data{0xff, 0xfe, 0x41}));
    EXPECT_FALSE(body.odataString());
}

TEST(QXEModelContentValues, LengthsAndChecks) {
    QXEModelContent body;
    body.updateODataFrom(std::string());
    EXPECT_FALSE(body.odata());
    EXPECT_EQ(body.oLen(), 0);
    EXPECT_EQ(body.oContentCache(), std::string());

    body.updateODataFrom(std::string("ééé"));
    EXPECT_EQ(body.oLen(), 3);
    body.updateODataFromData(pf::Data(std::string_view("ééé")));
    EXPECT_EQ(body.oLen(), 6);

    QXEModelContent fresh;
    fresh.setContentLen(5);
    fresh.setExcontentLen(5);
    EXPECT_TRUE(fresh.needFillContent());
    EXPECT_FALSE(fresh.needFillExContent());
    fresh.setIdx(3);
    EXPECT_TRUE(fresh.needFillExContent());
    EXPECT_FALSE(fresh.htmlPage());  // content length set but text not loaded

    QXEModelContent zero;
    zero.updateExContentFrom(std::nullopt);
    EXPECT_FALSE(zero._updateDBKV().contains("excontentLen"));
}

TEST(QXEModelContentValues, FillRulesAndImageMerge) {
    QXEModelContent body;
    body.setExcontentLen(4);
    pf::Dictionary row{{"excontentLen", 9}, {"mid", "12"}, {"others", "not json"}};
    EXPECT_TRUE(body._fillValueFromResultSet(row));
    EXPECT_EQ(body.excontentLen(), 4);
    EXPECT_EQ(body.mid(), 12);
    EXPECT_FALSE(body.hasOthers());
    QXEModelContent empty;
    empty._fillValueFromResultSet(row);
    EXPECT_EQ(empty.excontentLen(), 9);
    EXPECT_TRUE(body._fillValueFromResultSet(row, true));
    EXPECT_EQ(body.excontentLen(), 9);

    body.others().set("eimgs", pf::Array{"a"});
    EXPECT_TRUE(body.updateOtherExtensonImages(pf::Array{"a", "b"}));
    EXPECT_EQ(body.otherExtensonImages()->size(), 2u);
    EXPECT_FALSE(body.updateOtherExtensonImages(pf::Array{"a", "b"}));
    EXPECT_FALSE(body.updateOthers(pf::Dictionary{}));
    EXPECT_TRUE(body.updateOthers(pf::Dictionary{{"res_url", "http://x"}}));
}

TEST(QXEModelContentValues, BuiltFromArticleTakesStoredLengths) {
    auto m = QXEModel::make();
    auto row = QXEModelDb::make();
    row->setDbIfcontentid(8);
    row->setDbIfid(5001);
    row->setDbContent("abc");
    row->setDbcontentLen(100);
    row->setDbOLen(50);
    row->setDbContentOthers(pf::Dictionary{{"eimgs", pf::Array{"x"}}});
    m->setCacheDBObject(row);
    auto body = QXEModelContent::initWithModel(m);
    EXPECT_EQ(body->idx(), 8);
    EXPECT_EQ(body->rid(), 5001);
    EXPECT_EQ(body->contentLen(), 100);
    EXPECT_EQ(body->oLen(), 50);
    EXPECT_EQ(body->otherExtensonImages()->size(), 1u);
    EXPECT_FALSE(QXEModelContent::initWithModel(nullptr)->idx());
}
