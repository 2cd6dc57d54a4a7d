// ctest-labels: unit
#include "app/ui/tables/ZCListBaseView.h"

#include <gtest/gtest.h>

using namespace lunvex::ui;

namespace {
namespace zc_list_base_view_test_detail {
class NewsCell : public ZCTableViewCellBase {
public:
    NewsCell() : ZCTableViewCellBase("NewsCell") {}
    std::string className() const override { return "NewsCell"; }
};
class TileCell : public ZCCollectionViewCellBase {
public:
    std::string className() const override { return "TileCell"; }
};
}  // namespace zc_list_base_view_test_detail
}  // namespace

using namespace zc_list_base_view_test_detail;

TEST(ZCListBaseView, TheReuseIdentifierIsTheSubclassName) {
    EXPECT_EQ(yw_ZCListBaseView_RID<NewsCell>(), "NewsCell");
    EXPECT_EQ(yw_ZCListBaseView_RID<ZCTableViewCellBase>(), "ZCTableViewCellBase");
    EXPECT_EQ(NewsCell().RID(), "NewsCell");
    EXPECT_EQ(yw_ZCListBaseView_RID<ZCTableViewHeaderFooterViewBase>(), "ZCTableViewHeaderFooterViewBase");
}

TEST(ZCListBaseView, ConfigureKeepsTheLatestUse) {
    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 400));
    auto other = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 400));
    auto controller = std::make_shared<pf::ui::ViewController>();
    auto cell = std::make_shared<NewsCell>();
    EXPECT_FALSE(cell->zcListCellIndexPath());
    EXPECT_FALSE(cell->controller());
    cell->zcListItemViewConfigure(pf::Value("x"), pf::ui::IndexPath{0, 3}, *table, controller.get());
    EXPECT_EQ(cell->zcListCellIndexPath(), (pf::ui::IndexPath{0, 3}));
    EXPECT_EQ(cell->zcListTableView(), table);
    EXPECT_EQ(cell->controller(), controller);
    cell->zcListItemViewWillDisplayIndexPath(pf::ui::IndexPath{2, 1}, *other, nullptr);
    EXPECT_EQ(cell->zcListCellIndexPath(), (pf::ui::IndexPath{2, 1}));
    EXPECT_EQ(cell->zcListTableView(), other);
    EXPECT_FALSE(cell->controller());
}

TEST(ZCListBaseView, EachKindFindsOnlyItsOwnListView) {
    auto collection = std::make_shared<pf::ui::CollectionView>(pf::makeRect(0, 0, 320, 400), std::make_shared<pf::ui::FlowLayout>());
    auto tableCell = std::make_shared<NewsCell>();
    collection->addSubview(tableCell);
    EXPECT_FALSE(tableCell->zcListCollectionView());
    EXPECT_FALSE(tableCell->zcListTableView());

    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 400));
    auto tile = std::make_shared<TileCell>();
    tile->zcListItemViewConfigure({}, pf::ui::IndexPath{0, 0}, *table, nullptr);
    EXPECT_FALSE(tile->zcListTableView());
}

TEST(ZCListBaseView, AGoneListViewFallsBackToTheEnclosingOne) {
    auto tile = std::make_shared<TileCell>();
    auto holder = std::make_shared<pf::ui::CollectionView>(pf::makeRect(0, 0, 320, 400), std::make_shared<pf::ui::FlowLayout>());
    auto middle = std::make_shared<pf::ui::View>();
    holder->addSubview(middle);
    {
        auto configured = std::make_shared<pf::ui::CollectionView>(pf::makeRect(0, 0, 320, 400), std::make_shared<pf::ui::FlowLayout>());
        tile->zcListItemViewConfigure({}, pf::ui::IndexPath{0, 1}, *configured, nullptr);
        EXPECT_EQ(tile->zcListCollectionView(), configured);
    }
    EXPECT_FALSE(tile->zcListCollectionView());
    middle->addSubview(tile);
    EXPECT_EQ(tile->zcListCollectionView(), holder);
}

TEST(ZCListBaseView, FindSuperViewNeverAnswersTheViewItself) {
    pf::ui::CollectionView alone(pf::makeRect(0, 0, 10, 10), std::make_shared<pf::ui::FlowLayout>());
    EXPECT_FALSE(yw_ZCListBaseView_RIDfindSuperView<pf::ui::CollectionView>(alone));
    auto outer = std::make_shared<pf::ui::View>();
    auto inner = std::make_shared<ZCListBaseView>();
    outer->addSubview(inner);
    EXPECT_EQ(yw_ZCListBaseView_RIDfindSuperView<pf::ui::View>(*inner), outer);
}

TEST(ZCListBaseView, TheSelectionCallbackIsOnlyStored) {
    ZCTableViewHeaderFooterViewBase band;
    EXPECT_FALSE(band.zcListItemDidSelect());
    int calls = 0;
    band.setZcListItemDidSelect([&calls](pf::ui::View&) { ++calls; });
    ASSERT_TRUE(band.zcListItemDidSelect());
    band.zcListItemDidSelect()(band);
    EXPECT_EQ(calls, 1);
}
