#pragma once
// QXHttpUserAgent: the one registry of the user agents the system sends — a
// fixed catalogue of browser agents, the system agent learnt from a web view
// once per operating-system version, and each agent with the product token
// of an engine code. Main thread only, one per process.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/object/Object.h"
#include "foundation/runloop/Timer.h"
#include "foundation/value/Value.h"

namespace yw {

inline constexpr const char* QX_GETWEB_USER_AGENT_FINISHED_NOTIFICATION =
    "__QX_GETWEB_USER_AGENT_FINISHED_NOTIFICATION__";

class QXUserAgentItem {
public:
    std::string name;
    std::int32_t type = -1;
    std::string useragent;

    QXUserAgentItem() = default;
    QXUserAgentItem(std::string n, std::int32_t t, std::string ua)
        : name(std::move(n)), type(t), useragent(std::move(ua)) {}

    // [name, type, agent?]; nullptr with fewer than two elements.
    static std::shared_ptr<QXUserAgentItem> UserAgentItem(const pf::Array& values);

    bool isIPad() const;
    bool isIPhone() const;
    bool isAndroid() const;
    bool isPC() const;
    bool isEqual(const QXUserAgentItem& other) const { return type == other.type && useragent == other.useragent; }
    bool isEqualToUserAgent(std::optional<std::string_view> agent) const;
    std::string description() const;
};
using QXUserAgentItemPtr = std::shared_ptr<QXUserAgentItem>;

// Anything that can evaluate "navigator.userAgent" in a web view; the result
// is nullopt on error. The web-view layer installs one.
class QXUserAgentEvaluator {
public:
    virtual ~QXUserAgentEvaluator() = default;
    virtual void evaluateUserAgent(std::function<void(std::optional<std::string>)> completion) = 0;
};

class QXHttpUserAgent : public pf::Object {
public:
    static std::shared_ptr<QXHttpUserAgent> shareAppUserAgent();
    // A registry set up afresh from the stored defaults (the shared one is made this way).
    static std::shared_ptr<QXHttpUserAgent> create();
    // Installs the source of the system agent (before or after creation).
    static void setEvaluator(std::shared_ptr<QXUserAgentEvaluator> evaluator);

    QXHttpUserAgent();
    ~QXHttpUserAgent() override;
    std::string className() const override { return "QXHttpUserAgent"; }

    void addObject(const QXUserAgentItemPtr& item);
    std::vector<QXUserAgentItemPtr> userAgentList() const { return userAgentArray_; }
    bool disableFlag() const { return disableFlag_; }
    void setDisableFlag(bool flag) { disableFlag_ = flag; }
    static bool isEnableLog();
    static void setEnableLog(bool on);
    bool enableLog() const { return isEnableLog(); }
    static void PrintAllUserAgent();

    QXUserAgentItemPtr systemItem() const { return systemItem_; }
    QXUserAgentItemPtr chromeItem() const { return chromeItem_; }
    QXUserAgentItemPtr appItemUserAgent() const { return appItem_; }
    bool shouldGet() const { return shouldGet_; }
    bool isGetting() const { return isGetting_; }
    std::int64_t count() const { return count_; }
    bool isLearning() const { return static_cast<bool>(timer_); }

    // Plain agents.
    std::string systemDefaultUserAgent() const;
    std::string appPCChromUserAgent() const;
    std::string appUserAgent() const;
    QXUserAgentItemPtr userAgentItemForAgentType(std::int32_t type) const;
    std::optional<std::string> userAgentValueForAgentType(std::int32_t type) const;
    std::optional<std::string> userAgentValueForAgentType(std::int32_t type, std::int32_t defaultType) const;
    std::optional<std::string> userAgentValueDefaultForAgentType(std::int32_t type) const;
    QXUserAgentItemPtr userAgentItemForAgentName(std::string_view name) const;
    std::optional<std::string> useragentValueForAgentName(std::optional<std::string_view> name) const;
    std::int32_t useragentTypeForAgentName(std::optional<std::string_view> name) const;
    std::int32_t useragentTypeDefaulForAgentName(std::optional<std::string_view> name) const;
    QXUserAgentItemPtr userAgentItemForAgentValue(std::string_view agent) const;
    std::int32_t useragentTypeForAgentValue(std::optional<std::string_view> agent) const;

