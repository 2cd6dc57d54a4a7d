// ctest-labels: unit asan
#include "YWKit/Text/QXEGRange.h"

#include <gtest/gtest.h>

#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace {
namespace qxeg_range_test_detail {
using yw::QXEGRange;
std::vector<pf::Range> rangesOf(const yw::QXEGRangeList& list) {
    std::vector<pf::Range> out;
    for (auto& n : list) out.push_back(n->range());
    return out;
}

TEST(RangeTree, ContainmentAndChildren) {
    auto node = QXEGRange::RootRange({0, 10});
    EXPECT_FALSE(node->containRange({5, 5}));
    EXPECT_TRUE(node->containRange({5, 4}));
    EXPECT_FALSE(node->containRange({3, 0}));
    EXPECT_FALSE(node->containRange(pf::Range::notFound()));
    EXPECT_FALSE(node->addChildRange({2, 8}, true));
    auto child = node->addChildRange({2, 7}, true);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->deep(), 1);
    EXPECT_EQ(child->type(), 0);
    EXPECT_EQ(child->parent(), node);

    auto twin = QXEGRange::ChildRange({2, 7});
    node->addChildRangeNode(twin, true);
    EXPECT_EQ(node->subRanges()->size(), 1u);  // an equal node is not inserted...
    EXPECT_EQ(twin->parent(), node);           // ...but names its parent
    EXPECT_EQ(twin->deep(), 1);

    auto sorted = QXEGRange::RootRange({0, 20});
    sorted->addChildRange({10, 2}, true);
    sorted->addChildRange({2, 2}, true);
    sorted->addChildRange({5, 2}, true);
    EXPECT_EQ(rangesOf(*sorted->subRanges()), (std::vector<pf::Range>{{2, 2}, {5, 2}, {10, 2}}));
    auto middle = (*sorted->subRanges())[1];
    middle->removeFromParent();
    EXPECT_FALSE(middle->parent());
    EXPECT_EQ(sorted->subRanges()->size(), 2u);
}

TEST(RangeTree, GapsAndCaches) {
    auto node = QXEGRange::RootRange({0, 10});
    EXPECT_TRUE(node->discontinueRanges().empty());
    node->addChildRange({2, 3}, true);
    auto packet = node->addChildRange({7, 1}, true);
    EXPECT_EQ(rangesOf(node->discontinueRanges()), (std::vector<pf::Range>{{0, 2}, {5, 2}, {8, 2}}));
    EXPECT_EQ(node->discontinueRanges()[0]->deep(), node->deep());
    EXPECT_EQ(rangesOf(node->packDiscontinueRanges()), (std::vector<pf::Range>{{0, 10}}));
    packet->setType(QXEGRange::kPacket);
    EXPECT_EQ(rangesOf(node->packDiscontinueRanges()), (std::vector<pf::Range>{{0, 7}, {8, 2}}));

    auto empty = QXEGRange::RootRange({0, 10});
    auto zero = QXEGRange::initWithRange({0, 0});
    empty->setSubRanges(yw::QXEGRangeList{zero});
    EXPECT_EQ(rangesOf(empty->discontinueRanges()), (std::vector<pf::Range>{{0, 10}}));

    auto cached = rangesOf(node->discontinueCacheRanges());
    node->addChildRange({0, 1}, true);
    EXPECT_EQ(rangesOf(node->discontinueCacheRanges()), cached);
    node->cleanDiscontinueCacheRanges();
    EXPECT_NE(rangesOf(node->discontinueCacheRanges()), cached);
}

TEST(RangeTree, MovingAndDeletions) {
    auto node = QXEGRange::initWithRange({10, 4});
    node->addChildRange({11, 2}, false);
    node->moveToHeadOffset(3);
    EXPECT_EQ(node->range(), (pf::Range{7, 4}));
    EXPECT_EQ((*node->subRanges())[0]->range(), (pf::Range{8, 2}));
    node->moveToHeadOffset(-6);
    EXPECT_EQ(node->range(), (pf::Range{13, 4}));
    EXPECT_EQ((*node->subRanges())[0]->range(), (pf::Range{14, 2}));

    struct Case {
        pf::Range before, after;
    };
    const Case cases[] = {{{0, 4}, {0, 4}}, {{9, 2}, {6, 2}}, {{4, 6}, {4, 3}}, {{6, 6}, {5, 4}}};
    for (const auto& c : cases) {
        auto n = QXEGRange::initWithRange(c.before);
        n->changedInRange({5, 3}, -3);
        EXPECT_EQ(n->range(), c.after) << c.before.location << "," << c.before.length;
    }
}

