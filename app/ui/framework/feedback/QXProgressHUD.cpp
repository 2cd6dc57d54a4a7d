#include "app/ui/framework/feedback/QXProgressHUD.h"

#include <algorithm>

#include "corvik/QXDispatch.h"
#include "ui/MainThread.h"

namespace lunvex::ui {

QXProgressHUD::QXProgressHUD(pf::Rect frame) : pf::ui::View(frame) {}

// Subviews join once the overlay is owned (a view adds itself by its shared pointer).
void QXProgressHUD::build() {
    addStyleClass("QXProgressHUD");
    bezel_ = std::make_shared<pf::ui::View>(pf::Rect{{0, 0}, {100, 100}});
    bezel_->addStyleClass("QXProgressHUDBezel");
    label_ = std::make_shared<pf::ui::Label>();
    label_->setNumberOfLines(0);
    details_ = std::make_shared<pf::ui::Label>();
    details_->setNumberOfLines(0);
    details_->setFont(pf::graphics::Font::systemFont(12));
    button_ = std::make_shared<pf::ui::Button>();
    button_->setHidden(true);
    spinner_ = std::make_shared<pf::ui::ActivityIndicator>(pf::Rect{{0, 0}, {37, 37}});
    bar_ = std::make_shared<pf::ui::ProgressView>(pf::Rect{{0, 0}, {120, 4}});
    addSubview(bezel_);
    for (const pf::ui::ViewPtr& v : {pf::ui::ViewPtr(spinner_), pf::ui::ViewPtr(bar_), pf::ui::ViewPtr(label_),
                                     pf::ui::ViewPtr(details_), pf::ui::ViewPtr(button_)})
        bezel_->addSubview(v);
    setMode(QXProgressHUDMode::Indeterminate);
}

QXProgressHUD::~QXProgressHUD() = default;

std::shared_ptr<QXProgressHUD> QXProgressHUD::make(const pf::ui::ViewPtr& host) {
    auto hud = std::make_shared<QXProgressHUD>(host ? host->bounds() : pf::Rect{});
    hud->build();
    return hud;
}

std::shared_ptr<QXProgressHUD> QXProgressHUD::forView(const pf::ui::View* host) {
    if (!host) return nullptr;
    const auto& subs = host->subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        auto hud = std::dynamic_pointer_cast<QXProgressHUD>(*it);
        if (hud && !hud->finished_) return hud;
    }
    return nullptr;
}

void QXProgressHUD::setMode(QXProgressHUDMode mode) {
    mode_ = mode;
    spinner_->setHidden(mode != QXProgressHUDMode::Indeterminate);
    if (mode == QXProgressHUDMode::Indeterminate) spinner_->startAnimating(); else spinner_->stopAnimating();
    bar_->setHidden(mode != QXProgressHUDMode::Determinate);
    if (customView_) customView_->setHidden(mode != QXProgressHUDMode::CustomView);
    setNeedsLayout();
}

void QXProgressHUD::setLabelText(std::string text) {
    label_->setText(std::move(text));
    setNeedsLayout();
}

void QXProgressHUD::setDetailsLabelText(std::string text) {
    details_->setText(std::move(text));
    setNeedsLayout();
}

void QXProgressHUD::setProgress(float progress) {
    progress_ = progress;
    bar_->setProgress(progress);
}

void QXProgressHUD::setCustomView(pf::ui::ViewPtr view) {
    if (customView_) customView_->removeFromSuperview();
    customView_ = std::move(view);
    if (customView_) {
        bezel_->addSubview(customView_);
        customView_->setHidden(mode_ != QXProgressHUDMode::CustomView);
    }
    setNeedsLayout();
}

void QXProgressHUD::layoutSubviews() {
    const double margin = 20;
    double maxW = std::max(0.0, frame().size.width - 2 * margin);
    pf::Size text = label_->text().empty() ? pf::Size{0, 0} : label_->sizeThatFits({std::max(0.0, maxW - 2 * margin), 1e6});
    pf::Size detail =
        details_->text().empty() ? pf::Size{0, 0} : details_->sizeThatFits({std::max(0.0, maxW - 2 * margin), 1e6});
    const double detailGap = detail.height > 0 && text.height > 0 ? 4 : 0;
    pf::ui::View* indicator = nullptr;
    if (mode_ == QXProgressHUDMode::Indeterminate) indicator = spinner_.get();
    else if (mode_ == QXProgressHUDMode::Determinate) indicator = bar_.get();
    else if (mode_ == QXProgressHUDMode::CustomView && customView_) indicator = customView_.get();
    pf::Size ind = indicator ? indicator->frame().size : pf::Size{0, 0};
    double gap = indicator && text.width > 0 ? 8 : 0;
    double w = std::max({ind.width, text.width, detail.width}) + 2 * margin;
    double h = ind.height + gap + text.height + detailGap + detail.height + 2 * margin;
    if (!button_->isHidden()) h += 36;
    w = std::max(w, minSize.width);
    h = std::max(h, minSize.height);
    if (square) w = h = std::max(w, h);
    w = std::min(w, frame().size.width);
    double cx = frame().size.width / 2 + offset.x, cy = frame().size.height / 2 + offset.y;
    // The largest offset puts the bezel at the bottom edge.
    double maxY = frame().size.height - h / 2 - margin;
    cy = std::min(cy, std::max(h / 2, maxY));
    bezel_->setFrame({{cx - w / 2, cy - h / 2}, {w, h}});
    double y = margin;
    if (indicator) {
        indicator->setFrame({{(w - ind.width) / 2, y}, ind});
        y += ind.height + gap;
    }
    label_->setFrame({{(w - text.width) / 2, y}, text});
    details_->setFrame({{(w - detail.width) / 2, y + text.height + detailGap}, detail});
    button_->setFrame({{margin, h - margin - 28}, {w - 2 * margin, 28}});
}

void QXProgressHUD::showAnimated(bool animated) {
    finished_ = false;
    setNeedsLayout();
    layoutIfNeeded();
    if (!animated) {
        setAlpha(1);
        return;
    }
    setAlpha(0);
    pf::ui::View::animate(0.2, [this] { setAlpha(1); });
}

void QXProgressHUD::hideAnimated(bool animated) {
    if (finished_) return;
    ++hideGeneration_;
    finished_ = true;
    if (!animated) return done();
    std::weak_ptr<QXProgressHUD> weak = pf::ui::sharedFrom(this);
    pf::ui::View::animate(0.2, [this] { setAlpha(0); }, [weak](bool) {
        if (auto self = weak.lock()) self->done();
    });
}

void QXProgressHUD::hideAnimated(bool animated, double afterDelay) {
    auto generation = ++hideGeneration_;
    std::weak_ptr<QXProgressHUD> weak = pf::ui::sharedFrom(this);
    corvik::QXDispatch::ASYN_After(std::max(0.0, afterDelay), [weak, animated, generation] {
        auto self = weak.lock();
        if (self && self->hideGeneration_ == generation) self->hideAnimated(animated);
    });
}

void QXProgressHUD::done() {
    auto keep = pf::ui::sharedFrom(this);
    spinner_->stopAnimating();
    if (removeFromSuperViewOnHide) removeFromSuperview();
    auto completion = std::move(completionBlock);
    completionBlock = nullptr;
    if (completion) completion();
    associated.reset();
}

}  // namespace lunvex::ui
