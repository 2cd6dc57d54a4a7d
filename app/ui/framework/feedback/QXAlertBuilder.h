#pragma once
// QXRAlertViewController: the one alert class of the application, light or
// dark as the settings' theme says. QXAlertBuilder: an alert described in one
// chained expression (make, title, actions, show); action handlers hold the
// alert weakly, so an alert and its actions never keep each other alive.
// QXAlertController (debug builds only): an alert showing a custom view with
// one button. Main thread only; show and showAsProver queue themselves.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/AlertController.h"
#include "ui/Controls.h"
#include "ui/NavigationItem.h"
#include "ui/TraitCollection.h"

namespace lunvex::ui {

class QXRAlertViewController : public pf::ui::AlertController {
public:
    using pf::ui::AlertController::AlertController;
    std::string className() const override { return "QXRAlertViewController"; }
    // The appearance the settings chose for the alert (Unspecified: the system's).
    pf::ui::UserInterfaceStyle overrideUserInterfaceStyle = pf::ui::UserInterfaceStyle::Unspecified;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    virtual void fixedNgBackgroundColor() {}
    virtual void fixedSepLinesAndSheetCancelBg() {}
    // Depth first; a visitor answering NO skips a subview's children; a stop
    // test answering YES ends the level (and, asked again, the whole walk).
    static void enumrateSubviewsInView(pf::ui::View& view, const std::function<bool(pf::ui::View&)>& subView,
                                       const std::function<bool()>& cancelledBlock);
};

class QXAlertBuilder {
public:
    using Handler = std::function<void(pf::ui::AlertAction&, pf::ui::AlertController*)>;
    static QXAlertBuilder alert();
    static QXAlertBuilder actionSheet();
    explicit QXAlertBuilder(std::shared_ptr<pf::ui::AlertController> alert) : alert_(std::move(alert)) {}

    QXAlertBuilder& titled(const std::string& title);
    QXAlertBuilder& descripted(const std::string& message);
    QXAlertBuilder& action(const std::optional<std::string>& title, Handler handler = {});
    QXAlertBuilder& recommend(const std::optional<std::string>& title, Handler handler = {});
    QXAlertBuilder& cancel(const std::optional<std::string>& title, pf::ui::AlertAction::Handler handler = {});
    QXAlertBuilder& input(const std::string& placeholder,
                          std::function<void(pf::ui::AlertController::TextField&)> configurator = {});
    void show(pf::ui::ViewController& presenter);
    void showAsProver(pf::ui::ViewController& presenter, long modalTransitionStyle, const pf::ui::ViewPtr& sourceView,
                      pf::Rect sourceRect, unsigned permittedArrowDirections,
                      const pf::ui::BarButtonItemPtr& barButtonItem);
    const std::shared_ptr<pf::ui::AlertController>& get() const { return alert_; }

private:
    QXAlertBuilder& add(const std::optional<std::string>& title, pf::ui::AlertActionStyle style, Handler handler);
    std::shared_ptr<pf::ui::AlertController> alert_;
};

#ifndef NDEBUG
class QXAlertController : public pf::ui::AlertController {
public:
    using pf::ui::AlertController::AlertController;
    std::string className() const override { return "QXAlertController"; }
    static std::shared_ptr<QXAlertController> showAlertViewControllerWithSuperController(
        pf::ui::ViewController& superController, std::function<void(pf::ui::Button&)> actionBlock);
    std::shared_ptr<pf::ui::View> customView;
    std::shared_ptr<pf::ui::Button> button;
    std::function<void(pf::ui::Button&)> dismissBlock;
    void commonInit();
    void buttonAction(pf::ui::Button& sender);
    void viewWillAppear(bool animated) override;
};
#endif

}  // namespace lunvex::ui
