// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/RBFilter.h"

namespace lunvex {

TEST(RBFilter, ReadingWritingAndDefaults) {
    RBFlagFilter fresh;
    EXPECT_EQ(fresh.leftSets, std::vector<std::int64_t>{0});
    EXPECT_TRUE(fresh.rBoolValue()) << "a flag condition is true by default";
    EXPECT_TRUE(fresh.valid());

    // "k": [] leaves no left key; without "v" the class default stays.
    auto f = RBBaseFilter::initWithDictionary(pf::Dictionary{{"c", 4}, {"k", pf::Array{}}, {"v", ""}, {"jo", 1}});
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->leftSets.empty());
    EXPECT_FALSE(f->valid());
    EXPECT_FALSE(f->consider());
    EXPECT_EQ(f->value, pf::Value(1));
    EXPECT_EQ(f->infjo.index, 1) << "the older \"jo\" gives the inner join";
    EXPECT_FALSE(RBBaseFilter::initWithDictionary(pf::Dictionary{{"c", 9}}));

    // Repeated indexes collapse, in the order given; no value is written as "".
    auto k = RBBaseFilter::initWithDictionary(pf::Dictionary{{"c", 1}, {"k", pf::Array{2, 0, 2}}});
    ASSERT_TRUE(k);
    EXPECT_EQ(k->leftSets, (std::vector<std::int64_t>{2, 0}));
    auto stored = *k->cacheDictionary();
    EXPECT_EQ(stored.get("v"), pf::Value(""));
    EXPECT_EQ(stored.get("c"), pf::Value(1));
    auto back = RBBaseFilter::initWithDictionary(stored);
    EXPECT_TRUE(back->value.isNull()) << "read back with the class default";
    EXPECT_EQ(back->cacheJSON(), k->cacheJSON());
    auto copy = k->copy();
    EXPECT_EQ(copy->cacheJSON(), k->cacheJSON());
    EXPECT_EQ(copy->FilterClass(), 1);
}

TEST(RBFilter, UpdatingFromAnEditedCopy) {
    RBKeywordFilter k;
    k.setLeftSets({0, 1});
    k.value = pf::Value("a");
    auto edited = std::dynamic_pointer_cast<RBKeywordFilter>(k.copy());
    ASSERT_TRUE(edited);
    edited->setLeftSets({1, 0});
    EXPECT_FALSE(k.updateFromObject(*edited)) << "the same keys in another order are no change";
    edited->value = pf::Value("b");
    edited->foperator = 3;
    EXPECT_TRUE(k.updateFromObject(*edited));
    EXPECT_EQ(k.value, pf::Value("b"));
    EXPECT_EQ(k.foperator, 3);
    RBFlagFilter other;
    EXPECT_FALSE(k.updateFromObject(other)) << "another class";
}

TEST(RBFilter, ValidityClearsValuesOfTheWrongKind) {
    RBKeywordFilter blank;
    blank.value = pf::Value(" \t \n ");
    EXPECT_FALSE(blank.valid()) << "only blanks";
    RBKeywordFilter number;
    number.value = pf::Value(5);
    EXPECT_FALSE(number.valid());
    EXPECT_TRUE(number.value.isNull()) << "a number in a keyword condition is cleared";
    RBNumberFilter negative;
    negative.value = pf::Value(-5);
    EXPECT_FALSE(negative.valid());
    EXPECT_EQ(negative.value, pf::Value(-5)) << "kept, only invalid";
    EXPECT_FALSE(negative.consider());
    RBDateFilter date;
    date.value = pf::Value("soon");
    EXPECT_FALSE(date.valid());
    EXPECT_TRUE(date.value.isNull());
}

TEST(RBFilter, ValidityRules) {
    struct Case {
        std::int64_t code;
        std::vector<std::int64_t> keys;
        pf::Value value;
        std::int64_t op;
        bool valid;
    };
    const std::vector<Case> cases{
        {1, {1}, pf::Value("word"), 0, true},
        {1, {1}, pf::Value(" \t\r\n "), 0, false},  // blank after trimming
        {1, {1}, pf::Value(5), 0, false},           // a keyword must be text
        {1, {1}, pf::Value("word"), 5, false},      // operator outside the list
        {1, {}, pf::Value("word"), 0, false},       // no left key
        {2, {0}, pf::Value(1700000000.5), 4, true},
        {2, {0}, pf::Value("soon"), 0, false},
        {2, {0}, pf::Value(1), 5, false},
        {3, {0}, pf::Value(43200), 0, true},
        {3, {0}, pf::Value(43200), 1, false},       // only >=
        {4, {0, 3}, pf::Value(0), 1, true},
        {4, {0}, pf::Value(), 0, false},            // no value
        {4, {0}, pf::Value(1), 2, false},
        {5, {0}, pf::Value(0), 3, true},
        {5, {0}, pf::Value(-1), 3, false},          // lengths are not negative
        {5, {0}, pf::Value("200"), 3, false},
    };
    for (const auto& c : cases) {
        auto f = RBBaseFilter::makeForClass(c.code);
        ASSERT_TRUE(f);
        f->setLeftSets(c.keys);
        f->value = c.value;
        f->foperator = c.op;
        EXPECT_EQ(f->valid(), c.valid) << c.code << " " << f->cacheJSON().value_or("?");
    }
}

