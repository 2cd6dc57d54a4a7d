// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/shell/root/RSMySectionData.h"

namespace {
namespace rs_my_section_test_detail {

using lunvex::shell::RSMySectionData;

TEST(RSMySectionData, MeTableSectionsRowsAndDestinations) {
    auto table = RSMySectionData::TabMeVCDataSource();
    ASSERT_EQ(table.size(), 5u);
    std::vector<std::size_t> counts;
    std::vector<std::int64_t> flags;
    for (auto& s : table) {
        counts.push_back(s.count());
        for (auto& r : s.rows) flags.push_back(r.flagType);
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 3, 1, 2, 1}));
    EXPECT_EQ(flags, (std::vector<std::int64_t>{99, 0, 2, 1, 3, 10, 9, 20}));
    EXPECT_EQ(table[0].title, "");
    EXPECT_FALSE(table[1].title.empty());
    EXPECT_FALSE(table[2].title.empty());
    EXPECT_EQ(table[3].title, "");
    EXPECT_EQ(table[1].rows[0].icon, "menu-favor-full");
    for (auto& s : table)
        for (auto& r : s.rows) EXPECT_FALSE(r.title.empty());
}

TEST(RSMySectionData, DictionariesWithMissingOrWrongEntries) {
    pf::Array list{pf::Value(pf::Dictionary{{"title", pf::Value("a")}, {"flagType", pf::Value(std::int64_t(9))}}),
                   pf::Value("not a row"), pf::Value(pf::Dictionary{{"flagType", pf::Value("x")}})};
    auto sections = RSMySectionData::BuilderMSDListFrom(
        {pf::Value(pf::Dictionary{{"title", pf::Value("S")}, {"list", pf::Value(list)}}), pf::Value(std::int64_t(1))});
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].title, "S");
    ASSERT_EQ(sections[0].count(), 2u);
    EXPECT_EQ(sections[0].rows[0].flagType, 9);
    EXPECT_EQ(sections[0].rows[1].flagType, -1);
}

}  // namespace rs_my_section_test_detail
}  // namespace
