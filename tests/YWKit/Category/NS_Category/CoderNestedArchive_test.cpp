// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <functional>

#include "YWKit/Category/NS_Category/NSCoder+QXArchive.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/value/PropertyList.h"

using namespace pf;

namespace {

// An archivable object whose coding steps the test supplies.
class Holder : public Object, public Coding {
public:
    std::function<void(Coder&)> encode;
    std::string className() const override { return "NestedArchiveTestHolder"; }
    void encodeWithCoder(Coder& c) const override {
        if (encode) encode(c);
    }
};

class Tag : public Object, public Coding {
public:
    std::string name;
    std::string className() const override { return "NestedArchiveTestTag"; }
    void encodeWithCoder(Coder& c) const override { c.encodeString(name, "name"); }
};

const CodingRegistration kTag("NestedArchiveTestTag", [](Coder& c) -> ObjectPtr {
    auto t = std::make_shared<Tag>();
    t->name = c.decodeString("name").value_or("");
    return t;
});

// Archives a holder written by encode, then decodes it running read on the decoding coder.
std::optional<Error> nestedRoundTrip(const std::function<void(Coder&)>& encode, const std::function<void(Coder&)>& read,
                               ClassSet allowed = {"NestedArchiveTestHolder"}) {
    auto h = std::make_shared<Holder>();
    h->encode = encode;
    Data data = KeyedArchiver::archivedData(h);
    EXPECT_FALSE(data.empty());
    Coding::registerClass("NestedArchiveTestHolder", [&](Coder& c) -> ObjectPtr {
        read(c);
        return std::make_shared<Holder>();
    });
    std::optional<Error> err;
    Value v = KeyedUnarchiver::unarchivedObject(allowed, data, &err);
    Coding::unregisterClass("NestedArchiveTestHolder");
    if (!err) {
        EXPECT_TRUE(v.isObject());
    }
    return err;
}

}  // namespace

