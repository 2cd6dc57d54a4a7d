// ctest-labels: unit
#include "app/site/objects/QXEGroupList.h"

#include <gtest/gtest.h>

#include "app/feeds/model/QXEModel.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace {
namespace qxe_group_list_test {

lunvex::QXECategoryPtr category(std::int64_t id, const std::string& value) {
    auto c = std::make_shared<lunvex::QXECategory>();
    c->cateid = id;
    c->cateval = value;
    c->name = "cat " + value;
    c->gid = 7;
    return c;
}

// A record that archives one key of its choice, to stand for a damaged stored group.
class StoredGroup : public pf::Object, public pf::Coding {
public:
    std::string className() const override { return "QXEGroup"; }
    void encodeWithCoder(pf::Coder& coder) const override {
        coder.encodeString("Sport", "name");
        coder.encodeObject(value, "categoryList");
    }
    pf::Value value;
};

}  // namespace qxe_group_list_test
}  // namespace

TEST(SiteCatalogueRecords, GroupListRoundTripsWithNestedCategoriesAndModels) {
    using namespace qxe_group_list_test;
    auto list = std::make_shared<lunvex::QXEGroupList>();
    list->version = "3.2";
    auto group = std::make_shared<lunvex::QXEGroup>();
    group->gid = 7;
    group->name = "News";
    group->ver = "1";
    group->categoryList.push_back(category(11, "top"));
    auto recommend = std::make_shared<lunvex::QXECategoryRecommend>();
    recommend->cateid = 12;
    recommend->cateval = "picks";
    recommend->models.push_back(lunvex::QXEModel::make());
    recommend->models.push_back(lunvex::QXEModel::make());
    group->categoryList.push_back(recommend);
    list->list.push_back(group);

    pf::Data data = pf::KeyedArchiver::archivedData(list);
    ASSERT_FALSE(data.empty());
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<lunvex::QXEGroupList>(
        lunvex::QXEGroupList::archiveClasses(), data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->version, "3.2");
    ASSERT_EQ(back->list.size(), 1u);
    const auto& g = back->list[0];
    EXPECT_EQ(g->gid, 7);
    EXPECT_EQ(g->name, "News");
    EXPECT_EQ(g->ver, "1");
    ASSERT_EQ(g->categoryList.size(), 2u);
    // Each category comes back as its own class, not as the stored base record.
    EXPECT_EQ(g->categoryList[0]->className(), "QXECategory");
    EXPECT_EQ(g->categoryList[0]->cateval, "top");
    EXPECT_EQ(g->categoryList[0]->gid, 7);
    EXPECT_EQ(g->categoryList[0]->name, "cat top");
    auto r = std::dynamic_pointer_cast<lunvex::QXECategoryRecommend>(g->categoryList[1]);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cateid, 12);
    EXPECT_EQ(r->models.size(), 2u);
    EXPECT_EQ(back->categoryList().size(), 2u);
    EXPECT_EQ(g->categoryIds(), (std::vector<std::int64_t>{11, 12}));
}

TEST(SiteCatalogueRecords, StoredListThatIsNotAnArchivedArrayReadsBackEmpty) {
    using namespace qxe_group_list_test;
    const pf::Data notArchive{'n', 'o', 'p', 'e'};
    const pf::Data archivedDictionary = pf::KeyedArchiver::archivedData(pf::Value(pf::Dictionary{}));
    for (const pf::Value& stored :
         {pf::Value(std::string("text")), pf::Value(notArchive), pf::Value(archivedDictionary), pf::Value()}) {
        auto fake = std::make_shared<StoredGroup>();
        fake->value = stored;
        pf::Data data = pf::KeyedArchiver::archivedData(fake);
        ASSERT_FALSE(data.empty());
        auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<lunvex::QXEGroup>(
            lunvex::QXEGroupList::archiveClasses(), data);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->name, "Sport");
        EXPECT_TRUE(back->categoryList.empty());
    }
}

TEST(SiteCatalogueRecords, ReaderRefusesClassesOutsideTheCatalogue) {
    auto list = std::make_shared<lunvex::QXEGroupList>();
    auto group = std::make_shared<lunvex::QXEGroup>();
    group->categoryList.push_back(qxe_group_list_test::category(1, "a"));
    list->list.push_back(group);
    pf::Data data = pf::KeyedArchiver::archivedData(list);
    // A reader that allows the list but not its groups gets no groups.
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<lunvex::QXEGroupList>(
        pf::ClassSet{"QXEGroupList", "NSData", "NSString"}, data);
    if (back) {
        EXPECT_TRUE(back->list.empty());
    }
}
