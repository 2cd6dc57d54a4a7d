#include "app/settings/Settings.h"

#include <filesystem>
#include <set>

#include "YWKit/Category/NS_Category/FileManagerAppFolders.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/Category/NS_Category/NSUserDefaults+QXSync.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "YWKit/QXUtils/QXLanguage.h"
#include "app/settings/SettingsArchiveFile.h"
#include "app/settings/SettingsEnvironment.h"
#include "app/settings/SettingsCoding.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/date/Locale.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/FileManager.h"
#include "foundation/log/Log.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

namespace {

std::mutex g_sharedMutex;
std::shared_ptr<Settings> g_shared;

const pf::CodingRegistration g_registration("Settings", &Settings::initWithCoder);

using namespace settings_coding;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string localeLanguage() {
    std::string id = pf::locale::defaultIdentifier();
    std::size_t end = id.find_first_of("_-@.");
    return end == std::string::npos ? id : id.substr(0, end);
}

}  // namespace


// ---- life ---------------------------------------------------------------------------------

Settings::Settings() { initOwnDefaults(); }

void Settings::initCommon() {
    QXBaseSettings::initCommon();
    initOwnDefaults();
}

void Settings::initOwnDefaults() {
    std::lock_guard g(lock_);
    LUNVEX_SETTINGS_OPTIONS(LUNVEX_DEFAULT)
    lastUpdateRssSourceDate_ = pf::Value();
    autoCleanArticleOptionLastDate_.reset();
    offlineStyles_ = pf::Dictionary();
    agentSelectedIndex_ = 0;
}

std::string Settings::SetMKVPath() { return yw::appLibraryConfig(pf::FileManager::defaultManager()); }

std::string Settings::SetPath() { return SetMKVPath() + "/" + saveName(); }

std::shared_ptr<Settings> Settings::load() {
    const std::string path = SetPath();
    bool exists = false;
    auto bytes = settings_file::read(path, &exists);
    std::shared_ptr<Settings> loaded;
    bool damaged = false;
    if (bytes && !bytes->empty()) {
        std::optional<pf::Error> error;
        loaded = pf::KeyedUnarchiver::unarchivedObjectOfClass<Settings>({"Settings"}, *bytes, &error);
        if (!loaded) {
            damaged = true;
            pf::log::write(error ? error->localizedDescription() : std::string("set safe unarchiver failed"));
        }
    } else if (exists && !bytes) {
        damaged = true;
        pf::log::write("set: the settings archive could not be read");
    }
    if (!loaded) {
        if (damaged) {
            // Keep what could not be read; the defaults take its place.
            std::string aside = settings_file::moveAside(path);
            if (aside.empty())
                pf::log::write("set: could not move the unreadable settings archive aside: " + path);
            else
                pf::log::write("set: unreadable settings archive kept as " + aside);
        }
        loaded = std::make_shared<Settings>();
        loaded->saveSetting();
    }
    return loaded;
}

std::shared_ptr<Settings> Settings::set() {
    std::lock_guard g(g_sharedMutex);
    if (!g_shared) {
        g_shared = load();
        g_shared->initLoad();
    }
    return g_shared;
}

void Settings::resetSharedInstanceForTesting() {
    std::lock_guard g(g_sharedMutex);
    g_shared.reset();
}

void Settings::encodeWithCoder(pf::Coder& coder) const {
    std::lock_guard g(lock_);
    QXBaseSettings::encodeWithCoder(coder);
    pf::Coder& c = coder;
    LUNVEX_SETTINGS_OPTIONS(LUNVEX_ENCODE)
    c.encodeObject(toValue(agentSelectedIndex_), "agentSelectedIndex");
    if (!lastUpdateRssSourceDate_.isNull()) c.encodeObject(lastUpdateRssSourceDate_, "lastUpdateRssSourceDate");
    if (autoCleanArticleOptionLastDate_)
        c.encodeDate(*autoCleanArticleOptionLastDate_, "autoCleanArticleOptionLastDate");
    c.encodeDictionary(offlineStyles_, "offlineStyles");
}

