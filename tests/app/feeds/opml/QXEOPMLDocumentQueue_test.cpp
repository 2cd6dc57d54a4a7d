// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/feeds/opml/QXEOPMLDocumentQueue.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "TestSupport.h"

using namespace lunvex;

namespace {

const char* kFolders = R"(<?xml version="1.0" encoding="UTF-8"?>
<opml version="1.0"><head><title>Mine</title></head><body>
<outline text="Tech"><outline text="A" title="A" type="rss" xmlUrl="http://a.test/feed"/>
<outline text="B" title="B" type="rss" xmlUrl="http://b.test/feed"/></outline>
<outline text="C" title="C" type="rss" xmlUrl="http://c.test/feed"/>
</body></opml>)";

const char* kOneFeed = R"(<?xml version="1.0"?>
<opml version="2.0"><head><title>One</title></head><body>
<outline text="D" xmlUrl="http://d.test/feed"/></body></opml>)";

const char* kNotOPML = R"(<?xml version="1.0"?><rss version="2.0"><channel><title>x</title></channel></rss>)";
// Not XML at all: the document refuses it (a cut-off file may still be read leniently).
const std::string kBroken("\x01\x02 not xml at all \xff", 20);

std::string writeFile(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
    auto path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Everything a run reports, in order, as short lines.
struct Recorder {
    std::mutex lock;
    std::vector<std::string> events;
    std::vector<std::vector<QXEOPMLOutlinePtr>> outlines;
    std::vector<QXEOPMLFileOutHeaderPtr> headers;
    std::atomic<int> completions{0};
    std::atomic<bool> startOffMain{true};
    pf::DispatchQueue* completionQueue = nullptr;
    long success = -1, failed = -1;
    bool cancelled = false;

    void add(std::string e) {
        std::lock_guard l(lock);
        events.push_back(std::move(e));
    }
    std::vector<std::string> snapshot() {
        std::lock_guard l(lock);
        return events;
    }

    void run(QXEOPMLDocumentQueue& queue, const std::vector<std::string>& urls,
             QXEOPMLDocumentQueue::CancelBlock cancel = nullptr,
             std::function<void(QXEOPMLDocumentQueue&, long)> onEnd = nullptr) {
        queue.documentQueueHandle(
            urls,
            [this](QXEOPMLDocumentQueue&, const std::string&, long index, long total) {
                if (pf::DispatchQueue::isMainThread()) startOffMain = false;
                add("start " + std::to_string(index) + "/" + std::to_string(total));
            },
            [this](QXEOPMLDocumentQueue&, const std::string&, const QXEOPMLFileOutHeaderPtr& header,
                   const std::vector<QXEOPMLOutlinePtr>& list, const pf::Value& extra) {
                EXPECT_TRUE(extra.isNull());
                std::lock_guard l(lock);
                events.push_back("out " + std::to_string(list.size()));
                outlines.push_back(list);
                headers.push_back(header);
            },
            [this, onEnd](QXEOPMLDocumentQueue& q, const std::string&, long index, long total, bool cancelled) {
                add("end " + std::to_string(index) + "/" + std::to_string(total) + (cancelled ? " cancelled" : ""));
                if (onEnd) onEnd(q, index);
            },
            std::move(cancel),
            [this](QXEOPMLDocumentQueue&, long s, long f, bool c) {
                {
                    std::lock_guard l(lock);
                    events.push_back("completion");
                    success = s;
                    failed = f;
                    cancelled = c;
                    completionQueue = pf::DispatchQueue::current();
                }
                ++completions;
            });
        ASSERT_TRUE(lunvex::test::waitFor([this] { return completions > 0; }, 20.0));
    }
};

class QXEOPMLDocumentQueueTest : public ::testing::Test {
protected:
    std::filesystem::path dir = lunvex::test::makeTempDir("opmlq");
};

}  // namespace

TEST_F(QXEOPMLDocumentQueueTest, ReadsFilesInOrderAndCountsThem) {
    std::vector<std::string> urls = {writeFile(dir, "a.opml", kFolders), "file://" + writeFile(dir, "b.xml", kNotOPML),
                                     writeFile(dir, "c.opml", kOneFeed)};
    auto queue = QXEOPMLDocumentQueue::init();
    EXPECT_EQ(queue->index(), 0);
    Recorder r;
    r.run(*queue, urls);

    EXPECT_EQ(r.snapshot(), (std::vector<std::string>{"start 0/3", "out 2", "end 0/3", "start 1/3", "out 0", "end 1/3",
                                                     "start 2/3", "out 1", "end 2/3", "completion"}));
    EXPECT_EQ(r.success, 3);
    EXPECT_EQ(r.failed, 0);
    EXPECT_FALSE(r.cancelled);
    EXPECT_TRUE(r.startOffMain);
    EXPECT_EQ(queue->success(), 3);
    EXPECT_EQ(queue->total(), 3);
    EXPECT_EQ(queue->handleFileUrls(), urls);
    EXPECT_TRUE(queue->working());

    // First file: a folder holding two feeds, then a feed; the header names the file.
    const auto& first = r.outlines.at(0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->text, OptText("Tech"));
    ASSERT_TRUE(first[0]->subOutlines);
    ASSERT_EQ(first[0]->subOutlines->size(), 2u);
    EXPECT_EQ((*first[0]->subOutlines)[1]->xmlUrl, OptText("http://b.test/feed"));
    EXPECT_EQ(first[1]->xmlUrl, OptText("http://c.test/feed"));
    ASSERT_TRUE(r.headers.at(0));
    EXPECT_EQ(r.headers[0]->fromFileUrlName, OptText("a.opml"));
    ASSERT_TRUE(r.headers[0]->head);
    EXPECT_EQ(r.headers[0]->head->title, OptText("Mine"));
    EXPECT_EQ(r.outlines.at(2).at(0)->xmlUrl, OptText("http://d.test/feed"));
}

