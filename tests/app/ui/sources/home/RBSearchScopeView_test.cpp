// ctest-labels: unit
#include "app/ui/sources/home/RBSearchScopeView.h"

#include <gtest/gtest.h>

#include "app/ui/sources/home/RBEmptyValues.h"

namespace lunvex::ui {

TEST(RBSearchScopeView, OnlyTheUsersPickReportsAndAnIndexBeyondTheTitlesHasNoTitle) {
    RBSearchScopeView view;
    std::vector<std::pair<std::optional<std::string>, long>> heard;
    view.setScopeChanged([&](RBSearchScopeView&, const std::optional<std::string>& title, long index) {
        heard.emplace_back(title, index);
    });
    // The display echoes the rebuild as a change; it is not the user's.
    view.segmentsChanged = [&](RBSearchScopeView& v) { v.segmentCtlChanged(v.selected()); };
    view.setScopeTitles({"Feeds", "Article"}, 1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(view.selected(), 1);
    view.segmentCtlChanged(0);
    view.segmentCtlChanged(5);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(std::optional<std::string>("Feeds"), 0L));
    EXPECT_EQ(heard[1], std::make_pair(std::optional<std::string>(), 5L));
    EXPECT_EQ(RBSearchScopeView::DefaultHeight(), 44);
}

TEST(RBEmptyValues, NullEmptyTextsAndCollectionsAreEmptyNumbersAreNot) {
    struct Case {
        pf::Value value;
        bool null, empty, emptyString;
    };
    const std::vector<Case> cases = {
        {pf::Value(), true, true, true},
        {pf::Value(std::string()), false, true, true},
        {pf::Value(std::string("a")), false, false, false},
        {pf::Value(pf::Array{}), false, true, true},
        {pf::Value(pf::Array{pf::Value(1)}), false, false, true},
        {pf::Value(pf::Dictionary{}), false, true, true},
        {pf::Value(std::int64_t(0)), false, false, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(RBObjectIsNull(cases[i].value), cases[i].null) << i;
        EXPECT_EQ(RBObjectIsEmpty(cases[i].value), cases[i].empty) << i;
        EXPECT_EQ(RBStringIsEmpty(cases[i].value), cases[i].emptyString) << i;
    }
    EXPECT_TRUE(RBObjectIsNull(pf::ObjectPtr()));
}

}  // namespace lunvex::ui
