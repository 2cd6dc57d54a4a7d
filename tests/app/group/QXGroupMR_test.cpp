// ctest-labels: unit
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/group/MRCDManager.h"
#include "app/group/MRCDStack.h"
#include "app/group/QXGroupFile.h"
#include "app/group/QXGroupMR.h"
#include "TestSupport.h"

namespace lunvex::group {
namespace {

constexpr const char* kChildHome = "LUNVEX_GROUP_CHILD_HOME";
constexpr int kAddresses = 1000;

std::shared_ptr<FCSite> feedRecord(const std::string& url, std::int16_t type = FCSiteTypeRSS) {
    auto s = FCSite::make();
    s->setValueForKey("url", pf::Value(url));
    s->setValueForKey("uuid", pf::Value(FCSiteUUIDForURL(url)));
    s->setValueForKey("type", pf::Value(type));
    s->setValueForKey("cdate", pf::Value(pf::Date::now()));
    return s;
}

class QXGroupMRTest : public ::testing::Test {
protected:
    void SetUp() override {
        MRCDStack::resetDefaultStoreForTesting();
        home_ = test::makeTempDir("group");
        setenv("LUNVEX_HOME", home_.c_str(), 1);
    }
    void TearDown() override {
        MRCDStack::resetDefaultStoreForTesting();
        setenv("LUNVEX_HOME", test::homeDir().c_str(), 1);
    }

    static std::shared_ptr<FCSite> site(const std::string& url) { return feedRecord(url); }
    static std::shared_ptr<ECSiteAppHandle> handle(const std::string& uuid, std::int16_t state) {
        auto h = ECSiteAppHandle::make();
        h->setValueForKey("uuid", pf::Value(uuid));
        h->setValueForKey("handleState", pf::Value(state));
        return h;
    }

