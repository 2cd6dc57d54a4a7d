#pragma once
// BSSettingData: one row of a settings-style table. It is built from a small
// dictionary (name, type, get, getDesc, subType, subTypeValue, list,
// userInfo), keeps a few flags and the blocks the table controllers and cells
// call. It knows no views: the controller and cell arrive as plain objects.
// "changedSelectorStr" notifies on every assignment; "get" on every set.
// Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/notification/NotificationCenter.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace lunvex::settings {

class BSSettingData;
using BSSettingDataPtr = std::shared_ptr<BSSettingData>;

class BSSettingData : public pf::Object {
public:
    // The controller and cell of a call; either may be null.
    using Controller = pf::Object*;
    using Cell = pf::Object*;
    using ValueShouldChangedBlock = std::function<bool(Controller, BSSettingData&, const pf::Value&)>;
    using SelectedBlock = std::function<void(Controller, Cell, BSSettingData&)>;
    using SelectedSubTypeBlock = std::function<long(Controller, BSSettingData&)>;
    using ButtonActionBlock = std::function<void(Controller, BSSettingData&, Cell, pf::Object* sender)>;
    using ConfigCellBlock = std::function<void(Controller, Cell, BSSettingData&)>;
    using DisplayBlock = std::function<bool(Controller, Cell, BSSettingData&)>;
    using DeallocBlock = std::function<void(BSSettingData&)>;
    using SnapShotBlock = std::function<pf::Value(BSSettingData&)>;
    using DataCommonToCellBlock = std::function<void(BSSettingData&, long command)>;
    using NotificationBlock = std::function<void(BSSettingData&, const pf::Notification&)>;

    struct NotificationEntry {
        std::string name;
        pf::ObjectPtr object;
        NotificationBlock block;
    };

    BSSettingData() = default;
    explicit BSSettingData(const pf::Dictionary& dict) { initWithDictionary(dict); }
    ~BSSettingData() override;
    std::string className() const override { return "BSSettingData"; }

    // Factories.
    static BSSettingDataPtr SettingName(const std::string& name, pf::Value value, std::optional<pf::Array> valueDesc,
                                        const std::string& type, std::optional<std::string> subType = {},
                                        std::optional<std::string> subtypeValue = {},
                                        std::optional<pf::Array> optionSelect = {},
                                        std::optional<pf::Dictionary> userInfo = {},
                                        const std::function<void(pf::Dictionary&)>& config = {});
    static BSSettingDataPtr SettingNameDescValue(const std::string& name, pf::Value value);
    static BSSettingDataPtr SettingNameDetailValue(const std::string& name, pf::Value value);
    static BSSettingDataPtr SettingTextValue(const std::string& text);
    static BSSettingDataPtr SettingTextView(const std::string& name, const std::string& text);
    static BSSettingDataPtr SettingIcon(pf::Value icon, const std::string& text);
    static BSSettingDataPtr SettingSwitch(const std::string& name, bool value, std::optional<pf::Array> valueDesc,
                                          ValueShouldChangedBlock block);
    static BSSettingDataPtr SettingSwitch(const std::string& name, bool value, ValueShouldChangedBlock block) {
        return SettingSwitch(name, value, std::nullopt, std::move(block));
    }
    static BSSettingDataPtr SettingDetail(const std::string& name, SelectedBlock block);
    static BSSettingDataPtr SettingDetail(const std::string& name, pf::Value value, SelectedBlock block);
    static BSSettingDataPtr SettingConnectionLine();
    static BSSettingDataPtr SettingEdit(const std::string& name, const std::string& value, bool password,
                                        ValueShouldChangedBlock valueChanged);
    static BSSettingDataPtr SettingCenterButton(const std::string& title, ButtonActionBlock block);
    static BSSettingDataPtr SettingCenterButtonImage(pf::Value image, ButtonActionBlock block);
    static BSSettingDataPtr SettingOption(const std::string& name, long selectedIndex, pf::Array values,
                                          ValueShouldChangedBlock block);

    void initWithDictionary(const pf::Dictionary& dict);
    void setDictionary(const pf::Dictionary& dict);

    // Plain fields.
    unsigned long tag = 0;
    bool disableSelect = false;
    bool canCopy = false;
    std::string type;
    std::string subType;
    std::string subTypeValue;
    pf::Array list;
    pf::Dictionary userInfo;
    pf::Dictionary outValueDictionary;
    pf::Dictionary layoutInfo;
    std::optional<double> rowHeight;
    const std::vector<std::string>& notes() const { return notes_; }

    // Blocks.
    ValueShouldChangedBlock valueShouldChangedBlock;
    SelectedBlock selectedBlock;
    SelectedSubTypeBlock selectedSubTypeBlock;
    ButtonActionBlock buttonActionBlock;
    ConfigCellBlock configCellBlock;
    std::function<void(Controller, Cell, BSSettingData&, std::function<void()> done)> reloadCellBlock;
    std::function<bool(Controller, BSSettingData&, const std::string&)> editingValueShouldChangedBlock;
    std::function<pf::Array(Controller, long section, long row, BSSettingData&, long side)> swipeConfig;
    std::function<void(Controller, long section, long row, BSSettingData&, long, const pf::Dictionary&,
                       std::function<void(bool performed, long result)>)>
        swipeActionBlock;
    DeallocBlock deallocBlock;
    DisplayBlock willDisplayBlock;
    DisplayBlock didDisplayBlock;
    SnapShotBlock snapShotBlock;
    DataCommonToCellBlock dataCommonToCellBlock;

