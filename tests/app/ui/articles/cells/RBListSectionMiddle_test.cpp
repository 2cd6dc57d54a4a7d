// ctest-labels: unit
#include "app/ui/articles/cells/RBListSectionMiddle.h"

#include <gtest/gtest.h>

#include "ArticleCellsTestSupport.h"
#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/articles/cells/RBModelCellAdapter.h"
#include "ui/Application.h"
#include "ui/Pasteboard.h"
#include "ui/test/UITest.h"

using namespace lunvex;
using namespace lunvex::ui;
using namespace lunvex::ui::article_cells_test;

namespace {
namespace list_section_middle_test_detail {


std::vector<std::string> identifiers(const std::vector<RBCellMenuItem>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item.identifier);
    return ids;
}

}  // namespace list_section_middle_test_detail
}  // namespace

using namespace list_section_middle_test_detail;

class ArticleRowCell : public ::testing::Test {
protected:
    void SetUp() override {
        home = lunvex::test::makeTempDir("article-row");
        setenv("LUNVEX_HOME", home.c_str(), 1);
        pf::ui::test::startHeadless();
        host = std::make_unique<HostWindow>();
    }
    void TearDown() override {
        host.reset();
        RBListSectionMiddle::galleryOpener() = nullptr;
        pf::ui::Application::shared().resetForTesting();
    }
    // A cell laid out in the window for an article, at the height the list asks.
    std::shared_ptr<RBListSectionMiddle> shownCell(const std::shared_ptr<FakeArticle>& article, double width = 375) {
        auto cell = std::make_shared<RBListSectionMiddle>();
        const double height = RBListSectionMiddle::CellHeightFor(article, false, false, false, width);
        cell->setFrame(pf::makeRect(0, 0, width, height));
        host->root->view()->addSubview(cell);
        cell->layoutIfNeeded();
        cell->setItem(article);
        cell->layoutIfNeeded();
        return cell;
    }
    std::filesystem::path home;
    std::unique_ptr<HostWindow> host;
};

TEST_F(ArticleRowCell, CornerTypesRoundTheCardAndHideTheLineAtTheEnd) {
    struct Case {
        long type;
        unsigned corners;
        bool lineHidden;
    };
    const Case cases[] = {{1, 3, false}, {2, 12, true}, {3, 15, true}, {0, 0, false}, {7, 0, false}};
    auto cell = std::make_shared<RBListSectionMiddle>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        cell->setCornerType(c.type);
        EXPECT_EQ(cell->cornerView()->roundingCorners(), c.corners);
        EXPECT_EQ(cell->cornerSelectedView()->roundingCorners(), c.corners);
        EXPECT_EQ(cell->bottomLine()->isHidden(), c.lineHidden);
    }
}

TEST_F(ArticleRowCell, TheRowIsMeasuredAtTheCardWidthAndFitsIt) {
    auto article = FakeArticle::make();
    article->title = "Measured at the card";
    article->urls[0] = "https://img.example/m.png";
    EXPECT_EQ(RBListSectionMiddle::CellHeightFor(article, false, false, false, 375),
              QXEObjectView::CellHeightFor(article, false, false, false, 359));
    auto cell = shownCell(article);
    EXPECT_EQ(cell->cornerView()->frame(), pf::makeRect(8, 0, 359, cell->frame().size.height));
    EXPECT_EQ(cell->objectView()->frame().size, cell->cornerView()->frame().size);
    EXPECT_EQ(cell->objectView()->layoutYException(), 0);
    EXPECT_EQ(cell->reuseIdentifier(), "RBListSectionMiddle");
    EXPECT_EQ(RBListSectionPreMiddle().reuseIdentifier(), "RBListSectionPreMiddle");
}

TEST_F(ArticleRowCell, ALongPressOnTheDescriptionCountsOnlyForALongOne) {
    for (auto [length, expectType] : {std::pair{40, false}, {60, true}}) {
        auto article = FakeArticle::make();
        article->title = "Description";
        article->desc = std::string(std::size_t(length), 'd');
        auto cell = shownCell(article);
        ASSERT_FALSE(cell->objectView()->detailLabel()->isHidden());
        auto info = cell->pointContentInformation(centreInCell(*cell->objectView()->detailLabel(), *cell));
        EXPECT_EQ(info.has_value(), expectType) << length;
        if (info) {
            EXPECT_EQ((*info)["type"].integerValue(), 1);
        }
        cell->removeFromSuperview();
    }
}

