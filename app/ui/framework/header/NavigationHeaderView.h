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
#include "ui/ScrollView.h"
#include "ui/View.h"
#include "ui/ViewController.h"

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
    // The title in white instead of the theme's text colour.
    bool lightContent = false;
    // Re-reads the theme: the bar in "$top-bar-tint-color", the bottom line in
    // "$webNavBottomLineColor", the title in "$main-text-color" (or white).
    virtual void updateBackground();
    const std::shared_ptr<pf::ui::View>& contentView() const { return content_; }
    const std::shared_ptr<pf::ui::View>& bottomLine() const { return line_; }
    const std::shared_ptr<pf::ui::Label>& titleLabel() const { return titleLabel_; }
    // Adds an item; the click block is kept under the item's tag.
    void addLeftView(const pf::ui::ViewPtr& view, std::function<void(pf::ui::View&)> click = {});
    void addRightView(const pf::ui::ViewPtr& view, std::function<void(pf::ui::View&)> click = {});
    void removeLeftView(const pf::ui::ViewPtr& view);
    void removeRightView(const pf::ui::ViewPtr& view);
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

    // --- collapse on scroll ---------------------------------------------------
    // The screen attaches its content's scroll view, the container between
    // bar and toolbar and itself; it forwards its scroll delegate calls.
    static constexpr double kTopAreaHeight = 36;
    static constexpr double kStretchThreshold = 176;
    static constexpr double kBottomToolBarHeight = 50;
    static constexpr double kResetDuration = 0.25;
    void attachScrollView(const std::shared_ptr<pf::ui::ScrollView>& scrollView, const pf::ui::ViewPtr& containerView,
                          const std::shared_ptr<pf::ui::ViewController>& controller);
    void scrollViewWillBeginDragging(pf::ui::ScrollView& scrollView);
    void scrollViewWillEndDragging(pf::ui::ScrollView& scrollView, pf::Point velocity, pf::Point targetContentOffset);
    void scrollViewDidEndDragging(pf::ui::ScrollView& scrollView, bool decelerate);
    void scrollViewWillBeginDecelerating(pf::ui::ScrollView&) {}
    void scrollViewDidEndDecelerating(pf::ui::ScrollView& scrollView);
    void scrollViewDidScroll(pf::ui::ScrollView& scrollView);
    void resetHeaderAndToolBar(bool collapse, bool animation, bool force,
                               std::function<void(bool finished)> completion = {});
    void adjustHeaderAndWeb(double height, double footer, bool force);
    void tapHandle();
    virtual bool enableTapHandle() const { return false; }
    bool shouldStrech() const;
    double controllerFooterHeight() const;
    bool fullScreen() const { return frame().size.height == minimumContentHeight; }
    bool dragStart() const { return dragStart_; }
    bool haveFinger() const { return haveFinger_; }
    // Where the toolbar's top sits in the controller's view (the desktop
    // toolbar cannot slide: it is hidden while pushed fully off).
    double toolbarTop() const { return toolbarTop_; }
    // The reading option of the settings (full screen while dragging).
    std::function<bool()> fullScreenOption;

private:
    void build();
    double contentTop() const;
    void layoutContainer(double footer);
    void placeToolbar(double footer);
    std::weak_ptr<pf::ui::ScrollView> scrollView_;
    std::weak_ptr<pf::ui::ViewController> viewController_;
    std::weak_ptr<pf::ui::View> containerView_;
    pf::Point oldPosition_{0, 0};
    bool dragStart_ = false, haveFinger_ = false;
    double toolbarTop_ = 0;
    pf::Size sizeFor(pf::ui::View& item, bool fit) const;

    std::shared_ptr<pf::ui::View> content_;
    std::shared_ptr<pf::ui::View> line_;
    std::shared_ptr<pf::ui::Label> titleLabel_;
    std::vector<pf::ui::ViewPtr> left_, right_;
    std::vector<std::pair<long, std::function<void(pf::ui::View&)>>> callbacks_;
    double factor_ = 1;
};

}  // namespace lunvex::ui
