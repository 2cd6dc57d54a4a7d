#include "app/ui/framework/header/NavigationHeaderView.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "app/settings/Settings.h"
#include "ui/Controls.h"

namespace lunvex::ui {

namespace navigation_header_detail {

std::optional<pf::graphics::Color> themeColor(const pf::ColorPtr& c) {
    if (!c) return std::nullopt;
    return pf::graphics::Color::rgb(c->red, c->green, c->blue, c->alpha);
}

// One counter for every header of the process: the first item gets tag 2.
long nextItemTag() {
    static std::atomic<long> counter{1};
    return ++counter;
}

}  // namespace navigation_header_detail

std::shared_ptr<NavigationHeaderView> NavigationHeaderView::create(pf::Rect frame) {
    auto header = std::make_shared<NavigationHeaderView>(frame);
    header->build();
    return header;
}

void NavigationHeaderView::build() {
    addStyleClass("NavigationHeaderView");
    content_ = std::make_shared<pf::ui::View>(bounds());
    content_->setTag(7888);
    addSubview(content_);
    titleLabel_ = std::make_shared<pf::ui::Label>();
    titleLabel_->setTextAlignment(pf::ui::TextAlignment::Center);
    titleLabel_->addStyleClass("NavigationHeaderTitle");
    content_->addSubview(titleLabel_);
    line_ = std::make_shared<pf::ui::View>(pf::Rect{{0, frame().size.height - 1}, {frame().size.width, 1}});
    line_->setTag(1004);
    line_->addStyleClass("NavigationHeaderLine");
    addSubview(line_);
    updateBackground();
}

pf::Size NavigationHeaderView::itemSize(bool fitButton, pf::Size fitted, double currentHeight) {
    const double bound = kNavNormalHeight - 4;
    double height = std::clamp(currentHeight, 28.0, bound);
    if (!fitButton) return {28, height};
    if (fitted.width <= 28) return {28, height};
    if (fitted.width <= 42) return {42, 42};
    return {fitted.width, fitted.height < 42 ? fitted.height : 1.5 * fitted.width};
}

void NavigationHeaderView::updateBackground() {
    auto settings = Settings::set();
    content_->setBackgroundColor(navigation_header_detail::themeColor(settings->navigationColor()));
    line_->setBackgroundColor(navigation_header_detail::themeColor(settings->webNavBottomLineColor()));
    titleLabel_->setTextColor(lightContent ? std::optional(pf::graphics::Color::white())
                                           : navigation_header_detail::themeColor(settings->foregroundColor()));
}

void NavigationHeaderView::setTitle(std::string title) { titleLabel_->setText(std::move(title)); }

void NavigationHeaderView::addLeftView(const pf::ui::ViewPtr& view, std::function<void(pf::ui::View&)> click) {
    view->setTag(navigation_header_detail::nextItemTag());
    if (click) callbacks_.emplace_back(view->tag(), std::move(click));
    left_.push_back(view);
    content_->addSubview(view);
    setNeedsLayout();
}

void NavigationHeaderView::addRightView(const pf::ui::ViewPtr& view, std::function<void(pf::ui::View&)> click) {
    view->setTag(navigation_header_detail::nextItemTag());
    if (click) callbacks_.emplace_back(view->tag(), std::move(click));
    right_.push_back(view);
    content_->addSubview(view);
    setNeedsLayout();
}

void NavigationHeaderView::removeLeftView(const pf::ui::ViewPtr& view) {
    std::erase(left_, view);
    std::erase_if(callbacks_, [&](const auto& c) { return view && c.first == view->tag(); });
    if (view) view->removeFromSuperview();
    setNeedsLayout();
}

void NavigationHeaderView::removeRightView(const pf::ui::ViewPtr& view) {
    std::erase(right_, view);
    std::erase_if(callbacks_, [&](const auto& c) { return view && c.first == view->tag(); });
    if (view) view->removeFromSuperview();
    setNeedsLayout();
}

pf::Size NavigationHeaderView::sizeFor(pf::ui::View& item, bool fit) const {
    bool button = dynamic_cast<pf::ui::Button*>(&item) != nullptr;
    pf::Size fitted = button && fit ? item.sizeThatFits({0, kNavNormalHeight - 4}) : pf::Size{0, 0};
    auto size = itemSize(button && fit, fitted, item.frame().size.height);
    size.height *= factor_;
    return size;
}

void NavigationHeaderView::innerReLayoutView() {
    content_->setFrame(bounds());
    line_->setFrame({{0, frame().size.height - 1}, {frame().size.width, 1}});
    double spacing = rightViewsSpacing > 1 ? rightViewsSpacing : 5;
    double midY = content_->frame().size.height / 2;
    double x = 8;
    for (auto& item : left_) {
        auto s = sizeFor(*item, shouldSizeToFitLeftButton());
        item->setFrame({{x, midY - s.height / 2}, s});
        x += spacing + s.width;
        item->setAlpha(itemAlpha(factor_));
    }
    double r = content_->frame().size.width - 8;
    for (auto& item : right_) {
        auto s = sizeFor(*item, shouldSizeToFitRightButton());
        item->setFrame({{r - s.width, midY - s.height / 2}, s});
        r -= spacing + s.width;
        item->setAlpha(itemAlpha(factor_));
    }
    double w = std::max(0.0, r - x), h = std::max(0.0, content_->frame().size.height - 4);
    titleLabel_->setFrame({{(content_->frame().size.width - w) / 2, midY - h / 2}, {w, h}});
}

void NavigationHeaderView::adjustHeight(double height) {
    if (frame().size.height != height) setFrame({frame().origin, {frame().size.width, height}});
    factor_ = maximumContentHeight > 0 ? height / maximumContentHeight : 1;
    didChangeStretchFactor(factor_);
}

void NavigationHeaderView::didChangeStretchFactor(double factor) {
    pf::ui::Layer layer = titleLabel_->layer();
    layer.transform[0] = factor;
    layer.transform[3] = factor;
    titleLabel_->setLayer(layer);
    for (auto* row : {&left_, &right_})
        for (auto& item : *row) item->setAlpha(itemAlpha(factor));
}

}  // namespace lunvex::ui