    std::filesystem::path home_;
};

TEST_F(QXGroupMRTest, TheStoreLiesInTheGroupFolderAndTheFirstOneStays) {
    QXGroupMR first(kQXGroupIdentifier, "");
    EXPECT_EQ(first.relStoreNamed(), "FSModel.sqlite");
    ASSERT_TRUE(first.storeFileURL());
    EXPECT_EQ(*first.storeFileURL(), (home_ / "group" / "FSModel.sqlite").string());
    EXPECT_TRUE(std::filesystem::exists(*first.storeFileURL()));

    QXGroupMR second(kQXGroupIdentifier, "Other.sqlite");
    EXPECT_EQ(second.relStoreNamed(), "Other.sqlite");
    EXPECT_EQ(second.managedObjectContext(), first.managedObjectContext());
    EXPECT_FALSE(std::filesystem::exists(home_ / "group" / "Other.sqlite"));

    // Only our group has a folder; a store name cannot leave it.
    EXPECT_FALSE(QXGroupMR("group.somebody.else", "").groupStoreFolderURL());
    EXPECT_FALSE(first.storeFileURL("../escape.sqlite"));
    QXGroupFile file(kQXGroupIdentifier);
    EXPECT_EQ(file.groupURL(), first.groupStoreFolderURL());
}

TEST_F(QXGroupMRTest, AnAddressIsStoredOnceAndFoundByURLAndIdentity) {
    QXGroupMR mr(kQXGroupIdentifier, "");
    mr.setCreater(kFCSiteCreaterSubscribe);
    MRCDRecordPtr written;
    mr.insertFeedInfo(site("https://example.org/feed"), [&](const MRCDRecordPtr& r, const MRCDOptionalError& e) {
        written = r;
        EXPECT_FALSE(e);
    });
    ASSERT_TRUE(written);
    bool secondCalled = false;
    mr.insertFeedInfo(site("https://example.org/feed"), [&](const MRCDRecordPtr& r, const MRCDOptionalError& e) {
        secondCalled = true;
        EXPECT_EQ(r, nullptr);
        EXPECT_FALSE(e);
    });
    EXPECT_TRUE(secondCalled);
    EXPECT_TRUE(mr.existFeedUrl(std::string("https://example.org/feed")));
    auto found = mr.getExistFeedUUID(FCSiteUUIDForURL("https://example.org/feed"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->creater(), "subscribe");
    EXPECT_EQ(found->type(), FCSiteTypeRSS);
    EXPECT_EQ(mr.getExistFeed(std::nullopt), nullptr);
    EXPECT_FALSE(mr.existFeed(FCSite::make()));

    // The identity is taken from the address exactly as given.
    EXPECT_EQ(FCSiteUUIDForURL("https://example.org/feed"), "03c52ee18f342c49081e166ddb5833ce");
    EXPECT_NE(FCSiteUUIDForURL("https://example.org/feed/"), FCSiteUUIDForURL("https://example.org/feed"));
    EXPECT_NE(FCSiteUUIDForURL("HTTPS://example.org/feed"), FCSiteUUIDForURL("https://example.org/feed"));
    mr.insertFeedInfo(site("https://example.org/feed/"), nullptr);
    EXPECT_EQ(MRCDManager::sharedManager().getCount(kFCSiteEntity, std::nullopt), 2);
}

TEST_F(QXGroupMRTest, UpdatesChangeOnlyExistingAddresses) {
    QXGroupMR mr(kQXGroupIdentifier, "");
    mr.insertFeedInfo(site("https://a.test/rss"), nullptr);
    bool called = false;
    mr.updateFeedInfoUrl(std::nullopt, pf::Dictionary{{"subscribe", pf::Value(true)}},
                         [&](const MRCDRecordPtr& r, const MRCDOptionalError& e) {
                             called = true;
                             EXPECT_FALSE(r);
                             EXPECT_FALSE(e);
                         });
    EXPECT_TRUE(called);
    mr.updateFeedInfoUrl(std::string("https://a.test/rss"),
                         pf::Dictionary{{"subscribe", pf::Value(true)}, {"optionshandle", pf::Value(true)},
                                        {"title", pf::Value()}},
                         nullptr);
    auto s = mr.getExistFeed(std::string("https://a.test/rss"));
    EXPECT_TRUE(s->subscribe());
    EXPECT_TRUE(s->optionshandle());
    MRCDRecordPtr none = FCSite::make();
    mr.updateFeedInfo(site("https://nobody.test/"), [&](const MRCDRecordPtr& r, const MRCDOptionalError&) { none = r; });
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(mr.existFeedUrl(std::string("https://nobody.test/")));

    std::int64_t deleted = -1;
    mr.delFeedInfo(site("https://a.test/rss"), nullptr, [&](std::int64_t n, const MRCDOptionalError&) { deleted = n; });
    EXPECT_EQ(deleted, 1);
}

TEST_F(QXGroupMRTest, HandOffStatesAndPendingTasks) {
    QXGroupMR mr(kQXGroupIdentifier, "");
    EXPECT_EQ(mr.appHandleState(std::string("missing")), -1);
    mr.insertAppHandleInfo(handle("u1", ECSiteHandleDone), nullptr);
    mr.insertAppHandleInfo(handle("u2", ECSiteHandleFailed), nullptr);
    mr.insertAppHandleInfo(handle("u3", ECSiteHandleAddFailed), nullptr);
    EXPECT_TRUE(mr.appHandleAllTasks().empty());

    mr.updateAppHandle(ECSiteHandlePending, std::string("u3"), nullptr);
    auto tasks = mr.appHandleAllTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->uuid(), "u3");
    EXPECT_TRUE(mr.inAppHandle(std::string("u1")));
    EXPECT_EQ(mr.appHandleState(std::string("u2")), ECSiteHandleFailed);

    // The program links the hand-off to its feed record when it takes it over.
    mr.insertFeedInfo(site("https://b.test/atom"), nullptr);
    auto feed = mr.getExistFeed(std::string("https://b.test/atom"));
    tasks[0]->setValueForKey("feed", pf::Value(feed));
    MRCDStack::savingContext()->save();
    EXPECT_EQ(mr.appHandleForUUID(std::string("u3"))->feed(), feed);

    mr.updateAppHandle(ECSiteHandleDone, std::string("nobody"), nullptr);
    EXPECT_FALSE(mr.inAppHandle(std::string("nobody")));
}

std::string sharedURL(int i) { return "https://shared.test/" + std::to_string(i); }

// A save refused for the one-row-per-address rule is expected when both
// sides check one address at once; anything else (a locked store) is not.
void noteError(const MRCDOptionalError& e, std::string* unexpected) {
    if (e && e->localizedDescription().find("UNIQUE") == std::string::npos) *unexpected = e->localizedDescription();
}

// The subscribe helper's side: checks every address and hands each feed over.
void checkAndHandOver(QXGroupMR& mr, std::string* unexpected) {
    for (int i = 0; i < kAddresses; ++i) {
        std::string url = sharedURL(i);
        mr.insertFeedInfo(feedRecord(url), [&](const MRCDRecordPtr&, const MRCDOptionalError& e) { noteError(e, unexpected); });
        if (mr.appHandleForUUID(FCSiteUUIDForURL(url))) continue;
        auto h = ECSiteAppHandle::make();
        h->setValueForKey("uuid", pf::Value(FCSiteUUIDForURL(url)));
        h->setValueForKey("handleState", pf::Value(ECSiteHandlePending));
        mr.insertAppHandleInfo(h, [&](const MRCDRecordPtr&, const MRCDOptionalError& e) { noteError(e, unexpected); });
    }
}

TEST(QXGroupMRChild, HandsOverFromTheOtherSide) {
    const char* home = std::getenv(kChildHome);
    if (!home) GTEST_SKIP() << "started by QXGroupMRAcrossProcesses only";
    setenv("LUNVEX_HOME", home, 1);
    QXGroupMR mr(kQXGroupIdentifier, "");
    mr.setCreater(kFCSiteCreaterSubscribe);
    std::string unexpected;
    checkAndHandOver(mr, &unexpected);
    EXPECT_EQ(unexpected, "");
}

// The helper hands feeds over from its own process while the program takes
// them over; a thread of the program checks the same addresses meanwhile.
TEST(QXGroupMRAcrossProcesses, EveryHandOffIsTakenOverOnceWithOneRecordPerAddress) {
    MRCDStack::resetDefaultStoreForTesting();
    auto home = test::makeTempDir("shared");
    setenv("LUNVEX_HOME", home.c_str(), 1);
    QXGroupMR mr(kQXGroupIdentifier, "");

    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::string log = (home / "child.log").string();
    std::string command = std::string(kChildHome) + "='" + home.string() + "' '" + self +
                          "' --gtest_filter=QXGroupMRChild.* > '" + log + "' 2>&1";
    std::atomic<int> rc{-1};
    std::thread child([&] { rc = std::system(command.c_str()); });
    std::string checkerError;
    std::thread checker([&] {
        for (int i = kAddresses - 1; i >= 0; --i)
            mr.insertFeedInfo(feedRecord(sharedURL(i)),
                              [&](const MRCDRecordPtr&, const MRCDOptionalError& e) { noteError(e, &checkerError); });
    });

    std::string takeOverError;
    int takenOver = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (takenOver < kAddresses && std::chrono::steady_clock::now() < until) {
        auto tasks = mr.appHandleAllTasks();
        if (tasks.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (const auto& task : tasks) {
            auto feed = mr.getExistFeedUUID(task->uuid());
            mr.updateFeedInfoUrl(feed ? std::optional<std::string>(feed->url()) : std::nullopt,
                                 pf::Dictionary{{"subscribe", pf::Value(true)}, {"optionshandle", pf::Value(true)}},
                                 [&](const MRCDRecordPtr&, const MRCDOptionalError& e) { noteError(e, &takeOverError); });
            mr.updateAppHandle(feed ? ECSiteHandleDone : ECSiteHandleFailed, task->uuid(),
                               [&](const MRCDRecordPtr& r, const MRCDOptionalError& e) {
                                   noteError(e, &takeOverError);
                                   if (r) ++takenOver;
                               });
        }
    }
    checker.join();
    child.join();
    std::ifstream in(log);
    std::string childLog((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rc.load(), 0) << childLog;
    EXPECT_NE(childLog.find("[  PASSED  ] 1 test"), std::string::npos) << childLog;
    EXPECT_EQ(takenOver, kAddresses);
    EXPECT_EQ(checkerError, "");
    EXPECT_EQ(takeOverError, "");
    auto& m = MRCDManager::sharedManager();
    EXPECT_EQ(m.getCount(kFCSiteEntity, std::nullopt), kAddresses);
    EXPECT_EQ(m.getCount(kECSiteAppHandleEntity, std::nullopt), kAddresses);
    EXPECT_EQ(m.getCount(kECSiteAppHandleEntity, MRCDPredicate::equal("handleState", pf::Value(ECSiteHandleDone))),
              kAddresses);
    EXPECT_EQ(m.getCount(kFCSiteEntity, MRCDPredicate::equal("subscribe", pf::Value(true))), kAddresses);
    MRCDStack::resetDefaultStoreForTesting();
    setenv("LUNVEX_HOME", test::homeDir().c_str(), 1);
}

}  // namespace
}  // namespace lunvex::group
