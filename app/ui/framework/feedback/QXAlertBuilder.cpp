#include "app/ui/framework/feedback/QXAlertBuilder.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "corvik/QXDispatch.h"
#include "ui/MainThread.h"
#include "ui/View.h"

namespace lunvex::ui {

void QXRAlertViewController::viewDidLoad() {
    pf::ui::AlertController::viewDidLoad();
    auto style = Settings::set()->qx_uerinterStyle();
    if (style == 1) overrideUserInterfaceStyle = pf::ui::UserInterfaceStyle::Light;
    else if (style == 2) overrideUserInterfaceStyle = pf::ui::UserInterfaceStyle::Dark;
}

void QXRAlertViewController::viewWillAppear(bool animated) {
    pf::ui::AlertController::viewWillAppear(animated);
    fixedNgBackgroundColor();
}

void QXRAlertViewController::viewDidLayoutSubviews() {
    pf::ui::AlertController::viewDidLayoutSubviews();
    fixedSepLinesAndSheetCancelBg();
}

void QXRAlertViewController::enumrateSubviewsInView(pf::ui::View& view,
                                                    const std::function<bool(pf::ui::View&)>& subView,
                                                    const std::function<bool()>& cancelledBlock) {
    const auto children = view.subviews();
    for (const auto& child : children) {
        bool descend = subView ? subView(*child) : true;
        if (cancelledBlock && cancelledBlock()) return;
        if (descend) enumrateSubviewsInView(*child, subView, cancelledBlock);
    }
}

QXAlertBuilder QXAlertBuilder::alert() {
    return QXAlertBuilder(std::make_shared<QXRAlertViewController>("", "", pf::ui::AlertStyle::Alert));
}

QXAlertBuilder QXAlertBuilder::actionSheet() {
    return QXAlertBuilder(std::make_shared<QXRAlertViewController>("", "", pf::ui::AlertStyle::ActionSheet));
}

QXAlertBuilder& QXAlertBuilder::titled(const std::string& title) {
    alert_->setTitle(title);
    return *this;
}

QXAlertBuilder& QXAlertBuilder::descripted(const std::string& message) {
    alert_->setMessage(message);
    return *this;
}

QXAlertBuilder& QXAlertBuilder::add(const std::optional<std::string>& title, pf::ui::AlertActionStyle style,
                                    Handler handler) {
    if (!title) return *this;
    std::weak_ptr<pf::ui::AlertController> weak = alert_;
    alert_->addAction(std::make_shared<pf::ui::AlertAction>(*title, style, [weak, handler](pf::ui::AlertAction& a) {
        if (handler) handler(a, weak.lock().get());
    }));
    return *this;
}

QXAlertBuilder& QXAlertBuilder::action(const std::optional<std::string>& title, Handler handler) {
    return add(title, pf::ui::AlertActionStyle::Default, std::move(handler));
}

QXAlertBuilder& QXAlertBuilder::recommend(const std::optional<std::string>& title, Handler handler) {
    return add(title, pf::ui::AlertActionStyle::Destructive, std::move(handler));
}

QXAlertBuilder& QXAlertBuilder::cancel(const std::optional<std::string>& title, pf::ui::AlertAction::Handler handler) {
    if (title) alert_->addAction(std::make_shared<pf::ui::AlertAction>(*title, pf::ui::AlertActionStyle::Cancel,
                                                                       std::move(handler)));
    return *this;
}

QXAlertBuilder& QXAlertBuilder::input(const std::string& placeholder,
                                      std::function<void(pf::ui::AlertController::TextField&)> configurator) {
    pf::ui::AlertController::TextField field;
    field.placeholder = placeholder;
    if (configurator) {
        configurator(field);
    } else {
        auto settings = Settings::set();
        field.keyboardAppearance = long(settings->keyboardAppearance());
        auto c = settings->inputTextColor();
        field.textColor = c ? pf::graphics::Color::rgb(c->red, c->green, c->blue, c->alpha) : pf::graphics::Color::rgb(1, 0, 0);
    }
    alert_->addTextField(std::move(field));
    return *this;
}

void QXAlertBuilder::show(pf::ui::ViewController& presenter) {
    auto alert = alert_;
    auto from = pf::ui::sharedFrom(&presenter);
    corvik::QXDispatch::ASYN_MainForce([alert, from] { from->present(alert, true); });
}

void QXAlertBuilder::showAsProver(pf::ui::ViewController& presenter, long modalTransitionStyle,
                                  const pf::ui::ViewPtr& sourceView, pf::Rect sourceRect,
                                  unsigned permittedArrowDirections, const pf::ui::BarButtonItemPtr& barButtonItem) {
    (void)modalTransitionStyle;  // no transitions between windows on the desktop
    auto alert = alert_;
    auto from = pf::ui::sharedFrom(&presenter);
    corvik::QXDispatch::ASYN_MainForce([=] {
        auto& anchor = alert->popoverPresentationController();
        anchor.sourceView = sourceView;
        // A bar item anchors the popover: its rectangle is the item's, not the given one.
        if (!barButtonItem) anchor.sourceRect = sourceRect;
        anchor.permitsArrow = permittedArrowDirections != 0;
        from->present(alert, true);
    });
}

#ifndef NDEBUG
std::shared_ptr<QXAlertController> QXAlertController::showAlertViewControllerWithSuperController(
    pf::ui::ViewController& superController, std::function<void(pf::ui::Button&)> actionBlock) {
    auto alert = std::make_shared<QXAlertController>("", "\n\n\n\n\n\n\n", pf::ui::AlertStyle::Alert);
    alert->dismissBlock = std::move(actionBlock);
    alert->addAction(std::make_shared<pf::ui::AlertAction>(" ", pf::ui::AlertActionStyle::Default));
    superController.present(alert, true);
    return alert;
}

void QXAlertController::viewWillAppear(bool animated) {
    pf::ui::AlertController::viewWillAppear(animated);
    commonInit();
}

void QXAlertController::commonInit() {
    auto root = view();
    auto b = root->bounds();
    customView = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 300, 300));
    customView->setBackgroundColor(pf::graphics::Color::rgb(1, 0, 0));
    customView->setCenter({b.size.width / 2, b.size.height / 2});
    root->addSubview(customView);
    button = std::make_shared<pf::ui::Button>(pf::makeRect(90, 135, 120, 30));
    auto l = button->layer();
    l.cornerRadius = 5;
    button->setLayer(l);
    button->setBackgroundColor(pf::graphics::Color::rgb(0, 0, 1));
    button->setTitle(yw::localized("点击我就消失了"));
    std::weak_ptr<QXAlertController> weak = std::static_pointer_cast<QXAlertController>(shared_from_this());
    button->addAction(pf::ui::kControlEventPrimaryActionTriggered, [weak](pf::ui::Control& c) {
        if (auto self = weak.lock()) self->buttonAction(static_cast<pf::ui::Button&>(c));
    });
    customView->addSubview(button);
}

void QXAlertController::buttonAction(pf::ui::Button& sender) {
    if (!dismissBlock) return;
    dismissBlock(sender);
    dismiss(true);
}
#endif

}  // namespace lunvex::ui
