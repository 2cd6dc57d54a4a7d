#include "app/ui/tables/RBSFooter.h"

#include "corvik/QXDispatch.h"

namespace lunvex::ui {

RBSFooter::~RBSFooter() {
    // A footer that goes leaves no mask behind.
    disableMaskStateHideAnimation = true;
    if (maskState_ != 0) {
        maskState_ = 0;
        maskShown_ = false;
        backdropShown_ = false;
    }
}

void RBSFooter::setState(RBRefreshState state) {
    if (state == state_) return;
    state_ = state;
    if (state == RBRefreshState::Pulling) maskPullBase_ = pullingPercent_;
    if (state == RBRefreshState::Idle) setMaskState(0);
    if (state == RBRefreshState::NoMoreData && !enableMaskStateOnNoMore) setMaskState(0);
}

void RBSFooter::setPullingPercent(double percent) {
    pullingPercent_ = percent;
    double t = 1.2 * maskPullBase_;
    if (percent < t || state_ == RBRefreshState::Idle || t <= 0) return;
    if (state_ == RBRefreshState::NoMoreData && !enableMaskStateOnNoMore) return;
    if (maskState_ == 0 && shouldWillStartMaskState && shouldWillStartMaskState(*this)) setMaskState(1);
    if (maskState_ == 0) return;
    double x = (percent - t) / (1.5 * maskPullBase_);
    if (x > 0.5) {
        setMaskState(2);
        maskBackgroundAlpha_ = 0;
        scrollViewAlpha_ = 0;
        backdropAlpha_ = 1;
    } else {
        double e = 1 - x;
        maskText_.clear();
        setMaskState(1);
        maskBackgroundAlpha_ = e;
        double a = e > 0.8 ? 1 : e;
        scrollViewAlpha_ = a;
        backdropAlpha_ = 1 - a;
    }
}

void RBSFooter::executeRefreshingCallback() {
    if (maskState_ == 2) {
        setMaskState(shouldDidLoadingMaskState && shouldDidLoadingMaskState(*this) ? 3 : 1);
    } else {
        setMaskState(0);
    }
    if (refreshingAction) refreshingAction(*this);
}

void RBSFooter::willMoveToWindow(bool hasWindow) {
    if (!hasWindow) setMaskState(0);
}

void RBSFooter::setMaskState(long state) {
    if (state == maskState_) return;
    long previous = maskState_;
    maskState_ = state;
    if (state == 0) {
        if (previous == 3 && !disableMaskStateHideAnimation) {
            if (maskStateEndDesc) {
                maskText_ = maskStateEndDesc(*this);
                backdropShown_ = true;
            }
            std::weak_ptr<RBSFooter> weak = weak_from_this();
            doBackgroundColorAnimation([weak] {
                if (auto footer = weak.lock()) footer->removeMask();
            });
        } else {
            removeMask();
        }
        return;
    }
    if (!maskShown_) {
        maskShown_ = true;
        maskBackgroundAlpha_ = 1;
    }
    if (state == 1) {
        backdropShown_ = false;
        return;
    }
    auto& describe = state == 2 ? maskStateStartDesc : maskStateDoingDesc;
    if (describe) {
        maskText_ = describe(*this);
        backdropShown_ = true;
    }
}

void RBSFooter::doBackgroundColorAnimation(std::function<void()> completion) {
    if (fadeCounter_ > 1) {
        fadeCounter_ = 0;
        if (completion) completion();
        return;
    }
    backdropShown_ = false;
    maskBackgroundAlpha_ = fadeCounter_;
    scrollViewAlpha_ = fadeCounter_;
    std::weak_ptr<RBSFooter> weak = weak_from_this();
    corvik::QXDispatch::ASYN_After(kFadeStep, [weak, completion = std::move(completion)]() mutable {
        auto footer = weak.lock();
        if (!footer) return;
        footer->fadeCounter_ += 0.15f;
        footer->doBackgroundColorAnimation(std::move(completion));
    });
}

void RBSFooter::removeMask() {
    if (maskShown_) {
        backdropShown_ = false;
        maskShown_ = false;
        maskText_.clear();
    }
    if (didEndMaskState) didEndMaskState(*this);
    scrollViewAlpha_ = 1;
}

void RBSTextFooter::setState(RBRefreshState state) {
    RBSFooter::setState(state);
    if (subLabelTextBlock) subLabelText_ = subLabelTextBlock(*this);
}

}  // namespace lunvex::ui
