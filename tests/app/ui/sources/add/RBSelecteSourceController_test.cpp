// ctest-labels: unit
#include "app/ui/sources/add/RBSelecteSourceController.h"

#include <gtest/gtest.h>

#include "AddTestSupport.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/ui/sources/add/RBAddOptionFactories.h"
#include "app/update/QXEItem.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/url/URL.h"

namespace lunvex {
namespace {

using namespace add_test;
using namespace source_manager_test;
using pf::ui::IndexPath;

struct SelectScreen {
    Fixture fx;
    std::shared_ptr<QXEgConfigure> db;
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    std::shared_ptr<RBSelecteSourceController> c;
    int rowChanges = 0;
    bool remind = false;

    explicit SelectScreen(const std::string& name) : fx(freshHome(name)) {
        fx.mg->loadDataFromDB(true, false);
        db = openSiteDB(fx.home.dir / "site");
        c = RBSelecteSourceController::create({fx.mg, db.get(), "file:///icons", [this] { return remind; }});
        c->setPresenter(presenter);
        c->rowsChanged = [this] { ++rowChanges; };
    }
    // Runs a batch option and waits for its end on the main queue.
    void runOption(long id) {
        const int on = presenter->touchesOn;
        c->chooseOption(id);
        ASSERT_TRUE(lunvex::test::waitFor([&] { return presenter->touchesOn > on; }, 20));
    }
};

std::vector<long> ids(const std::vector<std::pair<long, std::string>>& entries) {
    std::vector<long> out;
    for (const auto& e : entries) out.push_back(e.first);
    return out;
}

TEST(RBSelecteSourceBatch, ThreeSelectedTwoNewGivesAddTwoFeeds) {
    SelectScreen s("select-batch");
    addFeed(s.fx.news, "https://old.example/rss");
    s.fx.mg->loadDataFromDB(true, false);
    s.c->setDataSource({AddOptionFromWebUrl("https://new1.example/rss", "New 1"),
                        AddOptionFromWebUrl("https://old.example/rss", "Old"),
                        AddOptionFromWebUrl("https://new2.example/rss", "New 2")});
    EXPECT_EQ(ids(s.c->optionSheetEntries()), (std::vector<long>{4}));
    s.c->rightNavButtonAction();
    ASSERT_TRUE(s.c->isEditing());
    for (long r : {2, 0, 1}) s.c->didSelectRow(IndexPath{0, r});
    EXPECT_EQ(s.c->selectedList(), (std::vector<IndexPath>{{0, 2}, {0, 0}, {0, 1}}));
    EXPECT_EQ(ids(s.c->optionSheetEntries()), (std::vector<long>{1, 2, 3, 4, 5}));

    s.runOption(RBSelecteSourceController::kSubscribeSelected);
    EXPECT_EQ(s.presenter->lastToast().second, "Add 2 Feeds");
    EXPECT_EQ(s.presenter->lastToast().first, RBToastKind::Success);
    EXPECT_TRUE(s.c->selectedList().empty());  // a success deselects
    for (long r = 0; r < 3; ++r) EXPECT_TRUE(s.c->getDatasourceFromIndex(IndexPath{0, r})->isSubscribed()) << r;
    EXPECT_TRUE(s.fx.mg->isSubscribeForUrl("https://new2.example/rss"));

    // All three again: already there.
    s.c->selectAllSelectedItemsFromTable();
    s.runOption(RBSelecteSourceController::kSubscribeSelected);
    EXPECT_EQ(s.presenter->lastToast().second, "已经添加");
}

TEST(RBSelecteSourceBatch, OutcomesOfSubscribingAndAddingToFolders) {
    struct Case {
        std::int64_t added, existed, invalid, failed;
        const char* text;
        bool done;
    } cases[] = {{3, 0, 1, 0, "Add 3 Feeds", true}, {0, 2, 1, 0, "添加失败", false},
                 {0, 0, 0, 0, "无效源", false},      {0, 3, 0, 0, "已经添加", true}};
    for (const auto& c : cases) {
        auto o = RBSelecteSourceController::batchSubscribeOutcome(c.added, c.existed, c.invalid, c.failed);
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.done, c.done);
    }
    EXPECT_EQ(RBSelecteSourceController::batchFolderOutcome(true, 2, 0, 0).text, "Add 2 Feeds");
    EXPECT_EQ(RBSelecteSourceController::batchFolderOutcome(true, 0, 2, 0).text, "已经添加");
    EXPECT_EQ(RBSelecteSourceController::batchFolderOutcome(true, 0, 0, 1).text, "添加失败");
    EXPECT_EQ(RBSelecteSourceController::batchFolderOutcome(false, 0, 0, 0).text, "添加失败");