TEST_F(ArticleRowCell, ALongPressOnAPictureListsThePicturesWithTheOneUnderIt) {
    auto article = FakeArticle::make();
    article->photo = true;
    article->title = "Five pictures";
    article->allImages = {"https://img.example/1.png", "https://img.example/2.png", "https://img.example/3.png",
                          "https://img.example/4.png", "https://img.example/5.png"};
    for (std::size_t i = 0; i < 3; ++i) article->urls[i] = article->allImages[i];
    auto cell = shownCell(article);
    auto info = cell->pointContentInformation(centreInCell(*cell->objectView()->middleImageView(), *cell));
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)["type"].integerValue(), 2);
    EXPECT_EQ((*info)["image"]["images"].asArray().size(), 5u);
    EXPECT_EQ((*info)["image"]["idx"].integerValue(), 1);
    EXPECT_EQ((*info)["image"]["referer"].asString(), "https://cells.example/");
    EXPECT_FALSE(cell->pointContentInformation({-20, -20}));
}

TEST_F(ArticleRowCell, PressingAPictureOpensTheGalleryAtIt) {
    auto article = FakeArticle::make();
    article->photo = true;
    article->title = "Gallery";
    article->urls = {"https://img.example/a.png", "https://img.example/b.png", "https://img.example/b.png"};
    auto cell = shownCell(article);
    std::vector<std::string> opened;
    long openedAt = -1;
    RBListSectionMiddle::galleryOpener() = [&](const pf::ui::ViewControllerPtr&, const std::vector<std::string>& urls,
                                               long index, const std::string&) {
        opened = urls;
        openedAt = index;
    };
    EXPECT_FALSE(cell->handlePressImageView(*cell->objectView()->middleImageView())) << "no presenting screen";
    auto root = host->root;
    cell->getVc = [root](NTCell&) -> pf::ui::ViewControllerPtr { return root; };
    EXPECT_TRUE(cell->pressAt(centreInCell(*cell->objectView()->middleImageView(), *cell)));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return openedAt >= 0; }, 20));
    EXPECT_EQ(openedAt, 1);
    EXPECT_EQ(opened.size(), 2u) << "two views bound to one address give one entry";

    // The "Gallery" edit-menu item presses the first shown picture.
    openedAt = -1;
    auto items = RBListSectionMiddle::IOS12ControllerModelMenus(cell);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->title, yw::localized("Gallery"));
    items[0]->perform();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return openedAt >= 0; }, 20));
    EXPECT_EQ(openedAt, 0);
}

TEST_F(ArticleRowCell, TheMenuListsTheArticleItemsAndLeavesListItemsToTheList) {
    auto article = FakeArticle::make();
    article->title = "Menu";
    article->desc = "12345";
    auto cell = shownCell(article);
    auto adapter = cell->itemAdapter();
    EXPECT_EQ(adapter, cell->itemAdapter()) << "one adapter until its menu goes";
    adapter->disableCM = true;
    EXPECT_EQ(identifiers(*adapter->providerMenuChildren()),
              (std::vector<std::string>{"copy", "screenshot", "share", "open"}));
    article->desc = "123456";
    adapter->hitViewInformation.reset();
    EXPECT_EQ(adapter->providerMenuChildren()->size(), 5u);

    adapter->disableCM = false;
    auto items = *adapter->providerMenuChildren();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[5].title, yw::localized("标记已读"));
    EXPECT_EQ(items[5].image, "menu-unreaded");
    EXPECT_EQ(items[6].title, yw::localized("Favorites"));
    article->readedFlag = article->favoredFlag = true;
    items = *adapter->providerMenuChildren();
    EXPECT_EQ(items[5].title, yw::localized("标记未读"));
    EXPECT_EQ(items[5].image, "menu-readed");
    EXPECT_EQ(items[6].image, "menu_favored");

    // "open" reaches the list's handler with the row; "copy" stays here.
    std::vector<std::string> reached;
    std::optional<pf::ui::IndexPath> row;
    adapter->customMenuItemsHandlerBlock = [&](RBCellMenuAdapter* a, const RBCellMenuItem& item, pf::ui::MenuAction&) {
        reached.push_back(item.identifier);
        row = a->indexPath;
        return true;
    };
    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 375, 600));
    auto menu = adapter->contextMenuForRow(table, {0, 4}, {10, 10});
    ASSERT_TRUE(menu);
    for (const auto& element : menu->children) {
        auto action = std::get<std::shared_ptr<pf::ui::MenuAction>>(element);
        if (action->propertyList.asString() == "open" || action->propertyList.asString() == "copy") action->perform();
    }
    EXPECT_EQ(reached, std::vector<std::string>{"open"});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->row, 4);
    EXPECT_EQ(pf::ui::Pasteboard::general().string(), std::optional<std::string>("https://cells.example/article"));

    adapter->didDismiss(*adapter, 1);
    EXPECT_NE(adapter, cell->itemAdapter()) << "a dismissed menu leaves a fresh adapter";
}

