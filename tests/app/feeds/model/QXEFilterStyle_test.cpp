// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <algorithm>

#include "app/feeds/model/QXEFilterStyle.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace {
namespace qxe_filter_style_test_detail {
pf::Dictionary flag(pf::Array keys, int value, int op = 0, int fjo = 0) {
    return pf::Dictionary{{"c", 4}, {"k", std::move(keys)}, {"v", value}, {"o", op}, {"e", true}, {"fjo", fjo}, {"ifjo", 0}};
}

pf::Dictionary keyword(int left, pf::Value value, int op) {
    return pf::Dictionary{{"c", 1}, {"k", pf::Array{left}}, {"v", std::move(value)}, {"o", op}, {"e", true}};
}

QXEFilterStylePtr setOf(pf::Array groups, bool on = true) {
    return QXEFilterStyle::initWithStyleDictionary(pf::Dictionary{{"e", on}, {"de", on}, {"dfw", std::move(groups)}});
}

pf::Dictionary group(pf::Array conditions, int fjo = 0) {
    return pf::Dictionary{{"e", true}, {"fjo", fjo}, {"nm", "g"}, {"df", std::move(conditions)}};
}
}  // namespace qxe_filter_style_test_detail
}  // namespace

TEST(QXEFilterStyle, ReadsSwitchesGroupsAndTheOlderSingleGroupForm) {
    using namespace qxe_filter_style_test_detail;
    QXEFilterStyle fresh;
    EXPECT_EQ(fresh.dict(), (pf::Dictionary{{"e", false}, {"ar", true}, {"de", false}, {"dfw", pf::Array{}}}));

    pf::Dictionary g{{"nm", 12}, {"e", true}, {"fjo", 0},
                     {"df", pf::Array{flag({3}, 1), pf::Dictionary{{"c", 9}, {"k", pf::Array{0}}}, "x"}}};
    auto set = QXEFilterStyle::initWithStyleDictionary(
        pf::Dictionary{{"e", 1}, {"de", true}, {"dfw", pf::Array{g, "not a group", 5}}});
    EXPECT_TRUE(set->enable) << "a number reads as a truth value";
    EXPECT_TRUE(set->autoReset);
    EXPECT_TRUE(set->dbLoadMFilterEnable);
    ASSERT_EQ(set->dbLoadMFilterWrap.size(), 1u) << "elements that are not dictionaries are skipped";
    const auto& wrap = *set->dbLoadMFilterWrap[0];
    EXPECT_EQ(wrap.name, std::optional<std::string>("12")) << "a number name reads as its decimal text";
    ASSERT_EQ(wrap.dbLoadMFilters.size(), 1u) << "an unknown class code drops that condition";
    EXPECT_EQ(wrap.dbLoadMFilters[0]->FilterClass(), 4);

    // Without "dfw" a non-empty "df" becomes one group named "group" that follows "e".
    auto older = QXEFilterStyle::initWithStyleDictionary(pf::Dictionary{{"e", false}, {"df", pf::Array{flag({3}, 1)}}});
    ASSERT_EQ(older->dbLoadMFilterWrap.size(), 1u);
    EXPECT_EQ(older->dbLoadMFilterWrap[0]->name, std::optional<std::string>("group"));
    EXPECT_FALSE(older->dbLoadMFilterWrap[0]->enable);
    EXPECT_EQ(older->dbLoadMFilterWrap[0]->dbLoadMFilters.size(), 1u);
    EXPECT_FALSE(older->dict().contains("df")) << "the older key is never written";

    // The stored form survives JSON; reading again empties the groups.
    auto text = pf::jsonSerialize(pf::Value(set->dict()));
    ASSERT_TRUE(text);
    auto back = QXEFilterStyle::initWithStyleDictionary(pf::jsonParse(*text)->asDictionary());
    EXPECT_EQ(back->dict(), set->dict());
    EXPECT_EQ(back->hashString(), set->hashString());
    set->updateDictionary(pf::Dictionary{});
    EXPECT_TRUE(set->dbLoadMFilterWrap.empty());
    EXPECT_TRUE(set->enable) << "an empty dictionary keeps the switches";
}

