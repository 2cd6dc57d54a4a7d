#pragma once
// RBSFooter: the load-more footer of paged lists. Besides pull-up-and-release
// to load more, pulling well past the loading point fades the list out and
// masks the window with one line of text; releasing while the mask is ready
// runs the other action (mask state 3), then the list fades back in. Each
// footer keeps its own fade counter. RBSTextFooter adds a sub-label whose text
// a block gives at every state change. Main thread only; the footer is driven
// by the scrolled window's edge signals.
#include <functional>
#include <memory>
#include <string>

namespace lunvex::ui {

enum class RBRefreshState { Idle, Pulling, Refreshing, NoMoreData };

class RBSFooter : public std::enable_shared_from_this<RBSFooter> {
public:
    virtual ~RBSFooter();
    // 0 no mask, 1 following the pull, 2 ready, 3 doing.
    long maskState() const { return maskState_; }
    void setMaskState(long state);
    RBRefreshState state() const { return state_; }
    virtual void setState(RBRefreshState state);
    void setPullingPercent(double percent);
    // Release: picks the mask state, then runs the refreshing action.
    void executeRefreshingCallback();
    // The footer leaves its window.
    void willMoveToWindow(bool hasWindow);

    bool enableMaskStateOnNoMore = false;
    bool disableMaskStateHideAnimation = false;
    std::function<bool(RBSFooter&)> shouldWillStartMaskState;
    std::function<std::string(RBSFooter&)> maskStateStartDesc;
    std::function<bool(RBSFooter&)> shouldDidLoadingMaskState;
    std::function<std::string(RBSFooter&)> maskStateDoingDesc;
    std::function<std::string(RBSFooter&)> maskStateEndDesc;
    std::function<void(RBSFooter&)> didEndMaskState;
    std::function<void(RBSFooter&)> refreshingAction;
    double maskPullBase() const { return maskPullBase_; }
    double pullingPercent() const { return pullingPercent_; }

    // What the window shows (the GTK overlay reads these).
    bool hasMask() const { return maskShown_; }
    const std::string& maskText() const { return maskText_; }
    double maskBackgroundAlpha() const { return maskBackgroundAlpha_; }
    bool backdropShown() const { return backdropShown_; }
    double backdropAlpha() const { return backdropAlpha_; }
    double scrollViewAlpha() const { return scrollViewAlpha_; }
    // This footer's fade-back counter (rests at 0).
    float fadeCounter() const { return fadeCounter_; }
    static constexpr double kFadeStep = 0.1;

    void doBackgroundColorAnimation(std::function<void()> completion);

private:
    void removeMask();
    long maskState_ = 0;
    RBRefreshState state_ = RBRefreshState::Idle;
    double maskPullBase_ = 0;
    double pullingPercent_ = 0;
    bool maskShown_ = false;
    std::string maskText_;
    double maskBackgroundAlpha_ = 1;
    bool backdropShown_ = false;
    double backdropAlpha_ = 0;
    double scrollViewAlpha_ = 1;
    float fadeCounter_ = 0;
};

class RBSTextFooter : public RBSFooter {
public:
    std::function<std::string(RBSTextFooter&)> subLabelTextBlock;
    const std::string& subLabelText() const { return subLabelText_; }
    void setState(RBRefreshState state) override;

private:
    std::string subLabelText_;
};

}  // namespace lunvex::ui
