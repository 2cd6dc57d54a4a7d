#include "app/ui/framework/search/RBSearchController.h"

#include "YWKit/UI/Category/NSObject+BarMetrics.h"
#include "YWKit/UI/Category/UIImage+Effects.h"
#include "YWKit/UI/Category/UIImage+Encoding.h"
#include "app/settings/Settings.h"
#include "app/ui/common/theme/CKUtils.h"
#include "foundation/log/Log.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

RBSearchController::RBSearchController(std::shared_ptr<RBSearchResultsController> results, long position)
    : results_(std::move(results)), position_(position) {
    bar_ = std::make_shared<pf::ui::SearchBar>(pf::Rect{{0, 0}, {320, 44}});
    bar_->addStyleClass("RBSearchBar");
}

namespace search_controller_detail {

std::optional<pf::graphics::Color> themeColor(const pf::ColorPtr& c) {
    if (!c) return std::nullopt;
    return pf::graphics::Color::rgb(c->red, c->green, c->blue, c->alpha);
}

}  // namespace search_controller_detail

const std::shared_ptr<pf::ui::TableView>& RBSearchResultsController::tableView() {
    if (!table_) table_ = std::make_shared<pf::ui::TableView>(pf::Rect{}, pf::ui::TableViewStyle::Plain);
    return table_;
}

void RBSearchController::updateBackground(pf::ui::ViewController& host) {
    using search_controller_detail::themeColor;
    const bool translucent = searchBarTranslucent.value_or(false);
    auto barColor = searchBarTintColor ? searchBarTintColor
                                       : themeColor(translucent ? CKUtils::AA_SearchBarTranslucentTintColor()
                                                                : CKUtils::AA_searchBarTintColor());
    pf::log::write("searchBgC:" + (barColor ? barColor->cssString() : std::string("nil")));
    barBgColor_ = barColor;
    auto size = bar_->frame().size;
    barBg_ = barColor && size.width > 0 && size.height > 0
                 ? std::optional<pf::graphics::Image>(yw::YWImageWithColor(*barColor, size))
                 : std::nullopt;
    auto appearance = bar_->barAppearance();
    appearance.tintColor = themeColor(CKUtils::AA_searchTintColor());
    appearance.barTintColor = barColor;
    appearance.backgroundImage = barBg_;
    bar_->setBarAppearance(appearance);
    setSearchBarTextFieldBackgroundColor(themeColor(translucent ? CKUtils::AA_searchBarTextFieldTranslucentBackgroundColor()
                                                                : CKUtils::AA_searchBarTextFieldBackgroundColor()));
    bar_->setPlaceholderColor(themeColor(CKUtils::AA_searchBarPlaceHolderColor()));
    results_->updateBackground(host);
    if (auto settings = Settings::set()) keyboardAppearance_ = settings->keyboardAppearance();
    updateSearchBarCancelButtonTintColor();
    coverTakesBarColor();
}

void RBSearchController::updateSearchBarBackgroundImage() {
    if (!barBg_) return;
    auto appearance = bar_->barAppearance();
    appearance.backgroundImage = barBg_;
    appearance.barTintColor = barBgColor_;
    bar_->setBarAppearance(appearance);
}

void RBSearchController::setSearchBarTextFieldBackgroundColor(std::optional<pf::graphics::Color> color) {
    const double width = isViewLoaded() ? view()->bounds().size.width : bar_->frame().size.width;
    if (width <= 0) return;
    const pf::Size size{width, 34};
    auto fill = yw::YWImageWithColor(color.value_or(pf::graphics::Color::rgb(1, 1, 1)), size);
    fieldBg_ = yw::createRoundedRectImage(fill, size, 12);
}

const std::shared_ptr<RBSearchBarMSView>& RBSearchController::statusCover() {
    if (!statusCover_) {
        const auto status = _StatusBarFrame();
        const double width = isViewLoaded() ? view()->bounds().size.width : 0;
        statusCover_ = std::make_shared<RBSearchBarMSView>(pf::Rect{status.origin, {width, kStatusCoverHeight}});
        statusCover_->setUserInteractionEnabled(false);
        statusCover_->setBackgroundColor(pf::graphics::Color::clear());
    }
    return statusCover_;
}

pf::Rect RBSearchController::_StatusBarFrame() const { return yw::windowStatusBarFrame().value_or(pf::Rect{}); }

pf::ui::StatusBarStyle RBSearchController::preferredStatusBarStyle() const {
    auto settings = Settings::set();
    return settings && settings->preferredStatusBarStyle() == 1 ? pf::ui::StatusBarStyle::LightContent
                                                                : pf::ui::StatusBarStyle::DarkContent;
}

