#include "app/shell/station/QXWebStation.h"

#include <glib.h>

#include "app/site/center/DUZCenterDownload.h"
#include "app/ui/common/foundation/NetworkCheck.h"
#include "corvik/QXDispatch.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/files/Bundle.h"
#include "foundation/log/Log.h"
#include "foundation/url/PercentEncoding.h"
#include "foundation/value/Date.h"
#include "app/shell/AppBaseDelegate.h"

namespace lunvex::shell {

namespace web_station_detail {

const char* const kBaseKeys[3] = {"app_server_base_url_0", "app_server_base_url_1", "app_server_base_url_2"};

bool isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0 ||
           (host.size() > 10 && host.compare(host.size() - 10, 10, ".localhost") == 0);
}

// path components appended to a base ending in "/".
std::string join(const std::string& base, const std::string& path) {
    if (base.empty()) return path;
    return base.back() == '/' ? base + path : base + "/" + path;
}

// The request layer's answer for a status check.
void fetchOverDownloadFront(const pf::URL& url, double timeout,
                            std::function<void(std::int64_t, std::string, std::int64_t)> completion) {
    DUZCenterDownload::shared()->downloadDataFromURL(
        url, std::nullopt, timeout, false, false,
        [](const DUZCenterDownload::RequestPtr& request) { request->cachePolicy = 0; }, {},
        [completion](const DUZCenterDownload::RequestPtr& request, const std::optional<pf::Data>& data,
                     const std::optional<pf::Error>& error) {
            const std::int64_t status = request ? request->responseStatusCode() : 0;
            std::string body;
            if (data)
                body = std::string(data->view());
            else if (auto held = request ? request->responseData() : std::nullopt)
                body = std::string(held->view());
            std::int64_t code = error ? error->code : 0;
            // The response check refuses statuses above 399; the station judges them itself.
            if (code == -1011 && status > 0) code = 0;
            completion(status, std::move(body), code);
        });
}

}  // namespace web_station_detail

QXWebStatusFetch QXWebStation::defaultStatusFetch() { return web_station_detail::fetchOverDownloadFront; }

std::vector<std::string> QXWebStation::defaultBaseServers() {
    return {"https://lunvex.github.io/web/", "https://web.lunvex.app/", "https://backup.lunvex.app/"};
}

std::string QXWebStation::staticHostFragment() {
    auto v = pf::UserDefaults::standard()->stringForKey("app_server_static_host_fragment");
    return v ? *v : std::string("github.io");
}

std::string QXWebStation::appTestflightURL() {
    auto v = pf::UserDefaults::standard()->stringForKey("app_server_beta_invite_url");
    if (v && acceptedBaseURL(*v)) return *v;
    return "https://lunvex.app/beta/";
}

std::optional<std::string> QXWebStation::acceptedBaseURL(const std::string& text) {
    auto url = pf::URL::parse(text);
    if (!url || !url->scheme() || !url->host() || url->host()->empty()) return std::nullopt;
    if (url->user() || url->query() || url->fragment()) return std::nullopt;
    std::string scheme = *url->scheme();
    for (auto& c : scheme) c = char(g_ascii_tolower(c));
    const bool loopback = web_station_detail::isLoopbackHost(*url->host());
    if (!(scheme == "https" || (scheme == "http" && loopback))) return std::nullopt;
    std::string out = url->absoluteString();
    if (out.back() != '/') out += '/';
    return out;
}

std::vector<std::string> QXWebStation::baseServers() {
    auto defaults = pf::UserDefaults::standard();
    auto out = defaultBaseServers();
    for (int i = 0; i < 3; ++i) {
        auto configured = defaults->stringForKey(web_station_detail::kBaseKeys[i]);
        if (!configured || configured->empty()) continue;
        if (auto accepted = acceptedBaseURL(*configured))
            out[i] = *accepted;
        else
            pf::log::write(std::string("Web station: base server ") + std::to_string(i) +
                           " must be an https address; the shipped one is used");
    }
    return out;
}

