// ctest-labels: unit
#include <gtest/gtest.h>

#include <thread>

#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "foundation/dispatch/DispatchQueue.h"

using namespace yw;
using pf::Array;
using pf::Dictionary;
using pf::Value;

TEST(ObjectJSON, ParsesOnlyContainers) {
    auto v = GQXJSONValue(Value(R"({"a":[1,2]})"));
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["a"], Value(Array{Value(1), Value(2)}));
    EXPECT_FALSE(GQXJSONValue(Value("123")).has_value());
    EXPECT_FALSE(GQXJSONValue(Value(R"("text")")).has_value());
    EXPECT_FALSE(GQXJSONValue(Value(Array{})).has_value());
    EXPECT_TRUE(GQXJSONValue(Value(pf::Data(std::string("[1]")))).has_value());
    EXPECT_TRUE(GQXJSONValueArray(Value("[1]")).has_value());
    EXPECT_FALSE(GQXJSONValueDictionary(Value("[1]")).has_value());
    EXPECT_FALSE(GParserJSONString(std::string()).has_value());
    EXPECT_FALSE(ParserJSONString(std::string("{bad")).has_value());

    EXPECT_FALSE(GQXJSONString(Value(Dictionary{{"d", Value(pf::Date{3})}})).has_value());
    EXPECT_EQ(GQXJSONString(Value(Dictionary{})), "{}");
    EXPECT_FALSE(GQXJSONString(Value("bare")).has_value());
    EXPECT_EQ(GQXJSONData(Value(Array{Value(1)})), pf::Data(std::string("[1]")));
    auto pretty = GQXJSONPrintedString(Value(Dictionary{{"a", Value(1)}, {"b", Value(2)}}));
    ASSERT_TRUE(pretty);
    EXPECT_NE(pretty->find('\n'), std::string::npos);
}

TEST(ObjectAttachedValues, SetReadAndRemove) {
    pf::Object o;
    static const char key = 0;
    qx_SetValue(o, Value(3), &key);
    EXPECT_EQ(qx_ValueForKey(o, &key), Value(3));
    EXPECT_EQ(qx_NumberValueForKey(o, &key), Value(3));
    EXPECT_TRUE(qx_StringValueForKey(o, &key).isNull());
    qx_SetValue(o, Value(9), nullptr);
    EXPECT_EQ(qx_ValueForKey(o, &key), Value(3));
    qx_SetValue(o, Value(), &key);
    EXPECT_TRUE(qx_ValueForKey(o, &key).isNull());
    setIdObj(o, Value("id"));
    EXPECT_EQ(idObj(o), Value("id"));
}

namespace {
class Observed : public pf::Object {
public:
    Value valueForKey(const std::string& key) const override { return key == "title" ? title_ : Value(); }
    void setTitle(Value v) { setObservable("title", title_, std::move(v), pf::NotifyMode::EverySet); }

private:
    Value title_{"old"};
};
}  // namespace

TEST(ObjectBlockObservation, BlocksHearChangesUntilRemoved) {
    Observed o;
    std::vector<std::pair<Value, Value>> first, second;
    yw_addObserverBlockForKeyPath(o, "title", [&](pf::Object&, const Value& a, const Value& b) { first.emplace_back(a, b); });
    yw_addObserverBlockForKeyPath(o, "title", [&](pf::Object&, const Value& a, const Value& b) { second.emplace_back(a, b); });
    yw_addObserverBlockForKeyPath(o, "", [&](pf::Object&, const Value&, const Value&) { FAIL(); });
    yw_addObserverBlockForKeyPath(o, "title", nullptr);
    o.setTitle(Value("new"));
    using P = std::pair<Value, Value>;
    EXPECT_EQ(first, (std::vector<P>{{Value("old"), Value("new")}}));
    EXPECT_EQ(second, first);
    o.setTitle(Value());
    EXPECT_TRUE(first.back().second.isNull());
    ASSERT_TRUE(_qx_allNSObjectObserverBlocks(o, false));
    EXPECT_EQ(_qx_allNSObjectObserverBlocks(o, false)->byKeyPath["title"].size(), 2u);

    yw_removeObserverBlocksForKeyPath(o, "title");
    o.setTitle(Value("again"));
    EXPECT_EQ(first.size(), 2u);
    EXPECT_FALSE(o.hasObservers("title"));

    yw_addObserverBlockForKeyPath(o, "title", [&](pf::Object&, const Value& a, const Value& b) { first.emplace_back(a, b); });
    yw_removeObserverBlocks(o);
    o.setTitle(Value("more"));
    EXPECT_EQ(first.size(), 2u);
}

TEST(ObjectThreads, MainThreadTestAndTimer) {
    EXPECT_TRUE(IsQXMainThread());
    bool onWorker = true;
    std::thread([&] { onWorker = IsQXMainThread(); }).join();
    EXPECT_FALSE(onWorker);
    bool onQueue = true;
    pf::DispatchQueue::create("other")->sync([&] { onQueue = IsQXMainThread(); });
    EXPECT_FALSE(onQueue);
    EXPECT_GT(OBJDeviceSystemMajorVersion(), 0);
    bool ran = false;
    double t = RunTimerLog([&] { ran = true; }, false);
    EXPECT_TRUE(ran);
    EXPECT_GE(t, 0.0);
}
