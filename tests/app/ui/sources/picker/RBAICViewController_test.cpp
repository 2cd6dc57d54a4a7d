// ctest-labels: unit
#include "app/ui/sources/picker/RBAICViewController.h"

#include <gtest/gtest.h>

#include "../ImportFixture.h"

namespace lunvex::ui {

using namespace import_test;

namespace {

struct Answers {
    int calls = 0;
    std::optional<RBPickerResult> result;
    bool cancelled = false;
    RBSIPickerData::Finish finish;
};

std::shared_ptr<RBAICViewController> picker(ImportHome& home, std::uint64_t mode, bool multiple, Answers& answers) {
    auto data = std::make_shared<RBSIPickerData>();
    data->mode = mode;
    data->allowsMultipleSelection = multiple;
    data->completionBlock = [&answers](std::uint64_t, const std::optional<RBPickerResult>& result, bool cancelled,
                                       RBSIPickerData::Finish finish) {
        ++answers.calls;
        answers.result = result;
        answers.cancelled = cancelled;
        answers.finish = std::move(finish);
    };
    auto screen = RBAICViewController::create(data, home.mg);
    screen->viewWillAppear();
    EXPECT_TRUE(test::waitFor([&] { return !screen->inloading(); }, 20));
    return screen;
}

void threeFeeds(ImportHome& home) {
    home.storedFeed("https://a.example/feed", "Apple");
    home.storedFeed("https://b.example/feed", "Banana");
    home.storedFeed("https://c.example/feed", "Cherry");
    home.load();
}

}  // namespace

TEST(RBAICViewController, CreatingAFolderNeedsTwoFeedsAndAnswersTheNewFolder) {
    ImportHome home("picker-create");
    threeFeeds(home);
    Answers answers;
    auto screen = picker(home, 2, true, answers);
    EXPECT_EQ(screen->title(), "添加兴趣夹");
    const auto sections = screen->sections();
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(screen->rightLetters(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(screen->doneEnabled());
    EXPECT_EQ(screen->rightNavButtonTitle(), "Done");
    screen->clickRow(0, 0);
    EXPECT_FALSE(screen->doneEnabled()) << "one feed makes no folder";
    EXPECT_EQ(screen->rightNavButtonTitle(), "Done(1)");
    screen->clickRow(1, 0);
    EXPECT_TRUE(screen->doneEnabled());
    EXPECT_EQ(screen->rightNavButtonTitle(), "Done(2)");
    // A click on a chosen row takes it out again.
    screen->clickRow(1, 0);
    EXPECT_FALSE(screen->doneEnabled());
    screen->clickRow(1, 0);

    std::string asked;
    screen->feedback.prompt = [&asked](const std::string& title, std::function<void(const std::string&, bool)> answer) {
        asked = title;
        answer("Fruit", false);
    };
    screen->rightNavButtonAction();
    EXPECT_EQ(asked, "请输入兴趣夹名称");
    ASSERT_TRUE(test::waitFor([&] { return answers.calls == 1; }, 20));
    EXPECT_FALSE(answers.cancelled);
    ASSERT_TRUE(answers.result && answers.result->folder);
    EXPECT_EQ(answers.result->folder->title(), "Fruit");
    EXPECT_FALSE(screen->userMainAction()) << "the caller closes the picker";

    int dismissed = 0;
    screen->dismissPicker = [&dismissed](bool) { ++dismissed; };
    answers.finish(true);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(screen->userMainAction());
    screen->viewDidDisappear();
    EXPECT_EQ(answers.calls, 1) << "closing by the finish block reports nothing more";
}

TEST(RBAICViewController, ADismissalTheCallerDidNotAskForReportsCancelledOnce) {
    ImportHome home("picker-dismiss");
    threeFeeds(home);
    Answers answers;
    auto screen = picker(home, 0, true, answers);
    screen->clickRow(0, 0);
    screen->viewDidDisappear();
    screen->viewDidDisappear();
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(answers.cancelled);
    EXPECT_FALSE(answers.result);

    // Cancel answers once; a later disappearance adds nothing.
    Answers cancelled;
    auto other = picker(home, 0, true, cancelled);
    other->leftNavButtonAction();
    other->viewDidDisappear();
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_TRUE(cancelled.cancelled);
}

TEST(RBAICViewController, ChoosingFeedsAnswersThemInTheOrderChosen) {
    ImportHome home("picker-feeds");
    threeFeeds(home);
    Answers answers;
    auto screen = picker(home, 0, true, answers);
    EXPECT_EQ(screen->title(), "Select");
    screen->clickRow(2, 0);
    screen->clickRow(0, 0);
    screen->rightNavButtonAction();
    ASSERT_EQ(answers.calls, 1);
    ASSERT_TRUE(answers.result);
    ASSERT_EQ(answers.result->items.size(), 2u);
    EXPECT_EQ(answers.result->items[0]->title(), "Cherry");
    EXPECT_EQ(answers.result->items[1]->title(), "Apple");
}

TEST(RBAICViewController, FilteredSourcesAndChosenOnesStayOutOfTheSearch) {
    ImportHome home("picker-search");
    home.storedFeed("https://a.example/feed", "News One");
    home.storedFeed("https://b.example/feed", "News Two");
    home.storedFeed("https://c.example/feed", "News Hidden");
    home.load();
    auto data = std::make_shared<RBSIPickerData>();
    auto screen = RBAICViewController::create(data, home.mg);
    screen->filterSources = [](const RBRssPtr& source) { return source->title() == "News Hidden"; };
    screen->viewWillAppear();
    ASSERT_TRUE(test::waitFor([&] { return !screen->sections().empty(); }, 20));
    ASSERT_EQ(screen->sections().size(), 1u);
    ASSERT_EQ(screen->sections()[0].second.size(), 2u);
    screen->clickRow(0, 0);
    const std::string chosen = screen->selectedItems()[0]->title();
    screen->updateSearch("  news ");
    EXPECT_EQ(screen->key(), "news");
    ASSERT_TRUE(test::waitFor([&] { return !screen->searchResults().empty(); }, 20));
    ASSERT_EQ(screen->searchResults().size(), 1u);
    EXPECT_NE(screen->searchResults()[0]->title(), chosen);
    // A newer key drops the older answer.
    screen->updateSearch("zzz");
    screen->updateSearch("two");
    ASSERT_TRUE(test::waitFor([&] {
        auto r = screen->searchResults();
        return r.size() == 1 && r[0]->title() == "News Two";
    }, 20));
    screen->chooseSearchResult(0);
    EXPECT_EQ(screen->selectedItems().size(), 2u);
    EXPECT_TRUE(screen->searchResults().empty());
}

TEST(RBAICViewController, AnEmptyFolderListOffersANewFolderWithoutClosing) {
    ImportHome home("picker-empty");
    home.load();
    Answers answers;
    auto screen = picker(home, 1, false, answers);
    EXPECT_EQ(screen->title(), "选择兴趣夹");
    EXPECT_TRUE(screen->emptyShown());
    EXPECT_EQ(screen->placeholderName(), "BRInterestClipListEmpty");
    std::vector<std::string> toasts;
    screen->feedback.toast = [&toasts](RBToastKind, const std::string& text) { toasts.push_back(text); };
    screen->feedback.prompt = [](const std::string&, std::function<void(const std::string&, bool)> answer) {
        answer("Empty Folder", false);
    };
    screen->emptyAction();
    ASSERT_TRUE(test::waitFor([&] { return !screen->sections().empty(); }, 20));
    EXPECT_EQ(toasts.back(), "创建成功");
    EXPECT_EQ(answers.calls, 0);
    screen->clickRow(0, 0);
    EXPECT_EQ(screen->rightNavButtonTitle(), "Done") << "no count in folder mode";
    screen->rightNavButtonAction();
    ASSERT_EQ(answers.calls, 1);
    ASSERT_TRUE(answers.result && answers.result->folder);
    EXPECT_EQ(answers.result->folder->title(), "Empty Folder");
}

}  // namespace lunvex::ui