    static std::optional<std::string> SystemUserAgent();
    static std::optional<std::string> PCChromeUserAgent();
    static std::optional<std::string> PCChromeUAUserAgent();
    static std::optional<std::string> PCOperaUserAgent();
    static std::optional<std::string> PCIE6UserAgent();
    static std::optional<std::string> PCIE7UserAgent();
    static std::optional<std::string> PCIE8UserAgent();
    static std::optional<std::string> PCIE9UserAgent();
    static std::optional<std::string> PCIE10UserAgent();
    static std::optional<std::string> IPadSafari51UserAgent();
    static std::optional<std::string> IPadSafari60UserAgent();
    static std::optional<std::string> IPadSafari81UserAgent();
    static std::optional<std::string> IPadSafari91UserAgent();
    static std::optional<std::string> IPadSafari100UserAgent();
    static std::optional<std::string> IPadSafari110UserAgent();
    static std::optional<std::string> IPadSafari1213UserAgent();
    static std::optional<std::string> IPhoneSafari60UserAgent();
    static std::optional<std::string> IPhoneSafari702UserAgent();
    static std::optional<std::string> IPhoneSafari703UserAgent();
    static std::optional<std::string> IPhoneSafari81UserAgent();
    static std::optional<std::string> IPhoneSafari91UserAgent();
    static std::optional<std::string> IPhoneSafari93UserAgent();
    static std::optional<std::string> IPhoneSafari100UserAgent();
    static std::optional<std::string> IPhoneSafari110UserAgent();
    static std::optional<std::string> IPhoneSafari1213UserAgent();
    static std::optional<std::string> AndroidUserAgent();

    // Forms with the product token.
    std::string appModalUserAgent(std::optional<std::string_view> agent, std::int64_t code) const;
    std::string appModalUserAgentForType(std::int64_t code) const { return appModalUserAgent(std::nullopt, code); }
    std::string appCommonModalUseragent() const { return appModalUserAgentForType(0); }
    std::string appQXHTTPModalUseragent() const { return appModalUserAgentForType(1); }
    std::string appWebModalUseragent() const { return appModalUserAgentForType(2); }
    std::string appWebKitModalUseragent() const { return appModalUserAgentForType(3); }
    std::string appWebSimulatorModalUseragent() const { return appModalUserAgentForType(4); }
    std::string appDUZEngineModalUseragent() const { return appModalUserAgentForType(5); }
    std::string appWebClientModalUseragent() const { return appModalUserAgentForType(9); }
    std::string appWebKitModalIPadUseragent() const;
    std::string appWebKitModalIPhoneUseragent() const;
    std::string appWebKitModalPCUseragent() const;
    std::string appWebKitModalAndroidUseragent() const;

    // Process-wide defaults.
    std::optional<std::string> applicationAllRequestDefaultUserAgent() const;
    bool setApplicationAllRequestDefaultUserAgent(std::optional<std::string_view> agent);
    static std::optional<std::string> GbloalUserAgent();
    static void setGbloalUserAgent(const pf::Value& agent);

    // Agent building.
    static std::string RandomChromUserAgent();
    static std::string VersionRandomFrom(std::uint32_t lower, std::uint32_t max);
    // One draw of VersionRandomFrom with a given random number.
    static std::uint32_t VersionRandomValue(std::uint32_t r, std::uint32_t lower, std::uint32_t max);
    static std::string applicationUserAgent();
    static std::string SimulatorSystemUseragent();

    // Token class operations.
    static std::string dravon_useragent_suffix(std::int64_t code);
    static std::optional<std::string> addDravon_useragent_suffix(std::optional<std::string_view> agent,
                                                                 std::int64_t code);
    static bool containsDravonUserAgent(std::optional<std::string_view> agent);
    static std::string filterUserAgentSuffix(std::string_view agent);
    static std::int64_t appMainVersion();
    // The rule of appMainVersion over a given major version text.
    static std::int64_t appMainVersion(const std::optional<std::string>& majorVersion);
    static const std::string& dravon_useragent_suffix();
    static std::optional<std::string> addDravon_useragent_suffix(std::string_view agent);
    static const std::string& qx_dravon_useragent_suffix();
    static std::optional<std::string> qx_addDravon_useragent_suffix(std::string_view agent);
    static const std::string& web_dravon_useragent_suffix();
    static std::optional<std::string> web_addDravon_useragent_suffix(std::string_view agent);
    static const std::string& webkit_dravon_useragent_suffix();
    static std::optional<std::string> webkit_addDravon_useragent_suffix(std::string_view agent);
    static const std::string& dravon_simulator_useragent_suffix();
    static std::optional<std::string> addDravon_simulator_useragent_suffix(std::string_view agent);
    static const std::string& duz_engine_dravon_useragent_suffix();
    static std::optional<std::string> duz_engine_addDravon_useragent_suffix(std::string_view agent);
    static const std::string& client_dravon_useragent_suffix();
    static std::optional<std::string> client_addDravon_useragent_suffix(std::string_view agent);

    // Learning the system agent.
    void startTimer();
    void webViewGlobalUserAgent();
    void LoadSystemDefaultUserAgent(std::function<void(std::optional<std::string>)> completion);
    // What returning to the foreground does.
    void applicationWillEnterForeground();

private:
    void setUp();
    void stopTimer();
    void postFinished(const std::string& result);
    void log(const std::string& message) const;

    std::vector<QXUserAgentItemPtr> userAgentArray_;
    QXUserAgentItemPtr systemItem_, chromeItem_, appItem_;
    bool shouldGet_ = false;
    bool isGetting_ = false;
    bool isloadwebviewAgent_ = false;
    std::int64_t count_ = 0;
    bool disableFlag_ = false;
    pf::TimerPtr timer_;
};

}  // namespace yw
