#include "app/settings/QXBaseSettings.h"

#include <set>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/Category/NS_Category/NSUserDefaults+QXSync.h"
#include "app/settings/SettingsArchiveFile.h"
#include "app/settings/SettingsEnvironment.h"
#include "app/settings/SettingsCoding.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace {

using namespace settings_coding;

}  // namespace


QXBaseSettings::QXBaseSettings() { QXBaseSettings::initCommon(); }

QXBaseSettings::~QXBaseSettings() = default;

bool QXBaseSettings::defaultShowAnimationImageInList() { return SettingsEnvironment::deviceTotalMemoryLevel() > 1; }

void QXBaseSettings::initCommon() {
    std::lock_guard g(lock_);
    LUNVEX_BASE_OPTIONS(LUNVEX_DEFAULT)
    themeID_ = 0;
    themeMode_ = 0;
    lastLightThemeID_ = 0;
    synUserInterfaceStyle_ = -1;
    setChangedCount_ = 0;
    donwloadOnlyWiFi_ = pf::Value(0);
}

bool QXBaseSettings::automaticallyNotifiesObserversForKey(const std::string& key) {
    static const std::set<std::string> manual{
        "oLSAllowsCellularAccess", "oLSContentExtract", "oLSConcurrencyModel", "oLSConcurrencyNumber",
        "autoFetchFeeds",          "bdttsSpeed",        "bdttsVolume",         "bdttsPerson",
        "readModal",               "horizontalAnimation", "webLoadImage",      "themeMode",
        "enableWebSubscribePlugin", "openOrginalUseOfflineContent"};
    return !manual.count(key);
}

void QXBaseSettings::encodeWithCoder(pf::Coder& coder) const {
    std::lock_guard g(lock_);
    pf::Coder& c = coder;
    c.encodeObject(toValue(themeID_), "themeID");
    c.encodeObject(toValue(lastLightThemeID_), "lastLightThemeID");
    LUNVEX_BASE_OPTIONS(LUNVEX_ENCODE)
    c.encodeObject(donwloadOnlyWiFi_, "donwloadOnlyWiFi");
}

void QXBaseSettings::decodeWithCoder(pf::Coder& coder) {
    std::lock_guard g(lock_);
    pf::Coder& c = coder;
    // Only the first three themes are restored; the others come back as the light theme.
    auto id = storedNumber(c, "themeID");
    std::int64_t stored = id ? id->integerValue() : 0;
    themeID_ = stored >= 0 && stored < 3 ? static_cast<std::uint64_t>(stored) : 0;
    themeMode_ = themeID_;
    if (auto last = storedNumber(c, "lastLightThemeID"))
        lastLightThemeID_ = static_cast<std::uint64_t>(last->integerValue());
    else
        lastLightThemeID_ = (themeMode_ == 1 || themeMode_ == 4) ? 0 : themeMode_;
    LUNVEX_BASE_OPTIONS(LUNVEX_DECODE)
    auto wifi = storedNumber(c, "donwloadOnlyWiFi");
    donwloadOnlyWiFi_ = wifi ? *wifi : pf::Value();
}

void QXBaseSettings::initLoad() {
    initLoadCas();
    bool badge = kBackgroundFetchNotiBadge();
    if (badge != getkBackgroundFetchNotiBadge_UserDefaults()) synUserDefaultskBackgroundFetchNotiBadge(badge);
    bool noti = kBackgroundFetchNoti();
    if (noti != getkBackgroundFetchNoti_UserDefaults()) synUserDefaultskBackgroundFetchNoti(noti);
}

// ---- change path ------------------------------------------------------------------

bool QXBaseSettings::applyChange(const std::string& key, pf::NotifyMode mode, const std::function<bool()>& differs,
                                 const std::function<void()>& store, bool save) {
    bool everySet = mode == pf::NotifyMode::EverySet;
    if (everySet) willChangeValueForKey(key);
    bool changed = false;
    {
        std::lock_guard g(lock_);
        changed = differs();
        if (changed) {
            if (!everySet) willChangeValueForKey(key);
            store();
            if (save) {
                autoChanged();
                autoSave();
            }
        }
    }
    if (everySet || changed) didChangeValueForKey(key);
    return changed;
}

