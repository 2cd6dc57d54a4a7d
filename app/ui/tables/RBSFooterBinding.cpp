#include "app/ui/tables/RBSFooterBinding.h"

#include "ui/FrameClock.h"

namespace lunvex::ui {

std::shared_ptr<RBSFooterBinding> RBSFooterBinding::attach(const std::shared_ptr<RBSFooter>& footer,
                                                           const std::shared_ptr<pf::ui::ScrollView>& list) {
    auto binding = std::make_shared<RBSFooterBinding>();
    binding->footer_ = footer;
    binding->list_ = list;
    if (list) {
        std::weak_ptr<RBSFooterBinding> weak = binding;
        list->setEdgeHandler([weak](pf::ui::ScrollView&, pf::ui::ScrollEdge edge, bool overshot) {
            auto self = weak.lock();
            if (!self || edge != pf::ui::ScrollEdge::Bottom) return;
            if (overshot) {
                self->overshot();
            } else {
                self->bottomReached();
            }
        });
    }
    return binding;
}

RBSFooterBinding::~RBSFooterBinding() {
    auto& clock = pf::ui::FrameClock::shared();
    if (releaseTimer_) clock.remove(releaseTimer_);
    if (maskTick_) clock.remove(maskTick_);
}

void RBSFooterBinding::detach() {
    if (auto list = list_.lock()) list->setEdgeHandler({});
    if (mask_) mask_->removeFromSuperview();
}

void RBSFooterBinding::bottomReached() {
    auto footer = footer_.lock();
    if (!footer || footer->state() != RBRefreshState::Idle) return;
    footer->setPullingPercent(1);
    footer->setState(RBRefreshState::Pulling);
    armRelease();
}

void RBSFooterBinding::overshot() {
    auto footer = footer_.lock();
    if (!footer) return;
    if (footer->state() == RBRefreshState::Idle) {
        bottomReached();
        return;
    }
    if (footer->state() != RBRefreshState::Pulling) return;
    footer->setPullingPercent(footer->pullingPercent() + kOvershootStep);
    syncMask();
    armRelease();
}

void RBSFooterBinding::armRelease() {
    auto& clock = pf::ui::FrameClock::shared();
    if (releaseTimer_) clock.remove(releaseTimer_);
    std::weak_ptr<RBSFooterBinding> weak = weak_from_this();
    releaseTimer_ = clock.after(kReleaseDelay, [weak] {
        if (auto self = weak.lock()) {
            self->releaseTimer_ = 0;
            self->released();
        }
    });
}

void RBSFooterBinding::released() {
    auto footer = footer_.lock();
    if (!footer || footer->state() != RBRefreshState::Pulling) return;
    footer->setState(RBRefreshState::Refreshing);
    footer->executeRefreshingCallback();
    syncMask();
    watchMask();
}

const std::shared_ptr<pf::ui::Label>& RBSFooterBinding::maskView() {
    if (!mask_) {
        mask_ = std::make_shared<pf::ui::Label>();
        mask_->setTextAlignment(pf::ui::TextAlignment::Center);
        mask_->addStyleClass("rbsfooter-mask");
        mask_->setHidden(true);
    }
    auto list = list_.lock();
    if (list && list->superview() && mask_->superview() != list->superview()) {
        list->superview()->addSubview(mask_);
    }
    return mask_;
}

void RBSFooterBinding::syncMask() {
    auto footer = footer_.lock();
    auto list = list_.lock();
    if (!footer || !list) return;
    auto& mask = maskView();
    mask->setHidden(!footer->hasMask());
    if (footer->hasMask()) {
        mask->setFrame(list->frame());
        mask->setText(footer->maskText());
        mask->setBackgroundColor(pf::graphics::Color::grey(0.5, footer->maskBackgroundAlpha()));
    }
    list->setAlpha(footer->scrollViewAlpha());
}

void RBSFooterBinding::watchMask() {
    // The footer fades its mask out on its own clock: follow it until it is gone.
    auto footer = footer_.lock();
    if (maskTick_ || !footer || !footer->hasMask()) return;
    std::weak_ptr<RBSFooterBinding> weak = weak_from_this();
    maskTick_ = pf::ui::FrameClock::shared().addTick([weak](double) {
        auto self = weak.lock();
        if (!self) return;
        self->syncMask();
        auto footer = self->footer_.lock();
        if (!footer || !footer->hasMask()) {
            pf::ui::FrameClock::shared().remove(self->maskTick_);
            self->maskTick_ = 0;
        }
    });
}

}  // namespace lunvex::ui
