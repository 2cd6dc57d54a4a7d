#include "app/ui/settings/QXSetTableViewController.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ui/framework/controllers/QXViewControllerUtils.h"
#include "app/ui/settings/cells/QXSettingButtonCell.h"
#include "app/ui/settings/cells/QXSettingCells.h"
#include "app/ui/settings/cells/QXSettingDescCell.h"
#include "app/ui/settings/cells/QXSettingImageCells.h"
#include "app/ui/settings/cells/QXSettingEditCell.h"
#include "app/ui/settings/cells/QXSettingEditTextViewCell.h"
#include "app/ui/settings/cells/QXSettingOptionCell.h"
#include "app/ui/settings/cells/QXSettingPictureCells.h"
#include "YWKit/Category/NS_Category/ApplicationOpenURL.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/framework/feedback/Alerts.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "foundation/files/FileManager.h"
#include "foundation/log/Log.h"
#include "ui/Pasteboard.h"
#include <typeinfo>

namespace lunvex::ui {

using settings::BSSettingData;
using settings::BSSettingDataPtr;

namespace {

// Height of a titled section header until the themed header views land.
constexpr double kTitledHeaderHeight = 40;

struct TypeEntry {
    const char* type;
    const char* cellClass;
};
// Tested in this order; types without a cell get a plain one.
constexpr TypeEntry kTypes[] = {
    {"text", "QXSettingTextCell"},       {"switch", "QXSettingSwitchCell"},
    {"button", "QXSettingButtonCell"},   {"centerbutton", "QXSettingButtonCenterCell"},
    {"detail", "QXSettingDetailCell"},   {"detailImg", "QXSettingDetailImgCell"},
    {"desc", "QXSettingDescCell"},       {"option", "QXSettingOptionCell"},
    {"icon", "QXSettingAppDescCell"},    {"avatar", "QXSettingAvatarCell"},
    {"rq", "QXSettingRQImageCell"},      {"checkmark", "QXSettingCheckmarkCell"},
    {"checkbox", "QXSettingCheckBoxCell"}, {"iconText", "QXSettingIconTextCell"},
    {"edit", "QXSettingEditCell"},       {"textview", "QXSettingEditTextViewCell"},
    {"connectionline", "QXSettingConnectionCell"},
};

}  // namespace

std::shared_ptr<QXSetTableViewController> QXSetTableViewController::ViewControllerForVCModel(
    const BSSettingVCModelPtr& model) {
    auto controller = std::make_shared<QXSetTableViewController>();
    controller->setVcModel(model);
    return controller;
}

std::string QXSetTableViewController::CellClassForType(const std::string& type) {
    for (const auto& entry : kTypes)
        if (type == entry.type) return entry.cellClass;
    return {};
}

long QXSetTableViewController::PositionCode(long row, long count) {
    if (row == 0) return count == 1 ? 2 : 0;
    if (row == count - 1) return 1;
    return 3;
}

void QXSetTableViewController::RegisterCells(pf::ui::TableView& table) {
    table.registerClass<QXSettingTextCell>("QXSettingTextCell");
    table.registerClass<QXSettingSwitchCell>("QXSettingSwitchCell");
    table.registerClass<QXSettingCheckmarkCell>("QXSettingCheckmarkCell");
    table.registerClass<QXSettingCheckBoxCell>("QXSettingCheckBoxCell");
    table.registerClass<QXSettingDescCell>("QXSettingDescCell");
    table.registerClass<QXSettingDetailCell>("QXSettingDetailCell");
    table.registerClass<QXSettingEditCell>("QXSettingEditCell");
    table.registerClass<QXSettingButtonCell>("QXSettingButtonCell");
    table.registerClass<QXSettingButtonCenterCell>("QXSettingButtonCenterCell");
    table.registerClass<QXSettingAvatarCell>("QXSettingAvatarCell");
    table.registerClass<QXSettingRQImageCell>("QXSettingRQImageCell");
    table.registerClass<QXSettingOptionCell>("QXSettingOptionCell");
    table.registerClass<QXSettingEditTextViewCell>("QXSettingEditTextViewCell");
    table.registerClass<QXSettingIconTextCell>("QXSettingIconTextCell");
    table.registerClass<QXSettingAppDescCell>("QXSettingAppDescCell");
    table.registerClass<QXSettingDetailImgCell>("QXSettingDetailImgCell");
    table.registerClass<QXSettingConnectionCell>("QXSettingConnectionCell");
}

void QXSetTableViewController::setVcModel(const BSSettingVCModelPtr& model) {
    if (model == vcModel_) return;
    vcModel_ = model;
    if (!model) {
        dataSource().clear();
        return;
    }
    model->vc = weak_from_this();
    if (!model->title.empty()) setTitle(model->title);
    enableFirstSectionHeader = model->enableFirstSectionHeader;
    enableLastSectionFooter = model->enableLastSectionFooter;
    RBTableRows rows;
    for (const auto& section : model->dataSource) rows.emplace_back(section);
    setDataSource(std::move(rows));
    std::weak_ptr<pf::Object> weak = weak_from_this();
    model->vcCommandBlock = [weak](BSSettingVCModel& from, long command,
                                   const pf::Dictionary& info) -> std::optional<pf::Value> {
        auto self = std::static_pointer_cast<QXSetTableViewController>(weak.lock());
        if (!self || self->vcModel_.get() != &from) return pf::Value();
        return self->handleCommand(command, info);
    };
}

std::optional<std::string> QXSetTableViewController::rightNavButtonTitle() const {
    if (vcModel_ && !vcModel_->rightNavButtonTitle.empty()) return vcModel_->rightNavButtonTitle;
    return std::nullopt;
}

void QXSetTableViewController::rightNavButtonAction(pf::ui::BarButtonItem*, pf::ui::Control* button) {
    if (vcModel_ && vcModel_->rightActionBlock) vcModel_->rightActionBlock(this, *vcModel_, button);
}

std::vector<std::shared_ptr<RBContextualAction>> QXSetTableViewController::swipeActions(pf::ui::IndexPath indexPath,
                                                                                       long side) {
    std::vector<std::shared_ptr<RBContextualAction>> actions;
    auto row = rowAt(indexPath);
    if (!row || !row->swipeConfig) return actions;
    pf::Array configs = row->swipeConfig(this, indexPath.section, indexPath.row, *row, side);
    std::weak_ptr<pf::Object> weak = weak_from_this();
    for (const auto& config : configs) {
        if (!config.isDictionary()) continue;
        pf::Dictionary info = config.asDictionary();
        auto action = std::make_shared<RBContextualAction>();
        action->title = info.get("title").asString();
        action->destructive = info.get("UIContextualActionStyle").integerValue() == 1;
        action->handler = [weak, indexPath, side, info](RBContextualAction&, const pf::ui::ViewPtr&, RBDeleteCompletion done) {
            auto self = std::static_pointer_cast<QXSetTableViewController>(weak.lock());
            if (!self) return;
            auto current = self->rowAt(indexPath);
            if (!current || !current->swipeActionBlock) {
                if (done) done(false);
                return;
            }
            std::weak_ptr<BSSettingData> weakRow = current;
            current->swipeActionBlock(self.get(), indexPath.section, indexPath.row, *current, 0, info,
                                      [weak, weakRow, indexPath, side, done](bool performed, long result) {
                                          if (done) done(performed);
                                          auto me = std::static_pointer_cast<QXSetTableViewController>(weak.lock());
                                          auto r = weakRow.lock();
                                          if (!me || !r) return;
                                          auto table = me->tableView();
                                          if (result == 1) {
                                              if (auto section = me->sectionAt(indexPath.section)) section->removeItem(r.get());
                                              if (side == 2) table->beginUpdates();
                                              table->deleteRows({indexPath}, pf::ui::TableViewRowAnimation::None);
                                              if (side == 2) table->endUpdates();
                                          } else if (auto cell = std::dynamic_pointer_cast<QXSettingBaseCell>(
                                                         table->cellForRow(indexPath))) {
                                              cell->willDisplayCell();
                                          }
                                      });
        };
        actions.push_back(action);
    }
    return actions;
}

void QXSetTableViewController::updateRightNavButtonEnable(bool enable) {
    for (auto& item : navigationItem().rightBarButtonItems)
        if (item) item->setEnabled(enable);
    if (navRightItem) navRightItem->setEnabled(enable);
    if (navRightButton) navRightButton->setEnabled(enable);
}

std::optional<pf::Value> QXSetTableViewController::handleCommand(long command, const pf::Dictionary& info) {
    switch (command) {
        case BSSettingVCModel::kReload:
            inner_reloadData();
            return pf::Value(true);
        case BSSettingVCModel::kUpdateSource: {
            RBTableRows rows;
            for (const auto& section : vcModel_->dataSource) rows.emplace_back(section);
            setDataSource(std::move(rows));
            inner_reloadData();
            return pf::Value(true);
        }
        case BSSettingVCModel::kGetVC: return pf::Value(shared_from_this());
        case BSSettingVCModel::kGetVCTable: return pf::Value(tableView());
        case BSSettingVCModel::kHideKeyword:
            if (isViewLoaded()) utils_viewEndEditing(*this);
            return pf::Value(true);
        case BSSettingVCModel::kRightButtonEnable:
            updateRightNavButtonEnable(info.get("enable").boolValue());
            return pf::Value(true);
        default: return pf::Value(true);
    }
}

void QXSetTableViewController::viewDidLoad() {
    RBTableCommonViewController::viewDidLoad();
    auto table = tableView();
    RegisterCells(*table);
    if (vcModel_) {
        vcModel_->vcDidLoad(this, table.get());
        if (vcModel_->configTableViewBlock) vcModel_->configTableViewBlock(*vcModel_, table.get());
    }
    loadDataSource();
}

void QXSetTableViewController::viewWillAppear(bool animated) {
    RBTableCommonViewController::viewWillAppear(animated);
    if (vcModel_) vcModel_->vcWillAppear(this, tableView().get());
}

void QXSetTableViewController::viewDidAppear(bool animated) {
    RBTableCommonViewController::viewDidAppear(animated);
    if (vcModel_) vcModel_->vcDidAppear(this, tableView().get());
    tableViewShouldShowKeyboard(true);
}

void QXSetTableViewController::tableViewShouldShowKeyboard(bool show) {
    auto table = tableView();
    if (!table) return;
    for (const auto& path : table->indexPathsForVisibleRows()) {
        auto found = table->cellForRow(path);
        auto edit = std::dynamic_pointer_cast<QXSettingEditCell>(found);
        auto textView = std::dynamic_pointer_cast<QXSettingEditTextViewCell>(found);
        if (!edit && !textView) continue;
        if (show) {
            edit ? edit->showKeyBoard() : textView->showKeyBoard();
            return;
        }
        if (edit ? edit->hideKeyBoard() : textView->hideKeyBoard()) return;
    }
}

BSSettingSectionDataPtr QXSetTableViewController::sectionAt(long section) {
    auto& rows = dataSource();
    if (section < 0 || std::size_t(section) >= rows.size()) return nullptr;
    return rows[std::size_t(section)].asObjectOf<BSSettingSectionData>();
}

BSSettingDataPtr QXSetTableViewController::rowAt(pf::ui::IndexPath path) {
    auto section = sectionAt(path.section);
    return section ? section->itemAt(path.row) : nullptr;
}

long QXSetTableViewController::numberOfSections(pf::ui::TableView& table) {
    (void)table;
    return long(dataSource().size());
}

long QXSetTableViewController::numberOfRows(pf::ui::TableView& table, long section) {
    (void)table;
    auto data = sectionAt(section);
    return data ? long(data->items.size()) : 0;
}

std::string QXSetTableViewController::titleForHeader(pf::ui::TableView& table, long section) {
    (void)table;
    if (section == 0 && !enableFirstSectionHeader) return {};
    auto data = sectionAt(section);
    return data ? data->section : std::string();
}

pf::Value QXSetTableViewController::switchAnswer(BSSettingData& row, bool newState) {
    bool result = newState;
    if (row.valueShouldChangedBlock && !row.valueShouldChangedBlock(this, row, pf::Value(newState))) result = !newState;
    return pf::Value(result);
}

pf::ui::TableViewCellPtr QXSetTableViewController::cellForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) {
    auto section = sectionAt(indexPath.section);
    auto row = section ? section->itemAt(indexPath.row) : nullptr;
    std::string cellClass = row ? CellClassForType(row->type) : std::string();
    auto dequeued = cellClass.empty() ? nullptr : table.dequeueReusableCell(cellClass, indexPath);
    auto cell = std::dynamic_pointer_cast<QXSettingBaseCell>(dequeued);
    if (!cell) return dequeued ? dequeued : std::make_shared<pf::ui::TableViewCell>();

    long count = long(section->items.size());
    std::weak_ptr<pf::Object> weak = weak_from_this();
    if (auto switchCell = std::dynamic_pointer_cast<QXSettingSwitchCell>(cell)) {
        switchCell->actionBlock = [weak](QXSettingSwitchCell& c, pf::ui::Switch& s) -> pf::Value {
            auto self = std::static_pointer_cast<QXSetTableViewController>(weak.lock());
            if (!self || !c.data()) return {};
            return self->switchAnswer(*c.data(), s.isOn());
        };
    }
    if (auto editCell = std::dynamic_pointer_cast<QXSettingEditCell>(cell)) {
        // The row's own checks still apply inside the cell.
        editCell->editBeginBlock = [](QXSettingEditCell&) {};
        editCell->editEndBlock = [](QXSettingEditCell&, pf::ui::TextField&, const std::string&) {};
        editCell->editingBlock = [](QXSettingEditCell&, pf::ui::TextField&, const std::string&) { return true; };
    }
    if (auto textCell = std::dynamic_pointer_cast<QXSettingEditTextViewCell>(cell)) {
        textCell->editBeginBlock = [](QXSettingEditTextViewCell&) {};
        textCell->editEndBlock = [](QXSettingEditTextViewCell&, pf::ui::TextView&, const std::string&) {};
    }
    cell->indexPath = indexPath;
    cell->vc = weak;
    cell->setData(row);
    cell->updateEndCell(indexPath.row == count - 1);
    if (row->configCellBlock) row->configCellBlock(this, cell.get(), *row);
    bool listed = section->isSelected(indexPath);
    if (listed && !cell->isDataSelected()) section->removeSelected(indexPath);
    if (!listed && cell->isDataSelected()) section->addSelected(indexPath);
    cell->needReloadCell = [weak](QXSettingBaseCell& c) {
        auto self = std::static_pointer_cast<QXSetTableViewController>(weak.lock());
        if (self && c.indexPath) self->tableView()->reloadRows({*c.indexPath}, pf::ui::TableViewRowAnimation::None);
    };
    cell->updateGroupStype(vcModel_ && vcModel_->groupStyle, PositionCode(indexPath.row, count));
    return cell;
}