void Settings::decodeWithCoder(pf::Coder& coder) {
    std::lock_guard g(lock_);
    QXBaseSettings::decodeWithCoder(coder);
    pf::Coder& c = coder;
    LUNVEX_SETTINGS_OPTIONS(LUNVEX_DECODE)

    auto size = storedNumber(c, "rssWebContentFontSize");
    rssWebContentFontSize_ = size ? size->integerValue() : 0;
    if (rssWebContentFontSize_ <= 9) rssWebContentFontSize_ = 17;

    auto step = storedNumber(c, "webContentFontSize");
    std::int64_t s = step ? step->integerValue() : -1;
    webContentFontSize_ = s >= webContentFontMinSize() && s <= webContentFontMaxSize() ? s : 2;

    auto agent = storedNumber(c, "agentSelectedIndex");
    std::int64_t a = agent ? agent->integerValue() : 0;
    agentSelectedIndex_ = a >= 0 && a <= 2 ? a : 0;

    if (auto date = storedNumber(c, "lastUpdateRssSourceDate")) lastUpdateRssSourceDate_ = *date;
    if (c.containsValueForKey("autoCleanArticleOptionLastDate")) {
        pf::Value d = c.decodeObjectOfClasses(pf::propertyListClasses(), "autoCleanArticleOptionLastDate");
        if (d.isDate()) autoCleanArticleOptionLastDate_ = d.asDate();
    }
    if (c.containsValueForKey("offlineStyles")) {
        pf::Value d = c.decodeObjectOfClasses(pf::propertyListClasses(), "offlineStyles");
        if (d.isDictionary()) offlineStyles_ = d.asDictionary();
    }
}

pf::ObjectPtr Settings::initWithCoder(pf::Coder& coder) {
    auto s = std::make_shared<Settings>();
    s->decodeWithCoder(coder);
    if (s->autoSystemTheme()) s->PRIVATE_autoMatchSystemUIMode(true);
    return s;
}

pf::Value Settings::valueForKey(const std::string& k) const {
    std::lock_guard g(lock_);
    LUNVEX_SETTINGS_OPTIONS(LUNVEX_VALUE_FOR_KEY)
    if (k == "agentSelectedIndex") return toValue(agentSelectedIndex_);
    if (k == "lastUpdateRssSourceDate") return lastUpdateRssSourceDate_;
    if (k == "autoCleanArticleOptionLastDate")
        return autoCleanArticleOptionLastDate_ ? pf::Value(*autoCleanArticleOptionLastDate_) : pf::Value();
    if (k == "offlineStyles") return pf::Value(offlineStyles_);
    if (k == "oLSAllowsCellularAccess") return pf::Value(oLSAllowsCellularAccess());
    if (k == "oLSContentExtract") return pf::Value(oLSContentExtract());
    if (k == "oLSConcurrencyModel") return pf::Value(oLSConcurrencyModel());
    if (k == "oLSConcurrencyNumber") return pf::Value(oLSConcurrencyNumber());
    if (k == "openOrginalUseOfflineContent") return pf::Value(openOrginalUseOfflineContent());
    if (k == "webAgentList") return webAgentList_ ? pf::Value(*webAgentList_) : pf::Value();
    return baseValueForKey(k);
}

// ---- feeds --------------------------------------------------------------------------------------

pf::Value Settings::lastUpdateRssSourceDate() const {
    std::lock_guard g(lock_);
    return lastUpdateRssSourceDate_;
}

void Settings::setLastUpdateRssSourceDate(const pf::Value& number) {
    pf::Value v = number.isNumber() ? number : pf::Value();
    applyChange("lastUpdateRssSourceDate", pf::NotifyMode::EverySet,
                [&] { return lastUpdateRssSourceDate_.isNull() != v.isNull() || !(lastUpdateRssSourceDate_ == v); },
                [&] { lastUpdateRssSourceDate_ = v; });
}

std::optional<pf::Date> Settings::autoCleanArticleOptionLastDate() const {
    std::lock_guard g(lock_);
    return autoCleanArticleOptionLastDate_;
}

void Settings::setAutoCleanArticleOptionLastDate(const std::optional<pf::Date>& date) {
    applyChange("autoCleanArticleOptionLastDate", pf::NotifyMode::EverySet,
                [&] {
                    if (autoCleanArticleOptionLastDate_.has_value() != date.has_value()) return true;
                    return date && !(pf::Value(*date) == pf::Value(*autoCleanArticleOptionLastDate_));
                },
                [&] { autoCleanArticleOptionLastDate_ = date; });
}

namespace {
struct FetchRow {
    double check;
    double refresh;
    const char* desc;
};
constexpr FetchRow kFetch[] = {
    {0, 0, "Disable"},           {30, 30, "30 seconds"},     {60, 300, "5 minutes"},
    {180, 1800, "30 minutes"},   {300, 3600, "1 hour"},      {360, 10800, "3 hours"},
    {400, 21600, "6 hours"},     {600, 43200, "12 hours"},   {900, 86400, "1 day"},
    {3600, 604800, "One week"},
};
const FetchRow& fetchRow(std::int64_t i) { return kFetch[i >= 0 && i <= 8 ? i : 9]; }
}  // namespace

