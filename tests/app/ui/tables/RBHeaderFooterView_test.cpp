// ctest-labels: unit
#include "app/ui/tables/RBHeaderFooterView.h"

#include <gtest/gtest.h>

#include "YWKit/UI/Category/UIView+EX.h"
#include "app/ui/tables/VTableViewHeaderFooterView.h"
#include "app/ui/tables/ViewClassRegistry.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "graphics/TextMeasurer.h"

using namespace lunvex::ui;
using pf::graphics::Color;

namespace {
namespace rb_header_footer_view_test_detail {
class CountingCollapse : public RBColloseSectionHeaderImageView {
public:
    using RBColloseSectionHeaderImageView::RBColloseSectionHeaderImageView;
    void handleAction(bool handled) override { answers.push_back(handled); }
    std::vector<bool> answers;
};
double measured(const std::string& text, double width, const pf::graphics::Font& font) {
    return pf::graphics::TextMeasurer(pf::AttributedString(text), width, font).size().height;
}
}  // namespace rb_header_footer_view_test_detail
}  // namespace

using namespace rb_header_footer_view_test_detail;

TEST(RBHeaderFooterView, EachClassAnswersItsNameHeightAndStyle) {
    struct Case {
        pf::ui::ViewPtr view;
        std::string name;
        double height;
        std::optional<std::string> style;
    };
    const std::vector<Case> cases{
        {RBHeaderFooterView::New<RBHeaderFooterView>(), "RBHeaderFooterView", 36, "rutdefaultsection"},
        {RBHeaderFooterView::New<RBFooterView>(), "RBFooterView", 10, "rutdefaultfooter"},
        {RBHeaderFooterView::New<RBTableCommonHFView>(), "RBTableCommonHFView", 36, "rusection"},
        {RBHeaderFooterView::New<RBSourceTableFooterView>(), "RBSourceTableFooterView", 36, "rutfooter"},
        {RBHeaderFooterView::New<RBSourceSectionHeaderImageView>(), "RBSourceSectionHeaderImageView", 100, std::nullopt},
        {RBHeaderFooterView::New<RBColloseSectionHeaderImageView>(), "RBColloseSectionHeaderImageView", 56, "rusection"},
    };
    for (const auto& c : cases) {
        auto* band = dynamic_cast<RBHeaderFooterView*>(c.view.get());
        ASSERT_TRUE(band) << c.name;
        EXPECT_EQ(band->reuseIdentifierName(), c.name);
        EXPECT_EQ(band->reuseIdentifier(), c.name);
        EXPECT_EQ(band->styleCalss(), c.style) << c.name;
        if (c.style) {
            EXPECT_TRUE(band->hasStyleClass(*c.style)) << c.name;
        }
        auto registered = ViewClassRegistry::shared().sectionView(c.name);
        ASSERT_TRUE(registered) << c.name;
        EXPECT_EQ(registered->defaultHeight, c.height) << c.name;
        EXPECT_EQ(registered->make("anything")->className(), c.name);
    }
    EXPECT_EQ(RBHeaderFooterView::ReuseIdentifier<RBSourceTableDescFooterView>(), "RBSourceTableDescFooterView");
}

TEST(RBHeaderFooterView, SetUpGivesAGreyBandWithAHairline) {
    auto band = RBHeaderFooterView::New<RBHeaderFooterView>();
    EXPECT_EQ(band->lybackgroundColor(), Color::grey(0.5));
    ASSERT_TRUE(band->bottomLine());
    EXPECT_TRUE(band->bottomLine()->hasStyleClass("ruvline"));
    band->setFrame(pf::makeRect(0, 0, 300, 36));
    band->layoutIfNeeded();
    EXPECT_EQ(band->bottomLine()->frame(), pf::makeRect(0, 35.5, 300, 0.5));
    EXPECT_EQ(band->backgroundView()->frame(), pf::makeRect(0, 0, 300, 36));
    band->setLybackgroundColor(Color::white());
    EXPECT_EQ(band->backgroundView()->backgroundColor(), Color::white());
    band->setui();  // a second set-up changes nothing
    EXPECT_EQ(band->lybackgroundColor(), Color::white());
}

TEST(RBHeaderFooterView, RunHeightFollowsTheClassDefaults) {
    const std::string longText = "A description that is long enough to wrap over several lines of the footer band";
    EXPECT_EQ(RBHeaderFooterView::RunHeight<RBTableCommonHFView>(pf::Value("abcd"), 100), 36);
    EXPECT_EQ(RBHeaderFooterView::RunHeight<RBSourceSectionHeaderImageView>(pf::Value("abcd"), 100), 100);
    EXPECT_EQ(RBHeaderFooterView::RunHeight<RBTableCommonHFView>(pf::Value(), 100), 36);
    EXPECT_EQ(RBHeaderFooterView::RunHeight<RBTableCommonHFView>(pf::Value(std::int64_t(7)), 100), 36);
    const double bold = measured(longText, 200, pf::graphics::Font::boldSystemFont(15));
    const double regular = measured(longText, 200, pf::graphics::Font::systemFont(14));
    EXPECT_EQ(RBHeaderFooterView::RunHeight<RBTableCommonHFView>(pf::Value(longText), 200),
              VTableViewHeaderFooterView::heightForMeasured(bold, 36));
    EXPECT_EQ(RBHeaderFooterView::RunHeight<RBSourceTableDescFooterView>(pf::Value(longText), 200),
              VTableViewHeaderFooterView::heightForMeasured(regular, 36));
    pf::AttributedString attributed(longText);
    EXPECT_EQ(RBHeaderFooterView::RunHeight<RBTableCommonHFView>(attributed, 200),
              pf::graphics::TextMeasurer(attributed, 200).size().height);
}

