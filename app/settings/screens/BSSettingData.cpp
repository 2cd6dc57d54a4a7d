#include "app/settings/screens/BSSettingData.h"

#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::settings {

namespace {

std::optional<std::string> stringEntry(const pf::Dictionary& dict, const char* key) {
    const pf::Value* v = dict.find(key);
    if (!v || !v->isString()) return std::nullopt;
    return v->asString();
}

}  // namespace

BSSettingData::~BSSettingData() {
    auto& center = pf::NotificationCenter::defaultCenter();
    for (auto token : observations_) center.removeObserver(token);
    observations_.clear();
    if (deallocBlock) deallocBlock(*this);
}

BSSettingDataPtr BSSettingData::SettingName(const std::string& name, pf::Value value,
                                            std::optional<pf::Array> valueDesc, const std::string& type,
                                            std::optional<std::string> subType,
                                            std::optional<std::string> subtypeValue,
                                            std::optional<pf::Array> optionSelect,
                                            std::optional<pf::Dictionary> userInfo,
                                            const std::function<void(pf::Dictionary&)>& config) {
    pf::Dictionary dict;
    dict.set("name", name);
    dict.set("type", type);
    if (!value.isNull()) dict.set("get", std::move(value));
    if (valueDesc) dict.set("getDesc", *valueDesc);
    if (subType) {
        dict.set("subType", *subType);
        if (subtypeValue) dict.set("subTypeValue", *subtypeValue);
    }
    if (optionSelect) dict.set("list", *optionSelect);
    if (userInfo) dict.set("userInfo", *userInfo);
    if (config) config(dict);
    return std::make_shared<BSSettingData>(dict);
}

BSSettingDataPtr BSSettingData::SettingNameDescValue(const std::string& name, pf::Value value) {
    return SettingName(name, std::move(value), {}, "desc", "textAlignment", "right");
}

BSSettingDataPtr BSSettingData::SettingNameDetailValue(const std::string& name, pf::Value value) {
    return SettingName(name, std::move(value), {}, "detail", "textAlignment", "right");
}

BSSettingDataPtr BSSettingData::SettingTextValue(const std::string& text) {
    return SettingName(text, {}, {}, "text", "textAlignment", "left");
}

BSSettingDataPtr BSSettingData::SettingTextView(const std::string& name, const std::string& text) {
    return SettingName(name, text, {}, "textview");
}

BSSettingDataPtr BSSettingData::SettingIcon(pf::Value icon, const std::string& text) {
    return SettingName(text, std::move(icon), {}, "iconText", "textAlignment", "left");
}

BSSettingDataPtr BSSettingData::SettingSwitch(const std::string& name, bool value, std::optional<pf::Array> valueDesc,
                                              ValueShouldChangedBlock block) {
    auto row = SettingName(name, value, std::move(valueDesc), "switch");
    row->valueShouldChangedBlock = std::move(block);
    return row;
}

BSSettingDataPtr BSSettingData::SettingDetail(const std::string& name, SelectedBlock block) {
    auto row = SettingName(name, {}, {}, "detail");
    row->selectedBlock = std::move(block);
    return row;
}

BSSettingDataPtr BSSettingData::SettingDetail(const std::string& name, pf::Value value, SelectedBlock block) {
    auto row = SettingName(name, value.isNull() ? pf::Value("") : std::move(value), {}, "detail");
    row->selectedBlock = std::move(block);
    return row;
}

BSSettingDataPtr BSSettingData::SettingConnectionLine() { return SettingName("", {}, {}, "connectionline"); }

BSSettingDataPtr BSSettingData::SettingEdit(const std::string& name, const std::string& value, bool password,
                                            ValueShouldChangedBlock valueChanged) {
    std::optional<pf::Dictionary> info;
    if (password) info = pf::Dictionary{{"password", 1}};
    auto row = SettingName(name, value, {}, "edit", {}, {}, {}, info);
    row->valueShouldChangedBlock = std::move(valueChanged);
    return row;
}

BSSettingDataPtr BSSettingData::SettingCenterButton(const std::string& title, ButtonActionBlock block) {
    auto row = SettingName("", title, {}, "centerbutton");
    row->buttonActionBlock = std::move(block);
    return row;
}

BSSettingDataPtr BSSettingData::SettingCenterButtonImage(pf::Value image, ButtonActionBlock block) {
    auto row = SettingName("", std::move(image), {}, "centerbutton");
    row->buttonActionBlock = std::move(block);
    return row;
}

BSSettingDataPtr BSSettingData::SettingOption(const std::string& name, long selectedIndex, pf::Array values,
                                              ValueShouldChangedBlock block) {
    auto row = SettingName(name, selectedIndex, {}, "option", {}, {}, std::move(values));
    row->valueShouldChangedBlock = std::move(block);
    return row;
}