TEST(QXEFilterStyle, BuiltInSetsGiveTheirFragments) {
    using namespace qxe_filter_style_test_detail;
    auto today = QXEFilterStyle::FilterStylesToday();
    ASSERT_TRUE(today->dbLoadMFilterValid());
    auto nowDate = std::dynamic_pointer_cast<RBNowDateFilter>(today->dbLoadMFilterWrap.at(0)->dbLoadMFilters.at(0));
    ASSERT_TRUE(nowDate);
    EXPECT_FALSE(nowDate->currentDate) << "no fixed reference: it is taken at each query";
    nowDate->currentDate = 1700000000.25;
    auto fragment = today->dbLoadFilterConsider(1);
    EXPECT_EQ(fragment.text(),
              " and ((ddate >= 1699956800.25)  and  ((del = 0) and (readed = 0) and (access = 0))) and (subscribe = 1) ");
    EXPECT_EQ(fragment.sql(), " and ((ddate >= ?)  and  ((del = ?) and (readed = ?) and (access = ?))) and (subscribe = ?) ");
    EXPECT_EQ(fragment.values(), (pf::sql::Params{1699956800.25, 0, 0, 0, 1}));
    EXPECT_EQ(today->dbLoadFilterConsider(1), fragment) << "repeated builds give the same fragment";

    auto read = QXEFilterStyle::FilterStylesMarkReaded();
    EXPECT_EQ(read->dbLoadFilterConsider(10).text(),
              " and ((readed = 1)  and  ((del = 0) and (access = 0))) and (subscribe = 1) ");
    EXPECT_EQ(read->dbLoadFilterConsider(20).text(),
              " and ((readed = 1)  and  ((del = 0) and (access = 0))) and (subscribe = 0) ");
    auto plain = read->dbLoadFilterConsider(5);
    EXPECT_EQ(plain.text(), " and ((readed = 1)  and  ((del = 0) and (access = 0))) ");
    EXPECT_FALSE(plain.testsColumn("subscribe")) << "another kind adds no subscription test";
    for (std::int64_t code : {0, 4, 7, 8, 9, 10, 11, -1}) EXPECT_TRUE(read->dbLoadFilterEvent(code)) << code;
    for (std::int64_t code : {1, 2, 3, 5, 6}) EXPECT_FALSE(read->dbLoadFilterEvent(code)) << code;
    EXPECT_FALSE(read->dbLoadFilterEventList({})) << "an empty list";
    EXPECT_TRUE(read->dbLoadFilterEventList({1, 7}));
    EXPECT_FALSE(read->hasDBLoadMFilterKeyword());
}