double QXSetTableViewController::heightForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) {
    if (dataSource().empty()) return 0;
    auto row = rowAt(indexPath);
    if (!row) return std::ceil(float(QXSettingBaseCell::DefaultHeight()));
    double width = table.bounds().size.width;
    double height = QXSettingBaseCell::DefaultHeight();
    if (row->isText())
        height = QXSettingTextCell::RunHeightForData(*row, width);
    else if (row->isSwitch())
        height = QXSettingSwitchCell::RunHeightForData(*row, width);
    else if (row->isDesc())
        height = QXSettingDescCell::RunHeightForData(*row, width);
    else if (row->isDetail())
        height = QXSettingDetailCell::RunHeightForData(*row, width);
    else if (row->isTextView())
        height = row->rowHeight.value_or(QXSettingEditTextViewCell::DefaultHeight());
    else if (row->isConnectionLine())
        height = QXSettingConnectionCell::DefaultHeight();
    else if (row->isIcon())
        height = QXSettingAppDescCell::DefaultHeight();
    else if (row->isAvatar())
        height = QXSettingAvatarCell::RunHeightForData(*row, width);
    else if (row->isRq())
        height = QXSettingRQImageCell::RunHeightForData(*row, width);
    return std::ceil(float(height));
}

double QXSetTableViewController::heightForHeader(pf::ui::TableView& table, long section) {
    (void)table;
    if (section == 0 && !enableFirstSectionHeader) return kHiddenBandHeight;
    auto data = sectionAt(section);
    if (!data) return -1;
    if (data->headerHeight) return *data->headerHeight;
    if (!data->section.empty()) return kTitledHeaderHeight;
    return -1;
}