    // Recorded properties.
    std::string name() const { return name_.value_or(std::string()); }
    // Absent and empty titles differ, as nil and "" do.
    void setName(const std::optional<std::string>& name);
    long uiState() const { return uiState_; }
    void setUiState(long state);
    bool disableValue() const { return disableValue_; }
    void setDisableValue(bool disable);
    const std::string& changedSelectorStr() const { return changedSelectorStr_; }
    // Every assignment notifies, also of the same string.
    void setChangedSelectorStr(const std::string& value);

    const pf::Value& get() const { return get_; }
    void setGet(pf::Value value);
    pf::Array& getDesc() { return getDesc_; }
    const pf::Array& getDesc() const { return getDesc_; }
    void setGetDesc(pf::Array desc) { getDesc_ = std::move(desc); }

    // Type queries.
    bool isText() const { return type == "text"; }
    bool isSwitch() const { return type == "switch"; }
    bool isButton() const { return type == "button"; }
    bool isCenterButton() const { return type == "centerbutton"; }
    bool isDetail() const { return type == "detail"; }
    bool isDetailImg() const { return type == "detailImg"; }
    bool isDesc() const { return type == "desc"; }
    bool isOption() const { return type == "option"; }
    bool isIcon() const { return type == "icon"; }
    bool isAvatar() const { return type == "avatar"; }
    bool isRq() const { return type == "rq"; }
    bool isCheckmark() const { return type == "checkmark"; }
    bool isCheckBox() const { return type == "checkbox"; }
    bool isIconText() const { return type == "iconText"; }
    bool isEdit() const { return type == "edit"; }
    bool isTextView() const { return type == "textview"; }
    bool isConnectionLine() const { return type == "connectionline"; }
    bool isImageText() const { return type == "imagetext"; }

    // Sub-type queries.
    bool isSubTypeCopy() const { return subType == "copy" || canCopy; }
    bool isSubTypeDel() const { return subType == "del"; }
    bool isSubTypeRate() const { return subType == "rate"; }
    bool isSubTypeUrl() const { return subType == "url"; }
    bool isSubTypeBundlefile() const { return subType == "bundlefile"; }
    bool isSubTypeLogfile() const { return subType == "logfile"; }
    bool isSubTypeTextAlignment() const { return subType == "textAlignment"; }
    bool isSubTypeTextInput() const { return subType == "textInput"; }
    bool isSubTypeTextInputValue_UInt() const { return subTypeValue == "uint"; }
    bool isSubTypeTextAlignmentValue_Left() const { return subTypeValue == "left"; }
    bool isSubTypeTextAlignmentValue_Center() const { return subTypeValue == "center"; }
    bool isSubTypeTextAlignmentValue_Right() const { return subTypeValue == "right"; }

    // Value accessors; a value of the wrong kind reads as nil, -1 or NO.
    long get_integer() const;
    std::optional<pf::Value> optionValue() const;
    std::optional<std::string> get_string() const;
    std::optional<std::string> get_ableString() const;
    // The image or its name: a string or an object value, else null.
    pf::Value get_image() const;
    bool get_bool() const;
    void set_bool(bool value);
    void set_string(const std::string& value) { setGet(pf::Value(value)); }
    void set_object(pf::Value value) { setGet(std::move(value)); }
    std::optional<std::string> getDesc_string() const;
    void setGetDesc_string(const std::optional<std::string>& value);
    std::optional<std::string> getDesc1_string() const;
    void setGetDesc1_string(const std::optional<std::string>& value);
    bool canEdit() const { return userInfo.get("edit").boolValue(); }
    pf::Value avatarIconCas() const { return userInfo.get("avatar_icon_cas"); }
    pf::Value avatarIconUrl() const { return userInfo.get("avatar_icon_url"); }
    pf::Value snapShot() { return snapShotBlock ? snapShotBlock(*this) : pf::Value(); }

    void sendCommandToCell(long command) {
        if (dataCommonToCellBlock) dataCommonToCellBlock(*this, command);
    }
    void sendCommandUpdateCellName() { sendCommandToCell(1); }
    void addNotification(const std::vector<NotificationEntry>& entries);

    pf::Value valueForKey(const std::string& key) const override;

private:
    std::optional<std::string> descAt(std::size_t index) const;
    std::optional<std::string> name_;
    long uiState_ = 0;
    bool disableValue_ = false;
    std::string changedSelectorStr_;
    pf::Value get_;
    pf::Array getDesc_;
    std::vector<std::string> notes_;
    std::vector<pf::NotificationCenter::Token> observations_;
};

}  // namespace lunvex::settings
