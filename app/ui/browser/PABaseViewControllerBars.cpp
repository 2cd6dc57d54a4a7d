// PABaseViewController: the progress bar, the header and toolbar items, the
// pop-menu links and the network reload.
#include "app/ui/browser/PABaseViewController.h"

#include "app/ui/common/theme/CKUtils.h"
#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "ui/NavigationController.h"

namespace lunvex::browser {

namespace pa_base_view_controller_bars {

constexpr double kProgressHeight = 1.0;

pf::graphics::Color mainTint() {
    auto c = CKUtils::AA_MainTintColor();
    return c ? pf::graphics::Color::rgb(c->red, c->green, c->blue, c->alpha) : pf::graphics::Color::black();
}

}  // namespace pa_base_view_controller_bars

namespace pabb = pa_base_view_controller_bars;

// ---- progress bar ---------------------------------------------------------------------

bool PABaseViewController::shouldNavigationProgressView() {
    // The screen has no navigation view of its own: only a visible navigation bar carries the bar.
    auto* nav = navigationController();
    return nav && !nav->isNavigationBarHidden();
}

void PABaseViewController::_setupNavigationProgressView() {
    if (!isViewLoaded()) return;
    bool wanted = shouldNavigationProgressView();
    if (wanted && !progressView_) {
        progressView_ = std::make_shared<ui::QXLoadingProgressView>(
            pf::makeRect(0, 0, view()->bounds().size.width, pabb::kProgressHeight));
        progressView_->setProgressColor(pabb::mainTint());
        progressView_->setHidden(true);
    } else if (!wanted && progressView_) {
        progressView_->removeFromSuperview();
        progressView_.reset();
    }
}

void PABaseViewController::resetProgressViewLayout(bool force) {
    if (!progressView_ || !isViewLoaded()) return;
    auto frame = progressView_->frame();
    if (!force && progressView_->superview()) {
        if (frame.size.height != pabb::kProgressHeight) {
            frame.size.height = pabb::kProgressHeight;
            progressView_->setFrame(frame);
        }
        return;
    }
    // The controller's view begins right under the navigation bar: the bar's
    // bottom-left corner is the view's origin.
    progressView_->setFrame(pf::makeRect(0, 0, view()->bounds().size.width, pabb::kProgressHeight));
    if (progressView_->superview() != view()) view()->addSubview(progressView_);
    view()->bringSubviewToFront(progressView_);
}

void PABaseViewController::updateNavigationProgressViewState() {
    if (progressView_ && !shouldNavigationProgressView()) {
        progressView_->removeFromSuperview();
        progressView_.reset();
    }
}

void PABaseViewController::updateNavProgress(double progress) {
    navProgress = progress;
    updateNavigationProgressViewState();
    if (!progressView_) return;
    resetProgressViewLayout(false);
    // The bar shows itself while loading and hides itself once full.
    progressView_->setProgress(progress, true);
}

void PABaseViewController::webViewUpdateProgress(QXWebKitView& host, double progress) {
    WebViewController::webViewUpdateProgress(host, progress);
    updateNavProgress(navProgress);
}

void PABaseViewController::webViewAbleUpdateProgress(QXWebKitView& host, double progress, bool timeout) {
    WebViewController::webViewAbleUpdateProgress(host, progress, timeout);
    updateNavProgress(navProgress);
}

void PABaseViewController::viewWillAppear(bool animated) {
    WebViewController::viewWillAppear(animated);
    _setupNavigationProgressView();
    reloadBottomToolBarItems();
    if (auto* nav = navigationController(); nav && nav->topViewController().get() == this) {
        nav->setToolbarHidden(toolbarItems().empty(), false);
    }
}

void PABaseViewController::viewWillLayoutSubviews() {
    WebViewController::viewWillLayoutSubviews();
    if (progressView_ && progressView_->superview() == view()) view()->bringSubviewToFront(progressView_);
}

void PABaseViewController::viewDidLayoutSubviews() {
    WebViewController::viewDidLayoutSubviews();
    if (progressView_ && progressView_->superview() == view()) resetProgressViewLayout(true);
}

void PABaseViewController::updateBackground() {
    WebViewController::updateBackground();
    if (progressView_) progressView_->setProgressColor(pabb::mainTint());
}

// ---- network --------------------------------------------------------------------------

void PABaseViewController::netStateChangedTo(long status) {
    // The source's own page again, not whatever the web view shows now.
    if (status == 1 || status == 2) reloadCurrentSource();
}

// ---- header and toolbar ---------------------------------------------------------------

void PABaseViewController::configHeaderView() {
    if (!startURLTitle) return;
    navTitle = startURLTitle;
    setTitle(*startURLTitle);
}

void PABaseViewController::headerViewBackAction() {
    if (auto* nav = navigationController()) nav->pop(true);
}

std::vector<pf::ui::BarButtonItemPtr> PABaseViewController::bottomToolBarItems() {
    return ui::defaultBottomToolBarItems(*this);
}

void PABaseViewController::reloadBottomToolBarItems() {
    if (!toolbarItems().empty()) return;
    setToolbarItems(bottomToolBarItems(), false);
}

bool PABaseViewController::toolBarActions(long tag) {
    switch (tag) {
        case ui::kQXTagPrev:
            if (!webBack()) goBackAndClean();
            return true;
        case ui::kQXTagNext:
            webNext();
            return true;
        case ui::kQXTagMenu:
            if (shouldShowPopMenu()) pushBottomPopMenu();
            return true;
        default:
            return false;
    }
}

// ---- pop menu and rule lists ----------------------------------------------------------

bool PABaseViewController::popMenuAction_GotoURL(const QXURL& url, const std::optional<std::string>& title, bool history,
                                                 const pf::Dictionary* useInfo, pf::ui::ViewController*) {
    if (cannotOpenOther) return false;
    auto opener = openWebController.lock();
    if (!opener) return false;
    return opener->pushNewWebViewController(webView().get(), url, title, std::nullopt, history, useInfo, {}, true);
}

std::vector<QXWContentRuleListPtr> PABaseViewController::customRuleListArray() const {
    if (source_ && source_->plugRuleList) return {source_->plugRuleList};
    return {};
}

}  // namespace lunvex::browser