double QXSetTableViewController::heightForFooter(pf::ui::TableView& table, long section) {
    (void)table;
    auto data = sectionAt(section);
    if (data && data->footerHeight) return *data->footerHeight;
    if (section == long(dataSource().size()) - 1 && !enableLastSectionFooter) return kHiddenBandHeight;
    return -1;
}

void QXSetTableViewController::didSelectRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) {
    auto section = sectionAt(indexPath.section);
    auto cell = std::dynamic_pointer_cast<QXSettingBaseCell>(table.cellForRow(indexPath));
    if (section && cell) {
        cell->indexPath = indexPath;
        selectRow(cell.get(), *section, indexPath);
    }
    table.deselectRow(indexPath, true);
}

void QXSetTableViewController::selectRow(QXSettingBaseCell* cell, BSSettingSectionData& section,
                                         pf::ui::IndexPath path) {
    auto row = cell->data();
    if (!row || row->disableSelect) return;
    if (typeid(*cell) == typeid(QXSettingButtonCell)) {
        if (row->isSubTypeCopy())
            if (auto text = row->get_string()) pf::ui::Pasteboard::general().setString(*text);
        return;
    }
    if (dynamic_cast<QXSettingCheckmarkCell*>(cell)) {
        bool b = row->get_bool();
        if (section.multipleSelection) {
            if (b)
                section.removeSelected(path);
            else
                section.addSelected(path);
            row->set_bool(!b);
            cell->setDataSelected(row->get_bool());
            return;
        }
        bool changed = false;
        if (b) {
            if (!section.allowNoSelected) return;
            if (section.isSelected(path)) section.removeSelected(path), changed = true;
            if (row->get_bool()) row->set_bool(false), changed = true;
            if (cell->isDataSelected()) cell->setDataSelected(false), changed = true;
        } else {
            auto selected = section.selectedList;
            for (const auto& other : selected) {
                if (other == path) continue;
                auto otherRow = section.itemAt(other.row);
                if (!otherRow || !otherRow->isCheckmark()) continue;
                if (otherRow->get_bool()) otherRow->set_bool(false);
                if (auto otherCell = std::dynamic_pointer_cast<QXSettingBaseCell>(tableView()->cellForRow(other))) {
                    otherCell->setDataSelected(false);
                    otherCell->updateUI();
                }
                section.removeSelected(other);
            }
            if (!row->get_bool()) row->set_bool(true), changed = true;
            if (!cell->isDataSelected()) cell->setDataSelected(true), changed = true;
            if (!section.isSelected(path)) section.addSelected(path), changed = true;
        }
        cell->updateUI();
        if (changed) cell->selectedUpdate(true);
        return;
    }
    if (dynamic_cast<QXSettingDetailCell*>(cell)) {
        selectDetailRow(cell, *row, section);
        return;
    }
    if (dynamic_cast<QXSettingDescCell*>(cell)) {
        auto text = row->get_string();
        if (row->canCopy && text && !text->empty()) {
            std::weak_ptr<pf::Object> weak = weak_from_this();
            std::string value = *text;
            lastSheet_ = ACSheetSOPV(*this, std::nullopt, yw::localized("Copy"), {}, std::static_pointer_cast<pf::ui::View>(cell->shared_from_this()),
                                     [weak, value](pf::ui::AlertAction&, long index) {
                                         auto self = std::static_pointer_cast<QXSetTableViewController>(weak.lock());
                                         if (self && index == 1) self->copyText(value);
                                     });
        } else if (row->selectedBlock) {
            row->selectedBlock(this, cell, *row);
        }
        return;
    }
    if (dynamic_cast<QXSettingTextCell*>(cell)) return;
    // The option cell opens its chooser as the table selects it.
    if (auto* option = dynamic_cast<QXSettingOptionCell*>(cell)) lastSheet_ = option->selected();
    if (row->selectedBlock) row->selectedBlock(this, cell, *row);
}

