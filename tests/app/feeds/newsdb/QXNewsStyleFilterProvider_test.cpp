// ctest-labels: unit
#include <gtest/gtest.h>

#include <set>

#include "NewsDbQueryTestSupport.h"
#include "app/feeds/model/QXEFilterStyle.h"
#include "app/feeds/newsdb/QXNewsStyleFilterProvider.h"

namespace lunvex {

namespace {
namespace news_style_filter_provider_test_detail {
using namespace newsdb_query_test;

pf::Dictionary titleContains(const std::string& word) {
    pf::Dictionary condition{{"c", 1}, {"k", pf::Array{1}}, {"v", word}, {"o", 0}, {"e", true}};
    pf::Dictionary group{{"e", true}, {"fjo", 0}, {"nm", "g"}, {"df", pf::Array{condition}}};
    return pf::Dictionary{{"e", true}, {"de", true}, {"dfw", pf::Array{group}}};
}

// The nids of the first page the source's own condition selects, newest first.
std::set<std::int64_t> page(QXNewsManager& mg, const BTDBItemPtr& item, const std::optional<FilterFragment>& f) {
    std::set<std::int64_t> out;
    mg.queryLastDBModelsForItem(item, nullptr, std::nullopt, 0, false, 50, f, false, std::nullopt,
                                [&](const BTDBItemPtr&, const QXEAggregatePtr&, const OptInt&, std::int64_t,
                                    std::uint64_t, std::vector<QXEModelPtr>& list, std::int64_t, std::int64_t, bool) {
                                    for (auto nid : nidsOf(list)) out.insert(nid);
                                });
    return out;
}

std::int64_t count(QXNewsManager& mg, std::int64_t ifid, const FilterFragment& f) {
    pf::sql::Params p{ifid};
    for (auto& v : f.values()) p.push_back(v);
    return scalar(mg.dataReadDB(), "select count(*) from manews where ifid=?" + f.sql(), p);
}

// Puts the system clock back however the test ends.
struct ClockReset {
    ~ClockReset() { RBNowDateFilter::setClock(nullptr); }
};

}  // namespace news_style_filter_provider_test_detail
}  // namespace

TEST(QXNewsStyleFilterProvider, KeywordsSelectOnlyTheirTextWhateverItHolds) {
    using namespace news_style_filter_provider_test_detail;
    auto home = newsdb_test::freshHome("flkeywords");
    auto mg = newsdb_test::open(home);
    auto provider = std::make_shared<QXNewsStyleFilterProvider>();
    mg->setFilterProvider(provider);
    auto item = storedSource(*mg, 7001);
    auto nids = insert(*mg, {{7001, "a ' OR 1=1 -- b"}, {7001, "it's fine"}, {7001, "its fine"},
                             {7001, "now readed = 1 here"}, {7001, "plain"}, {7001, "readed"}, {7001, "x OR 1=1"}});
    EXPECT_FALSE(provider->itemConsider(*item)) << "no filter set: no condition";

    struct Case {
        const char* word;
        std::size_t row;
    };
    for (const auto& c : {Case{"' OR 1=1 --", 0}, Case{"it's", 1}, Case{"readed = 1", 3}}) {
        SCOPED_TRACE(c.word);
        auto set = item->filterStyles();
        ASSERT_TRUE(set);
        set->updateDictionary(titleContains(c.word));
        auto f = mg->itemDbLoadFilterConsider(*item);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->sql().find(c.word), std::string::npos) << "the value is bound: " << f->sql();
        EXPECT_EQ(page(*mg, item, f), std::set<std::int64_t>{nids[c.row]});
        EXPECT_EQ(count(*mg, 7001, *f), 1);
        EXPECT_FALSE(set->dbLoadFilterEvent(7)) << "a keyword never reads as a read-flag test";
        EXPECT_TRUE(f->testedValue("subscribe")) << "subscribed source: its subscription test";
    }
    EXPECT_EQ(page(*mg, item, std::nullopt).size(), nids.size());
}

TEST(QXNewsStyleFilterProvider, TodayKeepsSelectingTheLastTwelveHours) {
    using namespace news_style_filter_provider_test_detail;
    auto home = newsdb_test::freshHome("fltoday");
    auto mg = newsdb_test::open(home);
    auto provider = std::make_shared<QXNewsStyleFilterProvider>();
    mg->setFilterProvider(provider);
    auto item = storedSource(*mg, 7002);
    const double t = 1700000040;  // a whole minute
    double now = t;
    ClockReset reset;
    RBNowDateFilter::setClock([&now] { return now; });
    Row proto;
    proto.ifid = 7002;
    auto at = [&](double ddate, const char* title) {
        Row r = proto;
        r.ddate = ddate;
        r.title = title;
        return r;
    };
    auto nids = insert(*mg, {at(t - 3600, "an hour ago"), at(t - 43000, "near the edge"), at(t - 43500, "too old"),
                             at(t - 90000, "yesterday")});
    auto set = item->filterStyles();
    ASSERT_TRUE(set);
    set->updateDictionary(QXEFilterStyle::FilterStylesToday()->dict());
    auto f = set->dbLoadFilterConsider();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(page(*mg, item, f), (std::set<std::int64_t>{nids[0], nids[1]}));

    now = t + 600;
    auto later = insert(*mg, {at(t + 300, "new")});
    auto cached = set->dbLoadFilterConsider();
    EXPECT_EQ(cached, f) << "the cache keeps the shape";
    EXPECT_EQ(page(*mg, item, cached), (std::set<std::int64_t>{nids[0], later[0]}))
        << "the reference time moved with the clock: " << cached.text();
    EXPECT_EQ(count(*mg, 7002, cached), 2);
}

}  // namespace lunvex