void QXBaseSettings::autoChanged() {
    std::lock_guard g(lock_);
    ++setChangedCount_;
}

void QXBaseSettings::autoSave() {
    std::lock_guard g(lock_);
    if (setChangedCount_ > 0) {
        setChangedCount_ = 0;
        saveSetting();
    }
}

std::int64_t QXBaseSettings::setChangedCount() const {
    std::lock_guard g(lock_);
    return setChangedCount_;
}

void QXBaseSettings::setSetChangedCount(std::int64_t count) {
    std::lock_guard g(lock_);
    setChangedCount_ = count;
}

bool QXBaseSettings::saveSetting() {
    std::lock_guard g(lock_);
    std::optional<pf::Error> error;
    pf::Data bytes = pf::KeyedArchiver::archivedData(shared_from_this(), &error);
    if (error || bytes.empty()) {
        pf::log::write("saveSetting:" + (error ? error->localizedDescription() : std::string("empty archive")));
        return false;
    }
    if (!settings_file::writeAtomically(archivePath(), bytes)) {
        pf::log::write("saveSetting write failed!");
        return false;
    }
    return true;
}

// ---- key-value reads ------------------------------------------------------------------

pf::Value QXBaseSettings::baseValueForKey(const std::string& k) const {
    std::lock_guard g(lock_);
    LUNVEX_BASE_OPTIONS(LUNVEX_VALUE_FOR_KEY)
    if (k == "themeID") return toValue(themeID_);
    if (k == "themeMode") return toValue(themeMode_);
    if (k == "lastLightThemeID") return toValue(lastLightThemeID_);
    if (k == "synUserInterfaceStyle") return toValue(synUserInterfaceStyle_);
    if (k == "lastThemeVariablePListName") return pf::Value(lastThemeVariablePListName_);
    if (k == "setChangedCount") return toValue(setChangedCount_);
    if (k == "donwloadOnlyWiFi") return donwloadOnlyWiFi_;
    return pf::Value();
}

pf::Value QXBaseSettings::valueForKey(const std::string& key) const { return baseValueForKey(key); }

// ---- options with setters of their own -------------------------------------------------

bool QXBaseSettings::getkBackgroundFetchNoti_UserDefaults() {
    return pf::UserDefaults::standard()->boolForKey("kBackgroundFetchNoti");
}

bool QXBaseSettings::getkBackgroundFetchNotiBadge_UserDefaults() {
    return pf::UserDefaults::standard()->boolForKey("kBackgroundFetchNotiBadge");
}

void QXBaseSettings::synUserDefaultskBackgroundFetchNoti(bool value) {
    yw::syn_setObject(*pf::UserDefaults::standard(), pf::Value(value), "kBackgroundFetchNoti");
}

void QXBaseSettings::synUserDefaultskBackgroundFetchNotiBadge(bool value) {
    yw::syn_setObject(*pf::UserDefaults::standard(), pf::Value(value), "kBackgroundFetchNotiBadge");
}

void QXBaseSettings::setMirrored(const char* key, bool& field, bool value) {
    applyChange(key, pf::NotifyMode::EverySet, [&] { return field != value; },
                [&] {
                    field = value;
                    auto defaults = pf::UserDefaults::standard();
                    pf::Value stored = defaults->objectForKey(key);
                    if (!(stored.isNumber() && stored.boolValue() == value))
                        yw::syn_setObject(*defaults, pf::Value(value), key);
                });
}

void QXBaseSettings::setKBackgroundFetchNoti(bool value) {
    setMirrored("kBackgroundFetchNoti", kBackgroundFetchNoti_, value);
}

void QXBaseSettings::setKBackgroundFetchNotiBadge(bool value) {
    setMirrored("kBackgroundFetchNotiBadge", kBackgroundFetchNotiBadge_, value);
}

