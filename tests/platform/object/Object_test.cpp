// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "foundation/object/Object.h"

using namespace pf;

namespace {
class Item : public Object {
public:
    void setTitle(std::string t) { setObservable("title", title_, std::move(t), NotifyMode::EverySet); }
    void setCount(long long c) { setObservable("count", count_, c, NotifyMode::OnChange); }
    Value valueForKey(const std::string& key) const override {
        if (key == "title") return title_;
        if (key == "count") return count_;
        return Value();
    }

private:
    std::string title_;
    long long count_ = 0;
};
}  // namespace

TEST(Object, EverySetPropertyNotifiesForEqualValues) {
    Item item;
    std::vector<std::pair<std::string, std::string>> seen;
    item.addObserver("title", [&](Object&, const KeyChange& c) {
        seen.emplace_back(c.oldValue.asString(), c.newValue.asString());
    });
    item.setTitle("a");
    item.setTitle("a");
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"", "a"}, {"a", "a"}}));
}

TEST(Object, OnChangePropertyIgnoresEqualValues) {
    Item item;
    int calls = 0;
    auto token = item.addObserver("count", [&](Object&, const KeyChange& c) {
        ++calls;
        EXPECT_EQ(c.newValue.integerValue(), 5);
    });
    item.setCount(5);
    item.setCount(5);
    EXPECT_EQ(calls, 1);
    item.removeObserver(token);
    item.setCount(6);
    EXPECT_EQ(calls, 1);
}

TEST(Object, ObserversMayRemoveThemselvesAndThreadsMayChangeAtOnce) {
    Item item;
    std::atomic<int> calls{0};
    Object::Token self = 0;
    self = item.addObserver("count", [&](Object& o, const KeyChange&) {
        ++calls;
        o.removeObserver(self);
    });
    std::atomic<int> all{0};
    item.addObserver("count", [&](Object&, const KeyChange&) { ++all; });
    // The item guards nothing itself: its owner serialises the stores.
    std::mutex owner;
    std::vector<std::thread> ts;
    for (int t = 0; t < 4; ++t)
        ts.emplace_back([&, t] {
            for (int i = 1; i <= 100; ++i) {
                std::lock_guard lk(owner);
                item.setCount(t * 1000 + i);
            }
        });
    for (auto& t : ts) t.join();
    EXPECT_GE(calls.load(), 1);
    EXPECT_EQ(all.load(), 400);
}

TEST(Object, AttachedValuesAreKeyedByAddress) {
    static const char kA[] = "k";
    static const char kB[] = "k";
    Item item;
    item.setAttachedValue(kA, 7);
    EXPECT_EQ(item.attachedValue(kA), Value(7));
    EXPECT_TRUE(item.attachedValue(kB).isNull());
    item.setAttachedValue(kA, Value());
    EXPECT_TRUE(item.attachedValue(kA).isNull());
}
