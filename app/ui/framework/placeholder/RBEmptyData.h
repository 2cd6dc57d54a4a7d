#pragma once
// RB_Empty and RBEmptyData: what a list shows when it is empty (title,
// description, optional image and button) and what its button does; the
// list's scroll view asks the object attached to it. RBEmptyData takes its
// fonts and button colour from the theme. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/attributed/AttributedString.h"
#include "foundation/value/Dictionary.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace lunvex::ui {

class EmptyDataSetSource {
public:
    virtual ~EmptyDataSetSource() = default;
    virtual pf::AttributedString titleForEmptyDataSet(pf::ui::ScrollView&) = 0;
    virtual pf::AttributedString descriptionForEmptyDataSet(pf::ui::ScrollView&) = 0;
    virtual pf::AttributedString buttonTitleForEmptyDataSet(pf::ui::ScrollView&, unsigned state) = 0;
    virtual std::optional<pf::graphics::Image> imageForEmptyDataSet(pf::ui::ScrollView&) = 0;
    virtual std::optional<pf::graphics::Color> imageTintColorForEmptyDataSet(pf::ui::ScrollView&) = 0;
    virtual pf::ui::ViewPtr customViewForEmptyDataSet(pf::ui::ScrollView&) = 0;
};

class EmptyDataSetDelegate {
public:
    virtual ~EmptyDataSetDelegate() = default;
    virtual void emptyDataSetDidTapButton(pf::ui::ScrollView&, pf::ui::Button& button) = 0;
    virtual bool emptyDataSetShouldAllowScroll(pf::ui::ScrollView&) { return true; }
};

class RB_Empty : public pf::Object, public EmptyDataSetSource, public EmptyDataSetDelegate {
public:
    std::string className() const override { return "RB_Empty"; }
    std::function<void(pf::ui::Button&)> actionBlock;

    virtual std::optional<std::string> titleForEmptyTitle();
    virtual pf::Dictionary attributesForEmptyTitle();
    virtual std::optional<std::string> titleForEmptyDescription() { return std::string(); }
    virtual pf::Dictionary attributesForEmptyDescription();
    virtual std::optional<pf::graphics::Image> image() { return std::nullopt; }
    virtual std::optional<pf::graphics::Color> imageTintColor() { return std::nullopt; }
    virtual std::optional<std::string> buttonTitleForState(unsigned state);
    virtual pf::Dictionary buttonTitleAttributesForState(unsigned state);
    virtual void didTapButton(pf::ui::Button& button) {
        if (actionBlock) actionBlock(button);
    }
    virtual pf::ui::ViewPtr customView() { return nullptr; }

    pf::AttributedString titleForEmptyDataSet(pf::ui::ScrollView&) override;
    pf::AttributedString descriptionForEmptyDataSet(pf::ui::ScrollView&) override;
    pf::AttributedString buttonTitleForEmptyDataSet(pf::ui::ScrollView&, unsigned state) override;
    std::optional<pf::graphics::Image> imageForEmptyDataSet(pf::ui::ScrollView&) override { return image(); }
    std::optional<pf::graphics::Color> imageTintColorForEmptyDataSet(pf::ui::ScrollView&) override {
        return imageTintColor();
    }
    pf::ui::ViewPtr customViewForEmptyDataSet(pf::ui::ScrollView&) override { return customView(); }
    void emptyDataSetDidTapButton(pf::ui::ScrollView&, pf::ui::Button& button) override { didTapButton(button); }

    // Makes this the scroll view's placeholder source and delegate (or clears them).
    void attachScrollView(pf::ui::ScrollView& scrollView);
    void detachScrollView(pf::ui::ScrollView& scrollView);
};

class RBEmptyData : public RB_Empty {
public:
    std::string className() const override { return "RBEmptyData"; }
    pf::Dictionary attributesForEmptyTitle() override;
    pf::Dictionary attributesForEmptyDescription() override;
    pf::Dictionary buttonTitleAttributesForState(unsigned state) override;
    bool emptyDataSetShouldAllowScroll(pf::ui::ScrollView&) override { return false; }
};

// The placeholder attached to a scroll view, if any.
std::shared_ptr<RB_Empty> emptyDataSetFor(const pf::ui::ScrollView& scrollView);

// What a scroll view shows while its list is empty: image, title, description
// and button from the attached placeholder, over the whole visible area.
class RBEmptyDataSetView : public pf::ui::View {
public:
    using pf::ui::View::View;
    std::string className() const override { return "RBEmptyDataSetView"; }
    std::shared_ptr<pf::ui::ImageView> imageView;
    std::shared_ptr<pf::ui::Label> titleLabel;
    std::shared_ptr<pf::ui::Label> detailLabel;
    std::shared_ptr<pf::ui::Button> button;
    // A custom view of the placeholder replaces the four above.
    pf::ui::ViewPtr customView;
};

// Asks the attached placeholder again: shown (filled anew) when the table or
// collection has no items, or for any other scroll view; removed otherwise or
// when nothing is attached. A placeholder that forbids scrolling turns it off
// while shown, and it comes back when the placeholder goes.
void reloadEmptyDataSet(pf::ui::ScrollView& scrollView);
bool isEmptyDataSetVisible(const pf::ui::ScrollView& scrollView);
// The shown placeholder view, if any.
std::shared_ptr<RBEmptyDataSetView> emptyDataSetViewFor(const pf::ui::ScrollView& scrollView);

}  // namespace lunvex::ui