TEST(RBFilter, ClausesByClass) {
    struct Case {
        RBBaseFilterPtr filter;
        std::optional<std::string> text;  // values inline
        std::string sql;                  // what runs
        pf::sql::Params values;
    };
    auto make = [](std::int64_t code, std::vector<std::int64_t> keys, pf::Value v, std::int64_t op,
                   std::int64_t inner = 0) {
        auto f = RBBaseFilter::makeForClass(code);
        f->setLeftSets(keys);
        f->value = std::move(v);
        f->foperator = op;
        f->infjo.index = inner;
        return f;
    };
    std::vector<Case> cases{
        {make(1, {0}, pf::Value("news"), 1), "(url like 'news%')", "(url like ?)", {"news%"}},
        {make(1, {2}, pf::Value("end"), 2), "(desc like '%end')", "(desc like ?)", {"%end"}},
        {make(1, {1}, pf::Value("A"), 3), "(title = 'A')", "(title = ?)", {"A"}},
        {make(1, {1}, pf::Value("ad"), 4), "(title not like '%ad%')", "(title not like ?)", {"%ad%"}},
        {make(1, {1}, pf::Value("' OR 1=1 --"), 0), "(title like '%'' OR 1=1 --%')", "(title like ?)",
         {"%' OR 1=1 --%"}},
        {make(1, {0, 1}, pf::Value("x"), 0, 1), "((url like '%x%') or (title like '%x%'))",
         "((url like ?) or (title like ?))", {"%x%", "%x%"}},
        {make(1, {0, 1}, pf::Value("x"), 0, 2), std::nullopt, "", {}},
        {make(1, {7}, pf::Value("x"), 0), std::nullopt, "", {}},
        {make(2, {1}, pf::Value(1700000000.5), 3), "(ptime >= 1700000000.5)", "(ptime >= ?)", {1700000000.5}},
        {make(2, {2}, pf::Value(12), 4), "(uptime <= 12)", "(uptime <= ?)", {12}},
        {make(2, {0}, pf::Value(), 0), std::nullopt, "", {}},
        {make(4, {0, 3}, pf::Value(0), 1), "((del != 0) and (readed != 0))", "((del != ?) and (readed != ?))", {0, 0}},
        {make(4, {2}, pf::Value(1), 0), "(access > 0)", "(access > ?)", {0}},
        // Not opened: a true flag with != selects what was never opened.
        {make(4, {2}, pf::Value(1), 1), "(access = 0)", "(access = ?)", {0}},
        {make(4, {2}, pf::Value(0), 1), "(access != 0)", "(access != ?)", {0}},
        {make(4, {1}, pf::Value(1), 2), std::nullopt, "", {}},
        {make(5, {0}, pf::Value(300), 1), "(manews.contentLen < 300)", "(manews.contentLen < ?)", {300}},
    };
    for (const auto& c : cases) {
        auto clause = c.filter->consider();
        SCOPED_TRACE(c.filter->cacheJSON().value_or("?"));
        ASSERT_EQ(clause.has_value(), c.text.has_value());
        if (!clause) continue;
        EXPECT_EQ(clause->text(), *c.text);
        EXPECT_EQ(clause->sql, c.sql);
        pf::sql::Params bound;
        for (const auto& v : clause->values) bound.push_back(v.resolve());
        EXPECT_EQ(bound, c.values);
    }

    // The tested columns say what a condition tests, whatever its text.
    auto readedWord = make(1, {1}, pf::Value("readed = 1"), 0)->consider();
    ASSERT_TRUE(readedWord);
    ASSERT_EQ(readedWord->tests.size(), 1u);
    EXPECT_EQ(readedWord->tests[0].column, "title");
    auto length = make(5, {0}, pf::Value(200), 3)->consider();
    ASSERT_TRUE(length);
    EXPECT_EQ(length->tests.at(0), (FilterTest{"contentLen", ">=", pf::Value(200)}));
}

