// ctest-labels: unit
#include "app/ui/articles/cells/QXEObjectView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ArticleCellsTestSupport.h"
#include "graphics/TextMeasurer.h"

using namespace lunvex;
using namespace lunvex::ui;
using namespace lunvex::ui::article_cells_test;

TEST(QXEObjectViewMetrics, GridImagesFollowTheirCountsAndLimits) {
    EXPECT_EQ(QXEObjectView::CELLImgCount(0, 2, 124, 80, 300, 1.5f), pf::Size{});
    EXPECT_EQ(QXEObjectView::CELLImgCount(3, 2, 124, 80, 4, 1.5f), pf::Size{}) << "no room beyond the spacing";
    EXPECT_EQ(QXEObjectView::CELLImgCount(3, 2, 124, 80, 300, 1.5f), (pf::Size{98, 65}));
    // A height over the limit shrinks the width to the limit's ratio.
    EXPECT_EQ(QXEObjectView::CELLImgCount(1, 0, 124, 50, 300, 1.0f), (pf::Size{50, 50}));
}

TEST(QXEObjectViewMetrics, TextHeightIsTheMeasuredHeightRoundedUpPlusOne) {
    EXPECT_EQ(QXEObjectView::LabelHeight("", QXEObjectView::titleFont(), 300), 0);
    pf::graphics::TextMeasurer line(pf::AttributedString("One line"), 300, QXEObjectView::titleFont());
    EXPECT_EQ(QXEObjectView::LabelHeight("One line", QXEObjectView::titleFont(), 300), std::ceil(line.size().height) + 1);
    EXPECT_GT(QXEObjectView::LabelHeight("Words that wrap onto several lines in a narrow box", QXEObjectView::titleFont(), 60),
              QXEObjectView::LabelHeight("One line", QXEObjectView::titleFont(), 300));
}

TEST(QXEObjectViewMetrics, CacheKeysNameTheOptionsAndTheWidth) {
    EXPECT_EQ(QXEObjectView::cacheKey(false, false, false, 375), "_375");
    EXPECT_EQ(QXEObjectView::cacheKey(true, false, false, 375), "_NI_375");
    EXPECT_EQ(QXEObjectView::cacheKey(true, true, true, 375), "_NI_ND_NS_375");
    EXPECT_EQ(QXEObjectView::cacheKey(false, true, false, 375.5), "_ND_375.5");
}

TEST(QXEObjectViewMetrics, HeightsAreCachedPerWidthAndOptions) {
    EXPECT_EQ(QXEObjectView::CellHeightFor(nullptr, 375), 0);

    auto item = FakeArticle::make();
    item->title = "Cached";
    item->urls[0] = "https://img.example/c.png";
    const double plain = QXEObjectView::CellHeightFor(item, 375);
    const double noImage = QXEObjectView::CellHeightFor(item, true, false, false, 375);
    ASSERT_NE(item->cacheLayouts().find("_375"), nullptr);
    ASSERT_NE(item->cacheLayouts().find("_NI_375"), nullptr);
    EXPECT_EQ(item->cacheLayouts().find("_375")->doubleValue(), plain);
    EXPECT_EQ(item->cacheLayouts().find("_NI_375")->doubleValue(), noImage);
    EXPECT_NE(plain, noImage);

    // A stored value is answered as it is; one of 21 or less is measured again.
    item->cacheLayouts().set("_375", pf::Value(300.0));
    EXPECT_EQ(QXEObjectView::CellHeightFor(item, 375), 300);
    item->cacheLayouts().set("_375", pf::Value(21.0));
    EXPECT_EQ(QXEObjectView::CellHeightFor(item, 375), plain);
    EXPECT_EQ(item->cacheLayouts().find("_375")->doubleValue(), plain);
}

TEST(QXEObjectViewMetrics, AnEmptyTitleCountsInTextRowsOnly) {
    auto text = FakeArticle::make();
    EXPECT_EQ(QXEObjectView::CellHeightFor(text, 375), 21 + 32) << "the text row keeps a title line";
    auto image = FakeArticle::make();
    image->type = 3;
    image->urls[0] = "https://img.example/e.png";
    const double ih = std::ceil((375 - 24) * 0.5);
    EXPECT_EQ(QXEObjectView::CellHeightFor(image, 375), 8 + ih + 32) << "the image row keeps none";
}