TEST_F(ArticleRowCell, ARecycledRowDropsItsPictures) {
    auto article = FakeArticle::make();
    article->title = "Recycled";
    article->urls[0] = "https://127.0.0.1:1/recycled.png";
    auto cell = shownCell(article);
    auto image = cell->objectView()->rightImageView();
    ASSERT_FALSE(image->isHidden());
    image->setImage(pf::graphics::Image(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 200)));
    ASSERT_EQ(cell->showedImages().size(), 1u);
    cell->prepareForReuse();
    EXPECT_TRUE(image->image().isNull());
    EXPECT_TRUE(cell->showedImages().empty());
    // The next binding loads again even at the same size.
    auto next = FakeArticle::make();
    next->title = "Next";
    next->urls[0] = "https://127.0.0.1:1/next.png";
    const long passes = cell->objectView()->layoutPassCount();
    cell->setItem(next);
    EXPECT_EQ(cell->objectView()->layoutPassCount(), passes + 1);
}

TEST_F(ArticleRowCell, ShareRendersTheRowAndHandsItToTheSheet) {
    auto article = FakeArticle::make();
    article->title = "Shared";
    article->desc = "What it says";
    auto cell = shownCell(article);
    auto adapter = cell->itemAdapter();
    struct Shared {
        std::optional<std::string> title, url, content;
        std::size_t images = 0;
    };
    std::vector<Shared> shared;
    auto savedShare = RBModelCellAdapter::shareOpener();
    auto savedRender = RBModelCellAdapter::cellRenderer();
    RBModelCellAdapter::shareOpener() = [&](const std::optional<std::string>& title, const std::optional<std::string>& url,
                                            const std::optional<std::string>& content,
                                            const std::vector<pf::graphics::Image>& images) {
        shared.push_back({title, url, content, images.size()});
    };
    // Nothing rendered: nothing shared.
    RBModelCellAdapter::cellRenderer() = [](pf::ui::View&) { return pf::graphics::Image(); };
    EXPECT_TRUE(adapter->_menuHandleIdentifier("share"));
    EXPECT_TRUE(shared.empty());
    RBModelCellAdapter::cellRenderer() = [](pf::ui::View&) {
        return pf::graphics::Image(2, 2, std::vector<std::uint8_t>(16, 90));
    };
    EXPECT_TRUE(adapter->_menuHandleIdentifier("share"));
    EXPECT_TRUE(adapter->_menuHandleIdentifier("screenshot"));
    ASSERT_EQ(shared.size(), 1u) << "a screenshot opens no sheet";
    EXPECT_EQ(shared[0].title, std::optional<std::string>("Shared"));
    EXPECT_EQ(shared[0].url, std::optional<std::string>("https://cells.example/article"));
    EXPECT_EQ(shared[0].content, std::optional<std::string>("What it says"));
    EXPECT_EQ(shared[0].images, 1u);
    EXPECT_FALSE(adapter->_menuHandleIdentifier("favor")) << "left to the list";
    RBModelCellAdapter::shareOpener() = savedShare;
    RBModelCellAdapter::cellRenderer() = savedRender;
}
