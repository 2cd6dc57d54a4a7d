// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "YWKit/QXUtils/QXOrderedDictionary.h"
#include "YWKit/QXUtils/QXSafeOrderedDictionary.h"
#include "foundation/archive/KeyedArchiver.h"

using namespace yw;
using pf::Value;
using Keys = std::vector<std::string>;

TEST(QXOrderedDictionary, KeepsFirstSetOrder) {
    auto d = QXOrderedDictionary::init();
    d->setObject(Value(1), "a");
    d->setObject(Value(2), "b");
    d->setObject(Value(3), "c");
    d->setObject(Value(9), "a");
    EXPECT_EQ(d->allKeys(), (Keys{"a", "b", "c"}));
    EXPECT_EQ(d->objectForKey("a"), Value(9));
    d->insertObject(Value(5), "b", 0);
    EXPECT_EQ(d->allKeys(), (Keys{"b", "a", "c"}));
    EXPECT_EQ(d->objectAtIndex(0), Value(5));
    EXPECT_FALSE(d->keyAtIndex(3).has_value());
    EXPECT_TRUE(d->objectAtIndex(3).isNull());
    d->removeObjectForKey("a");
    EXPECT_EQ(d->allKeys(), (Keys{"b", "c"}));

    auto e = d->reverseKeyEnumerator();
    Keys reversed;
    while (auto k = e.nextObject()) reversed.push_back(*k);
    EXPECT_EQ(reversed, (Keys{"c", "b"}));
    EXPECT_EQ(d->copy()->allKeys(), d->allKeys());
}

TEST(QXOrderedDictionary, TextualForm) {
    auto d = QXOrderedDictionary::init();
    d->setObject(Value("v"), "k");
    EXPECT_EQ(d->descriptionWithLocale(1), "    {\n        k = v;\n    }\n");
    d->setObject(Value(2), "n");
    EXPECT_EQ(d->descriptionWithLocale(0), "{\n    k = v;\n    n = 2;\n}\n");

    auto s = QXSafeOrderedDictionary::init();
    s->setObject(Value("v"), "k");
    EXPECT_EQ(s->descriptionWithLocale(1), "    {\n        k = v;\n    }\n");
}

TEST(QXOrderedDictionary, ArchiveKeepsOrderAndRefusesTheOtherType) {
    auto d = QXOrderedDictionary::init();
    for (const char* k : {"zeta", "alpha", "mid", "beta"}) d->setObject(Value(std::string(k) + "!"), k);
    d->insertObject(Value("first"), "beta", 0);
    pf::Data data = d->archivedData();
    ASSERT_FALSE(data.empty());
    auto back = QXOrderedDictionary::OrderedDictionaryForUnarchivedData(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->allKeys(), (Keys{"beta", "zeta", "alpha", "mid"}));
    EXPECT_EQ(back->objectForKey("beta"), Value("first"));
    EXPECT_FALSE(QXSafeOrderedDictionary::OrderedDictionaryForUnarchivedData(data));

    auto s = QXSafeOrderedDictionary::init();
    for (const char* k : {"q", "a", "m"}) s->setObject(Value(k), k);
    pf::Data safeData = s->archivedData();
    auto safeBack = QXSafeOrderedDictionary::OrderedDictionaryForUnarchivedData(safeData);
    ASSERT_TRUE(safeBack);
    EXPECT_EQ(safeBack->allKeys(), (Keys{"q", "a", "m"}));
    EXPECT_TRUE(safeBack->isEqualToDictionary(*s));
    EXPECT_NE(safeBack->synQueue(), s->synQueue());
    EXPECT_FALSE(QXOrderedDictionary::OrderedDictionaryForUnarchivedData(safeData));

    // Neither accepts a plain dictionary or damaged data.
    pf::Data plain = pf::KeyedArchiver::archivedData(Value(pf::Dictionary{{"a", Value(1)}}));
    EXPECT_FALSE(QXOrderedDictionary::OrderedDictionaryForUnarchivedData(plain));
    EXPECT_FALSE(QXSafeOrderedDictionary::OrderedDictionaryForUnarchivedData(plain));
    EXPECT_FALSE(QXSafeOrderedDictionary::OrderedDictionaryForUnarchivedData(pf::Data(std::string("junk"))));

    // An empty one comes back empty.
    auto emptyBack = QXSafeOrderedDictionary::OrderedDictionaryForUnarchivedData(QXSafeOrderedDictionary::init()->archivedData());
    ASSERT_TRUE(emptyBack);
    EXPECT_EQ(emptyBack->count(), 0u);
}

