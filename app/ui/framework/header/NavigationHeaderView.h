#pragma once
// NavigationHeaderView: the bar that stands in for the navigation bar on
// screens that hide it: a centred title, rows of left and right items and a
// bottom line. Shrunk below 95 % of its height it hides its items and scales
// its title. The item geometry is pure (itemSize, itemAlpha). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Label.h"
#include "ui/View.h"

namespace lunvex::ui {

class NavigationHeaderView : public pf::ui::View {
public:
    static constexpr double kNavNormalHeight = 44;
    static constexpr double kNavMinHeight = 20;

    static std::shared_ptr<NavigationHeaderView> create(pf::Rect frame);
    // Use create(): the parts join once owned.
    explicit NavigationHeaderView(pf::Rect frame) : pf::ui::View(frame) {}
    std::string className() const override { return "NavigationHeaderView"; }

    // The size of a bar item: a button asked for its fitted size, or any other view.
    static pf::Size itemSize(bool fitButton, pf::Size fitted, double currentHeight);
    static double itemAlpha(double factor) { return factor >= 0.95 ? 1.0 : 0.0; }

    void setTitle(std::string title);
    const std::shared_ptr<pf::ui::Label>& titleLabel() const { return titleLabel_; }
    // Adds an item; the click block is kept under the item's tag.
    void addLeftView(const pf::ui::ViewPtr& view, std::function<void(pf::ui::View&)> click = {});
    void addRightView(const pf::ui::ViewPtr& view, std::function<void(pf::ui::View&)> click = {});
    const std::vector<pf::ui::ViewPtr>& leftViews() const { return left_; }
    const std::vector<pf::ui::ViewPtr>& rightViews() const { return right_; }

    double maximumContentHeight = kNavNormalHeight;
    double minimumContentHeight = kNavMinHeight;
    double currentFactor() const { return factor_; }
    double rightViewsSpacing = 5;
    virtual bool shouldSizeToFitLeftButton() const { return true; }
    virtual bool shouldSizeToFitRightButton() const { return true; }

    void adjustHeight(double height);
    virtual void didChangeStretchFactor(double factor);
    void innerReLayoutView();
    void layoutSubviews() override { innerReLayoutView(); }

private:
    void build();
    pf::Size sizeFor(pf::ui::View& item, bool fit) const;

    std::shared_ptr<pf::ui::View> content_;
    std::shared_ptr<pf::ui::View> line_;
    std::shared_ptr<pf::ui::Label> titleLabel_;
    std::vector<pf::ui::ViewPtr> left_, right_;
    std::vector<std::pair<long, std::function<void(pf::ui::View&)>>> callbacks_;
    double factor_ = 1;
};

}  // namespace lunvex::ui
