// ctest-labels: unit
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSArrayExtensions.h"
#include "foundation/files/Folders.h"

using namespace yw;
using pf::Array;
using pf::Dictionary;
using pf::Value;

namespace {
Array ints(std::initializer_list<int> items) {
    Array out;
    for (int i : items) out.emplace_back(i);
    return out;
}
}  // namespace

TEST(ArrayExtensions, BoundsSafeAccess) {
    Array a = ints({1, 2});
    EXPECT_TRUE(safe_ObjectAtIndex(a, -1).isNull());
    EXPECT_TRUE(safe_ObjectAtIndex(a, 2).isNull());
    EXPECT_TRUE(safe_ObjectAtIndex(Array{}, 0).isNull());
    EXPECT_EQ(safe_ObjectAtIndex(a, 1), Value(2));
    EXPECT_EQ(pop(a), Value(2));
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(lenght(a), 2u);
}

TEST(ArrayExtensions, FunctionalVocabulary) {
    Array a = ints({1, 2, 3});
    EXPECT_EQ(skip(a, 3), a);
    EXPECT_EQ(skip(a, 1), ints({2, 3}));
    EXPECT_EQ(take(a, 5), a);
    EXPECT_EQ(take(a, 2), ints({1, 2}));
    Array nested{Value(1), Value(Array{Value(2), Value(ints({3}))})};
    EXPECT_EQ(flatten(nested, 1), (Array{Value(1), Value(2), Value(ints({3}))}));
    EXPECT_EQ(flatten(nested, 0), nested);
    EXPECT_EQ(flatten(nested, 5), ints({1, 2, 3}));
    EXPECT_EQ(ignore(Array{Value("x"), Value("y"), Value("x")}, Value("x")), (Array{Value("y")}));
    EXPECT_EQ(map(a, [](const Value& v, std::size_t, bool& stop) -> std::optional<Value> {
                  if (v.integerValue() == 3) stop = true;
                  if (v.integerValue() == 2) return std::nullopt;
                  return Value(v.integerValue() * 10);
              }),
              ints({10, 30}));
    EXPECT_EQ(filter(a, [](const Value& v) { return v.integerValue() != 2; }), ints({1, 3}));
    EXPECT_EQ(join(Array{Value("a"), Value(2), Value(1.5)}, ", "), "a, 2, 1.5");
    EXPECT_EQ(push(a, Value(4)), ints({1, 2, 3, 4}));
    EXPECT_EQ(reverse(a), ints({3, 2, 1}));
    EXPECT_EQ(insert(a, Value(9), 7), ints({1, 2, 3, 9}));
    EXPECT_EQ(removeAt(a, 0), ints({2, 3}));
    EXPECT_EQ(a, ints({1, 2, 3}));
    std::size_t seen = 0;
    each(a, [&](const Value&, std::size_t i, bool& stop) {
        seen = i + 1;
        stop = i == 1;
    });
    EXPECT_EQ(seen, 2u);
    EXPECT_EQ(shuffle(a).size(), 3u);
}

TEST(ArrayExtensions, MutatingForms) {
    Array a{Value("a")};
    mutableInsert(a, Value("x"), 7);
    EXPECT_EQ(a, (Array{Value("a"), Value("x")}));
    Array e;
    mutableInsert(e, Value("x"), 0);
    EXPECT_EQ(e, (Array{Value("x")}));
    Array r = ints({1, 2, 3, 4, 5});
    mutableReverse(r);
    EXPECT_EQ(r, ints({5, 4, 3, 2, 1}));
    Array single = ints({1});
    mutableReverse(single);
    EXPECT_EQ(single, ints({1}));
    addOnlyObject(a, Value("a"));
    addOnlyObject(a, Value());
    EXPECT_EQ(a.size(), 2u);
    safeReplaceObjectAtIndex(a, 2, Value("z"));
    safeReplaceObjectAtIndex(a, -1, Value("z"));
    safeReplaceObjectAtIndex(a, 0, Value());
    EXPECT_EQ(a, (Array{Value("a"), Value("x")}));
    EXPECT_EQ(mutablePop(a), Value("x"));
    EXPECT_TRUE(mutablePop(e = Array{}).isNull());
    mutablePush(a, Value("a"));
    mutableRemove(a, Value("a"));
    EXPECT_TRUE(a.empty());
}