    SelectScreen s("select-folder");
    s.c->setDataSource({AddOptionFromWebUrl("https://f1.example/rss", "F1"),
                        AddOptionFromWebUrl("https://f2.example/rss", "F2")});
    s.c->rightNavButtonAction();
    // Nothing selected: invalid, and the selection stays empty.
    bool result = true;
    s.c->subscriteAllSelectedItem([&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    EXPECT_EQ(s.presenter->lastToast().second, "无效源");

    s.c->selectAllSelectedItemsFromTable();
    s.presenter->folder = s.fx.mg->createNullSourceAggregateName("Reading");
    s.runOption(RBSelecteSourceController::kAddToFolder);
    EXPECT_EQ(s.presenter->lastToast().second, "Add 2 Feeds");
    EXPECT_EQ(s.presenter->pickerDismissed, 1);

    // A new folder from the selection; a cancelled name changes nothing.
    s.c->selectAllSelectedItemsFromTable();
    s.presenter->input.reset();
    const auto toasts = s.presenter->toastCount();
    s.c->chooseOption(RBSelecteSourceController::kNewFolder);
    EXPECT_EQ(s.presenter->toastCount(), toasts);
    EXPECT_EQ(s.c->selectedList().size(), 2u);
    s.presenter->input = "Evening";
    s.runOption(RBSelecteSourceController::kNewFolder);
    EXPECT_EQ(s.presenter->inputs.back(), "请输入兴趣夹名称");
    const auto text = s.presenter->lastToast().second;
    EXPECT_TRUE(text == "创建成功" || text == "Already exist") << text;
}

TEST(RBSelecteSourceSelection, SelectAllCoversEverySectionAndLeavingBatchModeClears) {
    SelectScreen s("select-all");
    // An empty list: the edit button does nothing.
    s.c->rightNavButtonAction();
    EXPECT_FALSE(s.c->isEditing());
    s.c->setSections({{"News", {AddOptionFromWebUrl("https://a.example/"), AddOptionFromWebUrl("https://b.example/"),
                                AddOptionFromWebUrl("https://c.example/")}},
                      {"Tech", {AddOptionFromWebUrl("https://d.example/")}}});
    EXPECT_TRUE(s.c->twoLevel());
    EXPECT_EQ(s.c->sectionTitle(1), "Tech");
    EXPECT_FALSE(s.c->getDatasourceFromIndex(IndexPath{1, 1}));
    s.c->rightNavButtonAction();
    s.c->selectAllSelectedItemsFromTable();
    EXPECT_EQ(s.c->selectedList().size(), 4u);
    s.c->didDeselectRow(IndexPath{0, 1});
    EXPECT_EQ(s.c->selectedList().size(), 3u);
    EXPECT_FALSE(s.c->isSelected(IndexPath{0, 1}));
    s.c->rightNavButtonAction();
    EXPECT_FALSE(s.c->isEditing());
    EXPECT_TRUE(s.c->selectedList().empty());
}

TEST(RBSelecteSourceGroups, AGroupRowStandsForEveryMemberAtAnyDepth) {
    auto a = AddOptionFromWebUrl("https://ga.example/rss", "A");
    a->setIsSubscribed(true);
    auto b = AddOptionFromWebUrl("https://gb.example/rss", "B");
    auto c = AddOptionFromWebUrl("https://gc.example/rss", "C");
    auto inner = RBAddOptionFold::make();
    inner->list = {c};
    auto group = RBAddOptionFold::make();
    group->title = "Group";
    group->list = {a, b, inner};
    auto urls = [](const std::vector<RBAddOptionPtr>& list) {
        std::vector<std::string> out;
        for (const auto& o : list) out.push_back(o->siteUrl);
        return out;
    };
    EXPECT_EQ(urls(getAllOptions(group)), (std::vector<std::string>{a->siteUrl, b->siteUrl, c->siteUrl}));
    EXPECT_EQ(urls(getAllNoSubscribeOptions(group)), (std::vector<std::string>{b->siteUrl, c->siteUrl}));
    EXPECT_EQ(getAllNoSubscribeOptions(a).size(), 1u);  // a plain candidate stays

    SelectScreen s("select-groups");
    s.c->setDataSource({group, AddOptionFromWebUrl("https://gd.example/rss", "D")});
    std::shared_ptr<RBAddOptionFold> opened;
    s.c->foldChosen = [&](const std::shared_ptr<RBAddOptionFold>& f) { opened = f; };
    s.c->didTapRow(IndexPath{0, 0});
    EXPECT_EQ(opened, group);
    s.c->rightNavButtonAction();
    s.c->didSelectRow(IndexPath{0, 0});
    s.runOption(RBSelecteSourceController::kSubscribeSelected);
    // Every member, A too: its mark alone does not make it a subscription.
    EXPECT_EQ(s.presenter->lastToast().second, "Add 3 Feeds");
    EXPECT_TRUE(s.fx.mg->isSubscribeForUrl("https://gc.example/rss"));
    EXPECT_FALSE(s.fx.mg->isSubscribeForUrl("https://gd.example/rss"));
    // Without a name the group names the folder.
    s.c->didSelectRow(IndexPath{0, 0});
    bool ok = false;
    s.c->setSectedItemToNewAggregateItem(std::nullopt, [&](bool o) { ok = o; });
    EXPECT_TRUE(ok);
}

TEST(RBSelecteSourceBatch, FeedAddressesWithScriptsAreAcceptedFirst) {
    SelectScreen s("select-feedurl");
    auto scripted = AddOptionFromVFeedURL(*pf::URL::parse("feed://server?url=https://bs.example/feed&script=x()"));
    ASSERT_TRUE(scripted);
    scripted->title = "Scripted";
    s.c->setDataSource({scripted, AddOptionFromWebUrl("https://plain-batch.example/rss")});
    s.c->rightNavButtonAction();
    s.c->selectAllSelectedItemsFromTable();
    s.presenter->confirmAnswer = false;
    s.c->chooseOption(RBSelecteSourceController::kSubscribeSelected);
    ASSERT_EQ(s.presenter->confirms.size(), 1u);
    EXPECT_NE(s.presenter->confirms[0].second.find("Scripted script: x()"), std::string::npos);
    EXPECT_EQ(s.presenter->touchesOff, 0);
    lunvex::test::waitFor([] { return false; }, 0.2);
    EXPECT_FALSE(s.fx.mg->isSubscribeForUrl("https://plain-batch.example/rss"));
    s.presenter->confirmAnswer = true;
    s.runOption(RBSelecteSourceController::kSubscribeSelected);
    EXPECT_EQ(s.presenter->lastToast().second, "Add 2 Feeds");
}

TEST(RBSelecteSourceFixedLists, DeletedFeedsAreRemovedForGoodOnlyAfterAsking) {
    SelectScreen s("select-deleted");
    for (const char* url : {"https://gone1.example/rss", "https://gone2.example/rss"}) {
        auto item = std::make_shared<BTDBItem>();
        item->gid = 1000;
        item->cateid = 1000;
        item->conf = 1;
        item->url = url;
        item->title = url;
        item->bSubscribe = 0;
        item->del = 1;
        s.fx.news->synItemToDB(*item);
    }
    s.c->loadFixedList(0);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !s.c->isDtLoading(); }, 20));
    ASSERT_EQ(s.c->numberOfRows(0), 2);
    EXPECT_TRUE(getBindSourceState(*s.c->getDatasourceFromIndex(IndexPath{0, 0})));
    s.c->rightNavButtonAction();
    s.c->didSelectRow(IndexPath{0, 1});
    EXPECT_EQ(ids(s.c->optionSheetEntries()), (std::vector<long>{1, 2, 3, 4, 5, 9}));
    s.presenter->confirmAnswer = false;
    s.c->chooseOption(RBSelecteSourceController::kRemoveForGood);
    ASSERT_EQ(s.presenter->confirms.size(), 1u);
    EXPECT_EQ(s.c->numberOfRows(0), 2);
    EXPECT_EQ(s.fx.news->getDBDeletedItems().size(), 2u);
    s.presenter->confirmAnswer = true;
    s.c->chooseOption(RBSelecteSourceController::kRemoveForGood);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.c->numberOfRows(0) == 1; }, 20));
    EXPECT_TRUE(s.c->selectedList().empty());
    EXPECT_EQ(s.presenter->touchesOn, 1);
    EXPECT_EQ(s.fx.news->getDBDeletedItems().size(), 1u);
    // The featured list offers no removal.
    SelectScreen f("select-featured-nodelete");
    f.c->loadFixedList(2);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !f.c->isDtLoading(); }, 20));
    f.c->rightNavButtonAction();
    f.c->didSelectRow(IndexPath{0, 0});
    EXPECT_EQ(ids(f.c->optionSheetEntries()), (std::vector<long>{1, 2, 3, 4, 5}));
}

