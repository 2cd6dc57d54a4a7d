// ctest-labels: unit
#include "app/accounts/store/model/TRNode.h"

#include <gtest/gtest.h>

namespace lunvex {

TEST(AccountOutlineNode, PathsSearchesCopiesAndGrouping) {
    auto root = TRNode::genericRootNode();
    auto folderA = std::make_shared<int>(1);
    auto folderB = std::make_shared<int>(2);
    auto a = root->createChildNode(folderA);
    auto b = root->createChildNode(folderB);
    EXPECT_TRUE(root->childNodes.empty()) << "a new node is not added to its parent";
    root->childNodes = {a, b};
    auto a1 = a->createChildNode(std::make_shared<int>(3));
    auto a2 = a->createChildNode(std::make_shared<int>(4));
    auto b1 = b->createChildNode(std::make_shared<int>(5));
    a->childNodes = {a1, a2};
    b->childNodes = {b1};

    EXPECT_EQ(a2->indexPath(), (std::vector<std::size_t>{0, 0, 1}));
    EXPECT_EQ(a2->level(), 2);
    EXPECT_EQ(root->childNodeRepresentingObject(folderB), b);
    EXPECT_EQ(root->descendantNodeRepresentingObject(b1->representedObject()), b1);
    EXPECT_FALSE(root->childNodeRepresentingObject(std::make_shared<int>(2))) << "identity, not equality";
    EXPECT_TRUE(root->isAncestorOf(*a1));
    EXPECT_FALSE(a1->isAncestorOf(*a1));
    EXPECT_FALSE(a->childAtIndex(-1));
    EXPECT_FALSE(a->childAtIndex(2));

    auto stray = a->createChildNode(std::make_shared<int>(6));
    EXPECT_EQ(stray->indexPath(), std::vector<std::size_t>{0});
    EXPECT_TRUE(a->copy()->isEqual(*a));
    EXPECT_FALSE(root->createChildNode(folderA)->isEqual(*a));

    auto groups = TRNode::nodesOrganizedByParent({a1, b1, a2, root});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].first, a);
    EXPECT_EQ(groups[0].second, (std::vector<TRNodePtr>{a1, a2}));
    EXPECT_EQ(groups[1].second, std::vector<TRNodePtr>{b1});
}

}  // namespace lunvex
