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
        {"apple", "A"},  {"  Zebra", "Z"}, {"科技新闻", "K"}, {"中文", "Z"}, {"42 news", "#"},
        {"", "#"},       {"   ", "#"},      {"Élan", "E"},    {"ёж", "#"},  {"!bang", "#"},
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

}  // namespace lunvex
