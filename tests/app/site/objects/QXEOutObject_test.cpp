// ctest-labels: unit asan
#include "app/site/objects/QXEOutObject.h"

#include <gtest/gtest.h>

#include "app/site/objects/QXEObject.h"

namespace {
namespace qxe_out_object_test_detail {
std::shared_ptr<lunvex::QXEObject> obj(const std::string& oid) {
    auto o = lunvex::QXEObject::initWithName("base");
    o->set_oid(pf::Value(oid));
    return o;
}
std::vector<std::string> oids(const std::vector<std::shared_ptr<lunvex::QXEObject>>& list) {
    std::vector<std::string> out;
    for (auto& o : list) out.push_back(o->oid().value_or(""));
    return out;
}
}  // namespace qxe_out_object_test_detail
}  // namespace

TEST(SiteOutputGroups, ShapesNamesAndCopies) {
    using namespace qxe_out_object_test_detail;
    struct Case {
        int direct, wrapped;
        bool single, group, array, valid;
    };
    for (const Case& c : {Case{2, 0, true, false, false, true}, Case{0, 1, false, false, true, true}, Case{1, 1, false, true, false, true},
                          Case{0, 0, false, false, false, false}}) {
        lunvex::QXEGroupObject g;
        for (int i = 0; i < c.direct; ++i) g.outObjects.push_back(obj("d"));
        for (int i = 0; i < c.wrapped; ++i) g.addWrapOutObjects({obj("w")});
        EXPECT_EQ(g.isSingleObj(), c.single);
        EXPECT_EQ(g.isGroupObj(), c.group);
        EXPECT_EQ(g.isArrayObj(), c.array);
        EXPECT_EQ(g.valid(), c.valid);
    }
    lunvex::QXEGroupObject g;
    g.setGroupName(std::string("items"));
    g.setOutName(std::string("list"));
    EXPECT_EQ(g.others().get("groupName").asString(), "items");
    g.setGroupName(std::nullopt);
    EXPECT_FALSE(g.others().contains("groupName"));
    EXPECT_EQ(g.outName().value_or(""), "list");
    auto shared = obj("s");
    g.addWrapOutObjects({shared});
    g.addWrapOutObjects({});
    auto copy = g.copyGroup();
    copy->addWrapOutObjects({obj("extra")});
    EXPECT_EQ(g.wrapOutObjects().size(), 1u);
    EXPECT_EQ(copy->wrapOutObjects().size(), 2u);
    EXPECT_EQ(copy->wrapOutObjects()[0], g.wrapOutObjects()[0]);
}

TEST(SiteOutputGroups, CollectionFlattensNestedGroupsToTheDepth) {
    using namespace qxe_out_object_test_detail;
    auto inner = std::make_shared<lunvex::QXEGroupObject>();
    inner->deep = 1;
    inner->addWrapOutObjects({obj("b"), obj("c")});
    auto group = std::make_shared<lunvex::QXEGroupObject>();
    group->deep = 1;
    group->outObjects.push_back(obj("direct"));
    group->addWrapOutObjects({obj("a"), inner, std::make_shared<lunvex::QXEOutObject>(), obj("d")});
    lunvex::QXEOutObject out;
    out.outName = "list";
    out.groups() = {group, obj("loose")};
    EXPECT_EQ(oids(out.outNewsClassObjs("QXEObject", "base", 0)), (std::vector<std::string>{"loose"}));
    EXPECT_EQ(oids(out.outNewsClassObjs("QXEObject", "base", 1)), (std::vector<std::string>{"a", "b", "c", "d", "loose"}));
    auto copy = out.copyOut();
    copy->groups().clear();
    EXPECT_EQ(out.groups().size(), 2u);
}
