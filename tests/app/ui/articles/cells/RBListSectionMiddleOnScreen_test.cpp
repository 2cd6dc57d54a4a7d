// ctest-labels: gui
#include <gtest/gtest.h>

#include <vector>

#include "ArticleCellsTestSupport.h"
#include "TestSupport.h"
#include "app/ui/articles/cells/RBListSectionMiddle.h"
#include "ui/Application.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using namespace lunvex;
using namespace lunvex::ui;
using namespace lunvex::ui::article_cells_test;

namespace {
namespace article_rows_screen_test_detail {

// Thirty articles of the three arrangements, in cards of ten.
class ArticleRows : public pf::ui::TableViewDataSource, public pf::ui::TableViewDelegate {
public:
    std::vector<std::shared_ptr<FakeArticle>> articles;
    ArticleRows() {
        for (int i = 0; i < 30; ++i) {
            auto a = FakeArticle::make();
            a->title = "Article number " + std::to_string(i) + " with a title of some length";
            a->labels = {"Feed " + std::to_string(i % 3), "", std::to_string(i) + " hours ago"};
            if (i % 3 == 1) a->desc = "A description under the title, long enough to show on one or two lines.";
            if (i % 3 == 2) a->urls[0] = "https://127.0.0.1:1/none.png";
            a->favoredFlag = i % 4 == 0;
            articles.push_back(a);
        }
    }
    long numberOfRows(pf::ui::TableView&, long) override { return long(articles.size()); }
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& table, pf::ui::IndexPath ip) override {
        auto cell = std::dynamic_pointer_cast<RBListSectionMiddle>(
            table.dequeueReusableCell(RBListSectionMiddle::ReuseIdentifier(), ip));
        const long inCard = ip.row % 10;
        cell->setCornerType(inCard == 0 ? 1 : inCard == 9 ? 2 : 0);
        cell->setItem(articles[std::size_t(ip.row)]);
        return cell;
    }
    double heightForRow(pf::ui::TableView& table, pf::ui::IndexPath ip) override {
        return RBListSectionMiddle::CellHeightFor(articles[std::size_t(ip.row)], false, false, false,
                                                  table.frame().size.width);
    }
    void willDisplayCell(pf::ui::TableView&, pf::ui::TableViewCell& cell, pf::ui::IndexPath ip) override {
        if (auto* row = dynamic_cast<RBListSectionMiddle*>(&cell)) row->willDisplayCell(ip);
    }
};

}  // namespace article_rows_screen_test_detail
}  // namespace

using namespace article_rows_screen_test_detail;

class ArticleRowsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        home = lunvex::test::makeTempDir("article-rows-screen");
        setenv("LUNVEX_HOME", home.c_str(), 1);
        pf::ui::test::startGtk();
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
    std::filesystem::path home;
};

TEST_F(ArticleRowsOnScreen, ACardOfArticleRowsDrawsItsTexts) {
    auto data = std::make_shared<ArticleRows>();
    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 420, 700));
    table->registerClass<RBListSectionMiddle>(RBListSectionMiddle::ReuseIdentifier());
    table->setDataSource(data);
    table->setDelegate(data);
    auto root = std::make_shared<pf::ui::ViewController>();
    root->setView(table);
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 420, 700));
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window, 20));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return table->cellForRow({0, 2}) != nullptr; }, 20));
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window, 20));

    auto first = std::dynamic_pointer_cast<RBListSectionMiddle>(table->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->objectView()->topTitle()->text(), data->articles[0]->title);
    EXPECT_FALSE(first->objectView()->favorMarkImageView()->isHidden());
    auto imageRow = std::dynamic_pointer_cast<RBListSectionMiddle>(table->cellForRow({0, 2}));
    ASSERT_TRUE(imageRow);
    EXPECT_FALSE(imageRow->objectView()->rightImageView()->isHidden());

    auto shot = pf::ui::test::snapshot(*window, (home / "article_rows.png").string());
    ASSERT_FALSE(shot.isEmpty());
    // The title line of the first row (card at 8, content at 12 + 16) carries glyphs.
    const double titleY = 16, titleX = 8 + 12;
    EXPECT_GT(shot.inkCount(pf::makeRect(titleX, titleY, 300, 20)), 80) << "the first title is drawn";
    EXPECT_GT(shot.inkCount(pf::makeRect(0, 0, 420, 700)), 2000) << "the rows are not blank";
}
