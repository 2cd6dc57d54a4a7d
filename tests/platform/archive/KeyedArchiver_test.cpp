// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <random>

#include "../value/ValueFixtures.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/value/PropertyList.h"

using namespace pf;
using pf::testing::nestedValue;
using pf::testing::sameInOrder;

namespace {

class Feed : public Object, public Coding {
public:
    std::string title;
    std::int64_t count = 0;
    double rating = 0;
    bool pinned = false;
    Array tags;
    std::shared_ptr<Feed> parent;

    std::string className() const override { return "TestFeed"; }
    void encodeWithCoder(Coder& c) const override {
        c.encodeString(title, "title");
        c.encodeInteger(count, "count");
        c.encodeDouble(rating, "rating");
        c.encodeBool(pinned, "pinned");
        c.encodeArray(tags, "tags");
        c.encodeObject(parent, "parent");
        c.encodeInteger(1, "$reserved");
    }
    static ObjectPtr initWithCoder(Coder& c) {
        auto f = std::make_shared<Feed>();
        f->title = c.decodeString("title").value_or("");
        f->count = c.decodeInteger("count");
        f->rating = c.decodeDouble("rating");
        f->pinned = c.decodeBool("pinned");
        f->tags = c.decodeArrayOfObjects("tags").value_or(Array{});
        f->parent = c.decodeObject("parent").asObjectOf<Feed>();
        if (c.decodeInteger("$reserved") != 1) return nullptr;
        return f;
    }
};

// A subclass recorded with its superclass, with no factory of its own.
class SpecialFeed : public Feed {
public:
    std::string className() const override { return "TestSpecialFeed"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"TestFeed"}; }
};

const CodingRegistration kFeedRegistration("TestFeed", &Feed::initWithCoder);

Data plistBytes(const Value& archive) { return *plistSerialize(archive, PropertyListFormat::Binary); }

Value decode(const ClassSet& allowed, const Data& data, std::optional<Error>* err = nullptr) {
    std::optional<Error> local;
    return KeyedUnarchiver::unarchivedObject(allowed, data, err ? err : &local);
}

}  // namespace

TEST(KeyedArchiver, NestedValueRoundTripsInOrder) {
    Value v = nestedValue();
    std::optional<Error> err;
    Data data = KeyedArchiver::archivedData(v, &err);
    ASSERT_FALSE(data.empty()) << err->localizedDescription();
    EXPECT_EQ(data.view().substr(0, 8), "bplist00");
    Value back = KeyedUnarchiver::unarchivedObject(propertyListClasses(), data, &err);
    ASSERT_FALSE(err) << err->localizedDescription();
    EXPECT_TRUE(sameInOrder(v, back));
}

TEST(KeyedArchiver, LayoutIsTheKeyedArchiveForm) {
    auto archive = plistParse(KeyedArchiver::archivedData(Value(Dictionary{
        {"when", Value(Date::fromReferenceInterval(12.5))}, {"list", Value(Array{Value("a"), Value("a")})}})));
    ASSERT_TRUE(archive);
    EXPECT_EQ((*archive)["$archiver"].asString(), "NSKeyedArchiver");
    EXPECT_EQ((*archive)["$version"].integerValue(), 100000);
    const Array& objects = (*archive)["$objects"].asArray();
    ASSERT_FALSE(objects.empty());
    EXPECT_EQ(objects[0].asString(), "$null");
    auto root = plistUIDValue((*archive)["$top"]["root"]);
    ASSERT_TRUE(root);
    ASSERT_LT(*root, objects.size());
    const Value& dict = objects[*root];
    auto cls = plistUIDValue(dict["$class"]);
    ASSERT_TRUE(cls);
    EXPECT_EQ(objects[*cls]["$classname"].asString(), "NSDictionary");
    EXPECT_EQ(objects[*cls]["$classes"], Value(Array{Value("NSDictionary"), Value("NSObject")}));
    ASSERT_EQ(dict["NS.keys"].count(), 2u);
    EXPECT_EQ(objects[*plistUIDValue(dict["NS.keys"][0])].asString(), "when");
    const Value& date = objects[*plistUIDValue(dict["NS.objects"][0])];
    EXPECT_DOUBLE_EQ(date["NS.time"].doubleValue(), 12.5);
    EXPECT_EQ(objects[*plistUIDValue(date["$class"])]["$classname"].asString(), "NSDate");
    // Equal strings are stored once.
    const Value& list = objects[*plistUIDValue(dict["NS.objects"][1])];
    EXPECT_EQ(list["NS.objects"][0], list["NS.objects"][1]);
}