double Settings::autoFetchFeedsCheckTime() const { return fetchRow(autoFetchFeeds()).check; }
double Settings::autoFetchFeedsTime() const { return fetchRow(autoFetchFeeds()).refresh; }

std::vector<std::string> Settings::autoFetchFeedDescs() {
    std::vector<std::string> out;
    for (const auto& row : kFetch) out.push_back(yw::localized(row.desc));
    return out;
}

std::vector<std::string> Settings::allListArticleDesc() {
    return {yw::localized("Newest On Top"), yw::localized("Oldest On Top")};
}

std::string Settings::listArticleDescAt(bool reverse) { return allListArticleDesc()[reverse ? 0 : 1]; }

// ---- offline downloads -----------------------------------------------------------------------------

pf::Dictionary Settings::offlineStyles() const {
    std::lock_guard g(lock_);
    return offlineStyles_;
}

void Settings::setOfflineStyles(const pf::Dictionary& styles) {
    applyChange("offlineStyles", pf::NotifyMode::EverySet, [&] { return !(pf::Value(offlineStyles_) == pf::Value(styles)); },
                [&] { offlineStyles_ = styles; });
}

bool Settings::offlineBool(const char* entry, bool def) const {
    std::lock_guard g(lock_);
    const pf::Value& v = offlineStyles_.get(entry);
    return v.isNumber() ? v.boolValue() : def;
}

void Settings::setOfflineEntry(const char* property, const char* entry, const pf::Value& value) {
    applyChange(property, pf::NotifyMode::OnChange, [&] { return !(valueForKey(property) == value); },
                [&] { offlineStyles_.set(entry, value); });
}

bool Settings::oLSAllowsCellularAccess() const { return offlineBool("ols_nwf", true); }
void Settings::setOLSAllowsCellularAccess(bool v) { setOfflineEntry("oLSAllowsCellularAccess", "ols_nwf", pf::Value(v)); }
bool Settings::oLSContentExtract() const { return offlineBool("ols_cet", true); }
void Settings::setOLSContentExtract(bool v) { setOfflineEntry("oLSContentExtract", "ols_cet", pf::Value(v)); }
bool Settings::oLSConcurrencyModel() const { return offlineBool("ols_ccm", false); }
void Settings::setOLSConcurrencyModel(bool v) { setOfflineEntry("oLSConcurrencyModel", "ols_ccm", pf::Value(v)); }
bool Settings::openOrginalUseOfflineContent() const { return offlineBool("gset_oouolc", true); }
void Settings::setOpenOrginalUseOfflineContent(bool v) {
    setOfflineEntry("openOrginalUseOfflineContent", "gset_oouolc", pf::Value(v));
}

std::int64_t Settings::oLSConcurrencyNumber() const {
    std::lock_guard g(lock_);
    const pf::Value& v = offlineStyles_.get("ols_ccn");
    return v.isNumber() ? v.integerValue() : 1;
}

void Settings::setOLSConcurrencyNumber(std::int64_t v) {
    if (v < oLSConcurrencyMin() || v > oLSConcurrencyMax()) return;
    setOfflineEntry("oLSConcurrencyNumber", "ols_ccn", pf::Value(v));
}

// ---- environment ----------------------------------------------------------------------------------------

bool Settings::IsZh_CN() {
    if (localeLanguage() == "zh") return true;
    std::string lang = yw::QXLanguage::getSystemLanguage();
    return startsWith(lang, "zh-Hant") || startsWith(lang, "zh-Hans");
}

bool Settings::IsZh_CN_Hant() { return startsWith(yw::QXLanguage::getSystemLanguage(), "zh-Hant"); }

bool Settings::IsRTLLayout() {
    static const std::set<std::string> rtl{"ar", "he", "iw", "fa", "ur", "ps", "yi", "dv", "ug", "sd", "ckb"};
    std::string lang = localeLanguage();
    if (!lang.empty() && lang != "C" && lang != "POSIX" && lang != "root") return rtl.count(lang) > 0;
    std::string sys = yw::QXLanguage::getSystemLanguage();
    return sys == "ar" || sys == "he" || startsWith(sys, "ar-") || startsWith(sys, "he-") || startsWith(sys, "ar_") ||
           startsWith(sys, "he_");
}

