// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/feeds/model/QXEAggregate.h"

namespace lunvex {

TEST(QXEAggregateMembers, MemberListCases) {
    struct Case {
        OptText ids;
        std::string remove;
        std::int64_t answer;
        OptText after;
    };
    for (const auto& c : std::vector<Case>{{std::string("s_1_s,s_2_s,s_3_s"), "s_2_s", 1, std::string("s_1_s,s_3_s")},
                                           {std::string("s_2_s,s_3_s"), "s_2_s", 1, std::string("s_3_s")},
                                           {std::string("s_1_s,s_2_s"), "s_2_s", 1, std::string("s_1_s,")},
                                           {std::string("s_1_s"), "s_2_s", 0, std::string("s_1_s")},
                                           {std::nullopt, "s_2_s", 0, std::nullopt}}) {
        SCOPED_TRACE(c.ids.value_or("(unset)"));
        auto a = QXEAggregate::make();
        a->setIds(c.ids);
        EXPECT_EQ(a->removeIdString(c.remove), c.answer);
        EXPECT_EQ(a->ids, c.after);
    }
    auto a = QXEAggregate::make();
    EXPECT_EQ(a->removeIdString(std::nullopt), -1);
    EXPECT_EQ(a->addIdString(std::string("s_9_s")), 1);
    EXPECT_EQ(a->addIdString(std::string("s_9_s")), 0);
    EXPECT_EQ(a->ids, std::string("s_9_s"));
    a->setIds(std::string("s_1_s,,s_2_s,s_1_s,ab,"));
    EXPECT_EQ(a->idlist(), (std::vector<std::string>{"s_1_s", "s_2_s"})) << "repeats and short pieces go";
    EXPECT_TRUE(a->isEqualIdList({"s_2_s", "s_1_s"}));
    EXPECT_FALSE(a->isEqualIdList({}));
    a->setIds(std::string("s_21_s"));
    EXPECT_FALSE(a->containItemRid(1));
    a->setIds(std::string("s_1"));
    EXPECT_FALSE(a->containItemRid(1)) << "shorter than 5 characters";
    auto b = QXEAggregate::make();
    EXPECT_TRUE(b->addIdStrings({"s_1_s", "s_1_s"}));
    EXPECT_EQ(b->ids, std::string("s_1_s,s_1_s")) << "a fresh list takes every entry";
    EXPECT_TRUE(b->addIdStrings({"s_2_s", "ab", "s_1_s"}));
    EXPECT_EQ(b->ids, std::string("s_1_s,s_1_s,s_2_s"));

    EXPECT_TRUE(b->addTitleFromOthers(std::string("One")));
    EXPECT_TRUE(b->addTitleFromOthers(std::string("Two")));
    EXPECT_FALSE(b->addTitleFromOthers(std::string("One")));
    EXPECT_EQ(b->titleFromOthers(), std::string("One\u3001Two"));
    EXPECT_TRUE(b->removeTitleFromOthers(std::string("One")));
    EXPECT_EQ(b->titleFromOthers(), std::string("Two"));
}

TEST(QXEAggregateMembers, PerMemberCountsAndTheirEvents) {
    auto a = QXEAggregate::make();
    a->setIds(std::string("s_5_s,s_6_s"));
    a->nextCount = 10;
    std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> events;
    a->setCommonChangedBlock([&](QXEAggregate&, const std::string& name, const pf::Dictionary& info) {
        events.emplace_back(name, info.get("from").integerValue(), info.get("to").integerValue());
    });
    EXPECT_EQ(a->setItem(5, 3), 3);
    a->nextCount = 10;
    events.clear();
    EXPECT_EQ(a->setItem(5, 7), 4);
    EXPECT_EQ(a->nextCount, 14);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_tuple(std::string("subItemNextCountChanged"), std::int64_t{3}, std::int64_t{7}));
    EXPECT_EQ(a->setItem(99, 2), 0) << "not a member";
    EXPECT_EQ(a->setItem(5, std::nullopt), -7);
    EXPECT_EQ(std::get<2>(events.back()), 0);
    EXPECT_TRUE(a->others && a->others->contains("_d_onci"));

