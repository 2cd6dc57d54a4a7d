// ctest-labels: concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "TestSupport.h"
#include "app/ui/browser/QXBrowserRequest.h"
#include "app/ui/browser/QXPSource.h"

using namespace lunvex::browser;

namespace {
namespace qxp_source_test {

struct Answer {
    long option = -9;
    bool busy = false;
    long state = -9;
    WebSourcePtr source;
    QXPSource::HandleSourceCompletion handler;
};

// Records every answer of a fetch; answers may come on any thread.
struct Answers {
    std::mutex mutex;
    std::vector<Answer> all;
    QXPSource::ShowSourceCompletion completion() {
        return [this](long option, bool busy, long state, const WebSourcePtr& source, QXPSource::HandleSourceCompletion handler) {
            std::lock_guard lock(mutex);
            all.push_back({option, busy, state, source, std::move(handler)});
        };
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return all.size();
    }
    Answer at(std::size_t i) {
        std::lock_guard lock(mutex);
        return all.at(i);
    }
};

// An owner that keeps the completion it was given, to answer it later.
struct HeldOwner {
    std::mutex mutex;
    QXPSource::OptionCompletion held;
    std::atomic<int> asked{0};
    QXPSource::OptionWebSource block() {
        return [this](QXPSource&, long, QXPSource::OptionCompletion completion) {
            std::lock_guard lock(mutex);
            held = std::move(completion);
            ++asked;
        };
    }
    void answer(const WebSourcePtr& source, long state) {
        QXPSource::OptionCompletion c;
        {
            std::lock_guard lock(mutex);
            c = held;
        }
        ASSERT_TRUE(c);
        c(source, state);
    }
};

std::shared_ptr<QXPBaseWebSource> plain(const std::string& url, std::optional<std::string> html = std::nullopt) {
    auto s = QXPBaseWebSource::make();
    s->url = pf::URL::parse(url);
    s->html = std::move(html);
    return s;
}

}  // namespace qxp_source_test
}  // namespace

namespace qxst = qxp_source_test;

TEST(QXPSource, StartsSourcesWithTheirSwitches) {
    // HTML without a title: the bridge is on, the title is not fixed; the start
    // source is current and loading, and its first report reached nobody.
    auto withHtml = QXPSource::initWebURL(pf::URL::parse("http://127.0.0.1/a"), std::nullopt, std::string("<p>a</p>"), false, nullptr);
    EXPECT_TRUE(withHtml->webEnableJSB);
    EXPECT_FALSE(withHtml->webPlugEnable);
    EXPECT_FALSE(withHtml->fixedInitTitle);
    EXPECT_FALSE(withHtml->startURLIsHistory);
    EXPECT_EQ(withHtml->currentWebSource, withHtml->startWebSource());
    EXPECT_EQ(withHtml->currentWebSource->loadState(), 1);

    auto noHtml = QXPSource::initStartWebSource(qxst::plain("http://127.0.0.1/b"));
    EXPECT_FALSE(noHtml->webEnableJSB);
    EXPECT_FALSE(noHtml->webPlugEnable);
    EXPECT_FALSE(noHtml->fixedInitTitle);
    // A plain source answers NO to isWebHistory.
    EXPECT_FALSE(noHtml->startURLIsHistory);
    EXPECT_FALSE(noHtml->shouldUseOptionData(0));
    EXPECT_FALSE(noHtml->shouldUseOptionData(3));
    EXPECT_TRUE(withHtml->shouldUseOptionData(0));

    // A fresh page source makes an empty start source on first use.
    auto fresh = QXPSource::make();
    ASSERT_TRUE(fresh->startWebSource());
    EXPECT_EQ(fresh->workWebSource(), fresh->startWebSource());
    EXPECT_TRUE(fresh->startURLIsHistory);
    EXPECT_TRUE(fresh->fixedInitTitle);

    // The web information holds the URL and the history flag.
    auto s = qxst::plain("http://127.0.0.1/c");
    EXPECT_EQ(browser_Url(s->webInfo()), pf::URL::parse("http://127.0.0.1/c"));
    EXPECT_FALSE(s->webInfo().contains("history"));

    // Success marks only the current or stand-by source.
    auto other = qxst::plain("http://127.0.0.1/other");
    noHtml->SuccessLoad(other);
    EXPECT_EQ(other->loadState(), 0);
    noHtml->SuccessLoad(noHtml->currentWebSource);
    EXPECT_EQ(noHtml->currentWebSource->loadState(), 2);
}