TEST_F(QXEOPMLDocumentQueueTest, UnreadableFilesCountAsFailedAndTheRunGoesOn) {
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"zero bytes", writeFile(dir, "empty.opml", "")},
        {"not xml", writeFile(dir, "broken.opml", kBroken)},
        {"missing", (dir / "missing.opml").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto queue = QXEOPMLDocumentQueue::init();
        Recorder r;
        r.run(*queue, {writeFile(dir, "first.opml", kOneFeed), c.path, writeFile(dir, "last.opml", kFolders)});
        EXPECT_EQ(r.snapshot(), (std::vector<std::string>{"start 0/3", "out 1", "end 0/3", "start 1/3", "end 1/3",
                                                         "start 2/3", "out 2", "end 2/3", "completion"}));
        EXPECT_EQ(r.success, 2);
        EXPECT_EQ(r.failed, 1);
        EXPECT_FALSE(r.cancelled);
    }
}

TEST_F(QXEOPMLDocumentQueueTest, CancelBlockStopsTheFirstFileAndTheRun) {
    auto queue = QXEOPMLDocumentQueue::init();
    Recorder r;
    std::atomic<int> asked{0};
    r.run(*queue, {writeFile(dir, "a.opml", kFolders), writeFile(dir, "c.opml", kOneFeed)}, [&] {
        ++asked;
        return true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a wrongly started second file would show
    EXPECT_EQ(r.snapshot(), (std::vector<std::string>{"start 0/2", "end 0/2 cancelled", "completion"}));
    EXPECT_EQ(asked, 1);  // asked after the first top-level outline, then the document stops
    EXPECT_EQ(r.success, 0);
    EXPECT_EQ(r.failed, 0);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(queue->cancelled());
}

TEST_F(QXEOPMLDocumentQueueTest, CancelBetweenFilesStartsNoFurtherFile) {
    auto queue = QXEOPMLDocumentQueue::init();
    Recorder r;
    r.run(*queue,
          {writeFile(dir, "a.opml", kFolders), writeFile(dir, "b.opml", kOneFeed), writeFile(dir, "c.opml", kOneFeed)},
          nullptr, [](QXEOPMLDocumentQueue& q, long index) {
              if (index == 0) q.cancel();
          });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(r.snapshot(), (std::vector<std::string>{"start 0/3", "out 2", "end 0/3", "completion"}));
    EXPECT_EQ(r.success, 1);
    EXPECT_EQ(r.failed, 0);
    EXPECT_TRUE(r.cancelled);
}

TEST_F(QXEOPMLDocumentQueueTest, CancelFromAnotherThreadDuringAFileStopsIt) {
    // The caller's cancel block waits here until cancel() was called elsewhere.
    auto queue = QXEOPMLDocumentQueue::init();
    Recorder r;
    std::atomic<bool> inFile{false};
    std::thread canceller([&] {
        while (!inFile) std::this_thread::yield();
        queue->cancel();
    });
    r.run(*queue, {writeFile(dir, "a.opml", kFolders), writeFile(dir, "b.opml", kOneFeed)}, [&] {
        inFile = true;
        while (!queue->cancelled()) std::this_thread::yield();
        return false;
    });
    canceller.join();
    EXPECT_EQ(r.snapshot(), (std::vector<std::string>{"start 0/2", "end 0/2 cancelled", "completion"}));
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.success + r.failed, 0);
}

TEST_F(QXEOPMLDocumentQueueTest, EmptyListAndSecondRunAnswerAtOnce) {
    auto empty = QXEOPMLDocumentQueue::init();
    Recorder r1;
    r1.run(*empty, {});
    EXPECT_EQ(r1.snapshot(), std::vector<std::string>{"completion"});
    EXPECT_EQ(r1.success, 0);
    EXPECT_EQ(r1.failed, 0);
    EXPECT_FALSE(r1.cancelled);
    EXPECT_EQ(r1.completionQueue, pf::DispatchQueue::global(pf::QoS::Utility).get());

    auto queue = QXEOPMLDocumentQueue::init();
    Recorder first;
    first.run(*queue, {writeFile(dir, "a.opml", kOneFeed)});
    EXPECT_EQ(first.success, 1);
    Recorder second;
    second.run(*queue, {writeFile(dir, "b.opml", kOneFeed)});
    EXPECT_EQ(second.snapshot(), std::vector<std::string>{"completion"});
    EXPECT_EQ(second.success, 0);
    EXPECT_EQ(second.failed, 0);
    EXPECT_FALSE(second.cancelled);
    EXPECT_EQ(second.completionQueue, pf::DispatchQueue::global(pf::QoS::UserInitiated).get());
    EXPECT_EQ(queue->success(), 1);  // the refused run left the first run's counts alone
}