TEST(KeyedArchiver, CodingObjectsRoundTripAndKeepSharedIdentity) {
    auto parent = std::make_shared<Feed>();
    parent->title = "parent";
    auto a = std::make_shared<Feed>();
    a->title = "a";
    a->count = -5;
    a->rating = 4.25;
    a->pinned = true;
    a->tags = {Value("x"), Value(2)};
    a->parent = parent;
    auto b = std::make_shared<Feed>();
    b->title = "b";
    b->parent = parent;
    Data data = KeyedArchiver::archivedData(Value(Array{Value(a), Value(b)}));
    ASSERT_FALSE(data.empty());
    std::optional<Error> err;
    Value back = KeyedUnarchiver::unarchivedObject({"NSArray", "TestFeed"}, data, &err);
    ASSERT_FALSE(err) << err->localizedDescription();
    auto a2 = back[0].asObjectOf<Feed>();
    auto b2 = back[1].asObjectOf<Feed>();
    ASSERT_TRUE(a2 && b2);
    EXPECT_EQ(a2->title, "a");
    EXPECT_EQ(a2->count, -5);
    EXPECT_DOUBLE_EQ(a2->rating, 4.25);
    EXPECT_TRUE(a2->pinned);
    EXPECT_EQ(a2->tags, a->tags);
    ASSERT_TRUE(a2->parent);
    EXPECT_EQ(a2->parent->title, "parent");
    EXPECT_EQ(a2->parent, b2->parent);
}

// Objects made on the fly while encoding (values computed by a getter) are
// freed right after they are written; the next one may get the same address
// and must still be written as an object of its own.
TEST(KeyedArchiver, TemporariesMadeWhileEncodingStayDistinct) {
    class Pair : public Object, public Coding {
    public:
        std::string className() const override { return "TestPair"; }
        void encodeWithCoder(Coder& c) const override {
            for (const char* key : {"first", "second", "third"}) {
                auto f = std::make_shared<Feed>();
                f->title = key;
                c.encodeObject(ObjectPtr(f), key);
            }
        }
    };
    static const CodingRegistration reg("TestPair", [](Coder& c) -> ObjectPtr {
        auto feed = [&](const char* key) { return c.decodeObject(key).asObjectOf<Feed>(); };
        auto out = std::make_shared<Feed>();
        for (const char* key : {"first", "second", "third"}) {
            auto f = feed(key);
            out->tags.push_back(Value(f ? f->title : std::string("missing")));
        }
        return out;
    });
    Data data = KeyedArchiver::archivedData(Value(ObjectPtr(std::make_shared<Pair>())));
    ASSERT_FALSE(data.empty());
    auto back = decode({"TestPair", "TestFeed"}, data).asObjectOf<Feed>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tags, (Array{Value("first"), Value("second"), Value("third")}));
}