TEST(RBSelecteSourceFirstUse, TheFirstAppearanceSwitchesBatchModeOnOnce) {
    SelectScreen s("select-first");
    pf::UserDefaults defaults("select-first-use");
    s.remind = true;
    s.c->viewDidAppear(defaults);  // no rows: nothing, but the default is spent
    EXPECT_FALSE(s.c->isEditing());
    EXPECT_EQ(defaults.integerForKey(RBSelecteSourceController::kFirstUseDefaultsKey), 1);
    s.c->setDataSource({AddOptionFromWebUrl("https://first.example/rss")});
    s.c->viewDidAppear(defaults);
    EXPECT_FALSE(s.c->isEditing());

    pf::UserDefaults fresh("select-first-use-2");
    s.c->viewDidAppear(fresh);
    EXPECT_TRUE(s.c->isEditing());
    EXPECT_EQ(s.presenter->lastToast().second, "批量订阅模式开启");
    s.c->rightNavButtonAction();
    EXPECT_EQ(s.presenter->lastToast().second, "批量订阅模式结束");
}

TEST(RBSelecteSourceFixedLists, FeaturedAndRecommendedComeFromTheDirectory) {
    SelectScreen s("select-fixed");
    addFeed(s.fx.news, "https://news.example.org/rss");
    s.fx.mg->loadDataFromDB(true, false);
    s.c->loadFixedList(2);
    EXPECT_TRUE(s.c->isDtLoading());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !s.c->isDtLoading(); }, 20));
    ASSERT_EQ(s.c->numberOfRows(0), 2);
    EXPECT_FALSE(s.c->twoLevel());
    EXPECT_EQ(s.c->getDatasourceFromIndex(IndexPath{0, 0})->from, kRBAddOptionFromFeatured);
    EXPECT_TRUE(s.c->getDatasourceFromIndex(IndexPath{0, 1})->isSubscribed());

    SelectScreen r("select-recommended");
    r.c->loadFixedList(1);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !r.c->isDtLoading(); }, 20));
    EXPECT_TRUE(r.c->twoLevel());
    ASSERT_EQ(r.c->numberOfSections(), 2);
    EXPECT_EQ(r.c->sectionTitle(0), "News");
    EXPECT_EQ(r.c->numberOfRows(0), 2);
    EXPECT_EQ(r.c->getDatasourceFromIndex(IndexPath{0, 0})->from, kRBAddOptionFromRecommended);
}

}  // namespace
}  // namespace lunvex