std::shared_ptr<QXWebStation> QXWebStation::Center() {
    // Reached from worker threads until exit: never destroyed.
    static auto* station = new std::shared_ptr<QXWebStation>([] {
        Environment env;
        env.server.fetch = web_station_detail::fetchOverDownloadFront;
        env.server.haveNet = [] {
            static const pf::Object* asker = new pf::Object;
            return qx_haveNet(*asker);
        };
        env.server.now = [] { return pf::Date::now().secondsSince1970; };
        env.server.background = [](std::function<void()> b) { corvik::QXDispatch::ASYN_FBackground(std::move(b)); };
        env.background = env.server.background;
        env.applicationIsActive = [] {
            auto* app = AppBaseDelegate::shareApp();
            return app && app->isActive();
        };
        env.mainAfter = [](double s, std::function<void()> b) { corvik::QXDispatch::ASYN_After(s, std::move(b)); };
        return create(std::move(env));
    }());
    return *station;
}

std::shared_ptr<QXWebStation> QXWebStation::create(Environment environment) {
    return std::shared_ptr<QXWebStation>(new QXWebStation(std::move(environment)));
}

QXWebStation::QXWebStation(Environment environment) : env_(std::move(environment)), bases_(baseServers()) {
    pf::Value stored = pf::UserDefaults::standard()->objectForKey(kAppServerSiteTypeKey);
    std::int64_t type = defaultSBT();
    if (stored.isNumber() && stored.integerValue() >= 0 && stored.integerValue() <= 2) type = stored.integerValue();
    svBaseType_ = type;
    base0_ = QXWebServerURL::create(bases_[0], 0, env_.server);
    base1_ = QXWebServerURL::create(bases_[1], 1, env_.server);
    if (type == 2) backUpSite();
}

void QXWebStation::setSvBaseType(std::int64_t type) {
    if (svBaseType_.exchange(type) == type) return;
    auto defaults = pf::UserDefaults::standard();
    defaults->setInteger(type, kAppServerSiteTypeKey);
    defaults->synchronize();
}

void QXWebStation::autoSaveSvBaseType() {
    auto defaults = pf::UserDefaults::standard();
    pf::Value stored = defaults->objectForKey(kAppServerSiteTypeKey);
    if (stored.isNumber() && stored.integerValue() == svBaseType_) return;
    defaults->setInteger(svBaseType_, kAppServerSiteTypeKey);
    defaults->synchronize();
}

QXWebServerURL::Ptr QXWebStation::backUpSite() {
    std::lock_guard g(backupLock_);
    if (!backup_) backup_ = QXWebServerURL::create(bases_[2], 2, env_.server);
    return backup_;
}

QXWebServerURL::Ptr QXWebStation::currentBase() {
    const std::int64_t type = svBaseType_;
    if (type == base0_->sourceIndex()) return base0_;
    if (type == base1_->sourceIndex()) return base1_;
    return backUpSite();
}

void QXWebStation::appToActive(double seconds) {
    std::weak_ptr<QXWebStation> weak = weak_from_this();
    auto run = [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (!self->env_.applicationIsActive || self->env_.applicationIsActive()) self->checkAppSiteStatus();
    };
    if (env_.mainAfter)
        env_.mainAfter(seconds, run);
    else
        run();
}

void QXWebStation::endCheck(const std::function<void()>& done) {
    checking_ = false;
    if (done) done();
}

void QXWebStation::checkAppSiteStatus(std::function<void()> done) {
    if (checking_.exchange(true)) return;
    std::weak_ptr<QXWebStation> weak = weak_from_this();
    auto chain = [weak, done] {
        if (auto self = weak.lock()) self->runChain(done);
    };
    if (env_.background)
        env_.background(chain);
    else
        chain();
}

void QXWebStation::runChain(std::function<void()> done) {
    if (env_.server.haveNet && !env_.server.haveNet()) return endCheck(done);
    auto self = shared_from_this();
    base1_->checkAppSiteStatus([self, done](const QXWebServerURL::Ptr&, bool) {
        if (self->svBaseType_ == 1 && self->base1_->valid()) return self->endCheck(done);
        self->base0_->checkAppSiteStatus([self, done](const QXWebServerURL::Ptr&, bool) {
            if (self->svBaseType_ == 0 && self->base0_->valid()) return self->endCheck(done);
            if (self->base0_->valid()) {
                self->setSvBaseType(0);
                self->autoSaveSvBaseType();
                return self->endCheck(done);
            }
            if (self->base1_->valid()) {
                self->setSvBaseType(1);
                self->autoSaveSvBaseType();
                return self->endCheck(done);
            }
            self->backUpSite()->checkAppSiteStatus([self, done](const QXWebServerURL::Ptr&, bool) {
                if (self->backUpSite()->valid() && self->svBaseType_ != 2) self->setSvBaseType(2);
                self->endCheck(done);
            });
        });
    });
}

