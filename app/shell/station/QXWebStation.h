#pragma once
// The application's own web servers: three base servers (1 the default,
// 0 a static-page host, 2 the backup) serving one tree of files; the station
// keeps the chosen one under "__app_server_site_type__" and builds every
// endpoint from it. Base URLs are settings ("app_server_base_url_0" to "_2")
// with shipped defaults; a base that is not https (plain http only for a
// loopback host) is refused for its default. The application only connects
// out to these servers; it listens on nothing.
//
// Threads: appToActive and the start of a check on the main queue; the chain
// of server checks on the background queue. URL builders from any thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/station/QXWebServerURL.h"

namespace lunvex::shell {

inline constexpr const char* kAppServerSiteTypeKey = "__app_server_site_type__";

class QXWebStation : public std::enable_shared_from_this<QXWebStation> {
public:
    struct Environment {
        QXWebServerURL::Environment server;
        std::function<bool()> applicationIsActive;
        // Runs the station's chain off the main thread (inline when unset).
        std::function<void(std::function<void()>)> background;
        // The main queue's delayed run (for appToActive).
        std::function<void(double seconds, std::function<void()>)> mainAfter;
    };

    // The shared station over the network, made on first use.
    static std::shared_ptr<QXWebStation> Center();
    static std::shared_ptr<QXWebStation> create(Environment environment);
    // The status fetch over the plug-in centre's download front.
    static QXWebStatusFetch defaultStatusFetch();

    // The configured base URLs in order 0, 1, backup; each absolute and ending in "/".
    static std::vector<std::string> baseServers();
    static std::vector<std::string> defaultBaseServers();
    // The host fragment of the static-page host (serves no binary files).
    static std::string staticHostFragment();
    // A base URL is taken when it is https, or http on a loopback host.
    static std::optional<std::string> acceptedBaseURL(const std::string& text);

    static constexpr std::int64_t defaultSBT() { return 1; }
    std::int64_t svBaseType() const { return svBaseType_; }
    void setSvBaseType(std::int64_t type);
    void autoSaveSvBaseType();
    bool checking() const { return checking_; }

    QXWebServerURL::Ptr base0() const { return base0_; }
    QXWebServerURL::Ptr base1() const { return base1_; }
    QXWebServerURL::Ptr backUpSite();
    QXWebServerURL::Ptr currentBase();

    void appToActive(double seconds);
    // done (tests) runs when the chain ends, on the chain's thread.
    void checkAppSiteStatus(std::function<void()> done = {});

    std::string baseServerURL();
    std::string appServerURL() { return baseServerURL(); }
    std::string noTextServerURL();

    std::string webNavURL();
    std::string webNavSubscribeURL();
    std::string webHelper();
    std::string rsslicense();
    std::string rssprivacy();
    std::string rssstatement();
    std::string proxyMdViewerURLd(const std::string& documentURL);
    std::string qxEnginRootFolderURL();
    std::string qxEnginTarnRootFolderURL();
    std::string rssSiteDBVersionURL();
    std::string rssSiteDBZipURL();
    std::string appIconIPhoneFolderURL();
    std::string appIconIPadFolderURL();
    std::string ruleBaseURL();
    std::string ruleOpenAdURL();
    std::string ruleAdURL();
    std::string ruleContentAdURL();
    std::string ruleWhiteURL();
    std::string ruleVersionURL();
    std::string readFontZipURL(const std::string& name);
    static std::string appTestflightURL();
    // The offline help document in the bundle (by the interface language).
    static std::optional<std::string> localHelper();

private:
    explicit QXWebStation(Environment environment);
    void runChain(std::function<void()> done);
    void endCheck(const std::function<void()>& done);

    Environment env_;
    std::vector<std::string> bases_;
    std::atomic<std::int64_t> svBaseType_{1};
    std::atomic<bool> checking_{false};
    QXWebServerURL::Ptr base0_, base1_;
    std::mutex backupLock_;
    QXWebServerURL::Ptr backup_;
};

}  // namespace lunvex::shell
