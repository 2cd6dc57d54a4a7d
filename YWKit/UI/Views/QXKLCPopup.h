#pragma once
// QXKLCPopup: the kit's general popup. A full-window view in the window's
// overlay layer that shows a caller's content view above everything else,
// with a mask behind it, one of 12 show and 12 dismiss animations (on
// pf::ui::Animator), placement by a layout or a centre point, an optional
// duration after which it dismisses itself, and dismissal on touches. After
// every dismissal it posts "QXKLCPopupLayoutDismissNotification" with the
// popup under "object". The desktop has no on-screen keyboard: keyboard
// avoidance is registered but never fires. Main thread only; queued work and
// running animations hold the popup until they end.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "ui/View.h"
#include "ui/Window.h"

namespace yw {

inline constexpr const char* kQXKLCPopupLayoutDismissNotification = "QXKLCPopupLayoutDismissNotification";

enum QXKLCPopupHorizontalLayout : std::int64_t {
    QXKLCPopupHorizontalLayoutCustom = 0,
    QXKLCPopupHorizontalLayoutLeft,
    QXKLCPopupHorizontalLayoutLeftOfCenter,
    QXKLCPopupHorizontalLayoutCenter,
    QXKLCPopupHorizontalLayoutRightOfCenter,
    QXKLCPopupHorizontalLayoutRight,
};
enum QXKLCPopupVerticalLayout : std::int64_t {
    QXKLCPopupVerticalLayoutCustom = 0,
    QXKLCPopupVerticalLayoutTop,
    QXKLCPopupVerticalLayoutAboveCenter,
    QXKLCPopupVerticalLayoutCenter,
    QXKLCPopupVerticalLayoutBelowCenter,
    QXKLCPopupVerticalLayoutBottom,
};
enum QXKLCPopupMaskType : std::int64_t { QXKLCPopupMaskTypeNone = 0, QXKLCPopupMaskTypeClear, QXKLCPopupMaskTypeDimmed };
enum QXKLCPopupShowType : std::int64_t {
    QXKLCPopupShowTypeNone = 0, QXKLCPopupShowTypeFadeIn, QXKLCPopupShowTypeGrowIn, QXKLCPopupShowTypeShrinkIn,
    QXKLCPopupShowTypeSlideInFromTop, QXKLCPopupShowTypeSlideInFromBottom, QXKLCPopupShowTypeSlideInFromLeft,
    QXKLCPopupShowTypeSlideInFromRight, QXKLCPopupShowTypeBounceIn, QXKLCPopupShowTypeBounceInFromTop,
    QXKLCPopupShowTypeBounceInFromBottom, QXKLCPopupShowTypeBounceInFromLeft, QXKLCPopupShowTypeBounceInFromRight,
};
enum QXKLCPopupDismissType : std::int64_t {
    QXKLCPopupDismissTypeNone = 0, QXKLCPopupDismissTypeFadeOut, QXKLCPopupDismissTypeGrowOut,
    QXKLCPopupDismissTypeShrinkOut, QXKLCPopupDismissTypeSlideOutToTop, QXKLCPopupDismissTypeSlideOutToBottom,
    QXKLCPopupDismissTypeSlideOutToLeft, QXKLCPopupDismissTypeSlideOutToRight, QXKLCPopupDismissTypeBounceOut,
    QXKLCPopupDismissTypeBounceOutToTop, QXKLCPopupDismissTypeBounceOutToBottom, QXKLCPopupDismissTypeBounceOutToLeft,
    QXKLCPopupDismissTypeBounceOutToRight,
};

// A plain C value (the exported maker returns it).
struct QXKLCPopupLayout {
    std::int64_t horizontal;
    std::int64_t vertical;
};
inline bool operator==(const QXKLCPopupLayout& a, const QXKLCPopupLayout& b) {
    return a.horizontal == b.horizontal && a.vertical == b.vertical;
}
extern "C" QXKLCPopupLayout QXKLCPopupLayoutMake(std::int64_t horizontal, std::int64_t vertical);

// The parameters of showWithParameters.
struct QXKLCPopupParameters {
    std::optional<QXKLCPopupLayout> layout;
    std::optional<double> duration;
    std::optional<pf::Point> center;
    std::weak_ptr<pf::ui::View> view;
};

class QXKLCPopup : public pf::ui::View {
public:
    using Block = std::function<void()>;
    static std::shared_ptr<QXKLCPopup> popupWithContentView(const pf::ui::ViewPtr& contentView);
    static std::shared_ptr<QXKLCPopup> popupWithContentView(const pf::ui::ViewPtr& contentView, std::int64_t showType,
                                                            std::int64_t dismissType, std::int64_t maskType,
                                                            bool dismissOnBackgroundTouch, bool dismissOnContentTouch);
    // The frame is the main screen's bounds when none is given.
    explicit QXKLCPopup(std::optional<pf::Rect> frame = std::nullopt);
    ~QXKLCPopup() override;
    std::string className() const override { return "QXKLCPopup"; }

