#pragma once
// Settings: the process-wide settings object. Reached through Settings::set(),
// persisted as one keyed archive named "Settings" in the configuration folder
// and rewritten (atomically) on every change of an archived option.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/QXBaseSettings.h"
#include "foundation/value/Date.h"

namespace lunvex {

// Posted when the selected user agent or the agent list changes (object the
// settings, user info the selected agent entry).
inline constexpr const char* kQXSettingsWebUserAgentChanged = "__QX_SETTINGS_WEB_USER_AGENT_CHANGED__";

class Settings : public QXBaseSettings {
public:
    Settings();

    // The shared instance, created (loaded, or made of defaults and saved) on first use.
    static std::shared_ptr<Settings> set();
    // Drops the shared instance so that the next set() reads the archive
    // again. For tests only; the application never reloads while running.
    static void resetSharedInstanceForTesting();

    static std::string saveName() { return "Settings"; }
    static std::string SetPath();
    static std::string SetMKVPath();

    std::string className() const override { return "Settings"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"QXBaseSettings"}; }

    void initCommon() override;
    void encodeWithCoder(pf::Coder& coder) const override;
    void decodeWithCoder(pf::Coder& coder) override;
    // The archive's factory: defaults first, then what the archive holds.
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

    pf::Value valueForKey(const std::string& key) const override;

    // ---- generated options --------------------------------------------------
    LUNVEX_SETTINGS_OPTIONS(LUNVEX_OPTION_GETTER)
    LUNVEX_SETTINGS_OPTIONS(LUNVEX_OPTION_SETTER)

    // ---- feeds ------------------------------------------------------------------
    pf::Value lastUpdateRssSourceDate() const;  // a number, or null
    void setLastUpdateRssSourceDate(const pf::Value& number);
    std::optional<pf::Date> autoCleanArticleOptionLastDate() const;
    void setAutoCleanArticleOptionLastDate(const std::optional<pf::Date>& date);

    double autoFetchFeedsCheckTime() const;
    double autoFetchFeedsTime() const;
    static std::vector<std::string> autoFetchFeedDescs();
    static std::vector<std::string> allListArticleDesc();
    static std::string listArticleDescAt(bool reverse);
    std::string currentListArticleDesc() const { return listArticleDescAt(listReverseOrder()); }
    static constexpr std::int64_t defaultPageSize() { return 10; }

    // ---- offline downloads --------------------------------------------------------
    pf::Dictionary offlineStyles() const;
    void setOfflineStyles(const pf::Dictionary& styles);
    bool oLSAllowsCellularAccess() const;
    void setOLSAllowsCellularAccess(bool value);
    bool oLSContentExtract() const;
    void setOLSContentExtract(bool value);
    bool oLSConcurrencyModel() const;
    void setOLSConcurrencyModel(bool value);
    std::int64_t oLSConcurrencyNumber() const;
    void setOLSConcurrencyNumber(std::int64_t value);
    static constexpr std::int64_t oLSConcurrencyMin() { return 1; }
    static constexpr std::int64_t oLSConcurrencyMax() { return 3; }
    bool openOrginalUseOfflineContent() const;
    void setOpenOrginalUseOfflineContent(bool value);

    // ---- readers ---------------------------------------------------------------------
    static constexpr std::int64_t rssWebContentFontMinSize() { return 10; }
    static constexpr std::int64_t rssWebContentFontMaxSize() { return 40; }
    static constexpr std::int64_t webContentFontMinSize() { return 0; }
    static constexpr std::int64_t webContentFontMaxSize() { return 7; }

    // ---- environment --------------------------------------------------------------------
    static bool IsZh_CN();
    static bool IsZh_CN_Hant();
    static bool IsRTLLayout();
    bool isRTLLayout() const { return IsRTLLayout(); }
    static std::string productAllVersion();

    // ---- user defaults ---------------------------------------------------------------------
    std::int64_t splitPreferredDisplayMode() const;
    void setSplitPreferredDisplayMode(std::int64_t mode);
    bool isPromptOffline();
    void promptOffline();
    bool isPromptOfflineExtract();
    void promptOfflineExtract();

    // ---- user agents ----------------------------------------------------------------------------
    pf::Array webAgentList();
    void setWebAgentList(const pf::Array& list);
    void loadUserAgent();
    bool validateAgentSelctedIndex(std::int64_t index);
    std::int64_t agentSelectedIndex();
    void setAgentSelectedIndex(std::int64_t index);
    std::optional<pf::Dictionary> agentInfoAtIndex(std::int64_t index);
    std::optional<pf::Dictionary> currentAgentInfo();
    std::string currentAgentName();
    std::string currentAgentString();
    std::string agentNameAtIndex(std::int64_t index);
    std::string agentStringAtIndex(std::int64_t index);
    bool isSystemUA() { return agentSelectedIndex() == 0; }
    bool isPCUA() { return agentSelectedIndex() == 2; }
    bool isAndroidUA() { return agentSelectedIndex() == 3; }
    bool setUAToPC();
    bool setUAToSystem();
    void autoUASwitch(const std::function<void(bool changed, bool toPC)>& block);
    std::string iPhoneUseragent() const;
    std::string iPadUseragent() const;
    std::string pcUseragent() const;

    // ---- search engine and blocking -------------------------------------------------------------
    void setWebSearchEngineIndex(std::int64_t index);
    std::vector<std::string> searchEngineList() const;
    std::string currentSearchName() const;
    void setWebAdBlockEnable(bool value);
    void setWebContentBlockEnable(bool value);
    void setEnableAdBlockNb(const pf::Value& number) { setWebAdBlockEnable(number.boolValue()); }
    void setWebContentBlockEnableNb(const pf::Value& number) { setWebContentBlockEnable(number.boolValue()); }
    std::int64_t blockCount() const;

    // ---- folders -----------------------------------------------------------------------------------
    static std::string OfflineWebpageFolderPath();
    static std::string OfflineWebpageFolderURL();

protected:
    std::string archivePath() const override { return SetPath(); }

private:
    static pf::Array buildAgentList();
    void initOwnDefaults();
    static std::shared_ptr<Settings> load();
    void postUserAgentChanged();
    bool offlineBool(const char* entry, bool def) const;
    void setOfflineEntry(const char* property, const char* entry, const pf::Value& value);

    LUNVEX_SETTINGS_OPTIONS(LUNVEX_OPTION_FIELD)

    pf::Value lastUpdateRssSourceDate_;
    std::optional<pf::Date> autoCleanArticleOptionLastDate_;
    pf::Dictionary offlineStyles_;
    std::int64_t agentSelectedIndex_ = 0;
    std::optional<pf::Array> webAgentList_;
};

}  // namespace lunvex