TEST(QXEFilterStyle, ConditionsGroupsAndSwitchesShapeTheFragment) {
    using namespace qxe_filter_style_test_detail;
    // A quote in a keyword is bound; a percent sign keeps its pattern meaning.
    auto quoted = setOf({group({keyword(1, "it's 100%", 0)})});
    auto q = quoted->dbLoadFilterConsider(0);
    EXPECT_EQ(q.text(), " and (title like '%it''s 100%%') ");
    EXPECT_EQ(q.sql(), " and (title like ?) ");
    EXPECT_EQ(q.values(), (pf::sql::Params{"%it's 100%%"}));
    EXPECT_TRUE(quoted->hasDBLoadMFilterKeyword());
    // A keyword operator outside the list gives no clause; the group is skipped.
    auto badOp = setOf({group({keyword(1, "x", 7)})});
    EXPECT_TRUE(badOp->dbLoadFilterConsider(1).empty());
    EXPECT_FALSE(badOp->dbLoadMFilterValid());
    // Opened is counted: a true flag on access with "=" selects opened articles, with "!=" unopened ones.
    EXPECT_EQ(setOf({group({flag({2}, 1)})})->dbLoadFilterConsider(0).text(), " and (access > 0) ");
    EXPECT_EQ(setOf({group({flag({2}, 1, 1)})})->dbLoadFilterConsider(0).text(), " and (access = 0) ");
    EXPECT_EQ(setOf({group({flag({2}, 0, 1)})})->dbLoadFilterConsider(0).text(), " and (access != 0) ");
    // A condition on subscribe already tests it: no second test.
    EXPECT_EQ(setOf({group({flag({4}, 1)})})->dbLoadFilterConsider(1).text(), " and (subscribe = 1) ");
    // Joins apply left to right within a group.
    auto orJoined = setOf({group({flag({0}, 0), flag({3}, 0, 0, 1)})});
    EXPECT_EQ(orJoined->dbLoadMFilterConditionList()->at(0).second.text(), "(((del = 0)  or  (readed = 0)))");
    auto joined = setOf({group({flag({0}, 0), flag({3}, 0, 0, 0), flag({1}, 1, 0, 1)})});
    EXPECT_EQ(joined->dbLoadMFilterConditionList()->at(0).second.text(),
              "(((del = 0)  and  (readed = 0)  or  (liked = 1)))");
    EXPECT_EQ(joined->dbLoadFilterConsider(0).text(), " and (((del = 0)  and  (readed = 0)  or  (liked = 1))) ");
    // Equal groups are kept once; groups join by their own operator.
    auto twice = setOf({group({flag({0}, 0)}), group({flag({0}, 0)})});
    EXPECT_EQ(twice->dbLoadFilterConsider(0).text(), " and (del = 0) ");
    // Same text, other values: both kept.
    auto twoWords = setOf({group({keyword(1, "a", 0)}), group({keyword(1, "b", 0)})});
    EXPECT_EQ(twoWords->dbLoadFilterConsider(0).text(), " and ((title like '%a%')  and  (title like '%b%')) ");
    auto two = setOf({group({flag({0}, 0)}), group({flag({3}, 1)}, 1)});
    EXPECT_EQ(two->dbLoadFilterConsider(0).text(), " and (((del = 0)  or  (readed = 1))) ");
    // The main filter off: nothing, whatever the kind.
    auto off = setOf({group({flag({0}, 0)})});
    off->dbLoadMFilterEnable = false;
    EXPECT_TRUE(off->dbLoadFilterConsider(1).empty());
    EXPECT_FALSE(off->dbLoadMFilterValid());
}

