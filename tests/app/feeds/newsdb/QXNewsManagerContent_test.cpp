// ctest-labels: unit
#include <gtest/gtest.h>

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

}  // namespace lunvex