void RBSearchController::coverTakesBarColor() {
    auto color = bar_->barAppearance().barTintColor;
    statusCover()->setBackgroundColor(color.value_or(pf::graphics::Color::clear()));
}

void RBSearchController::loadView() {
    pf::ui::ViewController::loadView();
    view()->addStyleClass(customCasClass().value_or("bgView"));
}

void RBSearchController::viewWillAppear(bool animated) {
    pf::ui::ViewController::viewWillAppear(animated);
    coverTakesBarColor();
}

void RBSearchController::viewDidAppear(bool animated) {
    pf::ui::ViewController::viewDidAppear(animated);
    coverTakesBarColor();
    // The cover stays on top of the view's other parts.
    if (auto cover = statusCover(); cover->superview() == view()) {
        cover->removeFromSuperview();
        view()->addSubview(cover);
    }
}

void RBSearchController::viewDidLayoutSubviews() {
    pf::ui::ViewController::viewDidLayoutSubviews();
    // Pinned to the top, left and right of the view, 36 high.
    if (statusCover_ && isViewLoaded())
        statusCover_->setFrame(pf::Rect{{0, _StatusBarFrame().origin.y}, {view()->bounds().size.width, kStatusCoverHeight}});
}

void RBSearchController::svWillAppear() {
    results_->svWillAppear();
    if (!active_ || !barBgColor_) return;
    auto appearance = bar_->barAppearance();
    appearance.barTintColor = barBgColor_;
    bar_->setBarAppearance(appearance);
}

void RBSearchController::svDidAppear() { results_->svDidAppear(); }

bool RBSearchController::hideKeyboard() {
    if (!bar_->isFirstResponder()) return false;
    return bar_->resignFirstResponder();
}

bool RBSearchController::dragResultTableViewAutoHideKeyBoard() {
    if (!active_ || bar_->text().empty()) return false;
    return hideKeyboard();
}

void RBSearchController::viewDidLoad() {
    if (auto bg = view()->backgroundColor(); bg && bg->alpha() > 0) view()->setBackgroundColor(pf::graphics::Color::clear());
    pf::ui::ViewController::viewDidLoad();
    activeCount_ = 0;
    auto cover = statusCover();
    cover->setBackgroundColor(pf::graphics::Color::clear());
    cover->setFrame(pf::Rect{{0, _StatusBarFrame().origin.y}, {view()->bounds().size.width, kStatusCoverHeight}});
    view()->addSubview(cover);
}

void RBSearchController::setActive(bool active) {
    if (active && canActiveBlock && !canActiveBlock(*this)) return;
    if (active == active_) return;
    if (active) {
        presentSteps();
        ++activeCount_;
    } else {
        dismissSteps();
    }
}

pf::ui::ViewController* RBSearchController::parentContentVC() {
    auto d = rb_Delegate.lock();
    return d ? d->RB_searchControllerParent(*this) : nullptr;
}

void RBSearchController::presentSteps() {
    state_ = RBSearchBarState::Requested;
    auto* parent = parentContentVC();
    auto* nav = parent ? parent->navigationController() : nullptr;
    showBeforeNav_ = !parent ? 0 : (nav && nav->isNavigationBarHidden()) ? 2 : 1;
    auto d = rb_Delegate.lock();
    state_ = RBSearchBarState::WillPresent;
    if (d) d->RB_willPresentSearchController(*this);
    active_ = true;
    state_ = RBSearchBarState::Presented;
    if (d) d->RB_didPresentSearchController(*this);
}

void RBSearchController::dismissSteps() {
    auto d = rb_Delegate.lock();
    state_ = RBSearchBarState::WillDismiss;
    if (d) d->RB_willDismissSearchController(*this);
    active_ = false;
    state_ = RBSearchBarState::Dismissed;
    if (hidesNavigationBarDuringPresentation && showBeforeNav_ == 1) {
        auto* parent = parentContentVC();
        if (auto* nav = parent ? parent->navigationController() : nullptr; nav && nav->isNavigationBarHidden())
            nav->setNavigationBarHidden(false, false);
    }
    if (d) d->RB_didDismissSearchController(*this);
}

void RBSearchController::hideAndClean() {
    results_->safeClean();
    setActive(false);
}

void RBSearchController::startUse() {
    if (!bar_->isEnabled()) bar_->setEnabled(true);
    focusEnable_ = true;
}

void RBSearchController::StopUse() {
    if (bar_->isEnabled()) bar_->setEnabled(false);
    focusEnable_ = false;
}

void RBSearchController::searchText(const std::string& text) {
    if (!active_) setActive(true);
    bar_->setText(text);
    if (auto d = rb_Delegate.lock()) d->RB_updateSearchResultsForSearchController(*this);
}

}  // namespace lunvex::ui
