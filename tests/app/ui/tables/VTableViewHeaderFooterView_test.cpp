// ctest-labels: unit
#include "app/ui/tables/VTableViewHeaderFooterView.h"

#include <gtest/gtest.h>

#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

#include "app/ui/tables/ViewClassRegistry.h"

using lunvex::ui::VTableViewHeaderFooterView;

TEST(VTableSectionHeights, ShortTitlesTakeTheDefaultAndLongOnesGrowWithAMargin) {
    auto& registry = lunvex::ui::ViewClassRegistry::shared();
    auto header = registry.sectionView("VTableViewHeaderView");
    auto footer = registry.sectionView("VTableViewFooterView");
    ASSERT_TRUE(header && footer);
    auto four = lunvex::ui::VMTableSectionHeader::make("VTableViewHeaderView", "abcd");
    EXPECT_EQ(header->runHeight(four.get(), 320), 36);
    EXPECT_EQ(footer->runHeight(four.get(), 320), 10);
    EXPECT_EQ(header->runHeight(nullptr, 320), 0);
    auto longer = lunvex::ui::VMTableSectionHeader::make("VTableViewHeaderView", "A section title");
    double oneLine = header->runHeight(longer.get(), 320);
    EXPECT_GT(oneLine, 36);  // measured line + 24
    struct Case { double h, expected; };
    const Case margins[] = {{10, 36}, {20, 44}, {120, 156}, {200, 248}, {300, 364}};
    for (const auto& c : margins) EXPECT_EQ(VTableViewHeaderFooterView::heightForMeasured(c.h, 36), c.expected) << c.h;
}

TEST(VTableSectionViews, TheStandardHeaderShowsItsRecordsTitle) {
    auto view = std::make_shared<lunvex::ui::VTableViewHeaderView>("VTableViewHeaderView");
    auto record = lunvex::ui::VMTableSectionHeader::make("VTableViewHeaderView", "Feeds");
    view->setAdapter(record, 3);
    EXPECT_EQ(view->text(), "Feeds");
    EXPECT_EQ(view->header(), record);
    EXPECT_EQ(view->indexPath(), (pf::ui::IndexPath{3, -1}));
}

namespace {
namespace hf_base_line_test_detail {

class LinelessSection : public lunvex::ui::VTableViewHFBaseLineView {
public:
    using VTableViewHFBaseLineView::VTableViewHFBaseLineView;
    bool haveBottomLine() const override { return false; }
};

}  // namespace hf_base_line_test_detail
}  // namespace

TEST(VTableSectionViews, TheLineViewSetsUpAGreyBackgroundAndABottomHairline) {
    using lunvex::ui::VTableViewHFBaseLineView;
    const auto grey = pf::graphics::Color::rgb(0.5, 0.5, 0.5);
    auto view = std::make_shared<VTableViewHFBaseLineView>("VTableViewHFBaseLineView");
    EXPECT_FALSE(view->isSetUp()) << "made outside the registry: set up at its first display";
    view->setFrame(pf::makeRect(0, 0, 300, 36));
    view->willDisplayInSection(2);
    EXPECT_EQ(view->indexPath(), (pf::ui::IndexPath{2, -1}));
    ASSERT_TRUE(view->backgroundView());
    EXPECT_EQ(view->backgroundView()->backgroundColor(), grey);
    EXPECT_TRUE(view->hasStyleClass("rutdefaultsection"));
    auto line = view->bottomLine();
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->hasStyleClass("ruvline"));
    view->layoutIfNeeded();
    EXPECT_EQ(line->frame(), pf::makeRect(0, 35.5, 300, 0.5));
    EXPECT_EQ(view->backgroundView()->frame(), view->bounds());

    // A new colour shows at once; a colour set on the background by others is
    // replaced at the next display.
    const auto night = pf::graphics::Color::rgb(0.1, 0.1, 0.1);
    view->setLybackgroundColor(night);
    EXPECT_EQ(view->backgroundView()->backgroundColor(), night);
    view->backgroundView()->setBackgroundColor(grey);
    view->willDisplayInSection(2);
    EXPECT_EQ(view->backgroundView()->backgroundColor(), night);

    auto lineless = std::make_shared<hf_base_line_test_detail::LinelessSection>("LinelessSection");
    lineless->setui();
    EXPECT_FALSE(lineless->bottomLine());
    // An own style class is kept.
    auto styled = std::make_shared<VTableViewHFBaseLineView>("Styled");
    styled->addStyleClass("mine");
    styled->setui();
    EXPECT_FALSE(styled->hasStyleClass("rutdefaultsection"));
}