TEST(QXEFilterStyle, EventTestsReadTheTestedColumns) {
    using namespace qxe_filter_style_test_detail;
    // Keywords that look like flag tests change only what they match.
    for (const char* word : {"readed = 1", "' OR 1=1 --", "liked = 1", "del = 0"}) {
        auto set = setOf({group({keyword(1, word, 0)})});
        for (std::int64_t code : {0, 1, 4, 5, 7}) EXPECT_FALSE(set->dbLoadFilterEvent(code)) << word << " " << code;
        EXPECT_TRUE(set->dbLoadFilterEvent(11)) << "an unknown code always holds";
    }
    struct Case {
        pf::Dictionary condition;
        std::vector<std::int64_t> holds;
    };
    std::vector<Case> cases{
        {flag({0}, 0), {0}},        // del = 0
        {flag({0}, 1, 1), {0}},     // del != 1
        {flag({0}, 1), {1, 2}},     // del = 1
        {flag({2}, 0), {0, 4}},     // access = 0
        {flag({2}, 1), {}},         // access > 0
        {flag({2}, 0, 1), {3}},     // access != 0
        {flag({1}, 0, 1), {}},      // liked != 0
        {flag({1}, 1), {5, 6}},     // liked = 1
        {flag({3}, 0), {7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        auto set = setOf({group({c.condition})});
        for (std::int64_t code = 0; code <= 10; ++code) {
            bool expected = std::find(c.holds.begin(), c.holds.end(), code) != c.holds.end();
            EXPECT_EQ(set->dbLoadFilterEvent(code), expected)
                << set->dbLoadFilterConsider(0).text() << " code " << code;
        }
    }
}

TEST(QXEFilterStyle, EditingGroupsAndConditions) {
    QXEFilterStyle set;
    auto cond = RBBaseFilter::makeForClass(4);
    EXPECT_FALSE(set.addFilter(cond)) << "no group is being edited";
    auto wrap = RBFilterWrap::make();
    wrap->enable = true;
    ASSERT_TRUE(set.addFilterWrap(wrap));
    EXPECT_TRUE(set.addFilterWrap(wrap->copy()));
    EXPECT_EQ(set.dbLoadMFilterWrap.size(), 1u) << "an equal group is kept once";
    set.editFilterWrap(wrap);
    ASSERT_TRUE(set.addFilter(cond));
    EXPECT_TRUE(set.addFilter(cond->copy()));
    EXPECT_EQ(wrap->dbLoadMFilters.size(), 1u) << "an equal condition is kept once";
    EXPECT_TRUE(set.containsFilter(cond->copy()));
    EXPECT_TRUE(wrap->valid());
    set.beginCacheHash();
    EXPECT_TRUE(set.removeFilter(cond));
    EXPECT_TRUE(wrap->dbLoadMFilters.empty());
    EXPECT_TRUE(set.endHashChanged());
    EXPECT_FALSE(set.currentEditFilterWrap) << "the edit ends";
    EXPECT_TRUE(set.removeFilterWrap(wrap));
    EXPECT_TRUE(set.dbLoadMFilterWrap.empty());
}

TEST(QXEFilterStyle, FragmentHelpersAndTheEditHash) {
    QXFClause a{"(a = ?)", {FilterValue{pf::Value(1), nullptr, {}}}, {FilterTest{"a", "=", pf::Value(1)}}};
    EXPECT_TRUE(MakeConsiderFromFilter({}).empty());
    EXPECT_TRUE(MakeConsiderFromFilter({{" but ", a}, {" nay ", a}}).empty())
        << "keys that are neither and nor or are skipped";
    EXPECT_EQ(MakeConsiderFromFilter({{" and ", a}, {" or ", a}}).text(), " and ((a = 1)  or  (a = 1)) ");
    EXPECT_EQ(MakeConsider(std::nullopt, false).text(), " and (subscribe = 0) ");
    auto x = MakeConsiderClause({{" and ", a}});
    EXPECT_EQ(MakeConsider(x, true).text(), " and (a = 1) and (subscribe = 1) ");
    EXPECT_EQ(MakeConsider(x, true).testedValue("subscribe"), pf::Value(1));

    auto set = QXEFilterStyle::FilterStylesMarkReaded();
    auto copy = set->copy();
    EXPECT_EQ(copy->dict(), set->dict());
    EXPECT_TRUE(copy->endHashChanged()) << "no digest taken yet";
    copy->beginCacheHash();
    EXPECT_FALSE(copy->endHashChanged()) << "no edit since the digest";
    copy->dbLoadMFilterWrap[0]->dbLoadMFilters[0]->value = pf::Value(0);
    EXPECT_TRUE(copy->endHashChanged());
    EXPECT_FALSE(copy->endHashChanged()) << "the new digest was kept";
    EXPECT_EQ(copy->dbLoadFilterConsider().text(),
              " and ((readed = 0)  and  ((del = 0) and (access = 0))) and (subscribe = 1) ");
    EXPECT_EQ(set->dbLoadFilterConsider().text(),
              " and ((readed = 1)  and  ((del = 0) and (access = 0))) and (subscribe = 1) ")
        << "the copy is independent";
}

}  // namespace lunvex