TEST(RangeTree, WalksCopiesAndDescriptions) {
    auto root = QXEGRange::RootRange({0, 20});
    auto a = root->addChildRange({1, 8}, true);
    auto b = root->addChildRange({10, 5}, true);
    auto c = a->addChildRange({2, 3}, true);
    std::vector<QXEGRange*> order;
    root->enumerateObjectsUsingBlock([&](const yw::QXEGRangePtr& n) { order.push_back(n.get()); });
    EXPECT_EQ(order, (std::vector<QXEGRange*>{root.get(), b.get(), a.get(), c.get()}));
    root->resetMaxDeep();
    EXPECT_EQ(root->maxDeep(), 2);

    auto copy = root->copy();
    EXPECT_TRUE(copy->isEqual(*root));
    EXPECT_EQ((*copy->subRanges())[0], a);  // children are shared...
    EXPECT_EQ(a->parent(), copy);           // ...and name the copy
    EXPECT_EQ(root->baseDesc(), "[D0:{0, 20},{S0:[D1:{1, 8},{S0:[D2:{2, 3}]\n}]\n},{S1:[D1:{10, 5}]\n}]\n");
    EXPECT_EQ(c->descFromString("abcdefghij"), "[{D2R{2, 3}:cde}]");
    EXPECT_EQ(QXEGRange::initWithRange({50, 3})->descFromString("short"), "[{D0R{50, 3}:(null)}]");
}

TEST(RangeTree, NestedPairingAndPacketAppends) {
    // Text "aXXbYYc": a pack (3, 4) holds an earlier child at (4, 1).
    auto root = QXEGRange::RootRange({0, 20});
    auto inner = root->addChildRange({4, 1}, true);
    auto pack = root->AddNestedPairingChildRange({2, 3}, {3, 4}, 1, 1, true);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->type(), QXEGRange::kPack);
    ASSERT_TRUE(pack->subRanges());
    EXPECT_EQ((*pack->subRanges())[0], inner);
    EXPECT_EQ(inner->range(), (pf::Range{3, 1}));
    EXPECT_EQ(inner->parent(), pack);
    EXPECT_FALSE(root->AddNestedPairingChildRange({9, 0}, {9, 4}, 1, 1, true));  // an empty pack is ignored

    auto host = QXEGRange::RootRange({0, 10});
    auto later = host->addChildRange({6, 2}, true);
    auto packet = QXEGRange::initWithRange({2, 3});
    packet->setType(QXEGRange::kPacket);
    host->appendPacktChildRange(packet, 2);  // the text grew by 2 at the packet
    EXPECT_EQ(host->range(), (pf::Range{0, 12}));
    EXPECT_EQ(later->range(), (pf::Range{8, 2}));
    EXPECT_EQ(packet->parent(), host);
    EXPECT_EQ(packet->deep(), 1);
    EXPECT_EQ(host->subRanges()->front(), packet);
}

TEST(RangeTree, ArchivesRoundTrip) {
    pf::Coding::registerClass("QXEGRange", &QXEGRange::initWithCoder);
    auto root = QXEGRange::RootRange({0, 20});
    auto a = root->addChildRange({1, 8}, true);
    a->setType(QXEGRange::kPack);
    a->useInfo().set("text", pf::Value("x"));
    std::optional<pf::Error> error;
    pf::Data data = pf::KeyedArchiver::archivedData(pf::Value(pf::ObjectPtr(root)), &error);
    ASSERT_FALSE(data.empty()) << (error ? error->localizedDescription() : "");
    pf::ClassSet allowed = pf::propertyListClasses();
    allowed.insert("QXEGRange");
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<QXEGRange>(allowed, data, &error);
    ASSERT_TRUE(back) << (error ? error->localizedDescription() : "");
    EXPECT_TRUE(back->isEqual(*root));
    auto child = (*back->subRanges())[0];
    EXPECT_EQ(child->type(), QXEGRange::kPack);
    EXPECT_EQ(child->useInfo().get("text").asString(), "x");
    EXPECT_EQ(child->parent(), back);
    EXPECT_EQ(rangesOf(back->discontinueCacheRanges()), rangesOf(root->discontinueRanges()));
}

}  // namespace qxeg_range_test_detail
}  // namespace
