// ctest-labels: unit
#include "app/ui/framework/search/RBSearchController.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ui/test/UITest.h"

using lunvex::ui::RBSearchController;
using lunvex::ui::RBSearchResultsController;

namespace {
namespace search_controller_test_detail {
class OwnClassSearch : public RBSearchController {
public:
    using RBSearchController::RBSearchController;
    std::optional<std::string> customCasClass() const override { return std::string("ownSearch"); }
};
std::shared_ptr<RBSearchController> makeSearch() {
    auto search = std::make_shared<RBSearchController>(std::make_shared<RBSearchResultsController>(1), 1);
    search->loadViewIfNeeded();
    search->view()->setFrame(pf::makeRect(0, 0, 320, 480));
    return search;
}
}  // namespace search_controller_test_detail
}  // namespace

TEST(RBSearchControllerLook, TheViewGetsItsStyleClassAndAClearStatusCoverPinnedAtTheTop) {
    pf::ui::test::startHeadless();
    auto search = search_controller_test_detail::makeSearch();
    EXPECT_TRUE(search->view()->hasStyleClass("bgView"));
    auto cover = search->statusCover();
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->superview(), search->view());
    EXPECT_EQ(cover->className(), "RBSearchBarMSView");
    EXPECT_FALSE(cover->isUserInteractionEnabled());
    EXPECT_EQ(cover->backgroundColor(), pf::graphics::Color::clear());
    search->viewDidLayoutSubviews();
    EXPECT_EQ(cover->frame().size.width, 320);
    EXPECT_EQ(cover->frame().size.height, 36);
    EXPECT_EQ(cover->frame().origin.y, 0);
    // Made once.
    EXPECT_EQ(search->statusCover(), cover);

    auto own = std::make_shared<search_controller_test_detail::OwnClassSearch>(
        std::make_shared<RBSearchResultsController>(2), 2);
    own->loadViewIfNeeded();
    EXPECT_TRUE(own->view()->hasStyleClass("ownSearch"));
    EXPECT_FALSE(own->view()->hasStyleClass("bgView"));
}

TEST(RBSearchControllerLook, TheThemeLookPaintsBarFieldAndCoverAndTheResultsFollow) {
    pf::ui::test::startHeadless();
    auto search = search_controller_test_detail::makeSearch();
    const auto red = pf::graphics::Color::rgb(1, 0, 0);
    search->searchBarTintColor = red;
    pf::ui::ViewController host;
    search->updateBackground(host);

    const auto& appearance = search->searchBar()->barAppearance();
    EXPECT_EQ(appearance.barTintColor, red);
    ASSERT_TRUE(appearance.backgroundImage);
    EXPECT_EQ(pf::ui::BarAppearance::colorOfImage(*appearance.backgroundImage), red);
    ASSERT_TRUE(search->searchBarBg());
    EXPECT_EQ(search->searchBarBg()->size().width, search->searchBar()->frame().size.width);
    EXPECT_EQ(search->searchBarBg()->size().height, search->searchBar()->frame().size.height);
    // The field background spans the view's width, 34 high, with rounded corners.
    ASSERT_TRUE(search->searchFieldBackgroundImage());
    EXPECT_EQ(search->searchFieldBackgroundImage()->size().width, 320);
    EXPECT_EQ(search->searchFieldBackgroundImage()->size().height, 34);
    EXPECT_EQ(search->searchResultsVcl()->themeUpdateCount(), 1);
    EXPECT_NE(search->keyboardAppearance(), 0);
    EXPECT_EQ(search->statusCover()->backgroundColor(), red);
    EXPECT_EQ(search->searchBarBgColor(), red);

    // Something else repaints the bar: the kept look comes back, and the
    // cover follows the bar on the next appearance.
    auto other = appearance;
    other.barTintColor = pf::graphics::Color::rgb(0, 0, 1);
    other.backgroundImage.reset();
    search->searchBar()->setBarAppearance(other);
    search->viewWillAppear(false);
    EXPECT_EQ(search->statusCover()->backgroundColor(), pf::graphics::Color::rgb(0, 0, 1));
    search->updateSearchBarBackgroundImage();
    EXPECT_EQ(search->searchBar()->barAppearance().barTintColor, red);
    EXPECT_TRUE(search->searchBar()->barAppearance().backgroundImage);
    search->viewDidAppear(false);
    EXPECT_EQ(search->statusCover()->backgroundColor(), red);
    EXPECT_EQ(search->view()->subviews().back(), search->statusCover());

    // Unset field colour: white.
    search->setSearchBarTextFieldBackgroundColor(std::nullopt);
    EXPECT_EQ(pf::ui::BarAppearance::colorOfImage(*search->searchFieldBackgroundImage()), pf::graphics::Color::rgb(1, 1, 1));
}
