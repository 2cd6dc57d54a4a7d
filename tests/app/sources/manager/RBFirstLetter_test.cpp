// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/sources/manager/RBFirstLetter.h"

namespace lunvex {

namespace first_letter_test {

// A plain row with a title and an id.
struct Row : RBRssBaseProtocol {
    std::string t, id;
    Row(std::string title, std::string sid = {}) : t(std::move(title)), id(std::move(sid)) {}
    std::string title() const override { return t; }
    std::string dbIdString() const override { return id; }
    OptText changedSelectorStr() const override { return std::nullopt; }
    void setChangedSelectorStr(OptText) override {}
};

RBFirstLetter::Row row(const std::string& title, const std::string& id = {}) {
    return std::make_shared<Row>(title, id);
}

std::vector<std::string> titles(const std::vector<RBFirstLetter::Row>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r->title());
    return out;
}

}  // namespace first_letter_test

using namespace first_letter_test;

TEST(RBFirstLetter, TitlesGroupUnderTheirLetterOrPinyinInitial) {
    struct Case {
        const char* title;
        const char* letter;
    };
    const std::vector<Case> cases{
        {"apple", "A"},   {"  Zebra", "Z"}, {"科技新闻", "K"}, {"中文", "Z"},   {"42 news", "#"},
        {"", "#"},        {"   ", "#"},     {"ёж", "#"},       {"!bang", "#"}, {"iPhone", "I"},
        {"中国", "Z"},    {"北京", "B"},    {"阿里", "A"},     {"😀 smile", "#"}, {"  \napple", "A"},
        {"Élan", "#"},    {"Ωmega", "#"},   {"Дом", "#"},      {"ßtraße", "#"}, {"。句号", "#"},
        {"\t\n", "#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(RBFirstLetter::letterForTitle(c.title), c.letter);
    }
}

TEST(RBFirstLetter, HeadersComeFirstThenLettersInOrderThenHash) {
    RBFirstLetter grouping({row("beta"), row("Alpha"), row("9 lives"), row("阿里"), row("able")},
                           {row("Interest", "1"), row("New", "0")});
    EXPECT_EQ(grouping.letterKeys(), (std::vector<std::string>{kUITableViewIndexSearch, "A", "B", "#"}));
    const auto& sections = grouping.outDataSource();
    EXPECT_EQ(titles(sections[0].second), (std::vector<std::string>{"New", "Interest"})) << "headers by id";
    EXPECT_EQ(titles(sections[1].second), (std::vector<std::string>{"Alpha", "able", "阿里"})) << "plain title order";
    EXPECT_EQ(grouping.outDataSourceRssCount(), 5u);

    RBFirstLetter plain({row("x")}, {});
    EXPECT_EQ(plain.letterKeys(), std::vector<std::string>{"X"});
    RBFirstLetter empty({}, {});
    EXPECT_TRUE(empty.outDataSource().empty());
}

TEST(RBFirstLetter, HeaderSectionCanBeReplacedOrRemovedAndLettersRebuilt) {
    RBFirstLetter grouping({row("zeta")}, {row("three", "3"), row("one", "1"), row("zero", "0")});
    EXPECT_EQ(titles(grouping.objectForKey(kUITableViewIndexSearch)), (std::vector<std::string>{"zero", "one", "three"}));
    EXPECT_EQ(grouping.outDataSourceTotals(), 4u);
    EXPECT_EQ(grouping.outDataSourceRssCount(), 1u);
    EXPECT_TRUE(grouping.objectForKey("Q").empty());

    grouping.addRssItem(row("Alpha"));
    grouping.addRssItem(row("7 days"));
    EXPECT_EQ(grouping.letterKeys(), (std::vector<std::string>{kUITableViewIndexSearch, "A", "Z", "#"}));
    EXPECT_EQ(grouping.inRssList().size(), 3u);

    grouping.updateHeader({});
    EXPECT_EQ(grouping.letterKeys().front(), "A");
    // A header section made now lands after the letters already present.
    grouping.updateHeader({row("new", "0")});
    EXPECT_EQ(grouping.letterKeys().back(), kUITableViewIndexSearch);
    grouping.updateRssList({row("beta")});
    EXPECT_EQ(grouping.letterKeys(), (std::vector<std::string>{kUITableViewIndexSearch, "B"}));

    RBFirstLetter onlyHeaders({}, {row("a", "0"), row("b", "1")});
    EXPECT_EQ(onlyHeaders.outDataSourceRssCount(), 0u);
    EXPECT_EQ(onlyHeaders.outDataSourceTotals(), 2u);
    EXPECT_EQ(onlyHeaders.outDataSource().size(), 1u);
}

}  // namespace lunvex