TEST(KeyedArchiver, ClassesOutsideTheAllowedSetAreRefused) {
    auto feed = std::make_shared<Feed>();
    Data feedData = KeyedArchiver::archivedData(feed);
    Data listData = KeyedArchiver::archivedData(Value(Array{Value(1)}));
    Data listOfFeeds = KeyedArchiver::archivedData(Value(Array{Value(feed)}));
    Data stringData = KeyedArchiver::archivedData(Value("text"));
    struct Case {
        ClassSet allowed;
        const Data* data;
        bool accepted;
    } cases[] = {
        {{"TestFeed"}, &feedData, true},         {{"NSArray"}, &feedData, false},
        {{"NSArray"}, &listData, true},          {{"NSDictionary"}, &listData, false},
        {{"NSArray"}, &listOfFeeds, false},      {{"NSArray", "TestFeed"}, &listOfFeeds, true},
        {{"NSString"}, &stringData, true},       {{"NSArray"}, &stringData, false},
        {{"TestFeed"}, &listOfFeeds, false},
    };
    for (const auto& c : cases) {
        std::optional<Error> err;
        Value v = decode(c.allowed, *c.data, &err);
        EXPECT_EQ(!err, c.accepted) << *c.allowed.begin();
        if (!c.accepted) {
            EXPECT_TRUE(v.isNull());
            ASSERT_TRUE(err);
            EXPECT_EQ(err->code, kCoderInvalidValueError);
        }
    }
    // The typed reader answers nothing for a root of another class.
    std::optional<Error> err;
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClass<Feed>({"NSArray"}, listData, &err));
    EXPECT_TRUE(err);
}

TEST(KeyedArchiver, SuperclassRecordsAdmitSubclassesAndPickTheFactory) {
    auto special = std::make_shared<SpecialFeed>();
    special->title = "special";
    Data data = KeyedArchiver::archivedData(special);
    std::optional<Error> err;
    auto back = KeyedUnarchiver::unarchivedObjectOfClass<Feed>({"TestFeed"}, data, &err);
    ASSERT_TRUE(back) << err->localizedDescription();
    EXPECT_EQ(back->title, "special");

    // A mutable array record is an array.
    Value archive = *KeyedArchiver::archiveValue(Value(Array{Value("x")}));
    Array objects = archive["$objects"].asArray();
    for (auto& o : objects)
        if (o["$classname"].asString() == "NSArray")
            o = Value(Dictionary{{"$classname", Value("NSMutableArray")},
                                 {"$classes", Value(Array{Value("NSMutableArray"), Value("NSArray"), Value("NSObject")})}});
    archive.mutableDictionary().set("$objects", Value(objects));
    EXPECT_EQ(decode({"NSArray"}, plistBytes(archive)), Value(Array{Value("x")}));
    EXPECT_TRUE(decode({"NSMutableArray"}, plistBytes(archive)).isArray());
    EXPECT_TRUE(decode({"NSDictionary"}, plistBytes(archive)).isNull());
}

TEST(KeyedArchiver, ObjectCyclesArchiveButAreRefusedOnReading) {
    auto a = std::make_shared<Feed>();
    a->parent = a;
    Data data = KeyedArchiver::archivedData(a);
    a->parent.reset();
    ASSERT_FALSE(data.empty());
    std::optional<Error> err;
    EXPECT_TRUE(decode({"TestFeed"}, data, &err).isNull());
    ASSERT_TRUE(err);
    EXPECT_EQ(err->code, kCoderReadCorruptError);
}

TEST(KeyedArchiver, NonCodingObjectsAreNotArchived) {
    std::optional<Error> err;
    EXPECT_TRUE(KeyedArchiver::archivedData(Value(Array{Value(std::make_shared<Object>())}), &err).empty());
    ASSERT_TRUE(err);
    EXPECT_EQ(err->code, kCoderInvalidValueError);
}

TEST(KeyedArchiver, TruncatedAndRandomDataGiveErrors) {
    Data good = KeyedArchiver::archivedData(nestedValue());
    for (std::size_t n = 0; n < good.size(); n += 1 + n / 16) {
        Data cut(good.begin(), good.begin() + static_cast<long>(n));
        std::optional<Error> err;
        EXPECT_TRUE(decode(propertyListClasses(), cut, &err).isNull()) << n;
        EXPECT_TRUE(err) << n;
    }
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        Data junk(1 + rng() % 300);
        for (auto& b : junk) b = static_cast<std::uint8_t>(rng());
        if (i % 2) {  // past the header check, into the binary reader
            junk.resize(std::max<std::size_t>(junk.size(), 8));
            std::copy_n("bplist00", 8, junk.begin());
        }
        std::optional<Error> err;
        EXPECT_TRUE(decode(propertyListClasses(), junk, &err).isNull());
        EXPECT_TRUE(err);
    }
    // A sound property list that is not an archive.
    std::optional<Error> err;
    EXPECT_TRUE(decode(propertyListClasses(), *plistSerialize(Value(Array{Value(1)}), PropertyListFormat::Binary), &err).isNull());
    EXPECT_TRUE(err);
}

