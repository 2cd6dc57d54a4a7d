#include "app/ui/offline/QXOfflieVc.h"

#include <filesystem>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/framework/feedback/Alerts.h"
#include "app/ui/framework/feedback/ProgressOverlay.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "app/ui/offline/QXOfflineTestScreen.h"
#include "foundation/files/Path.h"
#include "foundation/url/URL.h"
#include "ui/Application.h"
#include "ui/DocumentPicker.h"
#include "ui/MainThread.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

namespace lunvex::ui {

namespace offlie_vc_detail {

constexpr long kDeleteTag = 11;

pf::ui::BarButtonItemPtr toolItem(const std::string& key, long tag, std::function<void()> action) {
    auto item = std::make_shared<pf::ui::BarButtonItem>(yw::localized(key),
                                                        [action](pf::ui::BarButtonItem&) { action(); });
    item->tag = tag;
    return item;
}

pf::ui::BarButtonItemPtr flexible() {
    return std::make_shared<pf::ui::BarButtonItem>(pf::ui::BarButtonSystemItem::FlexibleSpace);
}

// Owner is Model or a base of it: the wrap and parser editors' Delete is their base's.
template <class Model, class Owner>
std::function<void()> call(const std::shared_ptr<Model>& model, void (Owner::*method)()) {
    std::weak_ptr<Model> weak = model;
    return [weak, method] {
        if (auto m = weak.lock()) ((*m).*method)();
    };
}

}  // namespace offlie_vc_detail

using namespace offlie_vc_detail;

std::shared_ptr<pf::ui::ViewController> QXOfflineScriptScreenPresenter::top() const {
    auto nav = nav_.lock();
    if (!nav) return nullptr;
    return nav->topViewController() ? nav->topViewController() : nav;
}

void QXOfflineScriptScreenPresenter::inputText(const std::string& titleKey,
                                               std::function<void(std::optional<std::string>)> done) {
    auto vc = top();
    if (!vc) return;
    ACAlertInputTitle(*vc, yw::localized(titleKey), std::nullopt, std::nullopt,
                      [done](std::optional<std::string> text, bool cancelled) {
                          if (done) done(cancelled ? std::nullopt : text);
                      });
}

void QXOfflineScriptScreenPresenter::alert(const std::string& key) {
    if (auto vc = top()) ACAlertTitle(*vc, yw::localized(key), std::nullopt, yw::localized("Cancel"), std::nullopt, {}, {});
}

void QXOfflineScriptScreenPresenter::info(const std::string& key) { hudInfo(yw::localized(key)); }

void QXOfflineScriptScreenPresenter::sheet(const std::optional<std::string>& titleKey,
                                           const std::vector<std::string>& choices,
                                           const std::optional<std::string>& destructive,
                                           std::function<void(std::optional<std::string>)> chosen) {
    auto vc = top();
    if (!vc) return;
    std::vector<std::string> titles;
    for (const auto& c : choices) titles.push_back(yw::localized(c));
    std::optional<std::string> title;
    if (titleKey) title = yw::localized(*titleKey);
    std::optional<std::string> destructiveTitle;
    if (destructive) destructiveTitle = yw::localized(*destructive);
    qx_presentAlert(*vc, pf::ui::AlertStyle::ActionSheet, title, std::nullopt, yw::localized("Cancel"),
                    destructiveTitle, titles, [choices, destructive, chosen](pf::ui::AlertAction&, long index) {
                        if (!chosen) return;
                        if (index == 1) return chosen(destructive);
                        if (index >= 2 && std::size_t(index - 2) < choices.size())
                            return chosen(choices[std::size_t(index - 2)]);
                        chosen(std::nullopt);
                    });
}

void QXOfflineScriptScreenPresenter::confirm(const std::string& key, std::function<void()> confirmed) {
    if (auto vc = top())
        ACMessageConfirm(*vc, yw::localized(key), [confirmed](const std::string&, bool yes) {
            if (yes && confirmed) confirmed();
        });
}

void QXOfflineScriptScreenPresenter::editPage(const std::optional<std::string>& titleKey, const std::string& value,
                                              const std::string& placeholderKey, const std::string& descKey,
                                              std::function<void(const std::string&)> result) {
    // The single-line edit page: one edit row, the description, and "Done".
    auto model = settings::BSSettingVCModel::make();
    model->title = titleKey.value_or("Editing");
    model->rightNavButtonTitle = "Done";
    model->scrollEndEdit = true;
    auto text = std::make_shared<std::string>(value);
    auto row = settings::BSSettingData::SettingEdit(
        yw::localized(placeholderKey), value, false,
        [text](settings::BSSettingData::Controller, settings::BSSettingData&, const pf::Value& v) {
            if (v.isString()) *text = v.asString();
            return true;
        });
    auto section = settings::BSSettingSectionData::make();
    section->items = {row, settings::BSSettingData::SettingTextValue(yw::localized(descKey))};
    model->dataSource = {section};
    std::weak_ptr<QXOfflineScriptScreenPresenter> weak = weak_from_this();
    model->rightActionBlock = [weak, text, result](settings::BSSettingVCModel::Controller, settings::BSSettingVCModel& m,
                                                   pf::Object*) {
        m.hideKeyword();
        if (auto self = weak.lock()) self->close(m);
        if (result) result(*text);
    };
    push(model);
}

std::vector<pf::ui::BarButtonItemPtr> QXOfflineScriptScreenPresenter::toolbarFor(
    const settings::BSSettingVCModelPtr& model) {
    if (auto m = std::dynamic_pointer_cast<QXOfflineScriptSelection>(model)) {
        auto del = toolItem("Delete", kDeleteTag, call(m, &QXOfflineScriptSelection::toolbarDelete));
        del->setEnabled(m->deleteEnabled());
        return {toolItem("Add", 10, call(m, &QXOfflineScriptSelection::toolbarAdd)), flexible(), del, flexible(),
                toolItem("Import", 12, call(m, &QXOfflineScriptSelection::toolbarImport))};
    }
    if (auto m = std::dynamic_pointer_cast<QXOfflineScriptEditor>(model))
        return {toolItem("Help", kScriptToolbarHelp, call(m, &QXOfflineScriptEditor::toolbarHelp)), flexible(),
                toolItem("Add", kScriptToolbarAdd, call(m, &QXOfflineScriptEditor::toolbarAdd))};
    if (auto m = std::dynamic_pointer_cast<QXOfflineParserEditor>(model))
        return {toolItem("Add", kScriptToolbarAdd, call(m, &QXOfflineParserEditor::toolbarAdd)), flexible(),
                toolItem("Test", kScriptToolbarTest, call(m, &QXOfflineParserEditor::toolbarTest)), flexible(),
                toolItem("Delete", kScriptToolbarDelete, call(m, &QXOfflineParserEditor::toolbarDelete))};
    if (auto m = std::dynamic_pointer_cast<QXOfflineWrapEditor>(model))
        return {toolItem("Add", kScriptToolbarAdd, call(m, &QXOfflineWrapEditor::toolbarAdd)), flexible(),
                toolItem("Test", kScriptToolbarTest, call(m, &QXOfflineWrapEditor::toolbarTest)), flexible(),
                toolItem("Delete", kScriptToolbarDelete, call(m, &QXOfflineWrapEditor::toolbarDelete))};
    return {};
}

void QXOfflineScriptScreenPresenter::push(const settings::BSSettingVCModelPtr& model) {
    auto nav = nav_.lock();
    if (!nav || !model) return;
    auto controller = QXOfflineModelController::NewViewController(model);
    controller->toolbar = toolbarFor(model);
    nav->push(controller, true);
}

std::shared_ptr<QXOfflineModelController> QXOfflineScriptScreenPresenter::controllerFor(
    const settings::BSSettingVCModel& model) const {
    auto nav = nav_.lock();
    if (!nav) return nullptr;
    for (const auto& vc : nav->viewControllers())
        if (auto c = std::dynamic_pointer_cast<QXOfflineModelController>(vc); c && c->vcModel().get() == &model)
            return c;
    return nullptr;
}

void QXOfflineScriptScreenPresenter::close(settings::BSSettingVCModel& model) {
    auto nav = nav_.lock();
    auto controller = controllerFor(model);
    if (!nav || !controller) return;
    const auto& stack = nav->viewControllers();
    for (std::size_t i = 1; i < stack.size(); ++i)
        if (stack[i] == controller) {
            nav->popTo(stack[i - 1], true);
            return;
        }
}

void QXOfflineScriptScreenPresenter::help() {
    // No help pages ship with this system yet.
    hudInfo(yw::localized("Not available"));
}

void QXOfflineScriptScreenPresenter::showBusy() {
    if (auto vc = top()) showProgressView(*vc, "");
}

void QXOfflineScriptScreenPresenter::busyDone(const std::string& key) {
    if (auto vc = top()) showProgressViewNext(*vc, yw::localized(key), 0.7);
}

void QXOfflineScriptScreenPresenter::importJSON(const std::string& folder, std::function<void()> completed) {
    auto vc = top();
    auto picker = pf::ui::DocumentPicker::create(pf::ui::DocumentPickerMode::Open, {"*.json", "*.JSON", "*.txt"});
    picker->allowsMultipleSelection = true;
    picker->present(vc && vc->view() ? vc->view()->window() : nullptr,
                    [picker, folder, completed](const std::vector<std::string>& paths) {
                        for (const auto& path : paths) {
                            std::string ext = std::filesystem::path(path).extension().string();
                            for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                            if (ext != ".json") continue;
                            // Only the picked file's last component names the copy.
                            const std::string name = QXEItOfflineScript::importName(path);
                            if (!QXEItOfflineScript::isSafeScriptName(name)) continue;
                            std::error_code ec;
                            std::filesystem::copy_file(path, pf::path::appendComponent(folder, name),
                                                       std::filesystem::copy_options::overwrite_existing, ec);
                        }
                        if (completed) completed();
                    });
}

void QXOfflineScriptScreenPresenter::deleteButtonEnabled(bool enabled) {
    deleteEnabled_ = enabled;
    auto nav = nav_.lock();
    if (!nav) return;
    for (const auto& vc : nav->viewControllers())
        if (auto c = std::dynamic_pointer_cast<QXOfflineModelController>(vc);
            c && std::dynamic_pointer_cast<QXOfflineScriptSelection>(c->vcModel()))
            for (const auto& item : c->toolbar)
                if (item->tag == kDeleteTag) item->setEnabled(enabled);
}

std::shared_ptr<QXOfflineScriptSelection> QXOfflieVc::EditSetItem(QXEOfflineSourcePtr item,
                                                                  std::shared_ptr<QXEItOfflineStyle> style,
                                                                  QXOfflineScriptSelection::Changed changed,
                                                                  pf::ui::ViewController& fromVc) {
    auto* nav = fromVc.navigationController();
    if (!nav) return nullptr;
    auto presenter = std::make_shared<QXOfflineScriptScreenPresenter>(pf::ui::sharedFrom(nav));
    std::weak_ptr<QXOfflineScriptScreenPresenter> weakPresenter = presenter;
    // The test: the wrap when one is given, else the parser.
    auto test = [item, weakPresenter](const std::optional<QXEItOfflineScript>& script,
                                      const std::optional<QXEIOSItem>& parser, const std::optional<QXEIOSWrap>& wrap) {
        auto self = weakPresenter.lock();
        auto navigation = self ? self->top() : nullptr;
        if (!navigation) return;
        QXOfflineTestModel::TestObject object;
        if (wrap)
            object = *wrap;
        else if (parser)
            object = *parser;
        PushOfflineTest(object, wrap, parser, script, item, *navigation);
    };
    auto screen = QXOfflineScriptSelection::make(std::move(style), std::move(changed), test, presenter);
    presenter->push(screen);
    return screen;
}

bool QXOfflieVc::LookOfflineScriptContentOnWeb(const std::string& name) {
    if (name.empty() || !QXEItOfflineScript::UserOfflineScriptExist(name)) return false;
    auto path = QXEItOfflineScript::UserOfflineScriptPath(name);
    if (!path) return false;
    pf::ui::Application::shared().openURL(pf::URL::fileURLWithPath(*path).absoluteString());
    return true;
}

}  // namespace lunvex::ui