TEST(ArrayExtensions, MergesSortedLists) {
    struct Case {
        const char* name;
        Array a, b;
        bool withMerge;
        std::optional<Array> expected;
    };
    const std::vector<Case> cases = {
        {"equal elements of the other list go first", ints({1, 3}), ints({2, 3}), false, ints({1, 2, 3, 3})},
        {"interleaving", ints({5}), ints({1, 9}), false, ints({1, 5, 9})},
        {"unsorted inputs are sorted first", ints({3, 1}), ints({2}), false, ints({1, 2, 3})},
        {"merge joins equal elements", ints({1, 3}), ints({3, 4}), true, ints({1, 103, 4})},
        {"one empty side", Array{}, ints({2, 1}), false, ints({1, 2})},
        {"both empty", Array{}, Array{}, false, std::nullopt},
    };
    QXMerge plus100 = [](const Value& a, const Value&) { return Value(a.integerValue() + 100); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qxe_mergeArray(c.a, c.b, c.withMerge ? plus100 : QXMerge()), c.expected);
    }
    EXPECT_FALSE(qxe_mergeArray(ints({1}), ints({2}), QXCompare(), nullptr).has_value());
}

TEST(ArrayExtensions, CsvPlistAndArchives) {
    auto dir = lunvex::test::makeTempDir("csv");
    std::string path = (dir / "a.csv").string();
    std::ofstream(path) << "name,age\n\"Ann\",30";
    Array rows = ArrayFromCSVFile(path);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], Value(Dictionary{{"name", Value("Ann")}, {"age", Value("30")}}));
    std::ofstream(path) << "a,b\n1\n";
    rows = ArrayFromCSVFile(path);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], Value(Dictionary{{"a", Value("1")}, {"b", Value("")}}));
    EXPECT_TRUE(ArrayFromCSVFile((dir / "none.csv").string()).empty());
    EXPECT_FALSE(csvString(Array{}).has_value());
    EXPECT_EQ(csvString(Array{Value(Dictionary{{"n", Value("A")}, {"v", Value(1)}}), Value(3)}),
              "\"n\",\"v\"\n\"A\",\"1\"\n");

    Array list{Value("x"), Value(2), Value(ints({1}))};
    auto xml = yw::data(list);
    ASSERT_TRUE(xml);
    EXPECT_EQ(arrayFromSerializationData(xml), list);
    EXPECT_FALSE(yw::data(Array{Value()}).has_value());
    EXPECT_FALSE(arrayFromSerializationData(pf::Data(std::string("junk"))).has_value());

    EXPECT_EQ(arrayFromKeyedArchiverData(keyedArchiverData(list)), Value(list));
    auto entries = [] {
        std::error_code ec;
        std::size_t n = 0;
        for (auto it = std::filesystem::recursive_directory_iterator(pf::folders::cachesDir(), ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); ++it)
            ++n;
        return n;
    };
    std::size_t before = entries();
    EXPECT_FALSE(archiverToAppCacheArchiverFileName(list, ""));
    EXPECT_FALSE(archiverToAppCacheArchiverFileName(list, "", std::string("sub")));
    EXPECT_EQ(entries(), before);
    ASSERT_TRUE(archiverToAppCacheArchiverFileName(list, "l.archive", std::string("lists")));
    EXPECT_EQ(arrayWithFromAppCacheArchiverFileName("l.archive", std::string("lists")), Value(list));
    ASSERT_TRUE(archiverToUserDocumentArchiverFileName(list, "l.archive"));
    EXPECT_EQ(arrayWithFromUserDocumentArchiverFileName("l.archive"), Value(list));
}
