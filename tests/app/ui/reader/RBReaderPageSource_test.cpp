// ctest-labels: unit
#include <gtest/gtest.h>

#include <mutex>
#include <type_traits>
#include <vector>

#include "ReaderTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/reader/RBBaseWebViewController.h"
#include "app/ui/reader/RBReaderNavigationSource.h"

using namespace lunvex;
using namespace lunvex::reader;

namespace {
namespace rb_reader_page_source_test {

static_assert(std::is_base_of_v<browser::PABaseViewController, RBBaseWebViewController>);
static_assert(std::is_same_v<std::decay_t<decltype(std::declval<RBBaseWebViewController&>().source())>,
                             browser::QXPSourcePtr>);

// Articles whose bodies are still in the database only, so the reader's
// loads have work to do; a list that keeps its answers until released.
struct Fixture {
    reader_test::NewsHome home;
    std::vector<RBReadModelPtr> models;
    std::mutex mutex;
    std::vector<ui::RBReaderNavigationCompletion> held;
    std::vector<ui::RBReaderNavigationAction> asked;
    std::vector<std::string> infos;

    explicit Fixture(const std::string& name) : home(reader_test::freshNews(name)) {
        for (int i = 0; i < 2; ++i) {
            auto stored = reader_test::store(home, reader_test::article("https://news.test/s/" + name + std::to_string(i),
                                                                        "<p>" + std::string(80, 'b') + "</p>"));
            models.push_back(RBReadModel::initWithModel(stored));
        }
    }
    ui::RBReaderNavigationBlock block() {
        return [this](const shell::RBReadModelPtr&, ui::RBReaderNavigationAction action,
                      ui::RBReaderNavigationCompletion completion) {
            std::lock_guard lock(mutex);
            asked.push_back(action);
            held.push_back(std::move(completion));
        };
    }
    std::size_t heldCount() {
        std::lock_guard lock(mutex);
        return held.size();
    }
    bool sawInfo(const std::string& text) {
        std::lock_guard lock(mutex);
        return std::find(infos.begin(), infos.end(), text) != infos.end();
    }
};

}  // namespace rb_reader_page_source_test
}  // namespace

namespace rps = rb_reader_page_source_test;

TEST(RBReaderPageSource, EachReaderIsASourceDrivenPageController) {
    std::vector<std::shared_ptr<RBBaseWebViewController>> readers = {
        std::make_shared<RBBaseWebViewController>(), std::make_shared<RBWebViewController>(),
        std::make_shared<RBNormalWebViewController>()};
    for (const auto& reader : readers) {
        std::shared_ptr<pf::ui::ViewController> asController = reader;
        EXPECT_NE(std::dynamic_pointer_cast<browser::PABaseViewController>(asController), nullptr) << reader->className();
        EXPECT_NE(std::dynamic_pointer_cast<browser::WebViewController>(asController), nullptr) << reader->className();
    }
}

TEST(RBReaderPageSource, TheBrowserSourceHoldsTheModelAndAnswersTheReadersLoads) {
    rps::Fixture f("answers");
    auto model = f.models[0];
    auto source = shell::readerSource(model);
    // The read model is the page source's web source; nothing loaded yet.
    EXPECT_EQ(shell::lastReadMode(source), model);
    EXPECT_EQ(shell::readModelOf(source->workWebSource()), model);
    auto reader = std::make_shared<RBWebViewController>();
    reader->setSource(source);
    // One source for the reader and for the page controller under it.
    EXPECT_EQ(reader->source(), source);
    EXPECT_EQ(static_cast<browser::PABaseViewController&>(*reader).source(), source);
    EXPECT_EQ(reader->readMode(), model);
    // The type-0 load the reader asks of the source reaches the model and
    // comes back as the reader's report; the source answers its readiness.
    ASSERT_TRUE(lunvex::test::waitFor([&] { return reader->extractReady() >= 1; }, 20));
    EXPECT_TRUE(source->readyDataFinished(0));
    EXPECT_EQ(source->readyDataFinished(0), model->readyDataFinishedFor(0));
    EXPECT_EQ(source->shouldUseOptionData(0), model->shouldUseOptionData(0));
    EXPECT_EQ(source->shouldUseOptionData(2), model->shouldUseOptionData(2));
    EXPECT_EQ(source->workWebSource()->webURL(), pf::URL::parse(model->webURL()));
    // Another source takes over; the first one's model is no longer heard.
    auto other = shell::readerSource(f.models[1]);
    reader->resetToSource(other);
    EXPECT_EQ(reader->source(), other);
    EXPECT_EQ(reader->readMode(), f.models[1]);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return other->readyDataFinished(0); }, 20));
}

TEST(RBReaderPageSource, NextIsAFetchOfTheSourceAndASecondPressWhileItRunsIsBusy) {
    rps::Fixture f("fetch");
    auto reader = std::make_shared<RBWebViewController>();
    reader->showInfo = [&f](const std::string& text) {
        std::lock_guard lock(f.mutex);
        f.infos.push_back(text);
    };
    auto source = readerSourceWithNavigation(f.models[0], f.block());
    reader->setSource(source);
    reader->menuToolbarNextAction();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return f.heldCount() == 1; }, 20));
    EXPECT_TRUE(source->isLoadingNextSource());
    // The list has not answered: the source is busy and the reader says so.
    reader->menuToolbarNextAction();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return f.sawInfo(yw::localized("请稍后...")); }, 20));
    EXPECT_EQ(f.heldCount(), 1u) << "a busy source asks the list nothing";
    ui::RBReaderNavigationCompletion answer;
    {
        std::lock_guard lock(f.mutex);
        answer = f.held[0];
        EXPECT_EQ(f.asked[0], ui::RBReaderNavigationAction::Next);
    }
    answer({f.models[1], ui::kRBReaderNavigationFound});
    // The answered model becomes the source's current web source and the reader's model.
    ASSERT_TRUE(lunvex::test::waitFor([&] { return reader->readMode() == f.models[1]; }, 20));
    EXPECT_EQ(reader->source(), source);
    EXPECT_EQ(shell::lastReadMode(source), f.models[1]);
    EXPECT_EQ(shell::readModelOf(source->currentWebSource), f.models[1]);
    EXPECT_FALSE(source->isLoadingNextSource());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return source->readyDataFinished(0); }, 20));
    // A list with nothing further: the reader stays, the source is free again.
    reader->menuToolbarNextAction();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return f.heldCount() == 2; }, 20));
    {
        std::lock_guard lock(f.mutex);
        answer = f.held[1];
    }
    answer({nullptr, ui::kRBReaderNavigationNone});
    ASSERT_TRUE(lunvex::test::waitFor([&] { return f.sawInfo(yw::localized("没有更多了!")); }, 20));
    EXPECT_EQ(reader->readMode(), f.models[1]);
    EXPECT_FALSE(source->isLoadingNextSource());
}
