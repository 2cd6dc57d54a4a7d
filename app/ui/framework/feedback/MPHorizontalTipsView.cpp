#include "app/ui/framework/feedback/MPHorizontalTipsView.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "foundation/attributed/AttributedString.h"
#include "graphics/TextMeasurer.h"
#include "ui/MainThread.h"

namespace lunvex::ui {

MPTipsLayout mpTipsLayout(long mode, double inViewWidth, double horizontalMargin, double barHeight,
                          double labelWidth, double labelHeight, pf::Size measured) {
    MPTipsLayout out;
    out.size = {inViewWidth - 2 * horizontalMargin, barHeight};
    out.labelWidth = labelWidth;
    if (measured.height > 30) {
        out.numberOfLines = 0;
        out.size.height += measured.height - labelHeight + 8;
        return out;
    }
    double need = measured.width + 8;
    if (mode == 0) need = std::max(need, 60.0);
    if (labelWidth > need) {
        out.size.width -= labelWidth - need;
        out.labelWidth = need;
    }
    return out;
}

long mpTipsPosition(long position) { return position >= 2 && position <= 5 ? position : 1; }

MPHorizontalTipsView::MPHorizontalTipsView(pf::Rect frame) : pf::ui::View(frame) {}

std::shared_ptr<MPHorizontalTipsView> MPHorizontalTipsView::create() {
    auto bar = std::make_shared<MPHorizontalTipsView>();
    bar->build();
    return bar;
}

void MPHorizontalTipsView::build() {
    setBackgroundColor(pf::graphics::Color::grey(0.15, 0.92));
    addStyleClass("MPHorizontalTipsView");
    textLabel = std::make_shared<pf::ui::Label>(pf::Rect{}, "");
    leftLabel = std::make_shared<pf::ui::Label>(pf::Rect{}, "");
    rightButton = std::make_shared<pf::ui::Button>();
    for (auto& l : {textLabel, leftLabel}) {
        l->setTextColor(pf::graphics::Color::white());
        l->setFont(pf::graphics::Font::systemFont(14));
        l->setTextAlignment(pf::ui::TextAlignment::Center);
    }
    leftLabel->setTextAlignment(pf::ui::TextAlignment::Left);
    addSubview(textLabel);
    addSubview(leftLabel);
    addSubview(rightButton);
    layoutSubviews();
}

void MPHorizontalTipsView::layoutSubviews() {
    const auto b = bounds();
    textLabel->setFrame(pf::makeRect(kInset, 0, std::max(0.0, b.size.width - 2 * kInset), b.size.height));
    leftLabel->setFrame(
        pf::makeRect(kInset, 0, std::max(0.0, b.size.width - 3 * kInset - kButtonWidth), b.size.height));
    rightButton->setFrame(pf::makeRect(b.size.width - kInset - kButtonWidth, 4, kButtonWidth, b.size.height - 8));
}

void MPHorizontalTipsView::rightAction() {
    if (MPPDissmCallBack) MPPDissmCallBack(*this);
}

std::shared_ptr<MPHorizontalTipsView> MPHorizontalTipsView::MPPMessage(
    const std::string& message, long mode, long postion, bool haveCorner, const std::string& rightButtonTitle,
    ButtonBlock rightButtonConfig, ActionBlock rightButtonAction, double showTime, double verticalOffset,
    double horizontalMargin, double inViewWidth, bool dismissOnBackgroundTouch, bool dismissOnContentTouch,
    PopupBlock configPopupView) {
    auto bar = create();
    if (haveCorner) {
        auto l = bar->layer();
        l.cornerRadius = 4;
        l.masksToBounds = true;
        l.borderWidth = 1;
        if (auto bg = bar->backgroundColor()) l.borderColor = *bg;
        bar->setLayer(l);
    }
    bar->setFrame(pf::makeRect(0, 0, std::max(0.0, inViewWidth - 2 * horizontalMargin), kBarHeight));
    bar->layoutSubviews();
    std::shared_ptr<pf::ui::Label> label;
    if (mode == 1) {
        bar->textLabel->setHidden(true);
        bar->leftLabel->setHidden(false);
        bar->rightButton->setHidden(false);
        bar->leftLabel->setText(message);
        if (rightButtonConfig) rightButtonConfig(*bar->rightButton);
        bar->rightButton->setTitle(yw::localized(rightButtonTitle));
        label = bar->leftLabel;
    } else {
        bar->textLabel->setHidden(false);
        bar->leftLabel->setHidden(true);
        bar->rightButton->setHidden(true);
        bar->textLabel->setText(message);
        label = bar->textLabel;
    }
    const auto labelFrame = label->frame();
    pf::graphics::TextMeasurer measurer(pf::AttributedString(message), labelFrame.size.width, label->font());
    auto fit = mpTipsLayout(mode, inViewWidth, horizontalMargin, kBarHeight, labelFrame.size.width,
                            labelFrame.size.height, measurer.size());
    label->setNumberOfLines(fit.numberOfLines);
    bar->setFrame(pf::makeRect(0, 0, fit.size.width, fit.size.height));
    bar->layoutSubviews();

    auto popup = yw::QXKLCPopup::popupWithContentView(bar, yw::QXKLCPopupShowTypeFadeIn,
                                                      yw::QXKLCPopupDismissTypeFadeOut, yw::QXKLCPopupMaskTypeNone,
                                                      dismissOnBackgroundTouch, dismissOnContentTouch);
    popup->verticalOffset += float(verticalOffset);
    if (configPopupView) configPopupView(*popup);
    bar->popup = popup;
    // The button dismisses the bar unless its action answers NO.
    std::weak_ptr<MPHorizontalTipsView> weakBar = bar;
    bar->MPPDissmCallBack = [rightButtonAction](MPHorizontalTipsView& b) {
        bool dismiss = rightButtonAction ? rightButtonAction(*b.rightButton) : true;
        if (auto p = b.popup.lock(); p && dismiss) p->dismiss(true);
    };
    bar->rightButton->addAction(pf::ui::kControlEventPrimaryActionTriggered, [weakBar](pf::ui::Control&) {
        if (auto b = weakBar.lock()) b->rightAction();
    });
    popup->showWithLayout(yw::QXKLCPopupLayoutMake(yw::QXKLCPopupHorizontalLayoutCenter, mpTipsPosition(postion)),
                          showTime);
    return bar;
}

std::shared_ptr<MPHorizontalTipsView> MPHorizontalTipsView::MPPTopDelayMessage(const std::string& text,
                                                                             double inViewWidth, double showTime) {
    return MPPMessage(text, 0, 2, true, "", {}, {}, std::max(2.0, showTime), 0, 60, inViewWidth, true, true, {});
}

std::shared_ptr<MPHorizontalTipsView> MPHorizontalTipsView::MPPTopDelayMessage(const std::string& text,
                                                                             double inViewWidth) {
    return MPPMessage(text, 0, 2, true, "", {}, {}, 2, 0, 60, inViewWidth, true, true, {});
}

std::shared_ptr<MPHorizontalTipsView> MPHorizontalTipsView::MPPCenterDelayMessage(const std::string& text,
                                                                                double inViewWidth) {
    return MPPMessage(text, 0, 3, true, "", {}, {}, 2, 0, 60, inViewWidth, true, true, {});
}

std::shared_ptr<MPHorizontalTipsView> MPHorizontalTipsView::MPPBottomDelayMessage(const std::string& text,
                                                                                double inViewWidth) {
    return MPPMessage(text, 0, 5, true, "", {}, {}, 1, 0, 60, inViewWidth, true, true, {});
}

std::shared_ptr<MPHorizontalTipsView> MPHorizontalTipsView::MPPBottomToobarAboveDelayMessage(const std::string& text,
                                                                                           double inViewWidth) {
    return MPPMessage(text, 0, 5, true, "", {}, {}, 1.5, aboveToolbarOffset(), 60, inViewWidth, true, true, {});
}

std::shared_ptr<MPHorizontalTipsView> MPHorizontalTipsView::MPPBottomDelayMessage(const std::string& text,
                                                                                const std::string& rightButton,
                                                                                ActionBlock rightAction,
                                                                                double inViewWidth) {
    std::string title = rightButton.empty() ? yw::localized("点击") : rightButton;
    ActionBlock action = [rightAction](pf::ui::Button& b) { return rightAction ? rightAction(b) : true; };
    return MPPMessage(text, 1, 5, true, title, {}, std::move(action), 2, aboveToolbarOffset(), 60, inViewWidth, true,
                      true, {});
}

}  // namespace lunvex::ui