std::string Settings::productAllVersion() {
    auto& bundle = pf::Bundle::main();
    pf::Value name = bundle.objectForInfoDictionaryKey("CFBundleDisplayName");
    if (!name.isString()) name = bundle.objectForInfoDictionaryKey("CFBundleName");
    pf::Value version = bundle.objectForInfoDictionaryKey("CFBundleShortVersionString");
    return name.description() + "(" + version.description() + ")";
}

// ---- user defaults --------------------------------------------------------------------------------------

std::int64_t Settings::splitPreferredDisplayMode() const {
    pf::Value v = pf::UserDefaults::standard()->objectForKey("splitPreferredDisplayMode");
    if (v.isNumber() && v.integerValue() >= 0 && v.integerValue() <= 3) return v.integerValue();
    return 2;
}

void Settings::setSplitPreferredDisplayMode(std::int64_t mode) {
    if (mode < 0 || mode > 3 || mode == splitPreferredDisplayMode()) return;
    auto defaults = pf::UserDefaults::standard();
    defaults->setObject(pf::Value(mode), "splitPreferredDisplayMode");
    defaults->synchronize();
}

bool Settings::isPromptOffline() {
    auto defaults = pf::UserDefaults::standard();
    pf::Value v = defaults->objectForKey("_promptOffline_");
    if (v.isNull()) {
        yw::syn_setObject(*defaults, pf::Value(3), "_promptOffline_");
        return true;
    }
    return v.integerValue() < 3;
}

void Settings::promptOffline() {
    auto defaults = pf::UserDefaults::standard();
    pf::Value v = defaults->objectForKey("_promptOffline_");
    if (v.isNumber() && v.integerValue() > 0) yw::syn_setObject(*defaults, pf::Value(v.integerValue() - 1), "_promptOffline_");
}

bool Settings::isPromptOfflineExtract() {
    auto defaults = pf::UserDefaults::standard();
    pf::Value v = defaults->objectForKey("_promptOfflineExtract_");
    if (v.isNull()) {
        yw::syn_setObject(*defaults, pf::Value(3), "_promptOfflineExtract_");
        return true;
    }
    return v.integerValue() >= 1 && v.integerValue() <= 3;
}

void Settings::promptOfflineExtract() {
    auto defaults = pf::UserDefaults::standard();
    pf::Value v = defaults->objectForKey("_promptOfflineExtract_");
    if (v.isNumber() && v.integerValue() > 0)
        yw::syn_setObject(*defaults, pf::Value(v.integerValue() - 1), "_promptOfflineExtract_");
}

// ---- search engine and blocking --------------------------------------------------------------------------

void Settings::setWebSearchEngineIndex(std::int64_t index) {
    applyChange("webSearchEngineIndex", pf::NotifyMode::EverySet, [&] { return webSearchEngineIndex_ != index; },
                [&] {
                    webSearchEngineIndex_ = index;
                    SettingsEnvironment::selectSearchEngine(index);
                });
}

std::vector<std::string> Settings::searchEngineList() const { return SettingsEnvironment::searchEngineList(); }

std::string Settings::currentSearchName() const {
    auto list = searchEngineList();
    std::int64_t i = webSearchEngineIndex();
    return i >= 0 && i < static_cast<std::int64_t>(list.size()) ? list[static_cast<std::size_t>(i)] : std::string();
}

void Settings::setWebAdBlockEnable(bool value) {
    // Content blocking needs ad blocking: it goes off first.
    if (!value && webAdBlockEnable() && webContentBlockEnable()) setWebContentBlockEnable(false);
    applyChange("webAdBlockEnable", pf::NotifyMode::EverySet, [&] { return webAdBlockEnable_ != value; },
                [&] { webAdBlockEnable_ = value; });
}

void Settings::setWebContentBlockEnable(bool value) {
    if (value && !webContentBlockEnable() && !webAdBlockEnable()) setWebAdBlockEnable(true);
    applyChange("webContentBlockEnable", pf::NotifyMode::EverySet, [&] { return webContentBlockEnable_ != value; },
                [&] { webContentBlockEnable_ = value; });
}

std::int64_t Settings::blockCount() const {
    std::lock_guard g(lock_);
    return adblockCount_ + contentblockCount_ + urlblockCount_;
}

// ---- folders ------------------------------------------------------------------------------------------------

std::string Settings::OfflineWebpageFolderPath() {
    std::string path = yw::appDocDir(pf::FileManager::defaultManager()) + "/OfflineWebpage";
    yw::QXFileUtil::createFullDirectoryIfNecessary(path);
    return path;
}

std::string Settings::OfflineWebpageFolderURL() { return "file://" + OfflineWebpageFolderPath(); }

}  // namespace lunvex
