#include "app/ui/offline/QXOfflineTestScreen.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/framework/feedback/Alerts.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "app/ui/offline/QXOfflineModelController.h"
#include "foundation/url/URL.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

void QXOfflineTestScreenPresenter::toast(const std::string& key) { hudInfo(yw::localized(key)); }

void QXOfflineTestScreenPresenter::message(const std::string& text) {
    if (auto vc = controller_.lock()) showProgressViewOnlyText(*vc, text, 0.5);
}

void QXOfflineTestScreenPresenter::sheet(const std::vector<std::string>& actions, std::function<void(long)> chosen) {
    auto vc = controller_.lock();
    if (!vc) return;
    std::vector<std::string> titles;
    for (const auto& a : actions) titles.push_back(yw::localized(a));
    qx_presentAlert(*vc, pf::ui::AlertStyle::ActionSheet, std::nullopt, std::nullopt, yw::localized("Cancel"),
                    std::nullopt, titles, [chosen](pf::ui::AlertAction&, long index) {
                        if (chosen) chosen(index >= 2 ? index - 2 : -1);
                    });
}

void QXOfflineTestScreenPresenter::confirm(const std::string& key, std::function<void()> confirmed) {
    auto vc = controller_.lock();
    if (!vc) return;
    ACMessageConfirm(*vc, yw::localized(key), [confirmed](const std::string&, bool yes) {
        if (yes && confirmed) confirmed();
    });
}

void QXOfflineTestScreenPresenter::openFile(const std::string& path) {
    pf::ui::Application::shared().openURL(pf::URL::fileURLWithPath(path).absoluteString());
}

void QXOfflineTestScreenPresenter::showProgress(std::function<void()> cancel) {
    auto vc = controller_.lock();
    if (!vc) return;
    auto state = std::make_shared<Progress>();
    progress_ = state;
    showProgressViewTask(
        *vc, yw::localized("Downloading"),
        [cancel] {
            if (cancel) cancel();
            return true;
        },
        [state](const QXHUDTaskBlocks& blocks) {
            std::optional<std::string> ended;
            {
                std::lock_guard lock(state->mutex);
                state->blocks = blocks;
                ended = state->ended;
            }
            if (ended) blocks.end(*ended);
        });
}

void QXOfflineTestScreenPresenter::progress(float fraction) {
    if (!progress_) return;
    std::lock_guard lock(progress_->mutex);
    if (progress_->blocks && fraction < 1.0f) progress_->blocks->progress(fraction);
}

void QXOfflineTestScreenPresenter::hideProgress(const std::string& key) {
    if (!progress_) return;
    const std::string text = yw::localized(key);
    std::optional<QXHUDTaskBlocks> blocks;
    {
        std::lock_guard lock(progress_->mutex);
        progress_->ended = text;
        blocks = progress_->blocks;
    }
    if (blocks) blocks->end(text);
}

std::shared_ptr<QXOfflineTestModel> PushOfflineTest(QXOfflineTestModel::TestObject object,
                                                    std::optional<QXEIOSWrap> wrap, std::optional<QXEIOSItem> parser,
                                                    std::optional<QXEItOfflineScript> script,
                                                    QXEOfflineSourcePtr itemSet, pf::ui::ViewController& fromVc,
                                                    QXCheckInfo::RandomArticle randomArticle) {
    auto model = settings::BSSettingVCModel::make<QXOfflineTestModel>();
    model->cParser = std::move(parser);
    model->cWrap = std::move(wrap);
    model->setTestModel(std::move(object));
    auto controller = QXOfflineModelController::NewViewController(model);
    model->setPresenter(std::make_shared<QXOfflineTestScreenPresenter>(controller));
    model->setCheck(QXCheckInfo::create(std::move(itemSet), std::move(script), std::move(randomArticle)));
    auto nav = std::make_shared<pf::ui::NavigationController>(controller);
    fromVc.present(nav, true);
    return model;
}

}  // namespace lunvex::ui