void QXSetTableViewController::copyText(const std::string& text) {
    pf::ui::Pasteboard::general().setString(text);
    hudTextSuccess();
}

void QXSetTableViewController::runExtraAction(QXSettingBaseCell* cell, BSSettingData& row, long index) {
    row.outValueDictionary.set("actionIndex", pf::Value(index));
    if (row.selectedBlock) row.selectedBlock(this, cell, row);
    row.outValueDictionary.remove("actionIndex");
}

void QXSetTableViewController::routerInBrowserURL(const std::string& url) {
    pf::log::write("routerInBrowserURL: not available (" + url + ")");
}

std::string QXSetTableViewController::LogPageHTML(const std::string& text) {
    std::string page = "<html><head><meta charset=\"utf-8\"></head>";
    // The log holds whatever pages and feeds sent: it must stay text.
    for (char c : text) {
        switch (c) {
            case '&': page += "&amp;"; break;
            case '<': page += "&lt;"; break;
            case '>': page += "&gt;"; break;
            case '"': page += "&quot;"; break;
            case '\'': page += "&#39;"; break;
            case '\n': page += "<br/>"; break;
            default: page += c;
        }
    }
    return page + "</html>";
}

void QXSetTableViewController::openControllerForURL(const std::string& url, const std::string& title) {
    pf::log::write("openControllerForURL " + title + ": not available (" + url + ")");
}

