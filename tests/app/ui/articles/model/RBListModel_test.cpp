// ctest-labels: unit
#include "app/ui/articles/model/RBListModel.h"

#include <gtest/gtest.h>

#include "../list/ArticleListTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace lunvex::ui {

using namespace article_list_test;
using namespace lunvex::source_manager_test;

namespace list_model_test {

QXEModelPtr article(std::int64_t nid, bool read = false, bool starred = false) {
    auto row = QXEModelDb::make();
    row->setDbNid(nid);
    if (read) row->setDbAccess(1);
    if (starred) row->setDbLiked(1);
    auto m = QXEModel::make();
    m->setCacheDBObject(row);
    return m;
}

RBListModel::Models articles(int n) {
    RBListModel::Models out;
    for (int i = 0; i < n; ++i) out.push_back(article(i + 1));
    return out;
}

}  // namespace list_model_test

using namespace list_model_test;

TEST(RBListModelRows, ANewBlockHasAHeaderAndAMoreRow) {
    auto m = RBListModel::make();
    EXPECT_EQ(m->dataSourceCount(), 2);
    auto rows = m->dataSource();
    EXPECT_EQ(rows.front().asObject().get(), m.get());
    EXPECT_EQ(rows.back().asObject().get(), m->moreMode().get());
    EXPECT_EQ(m->moreMode()->numberDesc(), yw::localized("没有更多数据"));
    m->setNextMoreCount(12);
    // The row follows only once the main queue ran.
    EXPECT_FALSE(m->moreMode()->nextNumberValue() == 12);
    ASSERT_TRUE(test::waitFor([&] { return m->moreMode()->nextNumberValue() == 12; }, 20));
    std::string text = yw::localized("余下%@篇");
    text.replace(text.find("%@"), 2, "12");
    EXPECT_EQ(m->moreMode()->numberDesc(), text);
}

TEST(RBListModelRows, RowEditsOutsideTheBlockAreIgnored) {
    auto m = RBListModel::make();
    m->dataAppend(articles(3));
    m->removeDataAtIndex(0);
    EXPECT_EQ(m->dataCount(), 3);
    m->removeDataAtIndex(1);
    EXPECT_EQ(m->dataCount(), 2);
    EXPECT_EQ(m->headerNid(), 2);
    m->removeDataRange(1, 5);
    EXPECT_EQ(m->dataCount(), 2);
    EXPECT_EQ(m->_insertStartRange().location, 3);
}

TEST(RBListModelFit, SizeToFitOffersTheRowsBeyondTheFirstPage) {
    auto m = RBListModel::make();
    m->loadSetPageSize = 20;
    m->dataAppend(articles(25));
    long location = 0, length = 0;
    m->shouldSizeToFit = [&](RBListModel&, long loc, long len, const RBListModel::RemoveBlock& remove) {
        location = loc, length = len;
        return remove(loc, len);
    };
    EXPECT_TRUE(m->sizeToFit());
    EXPECT_EQ(location, 21);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(m->dataCount(), 20);
    EXPECT_EQ(m->footerNid(), 20);
    EXPECT_FALSE(m->sizeToFit());
}

TEST(RBListModelBurn, ReadUnstarredArticlesLeaveWithTheirTableRows) {
    auto m = RBListModel::make();
    m->dataAppend({article(1, true), article(2), article(3, true, true), article(4, true)});
    RBListModel::Models deleted;
    m->deleteModels = [&](const RBListModel::Models& models) { deleted = models; };
    auto rows = m->needRemoveRowsForSection(3);
    EXPECT_EQ(rows, (std::vector<pf::ui::IndexPath>{pf::ui::IndexPath::make(1, 3), pf::ui::IndexPath::make(4, 3)}));
    EXPECT_EQ(m->dataCount(), 2);
    EXPECT_EQ(deleted.size(), 2u);
}

TEST(RBListModelCoding, ABlockComesBackFromItsArchiveWithArticlesCountsAndMoreRow) {
    auto m = RBListModel::make();
    m->dataAppend(articles(3));
    m->setPreMoreCount(4);
    m->loadSetPageSize = 3, m->loadPrePageSize = 6, m->loadNextPageSize = 9;
    m->moreMode()->setNextNumberValue(7);
    auto section = RBLMSection::make("today");
    section->modes = articles(2);
    pf::Array both{pf::Value(std::static_pointer_cast<pf::Object>(m)), pf::Value(std::static_pointer_cast<pf::Object>(section))};
    auto data = pf::KeyedArchiver::archivedData(pf::Value(both));
    auto back = pf::KeyedUnarchiver::unarchivedObject(
        {"NSArray", "RBListModel", "RBLMSection", "RBNumberModel", "QXEModel", "QXEModelDb", "NSString", "NSNumber",
         "NSDictionary", "NSDate", "NSData", "NSNull"},
        data);
    ASSERT_TRUE(back.isArray());
    auto list = back.asArray();
    ASSERT_EQ(list.size(), 2u);
    auto model = list[0].asObjectOf<RBListModel>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->dataCount(), 3);
    EXPECT_EQ(model->headerNid(), 1);
    EXPECT_EQ(model->preMoreCount(), 4);
    EXPECT_EQ(model->loadNextPageSize, 9);
    EXPECT_EQ(model->moreMode()->nextNumberValue(), 7);
    auto s = list[1].asObjectOf<RBLMSection>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->desc, "today");
    EXPECT_EQ(s->footerNid(), 2);
}

TEST(RBListModelLoading, PagesComeThroughTheFeedAndNeverTwice) {
    Fixture fx(freshHome("list-model-pages"));
    auto rid = addFeed(fx.news, "https://list.example/block");
    addArticles(fx.news, rid, 25, 10);
    fx.mg->loadDataFromDB(true, false);
    auto m = RBListModel::make();
    m->setSource(fx.mg->getSourceItemFromRSSRId(rid));
    m->loadSetPageSize = 10;
    m->loadNextPageSize = 10;
    m->prepareLoad();
    EXPECT_EQ(m->dataCount(), 10);
    EXPECT_EQ(m->nextMoreCount(), 15);
    EXPECT_FALSE(m->loading());

    int noMore = 0;
    m->noMoreData = [&](RBListModel&, bool more) {
        EXPECT_FALSE(more);
        ++noMore;
    };
    bool done = false, answered = false;
    RBRowRange range;
    m->asynLoadSectionMoreDataSource([&](RBListModel&, bool busy, bool, RBRowRange r, bool a) {
        EXPECT_FALSE(busy);
        done = true, range = r, answered = a;
    });
    ASSERT_TRUE(test::waitFor([&] { return done; }, 20));
    EXPECT_TRUE(answered);
    EXPECT_EQ(range.location, 11);
    // The next page starts at the last article held, which is not added twice.
    EXPECT_EQ(m->dataCount(), 19);
    EXPECT_EQ(m->nextMoreCount(), 6);
    EXPECT_EQ(noMore, 0);
    // A first page again finds only articles it holds: nothing is added.
    m->prepareLoad();
    EXPECT_EQ(m->dataCount(), 19);
    EXPECT_EQ(noMore, 1);
    // A load while one runs reports busy at once.
    ASSERT_TRUE(m->moreMode()->tryBeginLoading());
    bool busy = false;
    m->asynLoadSectionMoreDataSource([&](RBListModel&, bool b, bool, RBRowRange, bool) { busy = b; });
    EXPECT_TRUE(busy);
    EXPECT_FALSE(m->startRunUserAction(true));
    m->moreMode()->setLoading(false);
}

}  // namespace lunvex::ui
