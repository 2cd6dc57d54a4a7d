#pragma once
// MPHorizontalTipsView: a short-lived horizontal message bar (one or two
// lines, optionally a button on its right) shown in a kit popup near the
// top, in the centre or at the bottom of the window for a second or two,
// faded in and out. Each call builds a new bar; bars never replace each
// other. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "YWKit/UI/Views/QXKLCPopup.h"
#include "foundation/geometry/Geometry.h"
#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace lunvex::ui {

// The size rule of the bar for a measured message: W = width - 2 x margin;
// taller than 30: any number of lines and H + (measured - label height + 8);
// else one line and the bar narrowed by what the label does not need
// (measured width + 8, at least 60 in mode 0).
struct MPTipsLayout {
    pf::Size size;
    int numberOfLines = 1;
    double labelWidth = 0;
};
MPTipsLayout mpTipsLayout(long mode, double inViewWidth, double horizontalMargin, double barHeight,
                          double labelWidth, double labelHeight, pf::Size measured);
// The popup's vertical layout code: 2 to 5 as given, anything else 1 (top edge).
long mpTipsPosition(long position);

class MPHorizontalTipsView : public pf::ui::View {
public:
    using ButtonBlock = std::function<void(pf::ui::Button&)>;
    using ActionBlock = std::function<bool(pf::ui::Button&)>;
    using PopupBlock = std::function<void(yw::QXKLCPopup&)>;

    // A bar with its parts (use this: the parts are added once the bar is owned).
    static std::shared_ptr<MPHorizontalTipsView> create();
    explicit MPHorizontalTipsView(pf::Rect frame = pf::makeRect(0, 0, 320, kBarHeight));
    std::string className() const override { return "MPHorizontalTipsView"; }
    // The bar's own sizes (what the nib held on the other platform).
    static constexpr double kBarHeight = 40;
    static constexpr double kInset = 12;
    static constexpr double kButtonWidth = 64;

    std::shared_ptr<pf::ui::Label> textLabel, leftLabel;
    std::shared_ptr<pf::ui::Button> rightButton;
    std::int64_t mode = 0;
    void layoutSubviews() override;
    // The button's action: the popup's content-dismiss decision.
    void rightAction();
    std::function<void(MPHorizontalTipsView&)> MPPDissmCallBack;
    std::weak_ptr<yw::QXKLCPopup> popup;

    static std::shared_ptr<MPHorizontalTipsView> MPPMessage(
        const std::string& message, long mode, long postion, bool haveCorner, const std::string& rightButton,
        ButtonBlock rightButtonConfig, ActionBlock rightButtonAction, double showTime, double verticalOffset,
        double horizontalMargin, double inViewWidth, bool dismissOnBackgroundTouch, bool dismissOnContentTouch,
        PopupBlock configPopupView);

    static std::shared_ptr<MPHorizontalTipsView> MPPTopDelayMessage(const std::string& text, double inViewWidth,
                                                                    double showTime);
    static std::shared_ptr<MPHorizontalTipsView> MPPTopDelayMessage(const std::string& text, double inViewWidth);
    static std::shared_ptr<MPHorizontalTipsView> MPPCenterDelayMessage(const std::string& text, double inViewWidth);
    static std::shared_ptr<MPHorizontalTipsView> MPPBottomDelayMessage(const std::string& text, double inViewWidth);
    static std::shared_ptr<MPHorizontalTipsView> MPPBottomToobarAboveDelayMessage(const std::string& text,
                                                                                  double inViewWidth);
    static std::shared_ptr<MPHorizontalTipsView> MPPBottomDelayMessage(const std::string& text,
                                                                       const std::string& rightButton,
                                                                       ActionBlock rightAction, double inViewWidth);
    // The notched phones of the other platform; never on the desktop.
    static bool isPPPX() { return false; }
    static double aboveToolbarOffset() { return isPPPX() ? -90 : -60; }

private:
    void build();
};

}  // namespace lunvex::ui