std::string QXWebStation::baseServerURL() { return currentBase()->baseString(); }

std::string QXWebStation::noTextServerURL() {
    auto current = currentBase();
    const std::string fragment = staticHostFragment();
    if (current->isSuppertBinaryFile(fragment)) return current->baseString();
    if (base1_->serverValid()) return base1_->baseString();
    return backUpSite()->baseString();
}

using web_station_detail::join;

std::string QXWebStation::webNavURL() { return join(baseServerURL(), "nav/index.html"); }
std::string QXWebStation::webNavSubscribeURL() { return join(baseServerURL(), "nav/cfeeds/index.html"); }
std::string QXWebStation::webHelper() { return join(qxEnginRootFolderURL(), "helper/info/index.html"); }
std::string QXWebStation::rsslicense() { return join(baseServerURL(), "authorize/rsslicense.html"); }
std::string QXWebStation::rssprivacy() { return join(baseServerURL(), "authorize/rssprivacy.html"); }
std::string QXWebStation::rssstatement() { return join(baseServerURL(), "authorize/rssstatement.html"); }

std::string QXWebStation::proxyMdViewerURLd(const std::string& documentURL) {
    auto value = pf::url::addingPercentEncoding(documentURL, pf::url::AllowedSet::unreserved()).value_or(std::string());
    return join(baseServerURL(), "tools/mdViewer.html") + "?url=" + value;
}

std::string QXWebStation::qxEnginRootFolderURL() { return join(baseServerURL(), "rssappcommon/"); }
std::string QXWebStation::qxEnginTarnRootFolderURL() { return join(noTextServerURL(), "rssappcommon/"); }
std::string QXWebStation::rssSiteDBVersionURL() { return join(qxEnginRootFolderURL(), "db/browser/version.txt"); }
std::string QXWebStation::rssSiteDBZipURL() { return join(qxEnginTarnRootFolderURL(), "db/browser/db.zip"); }
std::string QXWebStation::appIconIPhoneFolderURL() { return join(qxEnginRootFolderURL(), "icons/iphone"); }
std::string QXWebStation::appIconIPadFolderURL() { return join(qxEnginRootFolderURL(), "icons/ipad"); }
std::string QXWebStation::ruleBaseURL() { return join(qxEnginTarnRootFolderURL(), "sites/browser/plug/rules/"); }
std::string QXWebStation::ruleOpenAdURL() { return join(ruleBaseURL(), "qx_ad_blocker_open.json.zip"); }
std::string QXWebStation::ruleAdURL() { return join(ruleBaseURL(), "qx_ad_blocker.json.zip"); }
std::string QXWebStation::ruleContentAdURL() { return join(ruleBaseURL(), "qx_content_blocker.json.zip"); }
std::string QXWebStation::ruleWhiteURL() { return join(ruleBaseURL(), "whitelistedWebsites.plist.zip"); }
std::string QXWebStation::ruleVersionURL() { return join(ruleBaseURL(), "filtersInfo.plist.zip"); }

std::string QXWebStation::readFontZipURL(const std::string& name) {
    // One path component: a name cannot climb out of the fonts folder.
    auto safe = pf::url::addingPercentEncoding(name + ".zip", pf::url::AllowedSet::unreserved()).value_or(std::string());
    return join(noTextServerURL(), "readfonts/" + safe);
}

std::optional<std::string> QXWebStation::localHelper() {
    std::string name = "Helper";
    for (const gchar* const* lang = g_get_language_names(); lang && *lang; ++lang) {
        const std::string l = *lang;
        if (l.rfind("zh_TW", 0) == 0 || l.rfind("zh_HK", 0) == 0 || l.rfind("zh_Hant", 0) == 0) {
            name = "幫助";
            break;
        }
        if (l.rfind("zh", 0) == 0) {
            name = "帮助";
            break;
        }
        if (l != "C" && l != "POSIX") break;
    }
    return pf::Bundle::main().pathForResource(name, "md", "helper");
}

}  // namespace lunvex::shell
