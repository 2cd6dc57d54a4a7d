// ctest-labels: unit
#include "app/ui/articles/aggregate/RBAggregateSizeFitQueue.h"

#include <gtest/gtest.h>

namespace lunvex::ui {

TEST(RBAggregateSizeFitQueue, BlocksFarFromTheVisibleSectionsJoinAndComeBackOut) {
    struct Case {
        long section;
        bool header;
        long first, last;
        bool queued;
    };
    const Case cases[] = {
        {6, true, 8, 11, true},    // above the view: 5 is out of it too
        {6, false, 7, 10, true},   // its more row went up with the next block at the top
        {6, true, 5, 9, false},    // its header went while the block still spans the view
        {6, false, 3, 9, false},   // its more row went while the block spans the view
        {6, true, 6, 9, true},     // its header went off the top: the scroll's end looks again
        {1, true, 8, 11, false},   // the first two blocks never join
        {9, true, 2, 5, true},     // below the view
        {6, false, 2, 7, false},   // its more row went while rows above and below show
    };
    for (const auto& c : cases) {
        RBAggregateSizeFitQueue q;
        EXPECT_EQ(q.left(c.section, c.header, c.first, c.last), c.queued)
            << "section " << c.section << (c.header ? " header" : " more row") << " leaving, visible " << c.first << "-"
            << c.last;
    }
}

TEST(RBAggregateSizeFitQueue, AScrollsEndTakesWhatIsStillAwayAndEmptiesTheQueue) {
    RBAggregateSizeFitQueue q;
    EXPECT_TRUE(q.left(6, true, 8, 11));
    EXPECT_TRUE(q.left(6, false, 7, 10)) << "already queued, still queued";
    EXPECT_TRUE(q.left(3, true, 8, 11));
    EXPECT_TRUE(q.left(14, true, 8, 11));
    EXPECT_EQ(q.queued(), (std::vector<long>{6, 3, 14}));
    // A row of 3 came back before the end.
    q.shown(3);
    EXPECT_EQ(q.queued(), (std::vector<long>{6, 14}));
    // At the end 14 is on screen again: only 6 is trimmed.
    EXPECT_EQ(q.take(10, 14), (std::vector<long>{6}));
    EXPECT_TRUE(q.queued().empty());
    EXPECT_TRUE(q.take(10, 14).empty());
}

}  // namespace lunvex::ui
