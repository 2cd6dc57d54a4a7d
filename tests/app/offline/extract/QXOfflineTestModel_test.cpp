// ctest-labels: unit
#include "app/offline/extract/QXOfflineTestModel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "LoopbackServer.h"
#include "TestSupport.h"

namespace lunvex {
namespace {

using settings::BSSettingData;
using settings::BSSettingDataPtr;
using test::LoopbackServer;

// Records what the screen would show; sheets and prompts answer from a script.
struct RecordingPresenter : QXOfflineTestPresenter {
    std::vector<std::string> events;
    std::vector<long> sheetAnswers;
    std::vector<std::vector<std::string>> sheets;
    void toast(const std::string& key) override { events.push_back("toast:" + key); }
    void message(const std::string& text) override { events.push_back("message:" + text); }
    void sheet(const std::vector<std::string>& actions, std::function<void(long)> chosen) override {
        sheets.push_back(actions);
        long answer = sheetAnswers.empty() ? -1 : sheetAnswers.front();
        if (!sheetAnswers.empty()) sheetAnswers.erase(sheetAnswers.begin());
        chosen(answer);
    }
    void confirm(const std::string& key, std::function<void()> confirmed) override {
        events.push_back("confirm:" + key);
        confirmed();
    }
    void openFile(const std::string& path) override { events.push_back("open:" + path); }
    void showProgress(std::function<void()>) override { events.push_back("progress"); }
    void progress(float) override {}
    void hideProgress(const std::string& key) override { events.push_back("hide:" + key); }
    bool saw(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

std::vector<std::string> sectionTitles(const QXOfflineTestModel& model) {
    std::vector<std::string> titles;
    for (const auto& s : model.dataSource) titles.push_back(s->section);
    return titles;
}

BSSettingDataPtr testButton(const QXOfflineTestModel& model, std::size_t section) {
    for (const auto& row : model.dataSource.at(section)->items)
        if (row->isCenterButton()) return row;
    return nullptr;
}

TEST(ExtractionTestScreen, RowsFollowTheObjectUnderTest) {
    auto model = settings::BSSettingVCModel::make<QXOfflineTestModel>();
    EXPECT_EQ(model->title, "Test");
    EXPECT_EQ(model->rightNavButtonTitle, "Download");
    EXPECT_TRUE(model->groupStyle);
    EXPECT_TRUE(model->scrollEndEdit);

    QXEIOSItem item;
    item.match = "/story$";
    item.wraps.resize(2);
    item.wraps[0].xpath = "//div[@class='c']";  // the second has no XPath: no rows
    model->setTestModel(item);
    model->build(true);
    EXPECT_EQ(sectionTitles(*model), (std::vector<std::string>{"Article Link", "Regular expression for matching links",
                                                               "Extract content XPath list"}));
    auto address = model->getDataFromTag(QXOfflineTestModel::kAddressRowTag);
    ASSERT_TRUE(address);
    EXPECT_TRUE(address->isEdit());
    EXPECT_EQ(model->dataSource[1]->items[0]->name(), "/story$");
    EXPECT_EQ(model->dataSource[2]->items[0]->name(), "//div[@class='c']");

    model->setTestModel(item.wraps[1]);
    model->build(true);
    EXPECT_EQ(sectionTitles(*model), std::vector<std::string>{"Article Link"}) << "a wrap without XPath";
    model->setTestModel(std::monostate{});
    model->build(true);
    EXPECT_TRUE(model->dataSource.empty());
}

TEST(ExtractionTestScreen, ButtonsDownloadTestAndOpenTheResults) {
    LoopbackServer server;
    server.handle("/story", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        r.body = "<html><body><div class='c'><p>First part.</p></div><div class='c'><p>Second.</p></div></body></html>";
        return r;
    });
    auto source = std::make_shared<QXEOfflineSource>();
    source->rid = 5301;
    const std::string url = server.url("/story");
    auto check = QXCheckInfo::create(source, std::nullopt, [url](const QXEOfflineSource&) {
        return std::optional<pf::Dictionary>(pf::Dictionary{{"url", url}});
    });
    auto model = settings::BSSettingVCModel::make<QXOfflineTestModel>();
    auto presenter = std::make_shared<RecordingPresenter>();
    model->setPresenter(presenter);
    QXEIOSItem item;
    item.match = "/story$";
    item.wraps.resize(1);
    item.wraps[0].xpath = "//div[@class='c']";
    model->setTestModel(item);
    model->build(true);
    model->setCheck(check);
    ASSERT_TRUE(test::waitFor([&] { return check->url() == url; }));
    EXPECT_EQ(model->getDataFromTag(QXOfflineTestModel::kAddressRowTag)->get_string(), url)
        << "the address row follows the check";

    // The pattern test answers on the next main-queue turn.
    testButton(*model, 1)->buttonActionBlock(nullptr, *testButton(*model, 1), nullptr, nullptr);
    EXPECT_TRUE(presenter->events.empty());
    ASSERT_TRUE(test::waitFor([&] { return presenter->saw("toast:Match"); }));

    // No page yet: "Invalid document", then the download prompt.
    auto wrapTest = testButton(*model, 2);
    wrapTest->buttonActionBlock(nullptr, *wrapTest, nullptr, nullptr);
    EXPECT_TRUE(presenter->saw("toast:Invalid document"));
    ASSERT_TRUE(test::waitFor([&] { return presenter->saw("hide:Succeed"); }, 10));
    EXPECT_TRUE(presenter->saw("confirm:Download the original text?"));
    ASSERT_TRUE(check->document());

    // "All", then "View HTML".
    presenter->events.clear();
    presenter->sheetAnswers = {1, 0};
    wrapTest->buttonActionBlock(nullptr, *wrapTest, nullptr, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return presenter->sheets.size() == 2; }, 10));
    EXPECT_EQ(presenter->sheets[0], (std::vector<std::string>{"XPath", "All"}));
    EXPECT_EQ(presenter->sheets[1], (std::vector<std::string>{"View HTML", "View TEXT"}));
    ASSERT_EQ(presenter->events.size(), 2u);
    EXPECT_EQ(presenter->events[0], "message:Number of found [2]");
    ASSERT_EQ(presenter->events[1].rfind("open:", 0), 0u);
    const std::string html = presenter->events[1].substr(5);
    EXPECT_EQ(std::filesystem::path(html).extension(), ".html");
    EXPECT_TRUE(std::filesystem::exists(html));

    // A cancelled sheet runs nothing; the right button opens the page.
    presenter->events.clear();
    presenter->sheetAnswers = {-1};
    wrapTest->buttonActionBlock(nullptr, *wrapTest, nullptr, nullptr);
    model->rightActionBlock(nullptr, *model, nullptr);
    ASSERT_EQ(presenter->events.size(), 1u);
    EXPECT_EQ(presenter->events[0], "open:" + check->cachePath().value_or("?"));

    // Downloading again asks the other question.
    presenter->events.clear();
    model->gotoDownloadData();
    EXPECT_TRUE(presenter->saw("confirm:Re-download the original text?"));
    ASSERT_TRUE(test::waitFor([&] { return presenter->saw("hide:Succeed"); }, 10));

    // Without an address.
    auto empty = settings::BSSettingVCModel::make<QXOfflineTestModel>();
    empty->setPresenter(presenter);
    presenter->events.clear();
    empty->gotoOriginDoc();
    EXPECT_EQ(presenter->events, std::vector<std::string>{"toast:Invalid link"});
}

}  // namespace
}  // namespace lunvex
