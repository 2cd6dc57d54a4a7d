#pragma once
// The extraction test screen: PushOfflineTest presents the test model's
// settings table in a navigation controller, and QXOfflineTestScreenPresenter
// shows what the model asks for: toasts, sheets, prompts, the download's
// progress with its cancel button, and result files in the desktop's viewer.
// Main thread.
#include <memory>
#include <mutex>
#include <optional>

#include "app/offline/extract/QXOfflineTestModel.h"
#include "app/ui/framework/feedback/ProgressOverlay.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

class QXOfflineTestScreenPresenter : public QXOfflineTestPresenter {
public:
    explicit QXOfflineTestScreenPresenter(std::weak_ptr<pf::ui::ViewController> controller)
        : controller_(std::move(controller)) {}
    void toast(const std::string& key) override;
    void message(const std::string& text) override;
    void sheet(const std::vector<std::string>& actions, std::function<void(long)> chosen) override;
    void confirm(const std::string& key, std::function<void()> confirmed) override;
    void openFile(const std::string& path) override;
    void showProgress(std::function<void()> cancel) override;
    void progress(float fraction) override;
    void hideProgress(const std::string& key) override;

private:
    // The progress view's blocks arrive from a background queue, possibly
    // after the download already ended.
    struct Progress {
        std::mutex mutex;
        std::optional<QXHUDTaskBlocks> blocks;
        std::optional<std::string> ended;
    };
    std::weak_ptr<pf::ui::ViewController> controller_;
    std::shared_ptr<Progress> progress_;
};

// Presents the test of `object` (a script item or a wrap) on the page of the
// source: modally, in a navigation controller. Answers the test model.
std::shared_ptr<QXOfflineTestModel> PushOfflineTest(QXOfflineTestModel::TestObject object,
                                                    std::optional<QXEIOSWrap> wrap, std::optional<QXEIOSItem> parser,
                                                    std::optional<QXEItOfflineScript> script,
                                                    QXEOfflineSourcePtr itemSet, pf::ui::ViewController& fromVc,
                                                    QXCheckInfo::RandomArticle randomArticle = nullptr);

}  // namespace lunvex::ui
