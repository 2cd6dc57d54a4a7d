#include "app/settings/screens/BSSettingVCModel.h"

#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::settings {

void BSSettingVCModel::build(bool rebuild) {
    (void)rebuild;
    updateSource();
}

std::optional<pf::Value> BSSettingVCModel::send(long command, const pf::Dictionary& info) {
    if (!vcCommandBlock) return std::nullopt;
    // A copy: the block may replace itself while it runs.
    auto block = vcCommandBlock;
    return block(*this, command, info);
}

pf::ObjectPtr BSSettingVCModel::getVC() {
    auto reply = send(kGetVC);
    return reply && reply->isObject() ? reply->asObject() : nullptr;
}

pf::ObjectPtr BSSettingVCModel::getVCTable() {
    auto reply = send(kGetVCTable);
    return reply && reply->isObject() ? reply->asObject() : nullptr;
}

bool BSSettingVCModel::handleToolBarEvent(long tag) {
    auto reply = send(kToolBarEvent, pf::Dictionary{{"event", tag}});
    return reply && reply->isNumber() && reply->boolValue();
}

BSSettingDataPtr BSSettingVCModel::getDataFromTag(unsigned long tag) const {
    for (const auto& section : dataSource)
        if (section)
            if (auto row = section->getDataFromTag(tag)) return row;
    return nullptr;
}

BSSettingDataPtr BSSettingVCModel::firstSelectedSettingData() const {
    if (dataSource.empty() || !dataSource.front()) return nullptr;
    return dataSource.front()->selectedSettingData();
}

void BSSettingVCModel::asynDeletedData(const BSSettingDataPtr& row) {
    if (!row) return;
    std::weak_ptr<pf::Object> weakSelf = weak_from_this();
    pf::DispatchQueue::main()->async([weakSelf, row] {
        auto self = std::static_pointer_cast<BSSettingVCModel>(weakSelf.lock());
        if (!self) return;
        for (const auto& section : self->dataSource) {
            if (section && section->removeItem(row.get())) {
                self->updateSource();
                return;
            }
        }
    });
}

void BSSettingVCModel::vcDidAppear(Controller vc, pf::Object* table) {
    (void)table;
    bool hasButton = !rightNavButtonImage.isNull() || !rightNavButtonTitle.empty();
    if (hasButton && rightStateBlock) updateRightButtonEnable(rightStateBlock(vc, *this));
}

}  // namespace lunvex::settings