void QXSetTableViewController::selectDetailRow(QXSettingBaseCell* cell, BSSettingData& row,
                                               BSSettingSectionData& section) {
    if (row.selectedBlock) row.selectedBlock(this, cell, row);
    std::string text = row.get_string().value_or(row.name());
    bool isLink = text.rfind("http", 0) == 0;
    std::weak_ptr<pf::Object> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<QXSetTableViewController>(weak.lock()); };
    auto rowPtr = std::static_pointer_cast<BSSettingData>(row.shared_from_this());
    std::weak_ptr<BSSettingData> weakRow = rowPtr;
    auto anchor = std::static_pointer_cast<pf::ui::View>(cell->shared_from_this());
    std::weak_ptr<pf::ui::View> weakCell = anchor;
    std::vector<std::string> extras;
    if (row.userInfo.get("actions").isArray())
        for (const auto& title : row.userInfo.get("actions").asArray())
            if (title.isString()) extras.push_back(title.asString());
    if (row.isSubTypeDel()) {
        std::vector<std::string> others;
        if (row.isSubTypeCopy()) others.push_back(yw::localized("Copy"));
        auto weakSection = std::weak_ptr<BSSettingSectionData>(
            std::static_pointer_cast<BSSettingSectionData>(section.shared_from_this()));
        lastSheet_ = ACSheetSOPV(*this, std::nullopt, yw::localized("删除"), others, anchor,
                                 [self, weakRow, weakSection, text](pf::ui::AlertAction&, long index) {
                                     auto me = self();
                                     auto r = weakRow.lock();
                                     if (!me || !r) return;
                                     if (index == 1) {
                                         if (r->selectedSubTypeBlock && r->selectedSubTypeBlock(me.get(), *r) == 1) {
                                             if (auto sec = weakSection.lock()) sec->removeItem(r.get());
                                             me->inner_reloadData();
                                         }
                                     } else if (index == 2) {
                                         me->copyText(text);
                                     }
                                 });
        return;
    }
    if (row.isSubTypeCopy()) {
        row.outValueDictionary = pf::Dictionary();
        std::vector<std::string> others;
        if (isLink) others = {yw::localized("Open"), yw::localized("Open in Safari")};
        long firstExtra = 2 + long(others.size());
        others.insert(others.end(), extras.begin(), extras.end());
        lastSheet_ = ACSheetSOPV(
            *this, isLink ? std::nullopt : std::optional<std::string>(text), yw::localized("Copy"), others, anchor,
            [self, weakRow, weakCell, text, isLink, firstExtra](pf::ui::AlertAction&, long index) {
                auto me = self();
                auto r = weakRow.lock();
                if (!me || !r) return;
                if (index == 1) {
                    me->copyText(text);
                } else if (isLink && index == 2) {
                    me->routerInBrowserURL(text);
                } else if (isLink && index == 3) {
                    // Only web addresses leave the application.
                    auto url = pf::URL::parse(text);
                    if (url && (url->scheme() == "http" || url->scheme() == "https")) yw::openSchemeURL(url, {});
                } else if (index >= firstExtra) {
                    auto c = weakCell.lock();
                    me->runExtraAction(dynamic_cast<QXSettingBaseCell*>(c.get()), *r, index - firstExtra);
                }
            });
        return;
    }
    if (row.isSubTypeLogfile()) {
        std::error_code ec;
        if (row.subTypeValue.empty() || !std::filesystem::is_regular_file(row.subTypeValue, ec)) return;
        std::ifstream in(row.subTypeValue, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        namespace fs = std::filesystem;
        fs::path dir = pf::FileManager::defaultManager().temporaryDirectory();
        fs::path target = dir / "log.html", partial = dir / "log.html.partial";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out << LogPageHTML(text.str());
            if (!out) return;
        }
        fs::rename(partial, target, ec);
        if (ec) return;
        openControllerForURL("file://" + target.string(), row.name());
    } else if (row.isSubTypeUrl()) {
        if (!row.subTypeValue.empty()) openControllerForURL(row.subTypeValue, row.name());
    }
}

void QXSetTableViewController::willDisplayCell(pf::ui::TableView& table, pf::ui::TableViewCell& cell,
                                               pf::ui::IndexPath indexPath) {
    (void)indexPath;
    if (&table != tableView().get()) return;
    if (auto* settingCell = dynamic_cast<QXSettingBaseCell*>(&cell)) settingCell->willDisplayCell();
}

void QXSetTableViewController::didEndDisplayingCell(pf::ui::TableView& table, pf::ui::TableViewCell& cell,
                                                    pf::ui::IndexPath indexPath) {
    (void)indexPath;
    if (&table != tableView().get()) return;
    if (auto* settingCell = dynamic_cast<QXSettingBaseCell*>(&cell)) settingCell->endDisplayingCell();
}

}  // namespace lunvex::ui
