// ctest-labels: unit
#include <gtest/gtest.h>

#include <functional>

#include "NewsDbTestSupport.h"

namespace lunvex {

TEST(QXNewsManagerContent, BodiesKeepOrReplaceTheirDescription) {
    auto home = newsdb_test::freshHome("content");
    auto mg = newsdb_test::open(home);
    auto data = mg->dataDB();
    QXEModelContent empty;
    bool ok = true;
    data->inDatabase([&](pf::sql::Database& db) { ok = mg->private_insertItemContent(empty, "manews_content", db); });
    EXPECT_FALSE(ok) << "nothing to store";

    QXEModelContent first;
    first.setMid(42);
    first.updateContentFrom(std::string("<p>c</p>"));
    first.updateExContentFrom(std::string("stored description"));
    first.setOthers(pf::Dictionary{{"eimgs", pf::Array{"a.png"}}, {"kept", 1}});
    data->inDatabase([&](pf::sql::Database& db) { ok = mg->_updateOrInsertContentItemToDB(first, true, db); });
    ASSERT_TRUE(ok && first.idx());
    // Offline results: the stored description stays and stored extra keys come back.
    QXEModelContent offline;
    offline.setMid(42);
    offline.updateExContentFrom(std::string("other description"));
    offline.setOthers(pf::Dictionary{{"eimgs", pf::Array{"b.png"}}});
    offline.updateOExtract(std::string("extracted"));
    data->inDatabase([&](pf::sql::Database& db) { ok = mg->_updateOrInsertContentItemToDB(offline, false, db); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(offline.idx(), first.idx());
    EXPECT_TRUE(offline.others().contains("kept"));
    EXPECT_EQ(mg->getAllDescFromModelContentId(first.idx()), "stored description");
    EXPECT_EQ(mg->getOExtractFromModelContentId(first.idx()), "extracted");
    auto both = mg->getContentAndOExtractFromModelContentId(first.idx());
    EXPECT_EQ(both.size(), 2u);
    // The override form replaces it.
    QXEModelContent batch;
    batch.setMid(42);
    batch.updateExContentFrom(std::string("new description"));
    data->inDatabase([&](pf::sql::Database& db) { ok = mg->_updateOrInsertContentItemToDB(batch, true, db); });
    EXPECT_EQ(mg->getAllDescFromModelContentId(first.idx()), "new description");
    // The whole-record save without a mid always inserts.
    QXEModelContent loose;
    loose.updateContentFrom(std::string("x"));
    ASSERT_TRUE(mg->synContentItemToDB(loose));
    EXPECT_TRUE(loose.idx());
    EXPECT_TRUE(loose.cdate());
    QXEModelContent reload;
    reload.setIdx(first.idx());
    EXPECT_TRUE(mg->updateContentFromDB(reload));
    EXPECT_EQ(reload.content(), "<p>c</p>");
    EXPECT_TRUE(mg->getContentAndOExtractFromModelContentId(std::nullopt).empty());
}

// Lists read the description length from the article row; every way a body is
// written, replaced, re-pointed or removed must leave it equal to the body's.
TEST(QXNewsManagerContent, TheRowsDescriptionLengthFollowsEveryBodyWrite) {
    auto home = newsdb_test::freshHome("content-desclen");
    auto mg = newsdb_test::open(home);
    auto data = mg->dataDB();
    auto own = [&](std::int64_t nid) {
        std::int64_t v = -1;
        data->inDatabase([&](pf::sql::Database& db) {
            v = db.longForQuery("select excontentlen from manews where nid=?", {nid}).value_or(-1);
        });
        return v;
    };
    auto bodyOf = [&](std::int64_t nid) {
        std::int64_t v = -1;
        data->inDatabase([&](pf::sql::Database& db) {
            v = db.longForQuery("select coalesce(manews_content.excontentlen,0) from manews left join manews_content on "
                                "manews.ifcontentid=manews_content.idx where manews.nid=?",
                                {nid})
                    .value_or(-1);
        });
        return v;
    };
    std::vector<QXEModelPtr> articles;
    data->inTransaction([&](pf::sql::Database& db) {
        for (int i = 0; i < 2; ++i) {
            auto m = newsdb_test::article(6001, "https://c.example/" + std::to_string(i), "t", std::string("<p>b</p>"));
            m->cacheDBObject()->setDbAllDesc(std::string(20 + i, 'd'));
            EXPECT_TRUE(mg->_insertRssModelAndContent(m, nullptr, db));
            articles.push_back(m);
        }
        return true;
    });
    const std::int64_t a = *articles[0]->cacheDBObject()->dbNid(), b = *articles[1]->cacheDBObject()->dbNid();
    const std::int64_t bodyA = *articles[0]->cacheDBObject()->dbIfcontentid();
    const std::int64_t bodyB = *articles[1]->cacheDBObject()->dbIfcontentid();
    bool ok = false;
    struct Step {
        const char* what;
        std::function<void()> write;
        std::int64_t lengthOfA;
    };
    const std::vector<Step> steps{
        {"the article and its body are saved", [] {}, 20},
        {"the body is replaced by mid",
         [&] {
             QXEModelContent c;
             c.setMid(a);
             c.updateExContentFrom(std::string(70, 'n'));
             data->inDatabase([&](pf::sql::Database& db) { ok = mg->_updateOrInsertContentItemToDB(c, true, db); });
         },
         70},
        {"the whole body record is saved",
         [&] {
             QXEModelContent c;
             c.setMid(a);
             c.updateExContentFrom(std::string(9, 's'));
             ok = mg->synContentItemToDB(c);
         },
         9},
        {"an offline result sets the length column",
         [&] {
             QXEModelContent c;
             c.setIdx(bodyA);
             data->inDatabase([&](pf::sql::Database& db) {
                 ok = mg->setContentToDB(c, pf::Dictionary{{"excontentLen", 120}, {"oextractlen", 4}}, db);
             });
         },
         120},
        {"the article points at another body", [&] { ok = mg->updateModel(articles[0], {{"ifcontentid", bodyB}}); }, 21},
        {"that body is removed",
         [&] {
             QXEModelContent c;
             c.setIdx(bodyB);
             ok = mg->removeContentItem(c);
         },
         0},
        {"the article points back", [&] { ok = mg->updateModel(articles[0], {{"ifcontentid", bodyA}}); }, 120},
        {"a row is stored already pointing at a body",
         [&] {
             ok = data->updateResult("insert into manews (url,ifid,ifcontentid) values ('https://c.example/copy',6001,?)",
                                     {bodyA});
         },
         120},
        {"the source's bodies are removed", [&] { ok = mg->_removeItemContent(std::int64_t{6001}); }, 0},
    };
    for (const auto& step : steps) {
        ok = true;
        step.write();
        EXPECT_TRUE(ok) << step.what;
        EXPECT_EQ(own(a), step.lengthOfA) << step.what;
        EXPECT_EQ(own(a), bodyOf(a)) << step.what;
        EXPECT_EQ(own(b), bodyOf(b)) << step.what;
        data->inDatabase([&](pf::sql::Database& db) {
            EXPECT_EQ(db.longForQuery("select count(*) from manews left join manews_content on "
                                      "manews.ifcontentid=manews_content.idx where manews.excontentlen is not "
                                      "coalesce(manews_content.excontentlen,0)"),
                      0)
                << step.what;
        });
    }
}

}  // namespace lunvex
