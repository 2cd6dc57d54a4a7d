// ctest-labels: unit
#include "app/ui/articles/rows/RBArticleRowGeometry.h"

#include <gtest/gtest.h>

namespace lunvex::ui {

TEST(RBArticleRowGeometry, CornerTypesFollowTheRowsPlaceInItsCard) {
    struct Case {
        long row, count;
        int type;
    } cases[] = {{0, 4, 1}, {1, 4, 0}, {2, 4, 0}, {3, 4, 2}, {0, 1, 3}, {0, 2, 1}, {1, 2, 2}};
    for (auto c : cases) EXPECT_EQ(RBCornerTypeFor(c.row, c.count), c.type) << c.row << " of " << c.count;
}

TEST(RBArticleRowGeometry, HeightsRoundUpToWholePointsAndTheAutomaticOnePasses) {
    EXPECT_EQ(RBRowHeightCeil(88.01), 89);
    EXPECT_EQ(RBRowHeightCeil(88), 88);
    EXPECT_EQ(RBRowHeightCeil(kRBAutomaticDimension), kRBAutomaticDimension);
}

TEST(RBArticleRowGeometry, DeletingAnEndRowChangesItsNeighboursCorners) {
    struct Case {
        long row, count;
        std::optional<long> neighbour;
        int type;
    } cases[] = {
        {2, 3, 1, 2},             // the last of 3: the row above becomes the last
        {1, 2, 0, 3},             // the last of 2: the first is alone
        {0, 2, 0, 3},             // row 0 of 2: the other moves up, alone
        {0, 3, 0, 1},             // row 0 of 3: the next becomes the first
        {1, 3, std::nullopt, 0},  // a middle row changes no corner
        {0, 1, std::nullopt, 0},  // a row alone takes its section with it
    };
    for (auto c : cases) {
        auto change = RBCornerChangeOnDelete(RBIndexPath::make(c.row, 4), c.count);
        ASSERT_EQ(change.has_value(), c.neighbour.has_value()) << c.row << " of " << c.count;
        if (!change) continue;
        EXPECT_EQ(change->row, RBIndexPath::make(*c.neighbour, 4));
        EXPECT_EQ(change->cornerType, c.type) << c.row << " of " << c.count;
    }
}

TEST(RBArticleRowGeometry, SectionsThatScrolledFarEnoughAwayAreQueuedForSizeToFit) {
    // The header of section 6 leaves while rows of sections 8 to 11 show.
    EXPECT_EQ(RBShouldQueueSizeFit(6, true, 8, 11), std::optional<bool>(true));
    // Its footer leaves while sections 7 to 10 show.
    EXPECT_EQ(RBShouldQueueSizeFit(6, false, 7, 10), std::optional<bool>(true));
    // A header leaving while its section still spans the rows: nothing queued.
    EXPECT_EQ(RBShouldQueueSizeFit(6, true, 5, 9), std::nullopt);
    // A footer leaving above rows of its own section and later ones: nothing queued.
    EXPECT_EQ(RBShouldQueueSizeFit(6, false, 5, 9), std::nullopt);
    // The first two sections stay.
    EXPECT_EQ(RBShouldQueueSizeFit(1, true, 8, 11), std::optional<bool>(false));
}

}  // namespace lunvex::ui
