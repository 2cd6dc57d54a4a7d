// ctest-labels: unit
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "app/ui/common/foundation/Collections.h"

namespace {
namespace collections_test_detail {

pf::Array letters() {
    pf::Array a;
    for (const char* s : {"a", "b", "c", "d", "e"}) a.emplace_back(s);
    return a;
}

pf::Array of(std::initializer_list<const char*> items) {
    pf::Array a;
    for (const char* s : items) a.emplace_back(s);
    return a;
}

}  // namespace collections_test_detail
}  // namespace

TEST(CollectionsArrays, SubArraysAndNeighbours) {
    namespace d = collections_test_detail;
    auto five = d::letters();
    EXPECT_EQ(lunvex::_safe_subarrayWithRange(five, {3, 10}), d::of({"d", "e"}));
    EXPECT_FALSE(lunvex::_safe_subarrayWithRange(five, {5, 1}));
    EXPECT_FALSE(lunvex::_safe_subarrayWithRange(five, {0, 0}));
    auto three = d::of({"a", "b", "c"});
    EXPECT_EQ(lunvex::subFSize(three, 10), three);
    EXPECT_FALSE(lunvex::subFSize(three, 0));
    EXPECT_EQ(lunvex::subObject_preSize(five, pf::Value("e"), 3), d::of({"b", "c", "d"}));
    EXPECT_EQ(lunvex::subObject_preSize(five, pf::Value("c"), 3), d::of({"a", "b"}));
    EXPECT_FALSE(lunvex::subObject_preSize(five, pf::Value("a"), 3));
    EXPECT_FALSE(lunvex::subObject_preSize(five, pf::Value("z"), 3));
    EXPECT_EQ(lunvex::subObject_nextSize(five, pf::Value("a"), 3), d::of({"b", "c", "d"}));
    EXPECT_EQ(lunvex::subObject_nextSize(five, pf::Value("d"), 3), d::of({"e"}));
    EXPECT_FALSE(lunvex::subObject_nextSize(five, pf::Value("e"), 3));
    EXPECT_EQ(lunvex::ml_filter(five)([](const pf::Value& v) { return v.asString() < "c"; }), d::of({"a", "b"}));
}

TEST(CollectionsArrays, UpdateDeepCopyAndList) {
    pf::Dictionary mine{{"x", pf::Value(std::int64_t{1})}, {"y", pf::Value(std::int64_t{2})}};
    pf::Dictionary theirs{{"x", pf::Value(std::int64_t{1})}, {"z", pf::Value(std::int64_t{3})}};
    EXPECT_EQ(lunvex::qx_updateFromDictionary(mine, theirs), 1);
    EXPECT_EQ(mine.size(), 3u);
    pf::Dictionary empty;
    EXPECT_EQ(lunvex::qx_updateFromDictionary(empty, theirs), 2);
    EXPECT_EQ(lunvex::qx_updateFromDictionary(empty, std::nullopt), 0);

    pf::Value tree(pf::Dictionary{{"a", pf::Value(pf::Array{pf::Value("m"), pf::Value(pf::Dictionary{{"b", pf::Value("n")}})})}});
    pf::Value copy = lunvex::qxeDeepCopy(tree);
    EXPECT_EQ(copy, tree);

    yw::QXSAFEList list;
    lunvex::addItem(list, pf::Value("s"));
    lunvex::addItem(list, pf::Value("s"));
    EXPECT_EQ(lunvex::items(list).size(), 1u);
    EXPECT_FALSE(lunvex::removeItem(list, pf::Value("absent")));
    EXPECT_TRUE(lunvex::containItem(list, pf::Value("s")));
    EXPECT_TRUE(lunvex::removeItem(list, pf::Value("s")));
    lunvex::setItems(list, pf::Array{pf::Value("p"), pf::Value("q")});
    EXPECT_EQ(lunvex::items(list).size(), 2u);
    EXPECT_TRUE(lunvex::isSafeEqualToNumber(pf::Value(std::int64_t{2}), pf::Value(2.0)));
    EXPECT_FALSE(lunvex::isSafeEqualToNumber(pf::Value(std::int64_t{2}), pf::Value("2")));
}

TEST(CollectionsCoding, ArchivesDecodeOnlyAllowedClasses) {
    pf::Dictionary d{{"k", pf::Value("v")}, {"n", pf::Value(std::int64_t{3})}};
    auto data = lunvex::safeCodeData(pf::Value(d));
    ASSERT_TRUE(data);
    EXPECT_EQ(lunvex::dictionaryWithSafeCodeData(data, {}), d);
    EXPECT_EQ(lunvex::dictionaryWithUnSafeCodeData(data), d);
    EXPECT_FALSE(lunvex::arrayWithUnSafeCodeData(data));  // not of the container kind
    EXPECT_FALSE(lunvex::dictionaryWithSafeCodeData(std::nullopt, {}));
    EXPECT_FALSE(lunvex::dictionaryWithSafeCodeData(pf::Data::fromString("garbage"), {}));

    auto cache = pf::KeyValueCache::open("prefixed", lunvex::test::makeTempDir("coll").string());
    ASSERT_TRUE(cache);
    EXPECT_FALSE(lunvex::makeKeyWithPrefix("icons", ""));
    lunvex::saveObject(*cache, pf::Value("x"), "icons", "");
    EXPECT_EQ(cache->totalDiskCount(), 0);
    lunvex::saveObject(*cache, pf::Value("a"), "icons", "a");
    lunvex::saveObject(*cache, pf::Value("b"), "icons", "b");
    lunvex::saveObject(*cache, pf::Value("c"), "other", "a");
    EXPECT_EQ(lunvex::getObjectFromPrefix(*cache, "icons", "a"), pf::Value("a"));
    EXPECT_EQ(lunvex::getObjectsForPrefixKey(*cache, "icons")->size(), 2u);
    EXPECT_FALSE(lunvex::getObjectsForPrefixKey(*cache, ""));
    lunvex::removeAllPrefixKey(*cache, "icons");
    EXPECT_TRUE(lunvex::getObjectFromPrefix(*cache, "icons", "a").isNull());
    EXPECT_EQ(lunvex::getObjectFromPrefix(*cache, "other", "a"), pf::Value("c"));
    EXPECT_EQ(lunvex::makeKeyWithPrefixKeys(std::vector<std::string>{"a", "b", "c"}), std::optional<std::string>("a:b:c"));
}
