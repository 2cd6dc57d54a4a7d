#pragma once
// The group's shared defaults, with a key scheme per widget name:
// "<widget>:widget:<key>" its settings, "<widget>:towidget:<key>" what the
// program publishes for it, "<widget>:toapp:<key>" what it reports back.
// "today" is the Today widget, "__subscribeaction__" the subscribe helper.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/group/QXGroupDefaults.h"
#include "foundation/value/Value.h"
#include "graphics/Image.h"

namespace lunvex::group {

inline constexpr const char* kQXTodayWidget = "today";
inline constexpr const char* kQXSubscribeActionWidget = "__subscribeaction__";

// A nil-able name: a missing widget or key makes writes do nothing and reads answer null.
using QXName = std::optional<std::string>;
// A stored resource: an image (kept as its PNG bytes) or any property-list value.
using QXGroupResource = std::variant<pf::Value, pf::graphics::Image>;

class QXGroupData {
public:
    explicit QXGroupData(std::string groupid) : groupid_(std::move(groupid)) {}

    const std::string& groupid() const { return groupid_; }
    // Opened on first use; nullptr when the group has no folder.
    QXGroupDefaults* userDefaults();
    void refreshGroupUserDefaults();
    // Images decode at this scale (the main screen's, set by the program).
    void setScreenScale(double scale) { screenScale_ = scale; }

    pf::Value WDT_ObjectForKey(const QXName& key);
    // A null value removes the key.
    bool WDT_SetObject(const pf::Value& value, const QXName& key);
    // PNG bytes, or JPEG when PNG fails; false for an image that gives no bytes.
    bool WDT_SetObject(const pf::graphics::Image& image, const QXName& key);
    bool WDT_RemoveforKey(const QXName& key);

    void setWidget(const QXName& widget, const pf::Value& value, const QXName& key);
    pf::Value getWidgetValue(const QXName& widget, const QXName& key);
    bool getWidgeBoolValue(const QXName& widget, const QXName& key, bool defaultValue);
    void setToWidget(const QXName& widget, const pf::Value& value, const QXName& key);
    pf::Value getValueToWidget(const QXName& widget, const QXName& key);
    void setToAppValue(const pf::Value& value, const QXName& key, const QXName& fromWidget);
    pf::Value getValueToAppFrom(const QXName& widget, const QXName& key);

    // Resources of a group, listed in the group's index; no resource removes the item.
    void setToWidget(const QXName& widget, const QXName& model, const QXName& key,
                     const std::optional<QXGroupResource>& resource);
    std::optional<QXGroupResource> getToWidgetResource(const QXName& widget, const QXName& model, const QXName& key);
    void removeToWidgetResource(const QXName& widget, const QXName& model);

    // "readerlunvexwta://widget/<widget>?model=..&action=..&value=.."; nullopt for no
    // widget or text that is not a valid URL.
    std::optional<std::string> getWTAppURL(const QXName& widget, const QXName& model, const QXName& action,
                                           const QXName& value);
    std::optional<std::string> getTodayWTAppURL(const QXName& model, const QXName& action, const QXName& value);

    void updateToTodayWidgetTops(const pf::Dictionary& tops);
    void updateToTodayWidgetRows(const pf::Dictionary& rows);
    void updateToTodayWidgetMore(const pf::Dictionary& more);
    pf::Value getTodayWidgetTops();
    pf::Value getTodayWidgetRows();
    pf::Value getTodayWidgetMore();
    pf::Value todayTopsUpdateDate();
    pf::Value todayRowsUpdateDate();
    pf::Value todayMoreUpdateDate();
    std::size_t getTodayWidgetRowsCount();
    // Appends to "rows" → "list"; the block, when given, hashes the whole list.
    void addToTodayWidgetRows(const pf::Array& rows, const std::function<pf::Value(const pf::Array& list)>& hash);
    void removeToTodayWidgetRows(const std::string& articleID);

    void setTodayWidgetModel(const QXName& model, const QXName& key, const std::optional<QXGroupResource>& resource);
    std::optional<QXGroupResource> getToTodayWidgetResourceModel(const QXName& model, const QXName& key);
    void setTodayWidgetTopsModelKey(const QXName& key, const std::optional<QXGroupResource>& resource);
    std::optional<QXGroupResource> getToTodayWidgetResourceModelKey(const QXName& key);
    void removeToTodayWidgetTopsResource();

    void todayWidgetUpdateActiveFlag();
    bool todayWidgetUpdateIsActive();
    bool showImageInTodayWidget();
    void setShowImageInTodayWidget(bool show);

private:
    static QXName joined(const QXName& widget, const char* family, const QXName& key);
    void writeStamped(const char* key, const pf::Dictionary& value, const char* stampKey);

    std::string groupid_;
    std::unique_ptr<QXGroupDefaults> defaults_;
    double screenScale_ = 1.0;
};

}  // namespace lunvex::group