TEST(RBTableCommonHFView, SelectionSwitchesLabelAndBackground) {
    auto band = RBHeaderFooterView::New<RBTableCommonHFView>();
    auto& label = *band->headerLabel();
    EXPECT_EQ(label.font(), RBHeaderFooterView::DefaultLabelFont());
    EXPECT_EQ(label.textColor(), Color::black());
    band->setText("Feeds");
    EXPECT_EQ(band->text(), "Feeds");

    // No selected font or colour: the label stays, the background switches.
    band->setSelected(true);
    EXPECT_EQ(label.font(), RBHeaderFooterView::DefaultLabelFont());
    EXPECT_EQ(label.textColor(), Color::black());
    EXPECT_EQ(band->backgroundView()->backgroundColor(), Color::white());

    // Unselected values wait while selected; selected ones apply at once.
    band->setTextColor(Color::rgb(0, 0, 1));
    EXPECT_EQ(label.textColor(), Color::black());
    band->setSelectedTextColor(Color::rgb(1, 0, 0));
    EXPECT_EQ(label.textColor(), Color::rgb(1, 0, 0));
    band->setSelected(true);  // the same state again changes nothing
    EXPECT_EQ(label.textColor(), Color::rgb(1, 0, 0));
    band->setSelected(false);
    EXPECT_EQ(label.textColor(), Color::rgb(0, 0, 1));
    EXPECT_EQ(band->backgroundView()->backgroundColor(), Color::grey(0.5));
}

TEST(RBTableCommonHFView, LabelInsetsAndFontsPerClass) {
    auto desc = RBHeaderFooterView::New<RBSourceTableDescFooterView>();
    EXPECT_EQ(desc->headerLabel()->font(), pf::graphics::Font::systemFont(14));
    EXPECT_EQ(desc->headerLabel()->numberOfLines(), 0);
    desc->setFrame(pf::makeRect(0, 0, 320, 36));
    desc->layoutIfNeeded();
    EXPECT_EQ(desc->headerLabel()->frame(), pf::makeRect(16, 0, 288, 35));

    auto footer = RBHeaderFooterView::New<RBSourceTableFooterView>();
    EXPECT_EQ(footer->headerLabel()->textAlignment(), pf::ui::TextAlignment::Right);
    EXPECT_EQ(footer->headerLabel()->font(), pf::graphics::Font::boldSystemFont(14));
    EXPECT_TRUE(footer->layer().masksToBounds);

    auto source = RBHeaderFooterView::New<RBSourceSectionHeaderView>();
    source->setFrame(pf::makeRect(0, 0, 320, 36));
    source->layoutIfNeeded();
    EXPECT_EQ(source->headerLabel()->frame().origin.x, 12);
}

TEST(RBTableCommonHFView, TheSelectedStateArchives) {
    auto band = RBHeaderFooterView::New<RBTableCommonHFView>();
    band->setSelected(true);
    std::optional<pf::Error> error;
    auto data = pf::KeyedArchiver::archivedData(std::static_pointer_cast<pf::Object>(band), &error);
    ASSERT_FALSE(error);
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<RBTableCommonHFView>({"RBTableCommonHFView"}, data, &error);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isSelected());
    auto plain = RBHeaderFooterView::New<RBTableCommonHFView>();
    back = pf::KeyedUnarchiver::unarchivedObjectOfClass<RBTableCommonHFView>(
        {"RBTableCommonHFView"}, pf::KeyedArchiver::archivedData(std::static_pointer_cast<pf::Object>(plain)), &error);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isSelected());
}

TEST(RBColloseSectionHeaderImageView, TheDetailButtonPassesTheBlocksAnswer) {
    auto band = RBHeaderFooterView::New<CountingCollapse>();
    auto button = band->detailButton();
    button->sendActions(pf::ui::kControlEventTouchUpInside);
    band->setDetailActionBlock([](RBColloseSectionHeaderImageView&, pf::ui::Control* sender) { return sender != nullptr; });
    button->sendActions(pf::ui::kControlEventTouchUpInside);
    EXPECT_EQ(band->answers, (std::vector<bool>{false, true}));
    band->iconView();
    band->setFrame(pf::makeRect(0, 0, 320, 56));
    band->layoutIfNeeded();
    EXPECT_EQ(band->iconView()->frame(), pf::makeRect(8, 18, 20, 20));
    EXPECT_EQ(button->frame(), pf::makeRect(272, 8, 40, 40));
}

TEST(RBSourceSectionHeaderImageView, TheBandTurnsTransparentOnRestyle) {
    auto band = RBHeaderFooterView::New<RBSourceSectionHeaderImageView>();
    band->iconView();
    band->setFrame(pf::makeRect(0, 0, 320, 100));
    band->layoutIfNeeded();
    EXPECT_EQ(band->iconView()->frame(), pf::makeRect(128, 18, 64, 64));
    band->willDisplay();
    EXPECT_EQ(band->lybackgroundColor(), Color::clear());
    EXPECT_EQ(band->lyselectedBackgroundColor(), Color::clear());
}

TEST(RBListSectionHeaderView, IsBuiltUnderItsClassName) {
    ViewClassRegistry::shared();  // registers the nib views
    auto header = yw::NibView<RBListSectionHeaderView>("RBListSectionHeaderView");
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->label()->hasStyleClass("lsh_label"));
    EXPECT_EQ(header->backgroundColor(), Color::clear());
}
