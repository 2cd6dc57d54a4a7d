// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/group/MRCDManager.h"
#include "app/group/MRCDStack.h"
#include "TestSupport.h"

namespace lunvex::group {
namespace {

// A model with the names the insert fills in on its own.
MRCDModelPtr noteModel() {
    using T = MRCDAttributeType;
    auto m = std::make_shared<MRCDModel>();
    m->addEntity({"Note",
                  {{"title", T::String},
                   {"sort", T::Integer64},
                   {"uuid", T::String},
                   {"uniqueIdentifier", T::String},
                   {"stars", T::Integer16},
                   {"owner", T::ToOne, "Folder"}},
                  nullptr});
    m->addEntity({"Folder", {{"name", T::String}}, nullptr});
    return m;
}

class MRCDManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MRCDStack::resetDefaultStoreForTesting();
        auto dir = test::makeTempDir("mrcd");
        ASSERT_TRUE(MRCDStack::openDefaultStore((dir / "notes.sqlite").string(), noteModel()));
    }
    void TearDown() override { MRCDStack::resetDefaultStoreForTesting(); }

    MRCDManager& m = MRCDManager::sharedManager();

    MRCDRecordPtr note(const std::string& title, pf::Dictionary extra = {}) {
        extra.set("title", pf::Value(title));
        return m.insertClass("Note", extra, nullptr, nullptr);
    }
};

TEST_F(MRCDManagerTest, NewRecordsGetSortUUIDAndUniqueIdentifierUnlessGiven) {
    auto filled = note("a");
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->valueForKey("sort").integerValue(), -1);  // all bits set
    EXPECT_EQ(filled->valueForKey("uuid").asString().size(), 36u);
    EXPECT_FALSE(filled->valueForKey("uniqueIdentifier").asString().empty());
    EXPECT_NE(filled->valueForKey("uniqueIdentifier"), note("b")->valueForKey("uniqueIdentifier"));

    auto given = note("c", {{"sort", pf::Value(7)}, {"uuid", pf::Value("u-1")}});
    EXPECT_EQ(given->valueForKey("sort").integerValue(), 7);
    EXPECT_EQ(given->valueForKey("uuid").asString(), "u-1");
}

TEST_F(MRCDManagerTest, FetchesFollowTheTableOfModes) {
    note("b", {{"sort", pf::Value(2)}});
    note("a", {{"sort", pf::Value(1)}});
    note("c", {{"sort", pf::Value(3)}});
    auto pred = MRCDPredicate::withFormat("title != %@", {pf::Value("c")});
    ASSERT_TRUE(pred);

    EXPECT_EQ(m.getCount("Note", pred), 2);
    // A count with a key and value but no predicate counts every record.
    EXPECT_EQ(m.getCount("Note", std::nullopt, "title", pf::Value("a")), 3);
    EXPECT_EQ(m.getFirst("Note", std::nullopt, "title", pf::Value("c"))->valueForKey("sort").integerValue(), 3);
    EXPECT_EQ(m.getFirst("Note", std::nullopt, "", {}, "sort", false)->valueForKey("title").asString(), "c");
    auto all = m.getAll("Note", pred, "", {}, "sort", true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->valueForKey("title").asString(), "a");
    EXPECT_EQ(all[1]->valueForKey("title").asString(), "b");
    // The same stored row is the same object while it is held.
    EXPECT_EQ(all[0], m.getFirst("Note", MRCDPredicate::equal("title", pf::Value("a"))));
}

TEST_F(MRCDManagerTest, BadRequestsAnswerEmptyAndLeaveTheStoreAlone) {
    note("a");
    EXPECT_FALSE(MRCDPredicate::withFormat("title = 'x' OR 1=1", {}));
    EXPECT_FALSE(MRCDPredicate::withFormat("title = %@ AND", {pf::Value("a")}));
    // A key the entity does not have never reaches the SQL text.
    auto sneaky = MRCDPredicate::equal("title\" OR 1=1 --", pf::Value("a"));
    EXPECT_EQ(m.getAll("Note", sneaky).size(), 0u);
    EXPECT_EQ(m.getAll("Note", std::nullopt, "", {}, "nope").size(), 0u);
    EXPECT_EQ(m.getAll("Nothing", std::nullopt).size(), 0u);
    EXPECT_EQ(m.insertClass("", pf::Dictionary{{"title", pf::Value("x")}}, nullptr, nullptr), nullptr);
    EXPECT_EQ(m.getCount("Note", std::nullopt), 1);
}

