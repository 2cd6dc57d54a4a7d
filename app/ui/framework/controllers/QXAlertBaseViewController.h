#pragma once
// QXAlertBaseViewController: the base of screens shown over the current one
// with a dimmed backdrop: presented over the current context, a black
// backdrop at half alpha under the content card, dismissed by backAction.
// ThreePartyAgreementViewController: the agreement screen, nothing added.
// Main thread only.
#include <memory>
#include <string>

#include "ui/View.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

class QXAlertBaseViewController : public pf::ui::ViewController {
public:
    std::string className() const override { return "QXAlertBaseViewController"; }

    // The full-screen backdrop behind the content.
    pf::ui::ViewPtr shadowView;
    // The visible card, given by the subclass.
    pf::ui::ViewPtr contentView;
    // The backdrop was made here and is kept laid out.
    bool inShadowView = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // Clipped corners and a light border; subclasses call it once the card is ready.
    virtual void configContentView();
    virtual void configShadowView();
    void backAction();
};

class ThreePartyAgreementViewController : public QXAlertBaseViewController {
public:
    std::string className() const override { return "ThreePartyAgreementViewController"; }
};

}  // namespace lunvex::ui