void BSSettingData::initWithDictionary(const pf::Dictionary& dict) {
    uiState_ = 0;
    setDictionary(dict);
}

void BSSettingData::setDictionary(const pf::Dictionary& dict) {
    setName(stringEntry(dict, "name"));
    type = stringEntry(dict, "type").value_or(std::string());
    setGet(dict.get("get"));
    const pf::Value& desc = dict.get("getDesc");
    getDesc_ = desc.isArray() ? desc.asArray() : pf::Array{};
    const pf::Value& options = dict.get("list");
    list = options.isArray() ? options.asArray() : pf::Array{};
    subType = stringEntry(dict, "subType").value_or(std::string());
    subTypeValue = stringEntry(dict, "subTypeValue").value_or(std::string());
    const pf::Value& info = dict.get("userInfo");
    userInfo = info.isDictionary() ? info.asDictionary() : pf::Dictionary{};
}

void BSSettingData::setName(const std::optional<std::string>& name) {
    if (name_ == name) return;
    name_ = name;
    setChangedSelectorStr("name");
    sendCommandUpdateCellName();
}

void BSSettingData::setUiState(long state) {
    if (uiState_ == state) return;
    uiState_ = state;
    setChangedSelectorStr("uiState");
}

void BSSettingData::setDisableValue(bool disable) {
    if (disableValue_ == disable) return;
    disableValue_ = disable;
    setChangedSelectorStr("disableValue");
}

void BSSettingData::setChangedSelectorStr(const std::string& value) {
    setObservable("changedSelectorStr", changedSelectorStr_, value, pf::NotifyMode::EverySet);
}

void BSSettingData::setGet(pf::Value value) { setObservable("get", get_, std::move(value), pf::NotifyMode::EverySet); }

long BSSettingData::get_integer() const { return get_.isNumber() ? long(get_.integerValue()) : -1; }

std::optional<pf::Value> BSSettingData::optionValue() const {
    long index = get_integer();
    if (index < 0 || std::size_t(index) >= list.size()) return std::nullopt;
    return list[std::size_t(index)];
}

std::optional<std::string> BSSettingData::get_string() const {
    if (!get_.isString()) return std::nullopt;
    return get_.asString();
}

std::optional<std::string> BSSettingData::get_ableString() const {
    if (get_.isString()) return get_.asString();
    if (get_.isNumber()) return get_.description();
    return std::nullopt;
}

pf::Value BSSettingData::get_image() const {
    if (get_.isString() || get_.isObject()) return get_;
    return {};
}

bool BSSettingData::get_bool() const { return get_.isNumber() && get_.boolValue(); }

void BSSettingData::set_bool(bool value) {
    // Only a number turns into a boolean: a string or nil value stays.
    if (!get_.isNumber()) return;
    setGet(pf::Value(value));
}

std::optional<std::string> BSSettingData::descAt(std::size_t index) const {
    if (index >= getDesc_.size() || !getDesc_[index].isString()) return std::nullopt;
    return getDesc_[index].asString();
}

std::optional<std::string> BSSettingData::getDesc_string() const { return descAt(0); }
std::optional<std::string> BSSettingData::getDesc1_string() const { return descAt(1); }

void BSSettingData::setGetDesc_string(const std::optional<std::string>& value) {
    std::string text = value.value_or(std::string());
    if (getDesc_.empty())
        getDesc_.emplace_back(text);
    else
        getDesc_[0] = text;
}

void BSSettingData::setGetDesc1_string(const std::optional<std::string>& value) {
    if (getDesc_.size() <= 1) return;
    getDesc_[1] = value.value_or(std::string());
}

void BSSettingData::addNotification(const std::vector<NotificationEntry>& entries) {
    auto& center = pf::NotificationCenter::defaultCenter();
    for (const auto& entry : entries) {
        if (entry.name.empty()) continue;
        if (std::find(notes_.begin(), notes_.end(), entry.name) != notes_.end()) continue;
        std::weak_ptr<pf::Object> weakSelf = weak_from_this();
        auto block = entry.block;
        observations_.push_back(center.addObserver(
            entry.name, entry.object, pf::DispatchQueue::main(), [weakSelf, block](const pf::Notification& note) {
                auto self = std::static_pointer_cast<BSSettingData>(weakSelf.lock());
                if (self && block) block(*self, note);
            }));
        notes_.push_back(entry.name);
    }
}

pf::Value BSSettingData::valueForKey(const std::string& key) const {
    if (key == "get") return get_;
    if (key == "changedSelectorStr") return changedSelectorStr_;
    if (key == "name") return name();
    if (key == "uiState") return uiState_;
    if (key == "disableValue") return disableValue_;
    return pf::Object::valueForKey(key);
}

}  // namespace lunvex::settings
