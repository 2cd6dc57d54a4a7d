// The collapse on scroll of NavigationHeaderView: the bar shrinks towards its
// minimum and the toolbar leaves while the reader drags long content.
#include <algorithm>

#include "app/settings/Settings.h"
#include "app/ui/framework/header/NavigationHeaderView.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

bool NavigationHeaderView::shouldStrech() const {
    auto scroll = scrollView_.lock();
    return scroll && scroll->contentSize().height > scroll->frame().size.height + kStretchThreshold;
}

double NavigationHeaderView::controllerFooterHeight() const {
    // The desktop toolbar is as high as the kit's bottom toolbar.
    return kBottomToolBarHeight;
}

double NavigationHeaderView::contentTop() const {
    double top = frame().size.height + kTopAreaHeight;
    auto controller = viewController_.lock();
    if (!controller) return top;
    if (auto* nav = controller->navigationController(); nav && !nav->isNavigationBarHidden()) {
        // The bar is opaque: the content starts at its bottom edge in the controller's view.
        top = nav->navigationBarHeight() - controller->view()->convert(pf::Point{0, 0}, nav->view().get()).y;
    }
    return top;
}

void NavigationHeaderView::layoutContainer(double footer) {
    auto controller = viewController_.lock();
    auto container = containerView_.lock();
    if (!controller || !container) return;
    const auto size = controller->view()->bounds().size;
    double top = contentTop();
    container->setFrame(pf::makeRect(0, top, size.width, std::max(0.0, size.height - top - footer)));
}

void NavigationHeaderView::placeToolbar(double footer) {
    auto controller = viewController_.lock();
    if (!controller) return;
    toolbarTop_ = controller->view()->bounds().size.height - footer;
    if (auto* nav = controller->navigationController()) {
        // Pushed fully off the bottom: hidden; back in full: shown again.
        if (footer <= 0 && !nav->isToolbarHidden()) nav->setToolbarHidden(true);
        else if (footer >= controllerFooterHeight() && nav->isToolbarHidden() && !controller->toolbarItems().empty())
            nav->setToolbarHidden(false);
    }
}

void NavigationHeaderView::attachScrollView(const std::shared_ptr<pf::ui::ScrollView>& scrollView,
                                            const pf::ui::ViewPtr& containerView,
                                            const std::shared_ptr<pf::ui::ViewController>& controller) {
    scrollView_ = scrollView;
    viewController_ = controller;
    containerView_ = containerView;
    double footer = fullScreen() ? 0 : controllerFooterHeight();
    toolbarTop_ = controller ? controller->view()->bounds().size.height - footer : 0;
    layoutContainer(footer);
}

void NavigationHeaderView::adjustHeaderAndWeb(double height, double footer, bool force) {
    bool option = fullScreenOption ? fullScreenOption() : Settings::set()->webFullScreen();
    if (!force && !(option && dragStart_)) return;
    placeToolbar(footer);
    adjustHeight(height);
    layoutContainer(footer);
}

void NavigationHeaderView::scrollViewDidScroll(pf::ui::ScrollView& scrollView) {
    if (scrollView_.lock().get() != &scrollView || !shouldStrech()) return;
    const double y = scrollView.contentOffset().y, p = oldPosition_.y;
    int d = 0;
    if (y > 0 && y > p) d = 1;
    else if (y <= minimumContentHeight) d = -1;
    oldPosition_ = scrollView.contentOffset();
    if (d == 0) return;
    double height = std::clamp(frame().size.height - d, minimumContentHeight, maximumContentHeight);
    auto controller = viewController_.lock();
    double viewBottom = controller ? controller->view()->bounds().size.height : 0;
    // No bottom safe-area on the desktop: the footer is always 0 here.
    const double bottomInset = 0;
    double footer = std::clamp(viewBottom - toolbarTop_ - d, 0.0, bottomInset);
    adjustHeaderAndWeb(height, footer, false);
}

void NavigationHeaderView::scrollViewWillBeginDragging(pf::ui::ScrollView& scrollView) {
    if (scrollView_.lock().get() != &scrollView) return;
    haveFinger_ = dragStart_ = true;
    oldPosition_ = scrollView.contentOffset();
}

void NavigationHeaderView::scrollViewWillEndDragging(pf::ui::ScrollView& scrollView, pf::Point,
                                                     pf::Point targetContentOffset) {
    if (scrollView_.lock().get() != &scrollView) return;
    const double y = scrollView.contentOffset().y, t = targetContentOffset.y;
    if (y < 0) {
        resetHeaderAndToolBar(false, true, true);
    } else if (t < y && scrollView.contentSize().height > y + scrollView.frame().size.height) {
        resetHeaderAndToolBar(false, true, true);
    } else if (y > 0) {
        resetHeaderAndToolBar(true, true, false);
    }
}

void NavigationHeaderView::scrollViewDidEndDragging(pf::ui::ScrollView&, bool decelerate) {
    if (!decelerate) haveFinger_ = dragStart_ = false;
}

void NavigationHeaderView::scrollViewDidEndDecelerating(pf::ui::ScrollView&) { dragStart_ = haveFinger_ = false; }

void NavigationHeaderView::resetHeaderAndToolBar(bool collapse, bool animation, bool force,
                                                 std::function<void(bool finished)> completion) {
    double height = collapse ? minimumContentHeight : maximumContentHeight;
    double footer = collapse ? 0 : controllerFooterHeight();
    if (animation) {
        auto self = std::static_pointer_cast<NavigationHeaderView>(shared_from_this());
        pf::ui::View::animate(kResetDuration, [self, height, footer, force] {
            self->adjustHeaderAndWeb(height, footer, force);
        }, std::move(completion));
    } else {
        adjustHeaderAndWeb(height, footer, force);
        if (completion) completion(true);
    }
}

void NavigationHeaderView::tapHandle() {
    if (enableTapHandle() && !dragStart_ && !haveFinger_ && frame().size.height < maximumContentHeight) {
        resetHeaderAndToolBar(false, true, true);
    }
}

}  // namespace lunvex::ui
