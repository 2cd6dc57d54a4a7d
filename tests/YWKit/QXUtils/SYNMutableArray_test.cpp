// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "YWKit/QXUtils/SYNMutableArray.h"
#include "YWKit/QXUtils/SYNMutableDictionary.h"
#include "YWKit/QXUtils/QXSafeOrderedDictionary.h"
#include "YWKit/QXUtils/QXSynQueueLocker.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

using namespace yw;
using pf::Array;
using pf::Value;

namespace {
Array stringArray(std::initializer_list<const char*> items) {
    Array out;
    for (const char* s : items) out.emplace_back(s);
    return out;
}
}  // namespace

TEST(SYNMutableArray, AddingOperationsKeepElementsUnique) {
    struct Case {
        const char* name;
        Array start;
        std::function<Value(SYNMutableArray&)> op;
        Array expected;
        Value answer;
    };
    const std::vector<Case> cases = {
        {"addObject of a present element", stringArray({"a", "b"}),
         [](SYNMutableArray& s) { s.addObject("a"); return Value(); }, stringArray({"a", "b"}), Value()},
        {"push of a present element still answers true", stringArray({"a"}),
         [](SYNMutableArray& s) { return Value(s.push("a")); }, stringArray({"a"}), Value(true)},
        {"push of null answers false", stringArray({"a"}),
         [](SYNMutableArray& s) { return Value(s.push(Value())); }, stringArray({"a"}), Value(false)},
        {"pushArray drops present and repeated elements", stringArray({"a"}),
         [](SYNMutableArray& s) { return Value(s.pushArray(stringArray({"b", "a", "b", "c"}))); },
         stringArray({"a", "b", "c"}), Value(true)},
        {"pushArray of nothing answers false", stringArray({"a"}),
         [](SYNMutableArray& s) { return Value(s.pushArray({})); }, stringArray({"a"}), Value(false)},
        {"pushToFront moves a present element", stringArray({"a", "b", "c"}),
         [](SYNMutableArray& s) { return Value(s.pushToFront("c")); }, stringArray({"c", "a", "b"}), Value(true)},
        {"pushToFront of the first element changes nothing", stringArray({"a", "b"}),
         [](SYNMutableArray& s) { return Value(s.pushToFront("a")); }, stringArray({"a", "b"}), Value(true)},
        {"pushArrayToFront [a,b] onto [b,c]", stringArray({"b", "c"}),
         [](SYNMutableArray& s) { return Value(s.pushArrayToFront(stringArray({"a", "b"}))); },
         stringArray({"a", "b", "c"}), Value(1)},
        {"pushArrayToFront of nothing answers 0", stringArray({"b"}),
         [](SYNMutableArray& s) { return Value(s.pushArrayToFront({})); }, stringArray({"b"}), Value(0)},
        {"pushArrayToFront hands the list to the sort block", stringArray({"b", "c"}),
         [](SYNMutableArray& s) {
             return Value(s.pushArrayToFront(stringArray({"d", "a"}), [](Array& list) {
                 std::sort(list.begin(), list.end(),
                           [](const Value& x, const Value& y) { return x.asString() < y.asString(); });
                 return list;
             }));
         },
         stringArray({"a", "b", "c", "d"}), Value(2)},
        {"a sort block answering nothing empties the list", stringArray({"b"}),
         [](SYNMutableArray& s) { return Value(s.pushArrayToFront(stringArray({"a"}), [](Array&) { return Array(); })); },
         Array(), Value(1)},
        {"insertObject on an empty list appends whatever the index", Array(),
         [](SYNMutableArray& s) { s.insertObject("x", 5); return Value(); }, stringArray({"x"}), Value()},
        {"insertObject at the count changes nothing", stringArray({"a"}),
         [](SYNMutableArray& s) { s.insertObject("x", 1); return Value(); }, stringArray({"a"}), Value()},
        {"insertObject keeps no uniqueness", stringArray({"a"}),
         [](SYNMutableArray& s) { s.insertObject("a", 0); return Value(); }, stringArray({"a", "a"}), Value()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = SYNMutableArray::initWithArray(c.start);
        EXPECT_EQ(c.op(*s), c.answer);
        EXPECT_EQ(s->list(), c.expected);
    }
}

TEST(SYNMutableArray, ReadsAndPopsRespectBounds) {
    auto s = SYNMutableArray::initWithArray(stringArray({"a", "b", "c", "d"}));
    EXPECT_TRUE(s->objectAtIndex(4).isNull());
    EXPECT_EQ(s->objectAtIndex(3), Value("d"));
    EXPECT_EQ(s->indexOfObject("zz"), kQXNotFound);
    EXPECT_EQ(s->indexOfObject("c"), 2u);
    EXPECT_TRUE(s->getFrontList(0).empty());
    EXPECT_EQ(s->getFrontList(9), s->list());
    EXPECT_EQ(s->prearePop(3, [](const Value& v) { return v.asString() != "b"; }), stringArray({"a", "c"}));
    EXPECT_TRUE(s->prearePop(3, nullptr).empty());

    s->removeObjectAtIndex(4);
    s->replaceObjectAtIndex(4, "x");
    EXPECT_EQ(s->count(), 4u);
    EXPECT_FALSE(s->pop(0).has_value());
    EXPECT_FALSE(s->popFromIndex(4).has_value());
    EXPECT_EQ(s->popFromIndex(2), stringArray({"c", "d"}));
    EXPECT_EQ(s->pop(), Value("a"));
    EXPECT_EQ(s->popFromEnd(9), stringArray({"b"}));
    EXPECT_EQ(s->count(), 0u);
    EXPECT_TRUE(s->pop().isNull());
    EXPECT_TRUE(s->firstObject().isNull());
}

TEST(SYNMutableArray, RemovalsAndTheChangeHook) {
    struct Hooked : SYNMutableArray {
        std::vector<std::pair<std::string, bool>> seen;
        void updateObject(const Value& o, bool added) override { seen.emplace_back(o.asString(), added); }
    };
    auto s = std::make_shared<Hooked>();
    s->nosafe_addObject("a");
    s->nosafe_addObject("b");
    s->nosafe_addObject("a");
    s->removeAllObjects([](const Value& v) { return v.asString() == "a"; });
    EXPECT_EQ(s->list(), stringArray({"b"}));
    s->nosafe_insertObject("c", 0);
    s->nosafe_removeAllObjects();
    using P = std::pair<std::string, bool>;
    EXPECT_EQ(s->seen, (std::vector<P>{{"a", true}, {"b", true}, {"a", true}, {"c", true}, {"c", false},
                                       {"b", false}}));
}

TEST(SYNMutableArray, StaysUniqueUnderConcurrentPushes) {
    auto s = SYNMutableArray::init();
    constexpr int kThreads = 6, kItems = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([s, t] {
            for (int i = 0; i < kItems; ++i) {
                // Every thread pushes the same values, in different orders and ways.
                int v = (i * (t + 1)) % kItems;
                switch ((i + t) % 4) {
                    case 0: s->push(v); break;
                    case 1: s->pushToFront(v); break;
                    case 2: s->pushArray({Value(v), Value((v + 1) % kItems)}); break;
                    default: s->pushArrayToFront({Value(v), Value((v + 7) % kItems)}); break;
                }
                if (i % 50 == 0) (void)s->list();
            }
        });
    }
    for (auto& th : threads) th.join();
    Array all = s->list();
    std::set<std::int64_t> unique;
    for (const auto& v : all) unique.insert(v.integerValue());
    EXPECT_EQ(unique.size(), all.size());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kItems));
}