TEST(VTableSectionViews, ASelectedSectionShowsTheSelectedBackground) {
    auto viewClass = lunvex::ui::ViewClassRegistry::shared().sectionView("VTableViewHeaderView");
    ASSERT_TRUE(viewClass);
    auto view = std::dynamic_pointer_cast<lunvex::ui::VTableViewHeaderView>(viewClass->make("VTableViewHeaderView"));
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isSetUp()) << "the registry sets its views up when it makes them";
    EXPECT_TRUE(view->hasStyleClass("rusection"));
    const auto grey = pf::graphics::Color::rgb(0.5, 0.5, 0.5), white = pf::graphics::Color::rgb(1, 1, 1);
    EXPECT_EQ(view->backgroundView()->backgroundColor(), grey);
    view->setSelected(true);
    EXPECT_EQ(view->backgroundView()->backgroundColor(), white);
    view->setLyselectedBackgroundColor(pf::graphics::Color::rgb(0, 0, 1));
    EXPECT_EQ(view->backgroundView()->backgroundColor(), pf::graphics::Color::rgb(0, 0, 1));
    view->setSelected(false);
    EXPECT_EQ(view->backgroundView()->backgroundColor(), grey);
}

TEST(VTableSectionViews, TheTitleTakesTheSelectedLookOnlyWhereItIsSet) {
    using lunvex::ui::VTableViewHFBaseView;
    const auto black = pf::graphics::Color::black(), red = pf::graphics::Color::rgb(1, 0, 0),
               blue = pf::graphics::Color::rgb(0, 0, 1);
    auto view = std::make_shared<lunvex::ui::VTableViewFooterView>("VTableViewFooterView");
    auto& label = view->textLabel();
    EXPECT_EQ(label.textColor(), black);
    EXPECT_EQ(label.font(), VTableViewHFBaseView::DefaultLabelFont());

    // No selected colour: the title keeps its colour when selected.
    view->setSelected(true);
    EXPECT_EQ(label.textColor(), black);
    view->setTextColor(red);
    EXPECT_EQ(label.textColor(), black) << "the plain colour waits while selected";
    view->setSelectedTextColor(blue);
    EXPECT_EQ(label.textColor(), blue);
    const auto big = pf::graphics::Font::systemFont(20);
    view->setSelectedFont(big);
    EXPECT_EQ(label.font(), big);
    view->setSelected(false);
    EXPECT_EQ(label.textColor(), red);
    EXPECT_EQ(label.font(), VTableViewHFBaseView::DefaultLabelFont());
    view->setSelected(true);
    EXPECT_EQ(label.textColor(), blue);
    EXPECT_EQ(label.font(), big);
}

TEST(VTableViewHFBaseViewArchive, TheSelectedStateSurvivesAnArchiveForEachStandardBand) {
    struct Case { const char* name; std::shared_ptr<lunvex::ui::VTableViewHFBaseView> view; };
    const Case cases[] = {
        {"VTableViewHFBaseView", std::make_shared<lunvex::ui::VTableViewHFBaseView>()},
        {"VTableViewHeaderView", std::make_shared<lunvex::ui::VTableViewHeaderView>()},
        {"VTableViewFooterView", std::make_shared<lunvex::ui::VTableViewFooterView>()},
    };
    for (const auto& c : cases) {
        for (bool selected : {true, false}) {
            c.view->setSelected(selected);
            std::optional<pf::Error> error;
            auto data = pf::KeyedArchiver::archivedData(std::static_pointer_cast<pf::Object>(c.view), &error);
            ASSERT_FALSE(error) << c.name;
            auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<lunvex::ui::VTableViewHFBaseView>({c.name}, data, &error);
            ASSERT_TRUE(back) << c.name;
            EXPECT_EQ(back->className(), c.name);
            EXPECT_EQ(back->isSelected(), selected) << c.name;
        }
    }
}
