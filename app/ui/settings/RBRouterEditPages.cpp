#include "app/ui/settings/RBRouterEditPages.h"

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/QXUtils/QXSystem.h"
#include "corvik/QXDispatch.h"
#include "ui/NavigationController.h"

namespace lunvex::ui::router {

using settings::BSSettingData;
using settings::BSSettingSectionData;
using settings::BSSettingVCModel;

std::shared_ptr<QXSetTableViewController> CommonEditPageTitle(
    const std::optional<std::string>& title, const std::optional<std::string>& value,
    const std::optional<std::string>& placeHolder, const std::optional<std::string>& rightButtonTitle,
    const std::optional<std::string>& desc, bool page, EditResult result, pf::ui::ViewController& fromVc) {
    auto* nav = fromVc.navigationController();
    if (!nav) return nullptr;
    auto model = BSSettingVCModel::make();
    model->title = title ? *title : yw::localized("Editing");
    model->cacheObj = value ? pf::Value(*value) : pf::Value();
    model->scrollEndEdit = page;
    model->rightNavButtonTitle = rightButtonTitle ? *rightButtonTitle : yw::localized("Save");
    std::weak_ptr<BSSettingVCModel> weakModel = model;
    auto changed = [weakModel](pf::Object*, BSSettingData&, const pf::Value& text) {
        if (auto m = weakModel.lock()) m->cacheCopyObj = text;
        return true;
    };
    model->rightActionBlock = [result](pf::Object* controller, BSSettingVCModel& m, pf::Object*) {
        m.hideKeyword();
        std::weak_ptr<pf::Object> weakVc = controller ? controller->weak_from_this() : std::weak_ptr<pf::Object>();
        pf::Value edited = m.cacheCopyObj, start = m.cacheObj;
        corvik::QXDispatch::ASYNMain(
            [edited, start, result] {
                if (!edited.isString()) return;
                std::string text = yw::trim(edited.asString());
                if ((!start.isString() || text != start.asString()) && result) result(text);
            },
            0.6,
            [weakVc] {
                auto vc = std::dynamic_pointer_cast<pf::ui::ViewController>(weakVc.lock());
                if (auto* n = vc ? vc->navigationController() : nullptr) n->pop(true);
            });
    };
    auto section = BSSettingSectionData::make();
    std::string current = value.value_or(std::string());
    if (page) {
        auto row = BSSettingData::SettingTextView(model->title, current);
        if (yw::QXSystem::isiPad()) row->rowHeight = 720;
        row->valueShouldChangedBlock = changed;
        section->items.push_back(row);
    } else {
        section->items.push_back(BSSettingData::SettingEdit(placeHolder.value_or(std::string()), current, false, changed));
    }
    if (desc && !desc->empty()) {
        section->section = "";
        section->footer = pf::Value(*desc);
    } else {
        model->enableFirstSectionHeader = false;
    }
    model->dataSource.push_back(section);
    auto controller = QXSetTableViewController::ViewControllerForVCModel(model);
    nav->push(controller, true);
    return controller;
}

std::shared_ptr<QXSetTableViewController> CommonEditPageTitle(
    const std::optional<std::string>& title, const std::optional<std::string>& value,
    const std::optional<std::string>& placeHolder, const std::optional<std::string>& rightButtonTitle,
    const std::optional<std::string>& desc, EditResult result, pf::ui::ViewController& fromVc) {
    return CommonEditPageTitle(title, value, placeHolder, rightButtonTitle, desc, false, std::move(result), fromVc);
}

std::shared_ptr<QXSetTableViewController> CommonEditBigPageTitle(
    const std::optional<std::string>& title, const std::optional<std::string>& value,
    const std::optional<std::string>& placeHolder, const std::optional<std::string>& rightButtonTitle,
    const std::optional<std::string>& desc, EditResult result, pf::ui::ViewController& fromVc) {
    return CommonEditPageTitle(title, value, placeHolder, rightButtonTitle, desc, true, std::move(result), fromVc);
}

std::shared_ptr<QXSetTableViewController> CommonSelectPageTitle(
    const std::optional<std::string>& title,
    std::function<std::vector<settings::BSSettingSectionDataPtr>(QXSetTableViewController&)> sets,
    pf::ui::ViewController& fromVc) {
    auto* nav = fromVc.navigationController();
    if (!nav) return nullptr;
    auto model = BSSettingVCModel::make();
    model->title = title ? *title : yw::localized("Select Option");
    auto controller = std::make_shared<QXSetTableViewController>();
    if (sets)
        for (auto& section : sets(*controller)) model->dataSource.push_back(section);
    controller->setVcModel(model);
    nav->push(controller, true);
    return controller;
}

}  // namespace lunvex::ui::router