TEST(SYNMutableArray, ConcurrentPopsHandOutEveryElementOnce) {
    Array items;
    for (int i = 0; i < 1000; ++i) items.emplace_back(i);
    auto s = SYNMutableArray::initWithArray(items);
    std::vector<std::vector<std::int64_t>> got(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (;;) {
                auto batch = s->pop(3);
                if (!batch || batch->empty()) return;
                for (const auto& v : *batch) got[t].push_back(v.integerValue());
            }
        });
    }
    for (auto& th : threads) th.join();
    std::multiset<std::int64_t> all;
    for (const auto& g : got) all.insert(g.begin(), g.end());
    ASSERT_EQ(all.size(), 1000u);
    EXPECT_EQ(std::set<std::int64_t>(all.begin(), all.end()).size(), 1000u);
}

TEST(SYNMutableArray, ArchiveRoundTripKeepsOrderAndDuplicates) {
    auto s = SYNMutableArray::initWithArray(stringArray({"x", "y", "x"}));
    pf::Data archive = pf::KeyedArchiver::archivedData(pf::ObjectPtr(s));
    ASSERT_FALSE(archive.empty());
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<SYNMutableArray>({"SYNMutableArray"}, archive);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->list(), stringArray({"x", "y", "x"}));

    // Loading data goes through pushArray, so the list comes back unique.
    auto loaded = SYNMutableArray::initWithArray(stringArray({"old"}));
    loaded->loadKeyedArchiverData(s->keyedArchiverData());
    EXPECT_EQ(loaded->list(), stringArray({"x", "y"}));
    // Data that is no archive of a list changes nothing.
    loaded->loadKeyedArchiverData(pf::Data(std::string("not an archive")));
    loaded->loadKeyedArchiverData(pf::KeyedArchiver::archivedData(Value("text")));
    EXPECT_EQ(loaded->list(), stringArray({"x", "y"}));

    auto empty = SYNMutableArray::init();
    auto emptyBack = pf::KeyedUnarchiver::unarchivedObjectOfClass<SYNMutableArray>(
        {"SYNMutableArray"}, pf::KeyedArchiver::archivedData(pf::ObjectPtr(empty)));
    ASSERT_TRUE(emptyBack);
    EXPECT_EQ(emptyBack->count(), 0u);
}

