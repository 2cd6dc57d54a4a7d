#include "app/site/plugins/DUZServerPlugCheck.h"

#include "app/site/plugins/DUZUtils.h"
#include "app/site/plugins/QXWebStation.h"
#include "app/site/rules/SiteDocument.h"
#include "foundation/crypto/Digest.h"
#include "foundation/url/URL.h"

namespace lunvex {

namespace {
namespace server_plug_check_detail {

struct Origin {
    std::string scheme, host;
    std::int64_t port = -1;
    std::string path;
};

std::optional<Origin> originOf(const std::string& text) {
    auto url = pf::URL::parse(text);
    if (!url || !url->host() || !url->scheme()) return std::nullopt;
    Origin o;
    o.scheme = *url->scheme();
    o.host = *url->host();
    o.port = url->port().value_or(o.scheme == "https" ? 443 : (o.scheme == "http" ? 80 : -1));
    o.path = url->path();
    return o;
}

}  // namespace server_plug_check_detail
}  // namespace

using namespace server_plug_check_detail;

bool DUZServerPlugCheck::allowedURL(const std::string& url) {
    auto root = originOf(QXWebStation::Center().qxEnginRootFolderURL());
    auto target = originOf(url);
    if (!root || !target) return false;
    bool secure = root->scheme == "https" || (root->scheme == "http" && root->host == "127.0.0.1");
    if (!secure) return false;
    if (target->scheme != root->scheme || target->host != root->host || target->port != root->port) return false;
    std::string base = root->path;
    if (base.empty() || base.back() != '/') base += '/';
    if (target->path.rfind(base, 0) != 0) return false;
    return target->path.find("/../") == std::string::npos && target->path.find("%2e%2e") == std::string::npos &&
           target->path.find("%2E%2E") == std::string::npos;
}

std::optional<float> DUZServerPlugCheck::checkVersionData(const std::optional<pf::Data>& data) {
    if (!data || data->empty() || data->size() > kDUZServerVersionMaxBytes) return std::nullopt;
    float version = DUZUtils::VersionFromParserVersionData(data);
    if (!DUZUtils::IsValidVersion(version)) return std::nullopt;
    return version;
}

DUZServerRuleCheck DUZServerPlugCheck::checkRuleData(const std::optional<pf::Data>& data, float serverVersion,
                                                     const std::string& fileName) {
    DUZServerRuleCheck out;
    if (!data || data->empty() || data->size() > kDUZServerRuleMaxBytes) {
        out.code = -1;
        out.reason = "rule file missing or larger than 4 MB";
        return out;
    }
    auto text = DUZUtils::ParserXMLContentFromData(data);
    if (!text || text->empty()) {
        out.reason = "rule file gives no text";
        return out;
    }
    std::optional<pf::Error> error;
    auto doc = SiteXMLString(text, fileName, &error);
    if (!doc) {
        out.reason = error ? error->localizedDescription() : "not a site document";
        return out;
    }
    auto rules = doc->nodesForXPath(
        "(//*[starts-with(name(),'feature:')] | //*[starts-with(name(),'parsers:')]//*[local-name()='condition'])[1]");
    if (!rules || rules->empty()) {
        out.reason = "site document without features or parser conditions";
        return out;
    }
    float docVersion = serverVersion;
    if (auto attr = doc->rootElement()->attributeValue("version")) docVersion = DUZUtils::leadingNumber(*attr);
    if (DUZUtils::compareVersion(docVersion, serverVersion) < 0) {
        out.reason = "site document older than its version file";
        return out;
    }
    out.code = 0;
    out.doc = doc;
    out.docVersion = docVersion;
    out.hash = pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, std::string_view(*text)));
    return out;
}

}  // namespace lunvex
