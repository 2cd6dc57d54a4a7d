// ctest-labels: unit
#include "app/ui/tables/RBSFooterBinding.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

using namespace lunvex::ui;

namespace {
namespace rbs_footer_binding_test_detail {
struct List {
    List() {
        pf::ui::test::startHeadless();
        root->addSubview(scroll);
        scroll->setContentSize({320, 2000});
        footer->refreshingAction = [this](RBSFooter&) { ++loads; };
        binding = RBSFooterBinding::attach(footer, scroll);
    }
    void dragTo(double offsetY) {
        scroll->beginDragging();
        scroll->dragBy({0, scroll->contentOffset().y - offsetY});
    }
    std::shared_ptr<pf::ui::View> root = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 320, 500));
    std::shared_ptr<pf::ui::ScrollView> scroll = std::make_shared<pf::ui::ScrollView>(pf::makeRect(0, 0, 320, 500));
    std::shared_ptr<RBSFooter> footer = std::make_shared<RBSFooter>();
    std::shared_ptr<RBSFooterBinding> binding;
    int loads = 0;
};
}  // namespace rbs_footer_binding_test_detail
}  // namespace

using namespace rbs_footer_binding_test_detail;

TEST(RBSFooterBinding, ReachingTheBottomLoadsMoreOnceThePullStops) {
    List list;
    list.dragTo(1000);
    EXPECT_EQ(list.footer->state(), RBRefreshState::Idle);
    list.dragTo(1500);  // the bottom: 2000 - 500
    EXPECT_EQ(list.footer->state(), RBRefreshState::Pulling);
    EXPECT_EQ(list.loads, 0);
    pf::ui::test::advanceFrames(0.5);
    EXPECT_EQ(list.loads, 1);
    EXPECT_EQ(list.footer->state(), RBRefreshState::Refreshing);
    // While it loads, more pushes change nothing.
    list.scroll->dragBy({0, -40});
    pf::ui::test::advanceFrames(0.5);
    EXPECT_EQ(list.loads, 1);
}

TEST(RBSFooterBinding, PullingFarPastTheEndShowsTheMask) {
    List list;
    list.footer->shouldWillStartMaskState = [](RBSFooter&) { return true; };
    list.footer->maskStateStartDesc = [](RBSFooter&) { return std::string("Release for the next feed"); };
    list.dragTo(1500);
    for (int i = 0; i < 8; ++i) list.scroll->dragBy({0, -30});  // each push past the end
    EXPECT_EQ(list.footer->maskState(), 2);
    auto mask = list.binding->maskView();
    EXPECT_EQ(mask->superview(), list.root);
    EXPECT_FALSE(mask->isHidden());
    EXPECT_EQ(mask->text(), "Release for the next feed");
    EXPECT_EQ(list.scroll->alpha(), 0);
    pf::ui::test::advanceFrames(0.5);
    EXPECT_EQ(list.loads, 1);
    EXPECT_EQ(list.footer->maskState(), 1);  // no mask action was allowed
}

TEST(RBSFooterBinding, ADetachedListNoLongerDrivesTheFooter) {
    List list;
    list.binding->detach();
    list.dragTo(1500);
    EXPECT_EQ(list.footer->state(), RBRefreshState::Idle);
    list.binding.reset();
    list.dragTo(1200);
}