TEST_F(MRCDManagerTest, UpdatesNeverCreateRecords) {
    bool called = false;
    auto none = m.updateClass("Note", "title", pf::Value("missing"), pf::Dictionary{{"stars", pf::Value(5)}}, nullptr,
                              [&](const MRCDRecordPtr& r, const MRCDOptionalError& e) {
                                  called = true;
                                  EXPECT_EQ(r, nullptr);
                                  EXPECT_FALSE(e);
                              });
    EXPECT_TRUE(called);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(m.getCount("Note", std::nullopt), 0);

    note("a", {{"stars", pf::Value(1)}});
    auto updated = m.updateClass("Note", "title", pf::Value("a"),
                                 pf::Dictionary{{"stars", pf::Value(4)}, {"uuid", pf::Value()}}, nullptr, nullptr);
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->valueForKey("stars").integerValue(), 4);
    EXPECT_TRUE(updated->valueForKey("uuid").isNull());  // a null value clears
}

TEST_F(MRCDManagerTest, ModifyValueSeesGivenAndUnsetProperties) {
    std::vector<std::string> seen;
    auto r = m.insertClass("Note", pf::Dictionary{{"title", pf::Value("a")}},
                           [&](const std::string& key, const pf::Value& v) {
                               seen.push_back(key);
                               return key == "stars" ? pf::Value(9) : v;
                           },
                           nullptr);
    EXPECT_EQ(r->valueForKey("stars").integerValue(), 9);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "title"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "owner"), seen.end());
}

TEST_F(MRCDManagerTest, PredicateAndModelsModesUpdateInBulk) {
    note("a");
    note("b");
    auto op = m.updateDatas("Note", MRCDPredicate::equal("stars", pf::Value(0)),
                            [](const MRCDRecordPtr& r) { r->setValueForKey("stars", pf::Value(3)); }, nullptr);
    EXPECT_EQ(op->results.size(), 2u);
    EXPECT_EQ(m.getCount("Note", MRCDPredicate::equal("stars", pf::Value(3))), 2);

    auto holder = MRCDRecord::detached(*MRCDStack::defaultContext()->model().entity("Note"));
    holder->setValueForKey("title", pf::Value("b"));
    holder->setValueForKey("stars", pf::Value(8));
    auto written = m.udpateDatas("Note", {holder}, "title", {"stars"}, nullptr, nullptr);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(m.getFirst("Note", MRCDPredicate::equal("title", pf::Value("b")))->valueForKey("stars").integerValue(), 8);
}

TEST_F(MRCDManagerTest, DeletesByPredicateFilterAndRecord) {
    for (const char* t : {"a", "b", "c"}) note(t);
    std::int64_t count = -1;
    auto finish = [&](std::int64_t n, const MRCDOptionalError& e) {
        count = n;
        EXPECT_FALSE(e);
    };
    m.delData("Note", std::nullopt, "", {}, [](const MRCDRecordPtr&) { return false; }, finish);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m.getCount("Note", std::nullopt), 3);

    m.delData("Note", std::nullopt, "title", pf::Value("a"), nullptr, finish);
    EXPECT_EQ(count, 1);
    m.delData(m.getFirst("Note", std::nullopt, "title", pf::Value("b")), finish);
    EXPECT_EQ(count, 1);
    // Neither predicate nor key: everything goes.
    m.delData("Note", std::nullopt, "", {}, nullptr, finish);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m.getCount("Note", std::nullopt), 0);
}

TEST_F(MRCDManagerTest, RelationshipsSurviveSavesAndClearOnDelete) {
    auto folder = m.insertClass("Folder", pf::Dictionary{{"name", pf::Value("f")}}, nullptr, nullptr);
    auto n = note("a", {{"owner", pf::Value(folder)}});
    EXPECT_EQ(n->valueForKey("owner").asObjectOf<MRCDRecord>(), folder);
    EXPECT_EQ(m.getCount("Note", MRCDPredicate::equal("owner", pf::Value(folder))), 1);
    m.delData(folder, nullptr);
    EXPECT_EQ(m.getCount("Note", MRCDPredicate::equal("owner", pf::Value(folder))), 0);
}

