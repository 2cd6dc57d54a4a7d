#include "app/ui/settings/cells/QXSettingBaseCell.h"

#include <cmath>

#include "app/settings/Settings.h"
#include "app/ui/common/foundation/SmallUtilities.h"
#include "app/ui/common/theme/CKUtils.h"
#include "app/ui/views/QXCPURenderCornerView.h"
#include "corvik/QXDispatch.h"
#include "foundation/attributed/AttributedString.h"

namespace lunvex::ui {

namespace {

std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

QXSettingBaseCell::QXSettingBaseCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : pf::ui::TableViewCell(style, std::move(identifier)) {}

QXSettingBaseCell::~QXSettingBaseCell() { unbindValue(); }

double QXSettingBaseCell::HeightForMeasuredTitle(double measured) {
    double height = DefaultHeight();
    if (measured > 24) height += measured - 24 + 8;
    return std::ceil(height);
}

double QXSettingBaseCell::TitleHeight(const std::string& title, double width) {
    if (characterCount(title) <= 10) return DefaultHeight();
    pf::Dictionary attributes;
    if (auto font = CKUtils::AA_MainTextFont()) attributes.set(pf::kFontAttributeName, pf::Value(font));
    double measured = read_boundingHeightForWidth(pf::AttributedString(title, attributes), width);
    return HeightForMeasuredTitle(measured);
}

void QXSettingBaseCell::setData(const BSSettingDataPtr& row) {
    if (row == data_) return;
    unbindValue();
    changeBefore();
    data_ = row;
    if (row) {
        std::weak_ptr<pf::Object> weakCell = weak_from_this();
        std::weak_ptr<BSSettingData> weakRow = row;
        row->dataCommonToCellBlock = [weakCell, weakRow](BSSettingData& r, long command) {
            auto cell = std::static_pointer_cast<QXSettingBaseCell>(weakCell.lock());
            if (cell && cell->data_.get() == &r) cell->handleCommand(command);
        };
        dataBinded_ = bindValue(*row);
    } else {
        dataBinded_ = false;
    }
    _updateUI();
    changeAfter();
}

bool QXSettingBaseCell::bindValue(BSSettingData& row) {
    if (!enableBindValue()) return false;
    std::weak_ptr<pf::Object> weakCell = weak_from_this();
    auto schedule = [weakCell](BSSettingData* rowPtr, std::function<void(QXSettingBaseCell&)> work) {
        corvik::QXDispatch::ASYN_Main([weakCell, rowPtr, work = std::move(work)] {
            auto cell = std::static_pointer_cast<QXSettingBaseCell>(weakCell.lock());
            // A change for a row the cell no longer shows is dropped.
            if (cell && cell->data_.get() == rowPtr) work(*cell);
        });
    };
    BSSettingData* rowPtr = &row;
    tokens_.push_back(row.addObserver("get", [schedule, rowPtr](pf::Object&, const pf::KeyChange&) {
        schedule(rowPtr, [rowPtr](QXSettingBaseCell& cell) { cell.bindGetValueChanged(*rowPtr); });
    }));
    tokens_.push_back(row.addObserver("changedSelectorStr", [schedule, rowPtr](pf::Object&, const pf::KeyChange& c) {
        std::string name = c.newValue.isString() ? c.newValue.asString() : std::string();
        schedule(rowPtr, [name](QXSettingBaseCell& cell) { cell.bindSelectorValueChanged(name); });
    }));
    return true;
}

void QXSettingBaseCell::unbindValue() {
    if (data_)
        for (auto token : tokens_) data_->removeObserver(token);
    tokens_.clear();
    dataBinded_ = false;
}

void QXSettingBaseCell::changeAfter() {
    if (!data_) return;
    if (!data_->get().isNull() && data_->userInfo.get("after_reload") != pf::Value(1)) return;
    if (!shouldReloadForChangeAfter() || !data_->reloadCellBlock) return;
    std::weak_ptr<pf::Object> weakCell = weak_from_this();
    data_->reloadCellBlock(vcObject(), this, *data_, [weakCell] {
        if (auto cell = std::static_pointer_cast<QXSettingBaseCell>(weakCell.lock())) cell->_updateUI();
    });
}

void QXSettingBaseCell::bindSelectorValueChanged(const std::string& name) {
    if (name == "name") updateTitleLabel();
}

void QXSettingBaseCell::_updateUI() { textLabel().setText(data_ ? data_->name() : std::string()); }

void QXSettingBaseCell::updateTitleLabel() { textLabel().setText(data_ ? data_->name() : std::string()); }

void QXSettingBaseCell::willDisplayCell() {
    if (data_ && data_->willDisplayBlock && data_->willDisplayBlock(vcObject(), this, *data_)) updateUI();
}

void QXSettingBaseCell::endDisplayingCell() {
    if (data_ && data_->didDisplayBlock && data_->didDisplayBlock(vcObject(), this, *data_)) updateUI();
}

void QXSettingBaseCell::updateEndCell(bool last) {
    if (!isGroup_) {
        subUpdateEndCell(last);
        return;
    }
    bottomLineHidden_ = last;
    if (!last) bottomLineLeading_ = std::ceil(kLineLeadingConstant);
}

void QXSettingBaseCell::subUpdateEndCell(bool last) {
    bottomLineHidden_ = false;
    bottomLineLeading_ = last ? 0 : kLineLeadingConstant;
}

unsigned QXSettingBaseCell::GroupCorners(long position) {
    switch (position) {
        case 0: return 1 | 2;
        case 1: return 4 | 8;
        case 2: return 15;
        default: return 0;
    }
}

void QXSettingBaseCell::updateGroupStype(bool group, long position) {
    if (group == isGroup_ && position == groupPosition_) return;
    isGroup_ = group;
    groupPosition_ = position;
    if (group && !groupBackground_) {
        groupBackground_ = std::make_shared<QXCornerView>();
        groupBackground_->setUserInteractionEnabled(false);
        insertSubview(groupBackground_, 0);
    }
    if (groupBackground_) {
        groupBackground_->setHidden(!group);
        groupBackground_->setCornerRadii({kGroupRadius, kGroupRadius});
        groupBackground_->setRoundingCorners(GroupCorners(position));
        auto color = Settings::set() ? Settings::set()->cellBgColor() : nullptr;
        groupBackground_->setCtxBackgroundColor(
            color ? pf::graphics::Color::rgb(color->red, color->green, color->blue, color->alpha)
                  : pf::graphics::Color(1, 1, 1, 1));
        if (group) setBackgroundColor(std::nullopt);
    }
    setNeedsLayout();
}

void QXSettingBaseCell::layoutSubviews() {
    pf::ui::TableViewCell::layoutSubviews();
    if (!isGroup_) return;
    pf::Rect b = bounds();
    pf::Rect card{{kGroupInset, 0}, {std::max(0.0, b.size.width - 2 * kGroupInset), b.size.height}};
    if (groupBackground_) groupBackground_->setFrame(card);
    contentView()->setFrame(card);
    pf::Rect title = textLabel().frame();
    title.size.width = std::max(0.0, std::min(title.size.width, card.size.width - title.origin.x - 16));
    textLabel().setFrame(title);
}

void QXSettingBaseCell::setDataSelected(bool selected) {
    if (dataSelected_ && *dataSelected_ == selected) return;
    bool first = !dataSelected_;
    dataSelected_ = selected;
    dataSelectedUpdate(first);
}

void QXSettingBaseCell::dataSelectedUpdate(bool first) {
    // The first mark a cell gets is its initial state, not a user's choice.
    if (!first && data_ && data_->selectedBlock) data_->selectedBlock(vcObject(), this, *data_);
}

pf::Value QXSettingBaseCell::handleCommand(long command) {
    if (command == 1) {
        updateTitleLabel();
        return pf::Value(1);
    }
    return {};
}

}  // namespace lunvex::ui