    // Dismisses every popup of every window (of one window), not animated.
    static void dismissAllPopups();
    static void dismissAllPopupsInWindow(pf::ui::Window* window);

    void show();
    void showWithDuration(double duration);
    void showWithLayout(QXKLCPopupLayout layout);
    void showWithLayout(QXKLCPopupLayout layout, double duration);
    void showAtCenter(pf::Point center, const pf::ui::ViewPtr& view);
    void showAtCenter(pf::Point center, const pf::ui::ViewPtr& view, double duration);
    void showWithParameters(const QXKLCPopupParameters& parameters);
    void dismiss() { dismiss(true); }
    void dismiss(bool animated);

    // Hooks, in the order of a popup's life.
    virtual void willStartShowing() {}
    virtual void didFinishShowing() {}
    virtual void willStartDismissing() {}
    virtual void didFinishDismissing();
    void updateForInterfaceOrientation();

    // Keyboard avoidance (never posted on the desktop).
    void keyboardWillShow(double keyboardHeight);
    void keyboardWillHide();

    // Settings.
    pf::ui::ViewPtr contentView;
    std::int64_t showType = QXKLCPopupShowTypeShrinkIn;
    std::int64_t dismissType = QXKLCPopupDismissTypeShrinkOut;
    std::int64_t maskType = QXKLCPopupMaskTypeDimmed;
    double dimmedMaskAlpha = 0.5;
    bool shouldDismissOnBackgroundTouch = true;
    bool shouldDismissOnContentTouch = false;
    Block didFinishShowingCompletion;
    Block willStartDismissingCompletion;
    Block didFinishDismissingCompletion;
    std::weak_ptr<pf::ui::Window> inWindow;
    float verticalOffset = 0;
    float horizontalOffset = 0;

    const pf::ui::ViewPtr& containerView() const { return containerView_; }
    const pf::ui::ViewPtr& backgroundView() const { return backgroundView_; }
    bool isBeingShown() const { return isBeingShown_; }
    bool isShowing() const { return isShowing_; }
    bool isBeingDismissed() const { return isBeingDismissed_; }

    // Where the container goes for a popup of bounds size (W, H): the frame and
    // its autoresizing margins as the placement rules give them.
    static pf::Rect placement(const QXKLCPopupParameters& parameters, pf::Size popupSize, pf::Rect container,
                              float horizontalOffset, float verticalOffset, const pf::ui::View* popup);

    // Touches pass through outside the content with mask type 0.
    pf::ui::ViewPtr hitTest(pf::Point point) override;
    void layoutSubviews() override;
    // Adds the mask and the container (done by the factories and by showing).
    void ensureSubviews();

private:
    void attach();
    void finishShowing(double duration);
    void finishDismissing();
    void handleTap(pf::Point location);

    pf::ui::ViewPtr containerView_;
    pf::ui::ViewPtr backgroundView_;
    bool isBeingShown_ = false;
    bool isShowing_ = false;
    bool isBeingDismissed_ = false;
    std::uint64_t dismissTimer_ = 0;
    std::uint64_t keyboardShowToken_ = 0;
    std::uint64_t keyboardHideToken_ = 0;
};

// Popup extensions of every view.
bool qx_forEachPopupDoBlock(pf::ui::View& view, const std::function<void(QXKLCPopup&)>& block);
bool qx_dismissPresentingPopup(pf::ui::View& view);
bool qx_dismissPresentingPopup(pf::ui::View& view, bool animated);

}  // namespace yw
