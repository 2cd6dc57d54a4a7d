#pragma once
// QXOfflieVc: the offline-script screens of one feed source on GTK: the
// script selection screen (EditSetItem) and the script, parser and wrap
// editors it opens, each a settings table with its toolbar, pushed on the
// caller's navigation controller; QXOfflineScriptScreenPresenter shows what
// their models ask for. Main thread.
#include <memory>

#include "app/offline/ops/QXEOfflineSource.h"
#include "app/offline/scripts/QXOfflineScriptScreens.h"
#include "app/ui/offline/QXOfflineModelController.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

class QXOfflineScriptScreenPresenter : public QXOfflineScriptPresenter,
                                       public std::enable_shared_from_this<QXOfflineScriptScreenPresenter> {
public:
    explicit QXOfflineScriptScreenPresenter(std::weak_ptr<pf::ui::NavigationController> nav) : nav_(std::move(nav)) {}
    void inputText(const std::string& titleKey, std::function<void(std::optional<std::string>)> done) override;
    void alert(const std::string& key) override;
    void info(const std::string& key) override;
    void sheet(const std::optional<std::string>& titleKey, const std::vector<std::string>& choices,
               const std::optional<std::string>& destructive,
               std::function<void(std::optional<std::string>)> chosen) override;
    void confirm(const std::string& key, std::function<void()> confirmed) override;
    void editPage(const std::optional<std::string>& titleKey, const std::string& value,
                  const std::string& placeholderKey, const std::string& descKey,
                  std::function<void(const std::string&)> result) override;
    void push(const settings::BSSettingVCModelPtr& model) override;
    void close(settings::BSSettingVCModel& model) override;
    void help() override;
    void showBusy() override;
    void busyDone(const std::string& key) override;
    void importJSON(const std::string& folder, std::function<void()> completed) override;
    void deleteButtonEnabled(bool enabled) override;

    // The controller a model is shown by, when it is on the stack.
    std::shared_ptr<QXOfflineModelController> controllerFor(const settings::BSSettingVCModel& model) const;
    // The toolbar of a model's screen, by the kind of screen.
    std::vector<pf::ui::BarButtonItemPtr> toolbarFor(const settings::BSSettingVCModelPtr& model);
    // The screen on top of the navigation controller.
    std::shared_ptr<pf::ui::ViewController> top() const;

private:
    std::weak_ptr<pf::ui::NavigationController> nav_;
    bool deleteEnabled_ = false;
};

class QXOfflieVc {
public:
    QXOfflieVc() = delete;
    // Pushes the selection screen of a source's offline script on the
    // navigation controller of fromVc. The style is changed in place.
    static std::shared_ptr<QXOfflineScriptSelection> EditSetItem(QXEOfflineSourcePtr item,
                                                                 std::shared_ptr<QXEItOfflineStyle> style,
                                                                 QXOfflineScriptSelection::Changed changed,
                                                                 pf::ui::ViewController& fromVc);
    // Shows a script's file in the desktop's viewer; answers whether there was one.
    static bool LookOfflineScriptContentOnWeb(const std::string& name);
};

}  // namespace lunvex::ui