TEST(SYNMutableArray, ArchiveFiles) {
    auto dir = lunvex::test::makeTempDir("syn");
    auto s = SYNMutableArray::initWithArray(stringArray({"a", "b"}));
    std::string path = (dir / "list.archive").string();
    ASSERT_TRUE(s->keyedArchiverToFile(path));
    EXPECT_FALSE(SYNMutableArray::init()->keyedArchiverToFile((dir / "missing" / "x").string()));
    EXPECT_EQ(SYNMutableArray::LoadKeyedArchiverContentFile(path), stringArray({"a", "b"}));
    EXPECT_FALSE(SYNMutableArray::LoadKeyedArchiverContentFile((dir / "none").string()).has_value());
    auto t = SYNMutableArray::init();
    t->loadKeyedArchiverFile(path);
    EXPECT_EQ(t->list(), stringArray({"a", "b"}));
}

TEST(SYNMutableContainers, QueuesAreLabelledAndPrivate) {
    auto a = SYNMutableArray::init();
    auto b = SYNMutableArray::init();
    auto d = SYNMutableDictionary::init();
    const std::string prefix = "com.qx_syn_array_ct_";
    for (const auto& label : {a->synQueue()->label(), b->synQueue()->label(), d->synQueue()->label()}) {
        EXPECT_EQ(label.rfind(prefix, 0), 0u) << label;
        EXPECT_EQ(label.size(), prefix.size() + 36) << label;
    }
    EXPECT_NE(a->synQueue(), b->synQueue());
    EXPECT_NE(a->synQueue()->label(), b->synQueue()->label());
    EXPECT_TRUE(a->synQueue()->isSerial());
}

TEST(SYNMutableDictionary, WholeContainerOperationsAndArchive) {
    auto d = SYNMutableDictionary::initWithDictionary(pf::Dictionary{{"k", Value(1)}, {"j", Value("v")}});
    d->inSyn([](pf::Dictionary& inner) { inner.set("n", Value(2.5)); });
    EXPECT_EQ(d->count(), 3u);
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<SYNMutableDictionary>(
        {"SYNMutableDictionary"}, pf::KeyedArchiver::archivedData(pf::ObjectPtr(d)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dictionary(), d->dictionary());

    auto loaded = SYNMutableDictionary::SYNMutableDictionaryWithData(d->keyedArchiverData());
    EXPECT_EQ(loaded->dictionary(), d->dictionary());
    loaded->loadKeyedArchiverData(pf::KeyedArchiver::archivedData(Value(Array{Value(1)})));
    EXPECT_EQ(loaded->dictionary(), d->dictionary());

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([d, t] {
            for (int i = 0; i < 100; ++i)
                d->inSyn([&](pf::Dictionary& inner) {
                    Value& n = inner["count"];
                    n = Value(n.integerValue() + 1);
                    inner.set("t" + std::to_string(t), Value(i));
                });
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(d->dictionary().get("count").integerValue(), 400);
}

TEST(SYNMutableArray, ThrowingBlockInAContainerCallReachesTheCaller) {
    auto array = SYNMutableArray::initWithArray(stringArray({"a", "b"}));
    auto dict = std::make_shared<SYNMutableDictionary>();
    auto ordered = QXSafeOrderedDictionary::init();
    QXSynQueueLocker locker;
    auto boom = [] { throw std::runtime_error("boom"); };
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const std::vector<Case> cases{
        {"array inSyn", [&] { array->inSyn([&](Array&) { boom(); }); }},
        {"array prearePop", [&] { array->prearePop(2, [&](const Value&) -> bool { throw std::runtime_error("boom"); }); }},
        {"array removeAllObjects", [&] { array->removeAllObjects([&](const Value&) -> bool { throw std::runtime_error("boom"); }); }},
        {"array sortUsingFunction", [&] { array->sortUsingFunction([&](const Value&, const Value&) -> int { throw std::runtime_error("boom"); }); }},
        {"array pushArrayToFront", [&] { array->pushArrayToFront(stringArray({"c"}), [&](Array&) -> Array { throw std::runtime_error("boom"); }); }},
        {"dictionary inSyn", [&] { dict->inSyn([&](pf::Dictionary&) { boom(); }); }},
        {"ordered dictionary inSyn", [&] { ordered->inSyn([&](QXSafeOrderedDictionary&) { boom(); }); }},
        {"queue locker", [&] { locker.lock(boom); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lunvex::test::callOutcomeWithin(c.call), "boom") << c.name;
        // The container answers afterwards.
        EXPECT_EQ(lunvex::test::callOutcomeWithin([&] { (void)array->count(); }), "returned") << c.name;
    }
}

TEST(SYNMutableArray, LoadingAnArchiveReplacesTheListInOnePass) {
    auto source = SYNMutableArray::initWithArray(stringArray({"x", "y", "x2"}));
    pf::Data archive = source->keyedArchiverData();
    auto target = SYNMutableArray::initWithArray(stringArray({"old1", "old2"}));
    // Readers racing the load see the old list or the new one, never a mix or an empty one.
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!stop.load()) {
            Array now = target->list();
            if (now != stringArray({"old1", "old2"}) && now != stringArray({"x", "y", "x2"})) ++bad;
        }
    });
    for (int i = 0; i < 200; ++i) {
        target->setArray(stringArray({"old1", "old2"}));
        target->loadKeyedArchiverData(archive);
    }
    stop = true;
    reader.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(target->list(), stringArray({"x", "y", "x2"}));
}