void QXBaseSettings::setLineColorSet(std::int64_t value) {
    std::int64_t count = static_cast<std::int64_t>(lineColorSets().size());
    std::int64_t v = value <= 0 ? 0 : (value < count ? value : count - 1);
    applyChange("lineColorSet", pf::NotifyMode::EverySet, [&] { return lineColorSet_ != v; },
                [&] { lineColorSet_ = v; });
}

void QXBaseSettings::setWebSliderLeft(std::int64_t value) {
    applyChange("webSliderLeft", pf::NotifyMode::EverySet,
                [&] { return value >= 0 && value <= 3 && webSliderLeft_ != value; }, [&] { webSliderLeft_ = value; });
}

void QXBaseSettings::setFontOption(std::int64_t value) {
    applyChange("fontOption", pf::NotifyMode::EverySet,
                [&] { return value >= 0 && value <= 4 && fontOption_ != value; }, [&] { fontOption_ = value; });
}

void QXBaseSettings::setFontOptionNb(const pf::Value& number) { setFontOption(number.integerValue()); }

void QXBaseSettings::setReadModalNb(const pf::Value& number) {
    setReadModal(static_cast<std::uint64_t>(number.integerValue()));
}

pf::Value QXBaseSettings::donwloadOnlyWiFi() const {
    std::lock_guard g(lock_);
    return donwloadOnlyWiFi_;
}

void QXBaseSettings::setDonwloadOnlyWiFi(const pf::Value& number) {
    pf::Value v = number.isNumber() ? number : pf::Value();
    applyChange("donwloadOnlyWiFi", pf::NotifyMode::EverySet,
                [&] { return donwloadOnlyWiFi_.isNull() != v.isNull() || !(donwloadOnlyWiFi_ == v); },
                [&] { donwloadOnlyWiFi_ = v; });
}

bool QXBaseSettings::isDonwloadOnlyWiFi() const {
    std::lock_guard g(lock_);
    return donwloadOnlyWiFi_.isNull() ? false : donwloadOnlyWiFi_.boolValue();
}

// ---- derived values ---------------------------------------------------------------------

std::int64_t QXBaseSettings::getModelsFilters() const {
    std::lock_guard g(lock_);
    return 2 + (models_sift_access_ ? 1 : 0) + (models_sift_liked_ ? 0 : 2);
}

std::int64_t QXBaseSettings::getAggModelsFilters() const { return getModelsFilters() + 100; }

std::int64_t QXBaseSettings::getSearchModelsFilters() const {
    std::lock_guard g(lock_);
    std::int64_t f = 2;
    if (models_sift_access_ && !search_models_sift_access_) f += 1;
    if (!models_sift_liked_) f += 2;
    if (search_models_sift_subscribe_) f += 100;
    return f;
}

double QXBaseSettings::autoReadTimer() const {
    static constexpr double timers[] = {999, 5, 8, 10, 12};
    std::uint64_t i = autoRead();
    return i < 5 ? timers[i] : 4;
}

std::int64_t QXBaseSettings::relaxSeconds() const {
    static constexpr std::int64_t seconds[] = {900, 1800, 3600, -1};
    std::int64_t i = relaxOption();
    // An option the screens never offer reminds never.
    return i >= 0 && i < 4 ? seconds[i] : -1;
}

bool QXBaseSettings::shouldDowloadImage() const { return SettingsEnvironment::haveWiFi() || !webLoadImage(); }

std::string QXBaseSettings::sliderNameFor(std::int64_t value) const {
    if (value == 0) return yw::localized("页面左侧");
    if (value == 1) return yw::localized("页面右侧");
    return yw::localized("系统滑块");
}

bool QXBaseSettings::revertOrderForSite(const std::optional<std::string>& site) const {
    if (!site) return false;
    return pf::UserDefaults::standard()->boolForKey(*site);
}

void QXBaseSettings::setRevertOrderForSite(const std::optional<std::string>& site, bool revert) {
    if (!site) return;
    yw::syn_setObject(*pf::UserDefaults::standard(), pf::Value(revert), *site);
}

void QXBaseSettings::setIsEnableSites(bool value) {
    yw::syn_setObject(*pf::UserDefaults::standard(), pf::Value(value), "_IsEnableSites_");
}

}  // namespace lunvex
