// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbTestSupport.h"
#include "app/feeds/newsdb/RBMgStyles.h"

namespace lunvex {

namespace {
namespace rb_mg_styles_test_detail {
std::vector<QXEModelPtr> models(int n, int from) {
    std::vector<QXEModelPtr> out;
    for (int i = from; i < from + n; ++i) out.push_back(newsdb_test::article(5000, "https://w.example/" + std::to_string(i), "W"));
    return out;
}
}  // namespace rb_mg_styles_test_detail
}  // namespace

TEST(RBMgStyles, IdsSurviveASaveAndTheQueueKeepsTheNewestUnread) {
    using rb_mg_styles_test_detail::models;
    auto home = newsdb_test::freshHome("rbmg");
    auto mg = newsdb_test::open(home);
    auto s = RBMgStyles::DBInit(mg);
    EXPECT_FALSE(s->lastSessionId());
    for (int i = 0; i < 6; ++i) s->setLastSessionId("s_" + std::to_string(5000 + i) + "_s");
    EXPECT_EQ(s->lchanged(), 0) << "every sixth change clears the counter";
    s->setLastUpdatedId(std::string("a_1000_a"));
    s->saveToDB();
    s->saveToDB();
    std::int64_t writes = 0;
    mg->queueDB()->inDatabase([&](pf::sql::Database& db) {
        writes = db.longForQuery("select count(*) from mg_kv_tb where mkey='_m_g_a_styles_'").value_or(0);
    });
    EXPECT_EQ(writes, 1);
    auto back = RBMgStyles::DBInit(mg);
    EXPECT_EQ(back->lastSessionId(), "s_5005_s");
    EXPECT_EQ(back->lastUpdatedId(), "a_1000_a");
    EXPECT_FALSE(back->lastSessionAggId());

    auto ten = models(10, 0);
    s->pushToAddedQueue(ten);
    EXPECT_EQ(s->queueCount(), 6u) << "a push of 7 or more keeps its last 6";
    s->popAddedQueue();
    auto first = models(3, 20), second = models(3, 30);
    s->pushToAddedQueue(first);
    first[1]->cacheDBObject()->setDbAccess(1);  // opened meanwhile
    s->pushToAddedQueue(second);
    EXPECT_EQ(s->queueCount(), 5u);
    auto popped = s->popDefault();
    ASSERT_EQ(popped.size(), 5u);
    EXPECT_EQ(popped.front(), first[0]);
    EXPECT_EQ(popped.back(), second[2]);
    s->pushToAddedQueue(models(3, 40));
    s->setQueueLastChangedDate(pf::Date{pf::Date::now().secondsSince1970 - 31 * 3600});
    s->updateModesToTodayWidget();
    EXPECT_EQ(s->queueCount(), 0u);
    EXPECT_EQ(s->queueChanged(), 0);
}

}  // namespace lunvex
