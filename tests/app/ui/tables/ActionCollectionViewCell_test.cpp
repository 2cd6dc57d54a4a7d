// ctest-labels: unit
#include "app/ui/tables/ActionCollectionViewCell.h"

#include <gtest/gtest.h>

#include "app/ui/tables/NibViewFrom.h"
#include "app/ui/tables/ViewClassRegistry.h"
#include "ui/test/UITest.h"

using namespace lunvex::ui;

namespace {
namespace action_cell_test_detail {
WebMenuItemPtr entry(std::int64_t state) {
    auto s = std::make_shared<WMSItem>();
    s->title = "Night";
    s->image = pf::graphics::Image(2, 2, std::vector<std::uint8_t>(16, 255));
    s->state = state;
    auto item = std::make_shared<WebMenuItem>();
    item->states = {s};
    return item;
}
std::uint32_t rgbOf(pf::graphics::Color c) {
    auto channel = [](double v) { return std::uint32_t(v * 255 + 0.5); };
    return channel(c.red()) << 24 | channel(c.green()) << 16 | channel(c.blue()) << 8;
}
class Plain : public pf::ui::View {
public:
    std::string className() const override { return "NibViewTestPlain"; }
};
class Wanted : public pf::ui::View {
public:
    std::string className() const override { return "NibViewTestWanted"; }
};
}  // namespace action_cell_test_detail
}  // namespace

using namespace action_cell_test_detail;

TEST(ActionCollectionViewCell, TheIconTakesTheStatesColour) {
    pf::ui::test::startHeadless();
    for (std::int64_t state : {1, 2, 0}) {
        auto cell = std::make_shared<ActionCollectionViewCell>();
        cell->setItem(entry(state));
        EXPECT_EQ(cell->label()->text(), "Night");
        const auto tint = ActionCollectionViewCell::tintForState(state);
        EXPECT_EQ(cell->image()->image().pixel(0, 0) & 0xffffff00u, rgbOf(tint)) << state;
        EXPECT_EQ(cell->image()->superview(), cell);
    }
    EXPECT_EQ(ActionCollectionViewCell::tintForState(1), pf::graphics::Color::rgb(1, 0, 0));
    EXPECT_EQ(ActionCollectionViewCell::tintForState(2), pf::graphics::Color::grey(0.5));
}

TEST(ActionCollectionViewCell, TheSameEntryRedrawsAndAnEmptyOneShowsNothing) {
    pf::ui::test::startHeadless();
    auto cell = std::make_shared<ActionCollectionViewCell>();
    auto item = entry(0);
    cell->setItem(item);
    cell->setItem(item);
    EXPECT_EQ(cell->redrawCount(), 2);
    cell->setItem(std::make_shared<WebMenuItem>());
    EXPECT_EQ(cell->label()->text(), "");
    EXPECT_TRUE(cell->image()->image().isNull());
    ASSERT_TRUE(cell->selectedBackgroundView());
    // An out-of-range index shows the first state.
    item->showIndex = 5;
    cell->setItem(item);
    EXPECT_EQ(cell->label()->text(), "Night");
}

TEST(NibViewFrom, AnswersTheFirstTopLevelObjectOfTheClass) {
    registerNib("NibViewTestWanted", [] {
        return std::vector<pf::ui::ViewPtr>{std::make_shared<Plain>(), std::make_shared<Wanted>()};
    });
    auto wanted = NibView<Wanted>();
    ASSERT_TRUE(wanted);
    EXPECT_EQ(wanted->className(), "NibViewTestWanted");
    EXPECT_FALSE(NibViewFrom<ActionCollectionViewCell>(std::string("NibViewTestWanted")));
    EXPECT_FALSE(NibViewFrom<Wanted>(std::string("NoSuchNib")));
    ViewClassRegistry::shared();
    EXPECT_TRUE(NibView<ActionCollectionViewCell>());
    EXPECT_TRUE(ViewClassRegistry::shared().collectionCell("ActionCollectionViewCell"));
}
