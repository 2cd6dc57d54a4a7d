// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/feedback/SPVHud.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace spv_hud_test_detail {

long overlays(const pf::ui::View& host) {
    long n = 0;
    for (const auto& v : host.subviews()) {
        auto hud = std::dynamic_pointer_cast<lunvex::ui::QXProgressHUD>(v);
        n += hud && !hud->isFinished();
    }
    return n;
}

class NoDefaultHost : public pf::ui::ViewController, public lunvex::ui::SPVHudHostProvider {
public:
    pf::ui::ViewPtr defaultSpvHudInView() override { return nullptr; }
};

}  // namespace spv_hud_test_detail
}  // namespace

class SPVHudTest : public lunvex::test::HeadlessScreenTest {};

TEST_F(SPVHudTest, ReuseSingleAndStackedKindsAndTheChainedSettings) {
    namespace d = spv_hud_test_detail;
    auto host = screen->view();
    auto first = lunvex::ui::SPVHud(host, lunvex::ui::SPVHudKind::Reuse);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->removeFromSuperViewOnHide);
    EXPECT_EQ(lunvex::ui::SPVHud(host, lunvex::ui::SPVHudKind::Reuse), first) << "reused, nothing added";
    EXPECT_EQ(d::overlays(*host), 1);
    auto stacked = lunvex::ui::SPVHud(host, lunvex::ui::SPVHudKind::Stacked);
    EXPECT_NE(stacked, first);
    EXPECT_EQ(d::overlays(*host), 2);
    auto single = lunvex::ui::SPVHud(host, lunvex::ui::SPVHudKind::Single);
    EXPECT_EQ(lunvex::ui::SPVCurrentHud(host.get()), single);
    // Single removes the shown overlay at once; one stacked below it may stay.
    EXPECT_TRUE(stacked->isFinished());

    auto& hud = *single;
    lunvex::ui::spv_setOffset(hud, pf::Point{3, 4});
    lunvex::ui::spv_setOffset(hud, std::nullopt);
    EXPECT_EQ(hud.offset, (pf::Point{3, 4})) << "none keeps the offset";
    lunvex::ui::spv_setToBottom(hud);
    EXPECT_EQ(hud.offset.y, lunvex::ui::QXProgressHUD::kMaxOffset);
    lunvex::ui::spv_detail(lunvex::ui::spv_msg(lunvex::ui::spv_config_mode_text(hud), "Saved"), "2 items");
    EXPECT_EQ(hud.mode(), lunvex::ui::QXProgressHUDMode::Text);
    EXPECT_EQ(hud.labelText(), "Saved");
    EXPECT_EQ(hud.detailsLabelText(), "2 items");
    lunvex::ui::spv_theme(hud, 7, true);
    EXPECT_TRUE(hud.bezelBlurDark);
    EXPECT_EQ(hud.bezelColor, pf::graphics::Color::grey(0.8, 0.6));
    lunvex::ui::spv_theme(hud, 0, false);
    EXPECT_FALSE(hud.bezelBlurDark);
    EXPECT_EQ(hud.bezelColor, pf::graphics::Color::grey(1.0, 0.8));
    EXPECT_DOUBLE_EQ(hud.contentColor.alpha(), 0.7);

    // A delay of 0, below 0 or none hides at once.
    for (std::optional<double> delay : {std::optional<double>(0.0), std::optional<double>(-1.0), std::optional<double>()}) {
        auto h = lunvex::ui::SPVHud(host, lunvex::ui::SPVHudKind::Stacked);
        lunvex::ui::spv_hide(lunvex::ui::spv_show(*h, false), false, delay);
        EXPECT_TRUE(h->isFinished()) << (delay ? *delay : 99);
    }
    lunvex::ui::SPVDismissHud(nullptr, true);
}

TEST_F(SPVHudTest, ToastsChangeTheShownOverlayInPlaceAndTheProgressHudReplacesIt) {
    namespace d = spv_hud_test_detail;
    auto host = screen->view();
    lunvex::ui::SPVText(*screen, "One");
    auto toast = lunvex::ui::SPVCurrentHud(host.get());
    ASSERT_TRUE(toast);
    lunvex::ui::SPVBText(*screen, "Two");
    EXPECT_EQ(lunvex::ui::SPVCurrentHud(host.get()), toast);
    EXPECT_EQ(toast->labelText(), "Two");
    EXPECT_EQ(toast->offset.y, lunvex::ui::QXProgressHUD::kMaxOffset);
    lunvex::ui::SPVHUD(*screen, "Wait", "a moment");
    EXPECT_EQ(toast->mode(), lunvex::ui::QXProgressHUDMode::Indeterminate);
    EXPECT_EQ(toast->detailsLabelText(), "a moment");
    EXPECT_EQ(d::overlays(*host), 1);

    auto progress = lunvex::ui::SPVHUDi(*screen, "Downloading");
    EXPECT_NE(progress, toast);
    EXPECT_TRUE(toast->isFinished());
    EXPECT_EQ(progress->mode(), lunvex::ui::QXProgressHUDMode::Determinate);
    lunvex::ui::SPVHUDiProgress(*screen, 0.4f);
    EXPECT_FLOAT_EQ(progress->progress(), 0.4f);
    lunvex::ui::SPVDismiss(*screen, false);
    EXPECT_EQ(lunvex::ui::SPVCurrentHud(host.get()), nullptr);
    lunvex::ui::SPVHUDiProgress(*screen, 0.9f);  // no overlay: nothing
    EXPECT_FLOAT_EQ(progress->progress(), 0.4f);

    // No default host: the navigation controller's view.
    auto inner = std::make_shared<d::NoDefaultHost>();
    auto nav = std::make_shared<pf::ui::NavigationController>(inner);
    EXPECT_EQ(lunvex::ui::_spvHudInView(*inner, nullptr), nav->view());
    auto given = std::make_shared<pf::ui::View>();
    EXPECT_EQ(lunvex::ui::_spvHudInView(*inner, given), given);
}
