#include "app/group/QXGroupData.h"

#include <algorithm>

#include "app/group/QXGroupFile.h"
#include "app/ui/common/foundation/DataImage.h"
#include "foundation/value/Date.h"

namespace lunvex::group {

namespace {

constexpr const char* kWidgetFamily = ":widget:";
constexpr const char* kToWidgetFamily = ":towidget:";
constexpr const char* kToAppFamily = ":toapp:";
constexpr const char* kResourceInfix = ":resoucemodel:";

// Characters a URL may hold as they are (RFC 3986 unreserved, reserved and "%").
bool urlSafe(const std::string& s) {
    static const std::string kAllowed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=%";
    return std::all_of(s.begin(), s.end(), [](char c) { return kAllowed.find(c) != std::string::npos; });
}

pf::Value now() { return pf::Value(pf::Date::now().secondsSince1970); }

}  // namespace

QXGroupDefaults* QXGroupData::userDefaults() {
    if (!defaults_) {
        auto folder = QXGroupContainerPath(groupid_);
        if (!folder) return nullptr;
        defaults_ = std::make_unique<QXGroupDefaults>(*folder, groupid_);
    }
    return defaults_.get();
}

void QXGroupData::refreshGroupUserDefaults() {
    if (!defaults_) return;
    defaults_.reset();
    userDefaults();
}

pf::Value QXGroupData::WDT_ObjectForKey(const QXName& key) {
    auto* d = key ? userDefaults() : nullptr;
    return d ? d->objectForKey(*key) : pf::Value();
}

bool QXGroupData::WDT_SetObject(const pf::Value& value, const QXName& key) {
    auto* d = key ? userDefaults() : nullptr;
    return d && d->setObject(value, *key);
}

bool QXGroupData::WDT_SetObject(const pf::graphics::Image& image, const QXName& key) {
    auto bytes = W_DataFromImage(image);
    return bytes && WDT_SetObject(pf::Value(*bytes), key);
}

bool QXGroupData::WDT_RemoveforKey(const QXName& key) {
    auto* d = key ? userDefaults() : nullptr;
    return d && d->removeObjectForKey(*key);
}

QXName QXGroupData::joined(const QXName& widget, const char* family, const QXName& key) {
    if (!widget || !key) return std::nullopt;
    return *widget + family + *key;
}

void QXGroupData::setWidget(const QXName& widget, const pf::Value& value, const QXName& key) {
    if (auto k = joined(widget, kWidgetFamily, key)) WDT_SetObject(value, k);
}

pf::Value QXGroupData::getWidgetValue(const QXName& widget, const QXName& key) {
    return WDT_ObjectForKey(joined(widget, kWidgetFamily, key));
}

bool QXGroupData::getWidgeBoolValue(const QXName& widget, const QXName& key, bool defaultValue) {
    pf::Value v = getWidgetValue(widget, key);
    return v.isNumber() ? v.boolValue() : defaultValue;
}

void QXGroupData::setToWidget(const QXName& widget, const pf::Value& value, const QXName& key) {
    if (auto k = joined(widget, kToWidgetFamily, key)) WDT_SetObject(value, k);
}

pf::Value QXGroupData::getValueToWidget(const QXName& widget, const QXName& key) {
    return WDT_ObjectForKey(joined(widget, kToWidgetFamily, key));
}

void QXGroupData::setToAppValue(const pf::Value& value, const QXName& key, const QXName& fromWidget) {
    if (auto k = joined(fromWidget, kToAppFamily, key)) WDT_SetObject(value, k);
}

pf::Value QXGroupData::getValueToAppFrom(const QXName& widget, const QXName& key) {
    return WDT_ObjectForKey(joined(widget, kToAppFamily, key));
}

void QXGroupData::setToWidget(const QXName& widget, const QXName& model, const QXName& key,
                              const std::optional<QXGroupResource>& resource) {
    if (!widget || !model || !key) return;
    std::string indexKey = std::string(kResourceInfix) + *model;
    std::string itemKey = indexKey + ":" + *key;
    pf::Value stored = getValueToWidget(widget, indexKey);
    pf::Array index = stored.isArray() ? stored.asArray() : pf::Array();
    auto listed = std::find(index.begin(), index.end(), pf::Value(itemKey));
    if (resource && listed == index.end()) index.push_back(pf::Value(itemKey));
    if (!resource && listed != index.end()) index.erase(listed);
    std::optional<std::string> fullItemKey = joined(widget, kToWidgetFamily, itemKey);
    if (!resource) WDT_RemoveforKey(fullItemKey);
    else if (auto* image = std::get_if<pf::graphics::Image>(&*resource)) WDT_SetObject(*image, fullItemKey);
    else WDT_SetObject(std::get<pf::Value>(*resource), fullItemKey);
    setToWidget(widget, pf::Value(index), indexKey);
}

std::optional<QXGroupResource> QXGroupData::getToWidgetResource(const QXName& widget, const QXName& model,
                                                                const QXName& key) {
    if (!widget || !model || !key) return std::nullopt;
    pf::Value v = getValueToWidget(widget, std::string(kResourceInfix) + *model + ":" + *key);
    if (v.isNull()) return std::nullopt;
    if (v.isData()) {
        pf::graphics::Image image = w_image(v.asData(), screenScale_);
        if (!image.isNull()) return QXGroupResource(image);
    }
    return QXGroupResource(v);
}

void QXGroupData::removeToWidgetResource(const QXName& widget, const QXName& model) {
    if (!widget || !model) return;
    std::string indexKey = std::string(kResourceInfix) + *model;
    pf::Value index = getValueToWidget(widget, indexKey);
    if (!index.isArray() || index.asArray().empty()) return;
    for (const auto& item : index.asArray())
        if (item.isString()) WDT_RemoveforKey(joined(widget, kToWidgetFamily, item.asString()));
    WDT_RemoveforKey(joined(widget, kToWidgetFamily, indexKey));
}

std::optional<std::string> QXGroupData::getWTAppURL(const QXName& widget, const QXName& model, const QXName& action,
                                                    const QXName& value) {
    if (!widget) return std::nullopt;
    std::string url = "readerlunvexwta://widget/" + *widget + "?" + "model=" + model.value_or("") +
                      "&action=" + action.value_or("") + "&value=" + value.value_or("");
    if (!urlSafe(url)) return std::nullopt;
    return url;
}

std::optional<std::string> QXGroupData::getTodayWTAppURL(const QXName& model, const QXName& action, const QXName& value) {
    return getWTAppURL(std::string(kQXTodayWidget), model, action, value);
}

void QXGroupData::writeStamped(const char* key, const pf::Dictionary& value, const char* stampKey) {
    setToWidget(std::string(kQXTodayWidget), pf::Value(value), std::string(key));
    setToWidget(std::string(kQXTodayWidget), now(), std::string(stampKey));
}

void QXGroupData::updateToTodayWidgetTops(const pf::Dictionary& tops) { writeStamped("tops", tops, "tops_update"); }
void QXGroupData::updateToTodayWidgetRows(const pf::Dictionary& rows) { writeStamped("rows", rows, "rows_update"); }
void QXGroupData::updateToTodayWidgetMore(const pf::Dictionary& more) { writeStamped("more", more, "rows_more"); }

pf::Value QXGroupData::getTodayWidgetTops() { return getValueToWidget(std::string(kQXTodayWidget), std::string("tops")); }
pf::Value QXGroupData::getTodayWidgetRows() { return getValueToWidget(std::string(kQXTodayWidget), std::string("rows")); }
pf::Value QXGroupData::getTodayWidgetMore() { return getValueToWidget(std::string(kQXTodayWidget), std::string("more")); }
pf::Value QXGroupData::todayTopsUpdateDate() {
    return getValueToWidget(std::string(kQXTodayWidget), std::string("tops_update"));
}
pf::Value QXGroupData::todayRowsUpdateDate() {
    return getValueToWidget(std::string(kQXTodayWidget), std::string("rows_update"));
}
pf::Value QXGroupData::todayMoreUpdateDate() {
    return getValueToWidget(std::string(kQXTodayWidget), std::string("rows_more"));
}

std::size_t QXGroupData::getTodayWidgetRowsCount() {
    pf::Value rows = getTodayWidgetRows();
    const pf::Value& list = rows.isDictionary() ? rows["list"] : pf::Value::null();
    return list.isArray() ? list.asArray().size() : 0;
}

void QXGroupData::addToTodayWidgetRows(const pf::Array& rows, const std::function<pf::Value(const pf::Array&)>& hash) {
    if (rows.empty()) return;
    pf::Value stored = getTodayWidgetRows();
    pf::Dictionary dict = stored.isDictionary() ? stored.asDictionary() : pf::Dictionary();
    const pf::Value& oldList = dict.get("list");
    pf::Array list = oldList.isArray() ? oldList.asArray() : pf::Array();
    list.insert(list.end(), rows.begin(), rows.end());
    dict.set("list", pf::Value(list));
    if (hash) dict.set("hash", hash(list));
    updateToTodayWidgetRows(dict);
}

void QXGroupData::removeToTodayWidgetRows(const std::string& articleID) {
    pf::Value stored = getTodayWidgetRows();
    if (!stored.isDictionary()) return;
    pf::Dictionary dict = stored.asDictionary();
    const pf::Value& oldList = dict.get("list");
    if (!oldList.isArray()) return;
    pf::Array list = oldList.asArray();
    auto it = std::find_if(list.begin(), list.end(), [&](const pf::Value& row) {
        return row.isDictionary() && row["value"].isString() && row["value"].asString() == articleID;
    });
    if (it == list.end()) return;
    list.erase(it);
    dict.set("list", pf::Value(list));
    // The time stamp stays: only an update moves it.
    setToWidget(std::string(kQXTodayWidget), pf::Value(dict), std::string("rows"));
}

void QXGroupData::setTodayWidgetModel(const QXName& model, const QXName& key,
                                      const std::optional<QXGroupResource>& resource) {
    setToWidget(std::string(kQXTodayWidget), model, key, resource);
}

std::optional<QXGroupResource> QXGroupData::getToTodayWidgetResourceModel(const QXName& model, const QXName& key) {
    return getToWidgetResource(std::string(kQXTodayWidget), model, key);
}

void QXGroupData::setTodayWidgetTopsModelKey(const QXName& key, const std::optional<QXGroupResource>& resource) {
    setTodayWidgetModel(std::string("tops"), key, resource);
}

std::optional<QXGroupResource> QXGroupData::getToTodayWidgetResourceModelKey(const QXName& key) {
    return getToTodayWidgetResourceModel(std::string("tops"), key);
}

void QXGroupData::removeToTodayWidgetTopsResource() {
    removeToWidgetResource(std::string(kQXTodayWidget), std::string("tops"));
}

void QXGroupData::todayWidgetUpdateActiveFlag() {
    if (!getValueToAppFrom(std::string(kQXTodayWidget), std::string("TW_ACTIVE_INFO")).isNull()) return;
    setToAppValue(pf::Value(pf::Dictionary{{"value", pf::Value("1")}, {"date", pf::Value(pf::Date::now())}}),
                  std::string("TW_ACTIVE_INFO"), std::string(kQXTodayWidget));
}

bool QXGroupData::todayWidgetUpdateIsActive() {
    return !getValueToAppFrom(std::string(kQXTodayWidget), std::string("TW_ACTIVE_INFO")).isNull();
}

bool QXGroupData::showImageInTodayWidget() {
    pf::Value v = getValueToWidget(std::string(kQXTodayWidget), std::string("TW_SHOW_IMG"));
    return v.isNumber() ? v.boolValue() : true;
}

void QXGroupData::setShowImageInTodayWidget(bool show) {
    setToWidget(std::string(kQXTodayWidget), pf::Value(show), std::string("TW_SHOW_IMG"));
}

}  // namespace lunvex::group