TEST(QXPSource, FetchIsBusyUntilTheHandlerEnds) {
    auto source = QXPSource::initStartWebSource(qxst::plain("http://127.0.0.1/start"));
    qxst::HeldOwner owner;
    source->optionWebSource = owner.block();
    qxst::Answers first, second;
    source->showSource(1, first.completion());
    EXPECT_TRUE(source->isLoadingNextSource());
    source->showSource(0, second.completion());
    // The second one is answered at once: busy, state 2.
    ASSERT_EQ(second.count(), 1u);
    EXPECT_TRUE(second.at(0).busy);
    EXPECT_EQ(second.at(0).state, QXPSource::kShowSourceBusy);
    EXPECT_EQ(second.at(0).option, 0);
    EXPECT_FALSE(second.at(0).source);

    ASSERT_TRUE(lunvex::test::waitFor([&] { return owner.asked > 0; }));
    auto next = qxst::plain("http://127.0.0.1/next", "<p>n</p>");
    std::vector<long> reported;
    next->setReadyDataFinished([&](WebSourceProtocol&, long type, const std::optional<std::string>&, bool, const pf::Value&) {
        reported.push_back(type);
    });
    owner.answer(next, 0);
    ASSERT_EQ(first.count(), 1u);
    EXPECT_FALSE(first.at(0).busy);
    EXPECT_EQ(first.at(0).source, next);
    // Its data was prepared at once: the page HTML, as it has one.
    EXPECT_EQ(reported, std::vector<long>{0});
    // Still busy until the screen calls the handler.
    EXPECT_TRUE(source->isLoadingNextSource());
    first.at(0).handler(next, false);
    EXPECT_FALSE(source->isLoadingNextSource());
    EXPECT_EQ(source->ableWebSource, next);

    // A second fetch whose source becomes the current one clears the stand-by.
    qxst::Answers third;
    source->showSource(1, third.completion());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return owner.asked > 1; }));
    auto last = qxst::plain("http://127.0.0.1/last");
    owner.answer(last, 0);
    ASSERT_EQ(third.count(), 1u);
    third.at(0).handler(last, true);
    EXPECT_EQ(source->currentWebSource, last);
    EXPECT_EQ(source->workWebSource(), last);
    EXPECT_FALSE(source->ableWebSource);
    EXPECT_EQ(last->loadState(), 1);

    // No source that way: answered with the owner's state, and free again.
    qxst::Answers none;
    source->showSource(0, none.completion());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return owner.asked > 2; }));
    owner.answer(nullptr, 1);
    ASSERT_EQ(none.count(), 1u);
    EXPECT_EQ(none.at(0).state, 1);
    EXPECT_FALSE(none.at(0).source);
    EXPECT_FALSE(source->isLoadingNextSource());
}

TEST(QXPSource, OwnerThatNeverAnswersTimesOut) {
    auto source = QXPSource::initStartWebSource(qxst::plain("http://127.0.0.1/start"));
    source->optionTimeout = 0.05;
    qxst::HeldOwner owner;
    source->optionWebSource = owner.block();
    qxst::Answers answers;
    source->showSource(1, answers.completion());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return answers.count() > 0; }, 10));
    EXPECT_FALSE(answers.at(0).busy);
    EXPECT_EQ(answers.at(0).state, QXPSource::kShowSourceTimedOut);
    EXPECT_FALSE(answers.at(0).source);
    EXPECT_FALSE(source->isLoadingNextSource());

    // A late answer is dropped: no second call, no stand-by source.
    ASSERT_TRUE(lunvex::test::waitFor([&] { return owner.asked > 0; }));
    owner.answer(qxst::plain("http://127.0.0.1/late"), 0);
    EXPECT_EQ(answers.count(), 1u);
    EXPECT_FALSE(source->ableWebSource);

    // The source is free for the next fetch.
    source->optionTimeout = 30;
    qxst::Answers again;
    source->showSource(0, again.completion());
    EXPECT_EQ(again.count(), 0u);
    EXPECT_TRUE(source->isLoadingNextSource());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return owner.asked > 1; }));
    owner.answer(nullptr, 1);
    EXPECT_EQ(again.count(), 1u);
}