    // Clearing: a table that adds up to the count leaves it; otherwise 0 and an event.
    a->setItem(5, 2);
    a->setItem(6, 3);
    a->nextCount = 5;
    events.clear();
    a->cleanAllItemNextCount();
    EXPECT_EQ(a->nextCount, 5);
    EXPECT_TRUE(events.empty());
    a->setItem(5, 2);
    a->setItem(6, 3);
    a->nextCount = 9;
    events.clear();
    a->cleanAllItemNextCount();
    EXPECT_EQ(a->nextCount, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<0>(events[0]), "cleanAllItemNextCount");

    a->queryAllItemNextCount([](std::map<std::int64_t, std::int64_t>& t) {
        t[5] = 1;
        t[6] = 4;
        return std::int64_t{5};
    });
    EXPECT_EQ(a->idsNextMoreCountInfo(), (std::map<std::int64_t, std::int64_t>{{5, 1}, {6, 4}}));
    EXPECT_EQ(a->nextCount, 5);
    a->nextCount = -1;
    EXPECT_EQ(a->nextMoreCount(), 0);
}

TEST(QXEAggregateMembers, FilterAggregateFlagsAndTheInAppAggregate) {
    auto f = QXEAggregate::FilterAggregate();
    EXPECT_TRUE(f->isFilterFlag());
    EXPECT_TRUE(f->isOnlyFilter());
    f->addIdString(std::string("s_1_s"));
    EXPECT_FALSE(f->isOnlyFilter());
    auto g = QXEAggregate::make();
    g->others = pf::Dictionary{{"ywatf", 2}};
    EXPECT_FALSE(g->isFilterFlag());
    EXPECT_FALSE(g->isInnerDefaltItem());
    for (std::int64_t kind : {1, 2, 3}) {
        g->setInnerDeFAULTFilterItem(kind);
        EXPECT_TRUE(g->isInnerDefaltItem());
        EXPECT_EQ(g->isInnerDefaltFilterAggregateToday(), kind == 1);
        EXPECT_EQ(g->isInnerDefaltFilterAggregateMarkRead(), kind == 2);
    }

    auto news = QXEAggregateAppNews::makeNew();
    EXPECT_EQ(news->conf, 0);
    EXPECT_EQ(news->ttl, 600);
    EXPECT_EQ(news->bAutoupdate, 0);
    EXPECT_FALSE(news->uDate().has_value());
    news->llsmaxid = 30;
    news->llsid = 3;
    news->setLastAddModelIdToOthers(77);
    news->downloadAddResult = 5;
    pf::Dictionary saved;
    news->updateDeletedArticles(12, 12, 1, 1, 2, [&](QXEAggregate&, const pf::Dictionary& d) { saved = d; });
    EXPECT_TRUE(saved.empty()) << "repeated titles with rows left change only the result";
    EXPECT_EQ(news->downloadAddResult, 0);
    EXPECT_EQ(news->llsmaxid, 30);
    news->updateDeletedArticles(4, 0, 0, 0, 0, [&](QXEAggregate&, const pf::Dictionary& d) { saved = d; });
    EXPECT_EQ(saved.get("llsmaxid").integerValue(), -1);
    EXPECT_EQ(saved.get("llsid").integerValue(), -1);
    EXPECT_EQ(saved.get("nextCount").integerValue(), -1);
    EXPECT_EQ(saved.get("lastReadId").integerValue(), -1);
    EXPECT_TRUE(saved.get("others").isString());
    EXPECT_EQ(news->llsmaxid, -1);
    EXPECT_EQ(news->nextMoreCount(), 0);
    EXPECT_EQ(news->lastAddModelIdFromOthers(), -1);
}

}  // namespace lunvex