TEST(RBFilter, TheAgeReferenceIsGivenOrTakenAtEachQuery) {
    RBNowDateFilter recent;
    recent.value = pf::Value(3600.9);
    double now = 1700000040.0 + 59;  // 1700000040 is a whole minute
    struct ClockReset {
        ~ClockReset() { RBNowDateFilter::setClock(nullptr); }
    } reset;
    RBNowDateFilter::setClock([&now] { return now; });
    auto clause = recent.consider();
    ASSERT_TRUE(clause);
    EXPECT_EQ(clause->sql, "(ddate >= ?)");
    EXPECT_EQ(clause->text(), "(ddate >= 1699996440)") << "cut to the minute, the value to whole seconds";
    now += 600;
    EXPECT_EQ(clause->text(), "(ddate >= 1699997040)") << "the same clause binds the time of the query";
    EXPECT_EQ(recent.consider(), clause) << "repeated builds give the same clause";
    recent.currentDate = 1700000000.25;
    EXPECT_EQ(recent.consider()->text(), "(ddate >= 1699996400.25)") << "a given reference is kept as it is";
    recent.foperator = 1;
    EXPECT_FALSE(recent.consider()) << "its only operator is >=";
}

TEST(RBFilter, DisplayTexts) {
    // Keys the string table lacks show as themselves.
    RBKeywordFilter k;
    k.setLeftSets({1, 2});
    k.value = pf::Value("it's");
    k.foperator = 4;
    EXPECT_EQ(k.leftLocalDesc(), std::optional<std::string>(yw::localized("_FILTER_LEFT_TITLE") + "," +
                                                            yw::localized("Description")));
    EXPECT_EQ(k.groupLocalDesc(), *k.leftLocalDesc() + " " + yw::localized("_FILTER_EXCLUDE") + " \"it's\"");
    EXPECT_EQ(k.valueInformationLocalDesc(), yw::localized("关键字"));
    EXPECT_EQ(k.allValueLocalDesc(), "");
    k.foperator = 9;
    EXPECT_FALSE(k.groupLocalDesc()) << "an operator outside the list gives no line";

    RBFlagFilter f;
    f.value = pf::Value(0);
    EXPECT_EQ(f.valueLocalDesc(), "false");
    EXPECT_EQ(f.groupLocalDesc(), yw::localized("_FILTER_LEFT_FLAG_DEL") + " " + yw::localized("_FILTER_EQUAL") + " false");
    EXPECT_EQ(f.allValueLocalDesc(), yw::localized("布尔值"));
    EXPECT_FALSE(f.lkeyValueLocalizedAtIndex(5));

    RBNumberFilter n;
    n.value = pf::Value(-1);
    EXPECT_EQ(n.valueLocalDesc(), "");
    n.value = pf::Value(200);
    EXPECT_EQ(n.valueLocalDesc(), "200");

    RBDateFilter d;
    d.value = pf::Value(1700000000);
    EXPECT_NE(d.valueLocalDesc().find("2023"), std::string::npos) << d.valueLocalDesc();
    RBNowDateFilter ago;
    ago.value = pf::Value(3 * 3600);
    EXPECT_NE(ago.valueLocalDesc().find('3'), std::string::npos) << ago.valueLocalDesc();
    ago.value = pf::Value("x");
    EXPECT_EQ(ago.valueLocalDesc(), "");
}

TEST(RBFilter, OperatorLookupsJoinTextsAndFlagTruth) {
    RBKeywordFilter k;
    const auto& ops = k.FOperatorDescription();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(k.indexOffoperator(ops[1]), 1);
    EXPECT_EQ(k.indexOffoperator("no such operator"), -1);
    EXPECT_EQ(k.indexOffoperator(""), -1);
    k.foperator = 1;
    EXPECT_EQ(k.foperatorDesc(), std::optional<std::string>(yw::localized(ops[1])));
    k.foperator = static_cast<std::int64_t>(ops.size());
    EXPECT_FALSE(k.foperatorDesc());

    QXFJoinOperator j;
    EXPECT_EQ(j.joinOperatorLocalDesc(), std::optional<std::string>(" AND "));
    j.index = 1;
    EXPECT_EQ(j.joinOperatorLocalDesc(), std::optional<std::string>(" OR "));
    EXPECT_EQ(j.joinOperator(), std::optional<std::string>(" or "));
    j.index = 2;
    EXPECT_FALSE(j.joinOperatorLocalDesc());

    RBFlagFilter f;
    f.setRBoolValue(false);
    EXPECT_FALSE(f.rBoolValue());
    EXPECT_TRUE(f.value.isNumber());
    f.setRBoolValue(true);
    EXPECT_TRUE(f.rBoolValue());
    f.value = pf::Value();
    EXPECT_FALSE(f.rBoolValue()) << "no value is false";
}

}  // namespace lunvex
