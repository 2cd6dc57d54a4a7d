// ctest-labels: unit
#include "app/ui/tables/RMenuContentView.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

namespace lunvex::test {

using ui::RMenuContentView;

namespace {
namespace rmenu_content_test_detail {

class Recorder : public ui::RMenuContentViewDelegate {
public:
    void RMenuContentView_didAction(RMenuContentView&, long event) override { events.push_back(event); }
    std::vector<long> events;
};

}  // namespace rmenu_content_test_detail
}  // namespace

TEST(RMenuContentView, ButtonTagsGiveTheEventCodes) {
    const std::vector<std::pair<long, long>> cases{{0, 0},  {3, 3},  {4, 8},   {5, -1}, {9, -1},
                                                   {10, 4}, {13, 7}, {14, -1}, {-1, -1}};
    for (const auto& [tag, event] : cases) EXPECT_EQ(RMenuContentView::eventFromBtnTag(tag), event) << tag;
}

TEST(RMenuContentView, ColourButtonsAndTapsReachTheOwner) {
    pf::ui::test::startHeadless();
    auto view = RMenuContentView::create();
    const auto red = pf::graphics::Color::rgb(1, 0, 0), blue = pf::graphics::Color::rgb(0, 0, 1);
    view->setLineColors({red, blue});
    EXPECT_EQ(view->rbtn(0)->backgroundColor(), red);
    EXPECT_EQ(view->rbtn(1)->backgroundColor(), blue);
    EXPECT_FALSE(view->rbtn(2)->backgroundColor()) << "a missing colour gives none";
    EXPECT_EQ(view->rbtn(0)->layer().cornerRadius, view->rbtn(0)->frame().size.width / 2);

    view->setSelectedColorEvent(2);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(view->rbtn(i)->isSelected(), i == 2) << i;
    EXPECT_EQ(view->rbtn(2)->layer().borderWidth, 1);
    EXPECT_EQ(view->rbtn(0)->layer().borderWidth, 0);
    view->setSelectedColorEvent(5);
    EXPECT_TRUE(view->rbtn(2)->isSelected()) << "a command code leaves the colours";

    rmenu_content_test_detail::Recorder owner;
    view->rbtn(1)->sendActions(pf::ui::kControlEventTouchUpInside);  // no owner yet
    view->delegate = &owner;
    view->rbtn(1)->sendActions(pf::ui::kControlEventTouchUpInside);
    view->btnClose()->sendActions(pf::ui::kControlEventTouchUpInside);
    for (const auto& child : view->subviews())
        if (child->tag() == 12) std::static_pointer_cast<ui::RLBUTTON>(child)->sendActions(pf::ui::kControlEventTouchUpInside);
    EXPECT_EQ(owner.events, (std::vector<long>{1, 8, 6}));
}

}  // namespace lunvex::test
