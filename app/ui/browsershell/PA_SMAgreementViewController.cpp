#include "app/ui/browsershell/PA_SMAgreementViewController.h"

#include "ui/NavigationController.h"

namespace lunvex::browser {

std::shared_ptr<PA_SMAgreementViewController> PA_SMAgreementViewController::SMAgreetment(
    const std::optional<pf::URL>& url, const std::optional<std::string>& title) {
    auto page = PABaseViewController::NewViewController<PA_SMAgreementViewController>(url, title, std::nullopt, true);
    page->simpleModal = true;
    return page;
}

void PA_SMAgreementViewController::loadView() {
    simpleModal = true;
    PA_SMViewController::loadView();
}

std::vector<pf::ui::BarButtonItemPtr> PA_SMAgreementViewController::bottomToolBarItems() {
    return ui::simpleAgreetmentBottomToolBarItems(*this);
}

bool PA_SMAgreementViewController::toolBarActions(long tag) {
    answer(tag == ui::kQXTagAgree, true);
    return true;
}

void PA_SMAgreementViewController::headerViewBackAction() { answer(false, true); }

void PA_SMAgreementViewController::willPopViewControllerAnimated(bool animated) {
    PA_SMViewController::willPopViewControllerAnimated(animated);
    // Already leaving: only the answer is missing.
    answer(false, false);
}

void PA_SMAgreementViewController::answer(bool agreed, bool close) {
    if (answered_) return;
    answered_ = true;
    // Kept alive until the block has run: the pop may release the page.
    auto self = std::static_pointer_cast<PA_SMAgreementViewController>(shared_from_this());
    if (close) {
        if (auto* nav = navigationController()) {
            nav->pop(true);
        } else {
            dismiss(true);
        }
    }
    if (agreementStateBlock) agreementStateBlock(agreed);
}

}  // namespace lunvex::browser
