#pragma once
// PA_SMAgreementViewController: a simple-mode source page with a disagree and
// an agree item below it. Either item, any other item and the back action
// close the page and report the answer (agreed only for the agree item)
// through agreementStateBlock, once. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/browsershell/PA_SMViewController.h"

namespace lunvex::browser {

class PA_SMAgreementViewController : public PA_SMViewController {
public:
    std::string className() const override { return "PA_SMAgreementViewController"; }

    // A simple-mode page for the URL, recorded in the history.
    static std::shared_ptr<PA_SMAgreementViewController> SMAgreetment(const std::optional<pf::URL>& url,
                                                                      const std::optional<std::string>& title);

    std::function<void(bool agreed)> agreementStateBlock;

    void loadView() override;
    std::vector<pf::ui::BarButtonItemPtr> bottomToolBarItems() override;
    bool toolBarActions(long tag) override;
    void headerViewBackAction() override;
    // A pop from elsewhere (the bar's back button) answers no.
    void willPopViewControllerAnimated(bool animated) override;
    bool answered() const { return answered_; }

private:
    // Closes the page and reports, the first time only.
    void answer(bool agreed, bool close);
    bool answered_ = false;
};

}  // namespace lunvex::browser