TEST_F(MRCDManagerTest, AFailedSaveDoesNotBlockTheNextOne) {
    using T = MRCDAttributeType;
    auto model = std::make_shared<MRCDModel>();
    model->addEntity({"Tag", {{"name", T::String, "", true}}, nullptr});
    auto ctx = MRCDContext::open((test::makeTempDir("tags") / "t.sqlite").string(), model);
    ASSERT_TRUE(ctx);
    m.setMgContext(ctx);
    std::optional<pf::Error> second;
    m.insertClass("Tag", pf::Dictionary{{"name", pf::Value("x")}}, nullptr, nullptr);
    m.insertClass("Tag", pf::Dictionary{{"name", pf::Value("x")}}, nullptr,
                  [&](const MRCDRecordPtr&, const MRCDOptionalError& e) { second = e; });
    EXPECT_TRUE(second);  // one row per name
    MRCDOptionalError third;
    m.insertClass("Tag", pf::Dictionary{{"name", pf::Value("y")}}, nullptr,
                  [&](const MRCDRecordPtr&, const MRCDOptionalError& e) { third = e; });
    EXPECT_FALSE(third);
    EXPECT_EQ(m.getCount("Tag", std::nullopt), 2);
    m.setMgContext(nullptr);
}

// Items of the extraction and of the re-numbering.
class Item : public pf::Object, public MRCDKeyAndValueModelProtocol {
public:
    Item(std::string key, std::string value, double rank) : key_(std::move(key)), value_(std::move(value)), rank_(rank) {}
    pf::Value entityKey() const override { return key_.empty() ? pf::Value() : pf::Value(key_); }
    pf::Value entityValue() const override { return pf::Value(value_); }
    pf::Value entityType() const override { return {}; }
    pf::Value entityUUID() const override { return {}; }
    pf::Value valueForKey(const std::string& k) const override {
        if (k == "rank") return pf::Value(rank_);
        if (k == "sort") return pf::Value(sort_);
        return {};
    }
    bool setValueForKey(const std::string& k, const pf::Value& v) override {
        if (k != "sort") return false;
        sort_ = v.integerValue();
        return true;
    }
    std::int64_t sort_ = -5;

private:
    std::string key_, value_;
    double rank_;
};

TEST_F(MRCDManagerTest, KeyAndValueExtractionKeepsOrderAndFilters) {
    std::vector<pf::ObjectPtr> models = {std::make_shared<Item>("k1", "v1", 0), std::make_shared<Item>("k2", "v2", 0),
                                         std::make_shared<Item>("k1", "v3", 0), std::make_shared<Item>("", "v4", 0),
                                         std::make_shared<pf::Object>()};
    auto dict = m.dictionaryWithModels(models, std::nullopt, false);
    EXPECT_EQ(dict.size(), 2u);
    EXPECT_EQ(dict.get("k1").asString(), "v3");  // a later model wins
    EXPECT_EQ(m.dictionaryWithModelsWithoutKeys(models, std::vector<std::string>{}, false).size(), 2u);
    EXPECT_EQ(m.arrayWithModels(models, std::vector<std::string>{"k2"}).size(), 1u);
    EXPECT_EQ(m.arrayWithModelsWithoutKeys(models, std::vector<std::string>{"k2"}).size(), 2u);
}

TEST_F(MRCDManagerTest, SortingNumbersItemsByPosition) {
    auto a = std::make_shared<Item>("a", "", 1), b = std::make_shared<Item>("b", "", 3), c = std::make_shared<Item>("c", "", 2);
    auto sorted = m.sortItems({a, b, c}, "rank", false, false);
    ASSERT_TRUE(sorted);
    EXPECT_EQ((*sorted)[0], b);
    EXPECT_EQ(b->sort_, 0);
    EXPECT_EQ(c->sort_, 1);
    EXPECT_EQ(a->sort_, 2);
    EXPECT_FALSE(m.sortItems({a}, "", true, false));
    EXPECT_FALSE(m.sortItems({a}, "rank", true, true));  // numbering by index alone is refused
}

class Watcher : public pf::Object {
public:
    int calls = 0;
};

TEST_F(MRCDManagerTest, ChangeNoticesReachLiveObserversOnly) {
    auto& center = MRCDNotificationCenter::defaultCenter();
    auto w = std::make_shared<Watcher>();
    center.registEntityChange("Note", w, [](pf::Object& o) { static_cast<Watcher&>(o).calls++; });
    note("a");
    m.delData("Note", std::nullopt, "title", pf::Value("a"), nullptr, nullptr);
    EXPECT_EQ(w->calls, 2);
    center.unregistEntityChange("Note", w.get());
    note("b");
    EXPECT_EQ(w->calls, 2);
    {
        auto gone = std::make_shared<Watcher>();
        center.registEntityChange("Note", gone, [](pf::Object& o) { static_cast<Watcher&>(o).calls++; });
    }
    note("c");  // the dead observer is skipped
}

}  // namespace
}  // namespace lunvex::group
