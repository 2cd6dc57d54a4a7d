// ctest-labels: unit
#include "app/feeds/model/QXETag.h"

#include <gtest/gtest.h>


namespace lunvex {

TEST(QXETagRecord, MemberTextAndCopies) {
    auto t = QXETag::make();
    t->setIds(std::string(",s_5001_s,,s_5002_s,ab,"));
    EXPECT_EQ(t->idlist(), (std::vector<std::string>{"s_5001_s", "s_5002_s"}));
    EXPECT_TRUE(t->containsSourceId(std::string("s_5002_s")));
    EXPECT_FALSE(t->containsSourceId(std::nullopt));
    EXPECT_FALSE(t->addSourceId(std::string("s_5001_s")));
    EXPECT_TRUE(t->addSourceId(std::string("s_7_s")));
    EXPECT_EQ(t->ids(), std::string(",s_5001_s,s_5002_s,s_7_s,"));
    t->tagid = 4;
    t->name = std::string("n");
    auto c = t->copy();
    EXPECT_EQ(c->idlist(), t->idlist());
    EXPECT_EQ(c->tagid, 4);
    for (const char* sid : {"s_5001_s", "s_5002_s", "s_7_s"}) EXPECT_TRUE(c->removeSourceId(std::string(sid)));
    EXPECT_EQ(c->ids(), std::string(""));
    EXPECT_EQ(t->idlist().size(), 3u) << "the copy is its own";
}

}  // namespace lunvex