TEST(QXSafeOrderedDictionary, GuardedOperations) {
    auto s = QXSafeOrderedDictionary::init();
    const std::string prefix = "com.qx_syn_QXSafeOrderedDictionary_";
    EXPECT_EQ(s->synQueue()->label().rfind(prefix, 0), 0u);
    EXPECT_EQ(s->synQueue()->label().size(), prefix.size() + 36);
    EXPECT_FALSE(s->allValues().has_value());
    s->setObject(Value(), "ignored");
    EXPECT_EQ(s->count(), 0u);
    s->setObject(Value(1), "a");
    s->setObject(Value(2), "b");
    s->setObject(Value(3), "c");
    s->insertObject(Value(4), "d", 10);
    EXPECT_EQ(s->allKeys(), (Keys{"a", "b", "c", "d"}));
    s->insertObject(Value(5), "c", 0);
    EXPECT_EQ(s->allKeys(), (Keys{"c", "a", "b", "d"}));
    EXPECT_EQ(s->allValues(), (pf::Array{Value(5), Value(1), Value(2), Value(4)}));
    EXPECT_FALSE(s->keyAtIndex(4).has_value());
    EXPECT_TRUE(s->objectAtIndex(4).isNull());
    EXPECT_TRUE(s->isContainOfKey("b"));
    EXPECT_FALSE(s->containsObjectForKey("z"));

    auto other = QXSafeOrderedDictionary::init();
    for (const char* k : {"a", "b", "c", "d"}) other->setObject(s->objectForKey(k), k);
    EXPECT_EQ(other->toDictionary(), s->toDictionary());  // same entries...
    EXPECT_FALSE(other->isEqualToDictionary(*s));         // ...in another order
    auto copy = s->copy();
    EXPECT_TRUE(copy->isEqualToDictionary(pf::ObjectPtr(s)));
    EXPECT_FALSE(copy->isEqualToDictionary(pf::ObjectPtr(QXOrderedDictionary::init())));
    copy->removeAllObjects();
    EXPECT_EQ(s->count(), 4u);

    s->inSyn([](QXSafeOrderedDictionary& self) {
        self.array().push_back("e");
        self.dictionary().set("e", Value(6));
    });
    EXPECT_EQ(s->objectForKey("e"), Value(6));
}

TEST(QXSafeOrderedDictionary, ConcurrentWritersKeepKeysAndEntriesInStep) {
    auto s = QXSafeOrderedDictionary::init();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([s, t] {
            for (int i = 0; i < 200; ++i) {
                std::string key = "k" + std::to_string(i % 50);
                if ((i + t) % 3 == 0)
                    s->removeObjectForKey(key);
                else if ((i + t) % 3 == 1)
                    s->insertObject(Value(i), key, static_cast<std::size_t>(i % 7));
                else
                    s->setObject(Value(t), key);
                (void)s->allValues();
            }
        });
    for (auto& th : threads) th.join();
    auto keys = s->allKeys();
    EXPECT_EQ(keys.size(), s->count());
    std::set<std::string> unique(keys.begin(), keys.end());
    EXPECT_EQ(unique.size(), keys.size());
    for (const auto& k : keys) EXPECT_FALSE(s->objectForKey(k).isNull()) << k;
}
