// ctest-labels: unit asan concurrency
#include "app/site/download/QXESiteWorks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "TestSupport.h"
#include "app/site/center/QXSite.h"
#include "app/site/download/QXESiteWorksManager.h"

using lunvex::QXESiteWorksManager;
using lunvex::QXESiteWorksPtr;
using lunvex::QXEWKSEvt;
using lunvex::QXEWork;
using lunvex::QXEWorkItemProtocol;
using lunvex::QXEWorkPtr;
using lunvex::QXSite;
using lunvex::test::waitFor;

namespace {
namespace site_works_test_detail {

std::shared_ptr<QXSite> wtMakeSite(const std::string& plug) {
    auto site = std::make_shared<QXSite>();
    site->in_plugIdentifier = plug;
    site->siteid = plug;
    site->siteDoc = pf::xml::Document::parse(std::string("<site version=\"1\"/>"), pf::xml::ParseOptions{});
    return site;
}

// Shared by an item and its copies: which items run, and their completions.
struct wtBoard {
    std::mutex m;
    std::vector<std::string> started;
    std::map<std::string, QXEWorkItemProtocol::CompletionBlock> completions;
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};

    void finish(const std::string& id) {
        QXEWorkItemProtocol::CompletionBlock c;
        {
            std::lock_guard g(m);
            c = completions[id];
            completions.erase(id);
        }
        --running;
        if (c) c(nullptr, false, pf::Value());
    }
    bool isStarted(const std::string& id) {
        std::lock_guard g(m);
        return std::find(started.begin(), started.end(), id) != started.end();
    }
};

class wtTestItem : public QXEWorkItemProtocol {
public:
    wtTestItem(std::string id, std::shared_ptr<QXSite> site, std::shared_ptr<wtBoard> board, bool valid = true)
        : id_(std::move(id)), site_(std::move(site)), board_(std::move(board)), valid_(valid) {}
    std::string workItemId() const override { return id_; }
    ItemPtr copy() const override { return std::make_shared<wtTestItem>(id_, site_, board_, valid_); }
    std::shared_ptr<QXSite> site() const override { return site_; }
    void updateSite(const std::shared_ptr<QXSite>& site) override { site_ = site; }
    bool valid() const override { return valid_; }
    void startWork(ProgressBlock, CancelBlock, CompletionBlock completion) override {
        int now = ++board_->running;
        int seen = board_->maxRunning;
        while (now > seen && !board_->maxRunning.compare_exchange_weak(seen, now)) {}
        std::lock_guard g(board_->m);
        board_->started.push_back(id_);
        board_->completions[id_] = std::move(completion);
    }
    void stopWork() override {}

private:
    std::string id_;
    std::shared_ptr<QXSite> site_;
    std::shared_ptr<wtBoard> board_;
    bool valid_;
};

}  // namespace site_works_test_detail
}  // namespace

using namespace site_works_test_detail;

TEST(QXESiteWorks, AtMostTwoWorksOfASiteRunAndTheNextStartsWhenOneCompletes) {
    auto manager = std::make_shared<QXESiteWorksManager>();
    auto site = wtMakeSite("plug.a");
    auto board = std::make_shared<wtBoard>();
    std::vector<std::int64_t> answers;
    for (const char* id : {"b1", "b2", "b3"}) {
        answers.push_back(manager->addWork(std::make_shared<wtTestItem>(id, site, board), site, {}));
    }
    EXPECT_EQ(answers, (std::vector<std::int64_t>{0, 0, 0}));
    EXPECT_EQ(manager->addWork(std::make_shared<wtTestItem>("b1", site, board), site, {}), 1);
    ASSERT_TRUE(waitFor([&] { return board->isStarted("b1") && board->isStarted("b2"); }));
    EXPECT_FALSE(waitFor([&] { return board->isStarted("b3"); }, 0.3));
    board->finish("b1");
    ASSERT_TRUE(waitFor([&] { return board->isStarted("b3"); }));
    EXPECT_LE(board->maxRunning.load(), 2);
    {
        std::lock_guard g(board->m);
        EXPECT_EQ(board->started.size(), 3u);  // b2 was not started again
    }
    board->finish("b2");
    board->finish("b3");
    EXPECT_TRUE(waitFor([&] { return manager->allSiteWorks().empty(); }));
}

TEST(QXESiteWorks, ListenersMayCallBackIntoTheManager) {
    auto manager = std::make_shared<QXESiteWorksManager>();
    auto site = wtMakeSite("plug.b");
    auto board = std::make_shared<wtBoard>();
    std::atomic<int> calls{0};
    int owner = 0;
    QXEWKSEvt evt;
    evt.scblock = [&](const QXESiteWorksPtr&, std::int64_t, const QXEWorkPtr&, std::int64_t) {
        // Each of these takes the manager's lock again.
        manager->allSiteWorks();
        manager->getSiteWorksFromSite(site);
        ++calls;
    };
    evt.cblock = [&](const QXESiteWorksPtr& q, const QXEWorkPtr& w, const pf::Value&) {
        manager->getSiteWorksFrom(w);
        q->workCount();
        ++calls;
    };
    manager->addWKSEvent(&owner, evt);
    std::string outcome = lunvex::test::callOutcomeWithin([&] {
        manager->addWork(std::make_shared<wtTestItem>("x", site, board), site, {});
    }, 5);
    EXPECT_EQ(outcome, "returned");
    ASSERT_TRUE(waitFor([&] { return board->isStarted("x"); }));
    board->finish("x");
    EXPECT_TRUE(waitFor([&] { return manager->allSiteWorks().empty() && calls >= 3; }));
    manager->removeWKSEvent(&owner);
}

TEST(QXESiteWorks, InvalidItemsAndForeignListenersAreRefused) {
    auto manager = std::make_shared<QXESiteWorksManager>();
    auto site = wtMakeSite("plug.c");
    auto board = std::make_shared<wtBoard>();
    std::int64_t seen = 5;
    EXPECT_EQ(manager->addWork(std::make_shared<wtTestItem>("bad", site, board, false), site,
                               [&](const QXESiteWorksPtr&, const QXEWorkPtr&, std::int64_t i) { seen = i; }),
              -1);
    EXPECT_EQ(seen, -1);
    EXPECT_EQ(QXEWork::initWithSite(site, std::make_shared<wtTestItem>("bad", site, board, false)), nullptr);
    auto work = QXEWork::initWithSite(site, std::make_shared<wtTestItem>("w", site, board));
    ASSERT_TRUE(work);
    EXPECT_FALSE(work->addEvent("other", nullptr, {}, {}, {}, {}));
    EXPECT_TRUE(work->addEvent("w", nullptr, {}, {}, {}, {}));
    work->removeObjectEvent(pf::Value("w"));
    EXPECT_EQ(work->listenerCount(), 0u);
    // Equal items of one plug-in on different site objects are the same work.
    auto other = QXEWork::initWithSite(wtMakeSite("plug.c"), std::make_shared<wtTestItem>("w", site, board));
    EXPECT_TRUE(work->isEqual(*other));
}
