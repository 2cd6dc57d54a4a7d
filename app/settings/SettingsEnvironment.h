#pragma once
// What the settings ask of the rest of the application and of the device:
// the user-agent registry, the search engines, the system appearance, the
// network state and the device class. Each answer has a working default on
// Linux; the owning subsystems (and tests) install their own providers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lunvex {

// The user agents the web views use; the iPhone and iPad forms may be missing.
struct UserAgentRegistry {
    std::optional<std::string> appWebKitModalUseragent;
    std::optional<std::string> iPhone;
    std::optional<std::string> iPad;
    std::string pc;
    std::string android;
};

class SettingsEnvironment {
public:
    SettingsEnvironment() = delete;

    static void setUserAgentProvider(std::function<UserAgentRegistry()> provider);
    static UserAgentRegistry userAgents();
    // The application's product token, as it ends the agents it sends.
    static std::string productToken();
    // The agent without the product token and everything after it.
    static std::string filterUserAgentSuffix(const std::string& agent);

    // 1 light, 2 dark.
    static void setInterfaceStyleProvider(std::function<std::int64_t()> provider);
    static std::int64_t systemInterfaceStyle();

    // The shared search-engine object.
    static void setSearchEngines(std::function<std::vector<std::string>()> list,
                                 std::function<void(std::int64_t)> select);
    static std::vector<std::string> searchEngineList();
    static void selectSearchEngine(std::int64_t index);

    // 1 below 512 MiB ... 9 from 6 GiB up (0 for 256 MiB or less).
    static int deviceTotalMemoryLevel();
    static bool isiPhone();
    // Last recorded network state (user default "af_netstatus"): 2 Wi-Fi, 1 cellular.
    static bool haveWiFi();
};

}  // namespace lunvex