TEST(KeyedArchiver, HostileReferencesAreRefused) {
    auto archiveWith = [](Array objects, Value root) {
        return plistBytes(Value(Dictionary{{"$version", Value(100000)}, {"$archiver", Value("NSKeyedArchiver")},
                                           {"$top", Value(Dictionary{{"root", root}})},
                                           {"$objects", Value(std::move(objects))}}));
    };
    Value arrayClass(Dictionary{{"$classname", Value("NSArray")}, {"$classes", Value(Array{Value("NSArray")})}});
    auto arrayOf = [](Array refs) { return Value(Dictionary{{"NS.objects", Value(std::move(refs))}, {"$class", plistUID(1)}}); };

    // Reference past the table, self reference, class reference to a non-class, non-UID element.
    std::vector<Data> cases{
        archiveWith({Value("$null")}, plistUID(5)),
        archiveWith({Value("$null"), arrayClass, arrayOf({plistUID(99)})}, plistUID(2)),
        archiveWith({Value("$null"), arrayClass, arrayOf({plistUID(2)})}, plistUID(2)),
        archiveWith({Value("$null"), Value("not a class"), arrayOf({})}, plistUID(2)),
        archiveWith({Value("$null"), arrayClass, arrayOf({Value(3)})}, plistUID(2)),
        archiveWith({Value("$null"), arrayClass, Value(Dictionary{{"NS.objects", Value(Array{})}})}, plistUID(2)),
        archiveWith({Value("$null")}, Value(1)),
    };
    // Each level refers twice to the next: the shared parts would expand to 2^40 values.
    Array chain{Value("$null"), arrayClass};
    for (int i = 0; i < 40; ++i) chain.push_back(arrayOf({plistUID(3 + i), plistUID(3 + i)}));
    chain.push_back(Value("leaf"));
    cases.push_back(archiveWith(chain, plistUID(2)));
    // Nesting beyond the cap.
    Array deep{Value("$null"), arrayClass};
    for (int i = 0; i < kArchiveMaxDepth + 10; ++i) deep.push_back(arrayOf({plistUID(3 + i)}));
    deep.push_back(Value("leaf"));
    cases.push_back(archiveWith(deep, plistUID(2)));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::optional<Error> err;
        EXPECT_TRUE(decode(propertyListClasses(), cases[i], &err).isNull()) << i;
        EXPECT_TRUE(err) << i;
    }
}

TEST(KeyedArchiver, DictionaryEntriesOfADerivedClass) {
    class Ordered : public Object, public Coding {
    public:
        Dictionary entries;
        std::string className() const override { return "TestOrdered"; }
        std::vector<std::string> archiveSuperclasses() const override { return {"NSMutableDictionary", "NSDictionary"}; }
        void encodeWithCoder(Coder& c) const override { c.encodeDictionaryEntries(entries); }
    };
    auto o = std::make_shared<Ordered>();
    o->entries = Dictionary{{"b", Value(1)}, {"a", Value(2)}};
    Data data = KeyedArchiver::archivedData(o);
    // Without a factory, the dictionary record it names is read as a plain dictionary.
    Value back = decode({"NSDictionary"}, data);
    EXPECT_TRUE(sameInOrder(back, Value(o->entries)));
    Coding::registerClass("TestOrdered", [](Coder& c) -> ObjectPtr {
        auto out = std::make_shared<Ordered>();
        auto e = c.decodeDictionaryEntries();
        if (!e) return nullptr;
        out->entries = *e;
        return out;
    });
    auto obj = decode({"NSDictionary"}, data).asObjectOf<Ordered>();
    Coding::unregisterClass("TestOrdered");
    ASSERT_TRUE(obj);
    EXPECT_TRUE(sameInOrder(Value(obj->entries), Value(o->entries)));
}