TEST(CoderNestedArchive, ListRoundTripsAsAMutableCopyInOrder) {
    Array list{Value("b"), Value(2), Value("b"), Value(Dictionary{{"z", Value(1)}, {"a", Value(2.5)}})};
    std::optional<Array> got, plain;
    auto err = nestedRoundTrip([&](Coder& c) { yw::encodeArray(c, list, "list"); },
                         [&](Coder& c) {
                             got = yw::decodeMutableArrayForKey(c, "list");
                             plain = yw::decodeArrayForKey(c, "list");
                         });
    ASSERT_FALSE(err) << err->localizedDescription();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, list);
    EXPECT_EQ((*got)[3].asDictionary().keys(), (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(plain, got);
}

TEST(CoderNestedArchive, StoredFormIsDataHoldingACompleteArchive) {
    auto h = std::make_shared<Holder>();
    bool recorded = false;
    h->encode = [&](Coder& c) {
        recorded = yw::encodeMutableArray(c, Array{Value("x")}, "mArray");
        yw::encodeDictionary(c, Dictionary{{"k", Value(1)}}, "dictionary");
    };
    auto archive = KeyedArchiver::archiveValue(Value(ObjectPtr(h)));
    ASSERT_TRUE(archive);
    EXPECT_TRUE(recorded);
    const Array& objects = (*archive)["$objects"].asArray();
    const Value& holder = objects[*plistUIDValue((*archive)["$top"]["root"])];
    const Value& nested = objects[*plistUIDValue(holder["mArray"])];
    ASSERT_TRUE(nested.isData());
    EXPECT_EQ(KeyedUnarchiver::unarchivedObject(propertyListClasses(), nested.asData()), Value(Array{Value("x")}));
    // The same bytes as archiving the list on its own.
    EXPECT_EQ(nested.asData(), KeyedArchiver::archivedData(Value(Array{Value("x")})));
    const Value& dict = objects[*plistUIDValue(holder["dictionary"])];
    EXPECT_EQ(KeyedUnarchiver::unarchivedObject(propertyListClasses(), dict.asData()), Value(Dictionary{{"k", Value(1)}}));
}

TEST(CoderNestedArchive, NilListsAndDictionaries) {
    bool listRecorded = true;
    auto err = nestedRoundTrip(
        [&](Coder& c) {
            yw::encodeArray(c, std::nullopt, "list");
            listRecorded = yw::encodeMutableArray(c, std::nullopt, "list2");
            yw::encodeDictionary(c, std::nullopt, "dict");
            yw::encodeDictionary(c, Dictionary{{"k", Value(1)}}, "");  // no key: nothing
        },
        [&](Coder& c) {
            EXPECT_FALSE(c.containsValueForKey("list"));
            EXPECT_FALSE(c.containsValueForKey("list2"));
            EXPECT_TRUE(c.containsValueForKey("dict"));
            EXPECT_FALSE(c.containsValueForKey(""));
            EXPECT_FALSE(yw::decodeArrayForKey(c, "list"));
            EXPECT_FALSE(yw::decodeDictionaryForKey(c, "dict"));
            EXPECT_FALSE(yw::decodeMutableDictionaryForKey(c, "dict"));
            EXPECT_FALSE(yw::decodeDictionaryForKey(c, ""));
        });
    EXPECT_FALSE(err);
    EXPECT_FALSE(listRecorded);
}

TEST(CoderNestedArchive, ValuesNotStoredAsNestedArchivesReadAsNil) {
    std::optional<Array> direct, fromDict, fromEmpty, fromJunk;
    std::optional<Dictionary> fromList;
    std::optional<std::string> after;
    auto err = nestedRoundTrip(
        [&](Coder& c) {
            c.encodeArray(Array{Value(1)}, "direct");  // in place, not nested
            yw::encodeDictionary(c, Dictionary{{"k", Value(1)}}, "dict");
            yw::encodeArray(c, Array{Value(1)}, "list");
            c.encodeData(Data(), "empty");
            c.encodeData(Data::fromString("not an archive"), "junk");
            c.encodeString("still readable", "after");
        },
        [&](Coder& c) {
            direct = yw::decodeArrayForKey(c, "direct");
            fromDict = yw::decodeArrayForKey(c, "dict");
            fromList = yw::decodeDictionaryForKey(c, "list");
            fromEmpty = yw::decodeArrayForKey(c, "empty");
            fromJunk = yw::decodeArrayForKey(c, "junk");
            after = c.decodeString("after");
        });
    // None of this fails the surrounding decoding.
    ASSERT_FALSE(err) << err->localizedDescription();
    EXPECT_FALSE(direct);
    EXPECT_FALSE(fromDict);
    EXPECT_FALSE(fromList);
    EXPECT_FALSE(fromEmpty);
    EXPECT_FALSE(fromJunk);
    EXPECT_EQ(after, "still readable");
}

TEST(CoderNestedArchive, SafeNumberAndStringReaders) {
    auto err = nestedRoundTrip(
        [&](Coder& c) {
            c.encodeInteger(5, "n");
            c.encodeDouble(1.5, "r");
            c.encodeString("text", "s");
            c.encodeArray(Array{Value(1)}, "list");
        },
        [&](Coder& c) {
            EXPECT_EQ(yw::safe_decodeNumberForKey(c, "n"), Value(5));
            EXPECT_EQ(yw::safe_decodeNumberForKey(c, "r"), Value(1.5));
            EXPECT_FALSE(yw::safe_decodeNumberForKey(c, "s"));
            EXPECT_FALSE(yw::safe_decodeNumberForKey(c, "list"));
            EXPECT_FALSE(yw::safe_decodeNumberForKey(c, "missing"));
            EXPECT_FALSE(yw::safe_decodeNumberForKey(c, ""));
            EXPECT_EQ(yw::safe_decodeStringForKey(c, "s"), "text");
            EXPECT_FALSE(yw::safe_decodeStringForKey(c, "n"));
            EXPECT_FALSE(yw::safe_decodeStringForKey(c, "missing"));
        });
    EXPECT_FALSE(err);
}

TEST(CoderNestedArchive, ElementClassesFollowTheCallersAllowedClasses) {
    auto tag = std::make_shared<Tag>();
    tag->name = "t";
    std::optional<Array> got;
    auto encode = [&](Coder& c) { yw::encodeArray(c, Array{Value(tag)}, "tags"); };
    auto read = [&](Coder& c) { got = yw::decodeArrayForKey(c, "tags"); };
    EXPECT_FALSE(nestedRoundTrip(encode, read, {"NestedArchiveTestHolder", "NestedArchiveTestTag"}));
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), 1u);
    auto back = (*got)[0].asObjectOf<Tag>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "t");
    // Without the element's class the nested list is refused.
    got.reset();
    EXPECT_FALSE(nestedRoundTrip(encode, read));
    EXPECT_FALSE(got);
}
