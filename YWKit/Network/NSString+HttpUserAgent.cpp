#include "YWKit/Network/NSString+HttpUserAgent.h"

#include <algorithm>
#include <cctype>

#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "YWKit/Network/NetworkText.h"
#include "YWKit/Network/QXHttpUserAgent.h"
#include "foundation/text/Utf16.h"

namespace yw {
namespace {

std::int64_t captureInteger(std::string_view agent, std::int64_t capture, std::int64_t missing) {
    auto text = qx_stringByMatching(agent, QXUseragentRegex(), capture);
    if (!text) return missing;
    try {
        return std::stoll(*text);
    } catch (...) {
        return missing;
    }
}

}  // namespace

// The agent strings are never destroyed: a request made on a worker as the
// process exits still reads them.
const std::string& UserAgentSuffix_COMMON() { static const auto* s = new std::string(QXHttpUserAgent::dravon_useragent_suffix(0)); return *s; }
const std::string& UserAgentSuffix_QX() { static const auto* s = new std::string(QXHttpUserAgent::dravon_useragent_suffix(1)); return *s; }
const std::string& UserAgentSuffix_WEB() { static const auto* s = new std::string(QXHttpUserAgent::dravon_useragent_suffix(2)); return *s; }
const std::string& UserAgentSuffix_WEBKIT() { static const auto* s = new std::string(QXHttpUserAgent::dravon_useragent_suffix(3)); return *s; }
const std::string& UserAgentSuffix_WEBSM() { static const auto* s = new std::string(QXHttpUserAgent::dravon_useragent_suffix(4)); return *s; }
const std::string& UserAgentSuffix_DUZEngin() { static const auto* s = new std::string(QXHttpUserAgent::dravon_useragent_suffix(5)); return *s; }
const std::string& UserAgentSuffix_AF() { static const auto* s = new std::string(QXHttpUserAgent::dravon_useragent_suffix(9)); return *s; }

const std::string& QXUseragentRegex() {
    static const auto* s = new std::string(R"(brantolite/(\d{1,5}).(\d{1,5}).(\d{1}).(\d{1,5}))");
    return *s;
}
std::string QXUseragentRegex(std::int64_t code) {
    return R"(brantolite/(\d{1,5}).)" + std::to_string(code) + R"(.(\d{1}).(\d{1,5}))";
}
const std::string& QXUseragentRegexCOMMON() { static const auto* s = new std::string(QXUseragentRegex(0)); return *s; }
const std::string& QXUseragentRegexQX() { static const auto* s = new std::string(QXUseragentRegex(1)); return *s; }
const std::string& QXUseragentRegexWEB() { static const auto* s = new std::string(QXUseragentRegex(2)); return *s; }
const std::string& QXUseragentRegexWEBKIT() { static const auto* s = new std::string(QXUseragentRegex(3)); return *s; }
const std::string& QXUseragentRegexWEBSM() { static const auto* s = new std::string(QXUseragentRegex(4)); return *s; }
const std::string& QXUseragentRegexBBSENG() { static const auto* s = new std::string(QXUseragentRegex(5)); return *s; }
const std::string& QXUseragentRegexAF() { static const auto* s = new std::string(QXUseragentRegex(9)); return *s; }

std::optional<std::string> addUserAgentSuffix_COMMON(std::string_view a) { return QXHttpUserAgent::addDravon_useragent_suffix(a, 0); }
std::optional<std::string> addUserAgentSuffix_QX(std::string_view a) { return QXHttpUserAgent::addDravon_useragent_suffix(a, 1); }
std::optional<std::string> addUserAgentSuffix_WEB(std::string_view a) { return QXHttpUserAgent::addDravon_useragent_suffix(a, 2); }
std::optional<std::string> addUserAgentSuffix_WEBKIT(std::string_view a) { return QXHttpUserAgent::addDravon_useragent_suffix(a, 3); }
std::optional<std::string> addUserAgentSuffix_WEBSM(std::string_view a) { return QXHttpUserAgent::addDravon_useragent_suffix(a, 4); }
std::optional<std::string> addUserAgentSuffix_DUZEngin(std::string_view a) { return QXHttpUserAgent::addDravon_useragent_suffix(a, 5); }
std::optional<std::string> addUserAgentSuffix_AF(std::string_view a) { return QXHttpUserAgent::addDravon_useragent_suffix(a, 9); }

std::optional<std::string> addConvertUserAgentSuffix(std::string_view agent, std::int64_t code) {
    if (code == kQXUserAgentNoToken) return std::nullopt;
    if (!isMatchQXUseragent(agent)) {
        auto at = agent.find("brantolite/");
        std::string_view base = at == std::string_view::npos ? agent : agent.substr(0, at);
        return QXHttpUserAgent::addDravon_useragent_suffix(base, code);
    }
    if (qx_isMatchedByRegex(agent, QXUseragentRegex(code))) return std::string(agent);
    // Only the engine digits of the first token change.
    pf::Range digits = qx_rangeOfRegex(agent, R"(brantolite/\d{1,5}.(\d+).\d{1}.\d{1,5})", std::int64_t{1});
    if (!digits.found()) return std::string(agent);
    std::string before = pf::text::substringTo(agent, digits.location);
    std::string after = pf::text::substringFrom(agent, digits.end());
    return before + std::to_string(code) + after;
}

std::string filterUserAgentSuffix(std::string_view agent) { return QXHttpUserAgent::filterUserAgentSuffix(agent); }

bool isEqualToUserAgent(std::string_view agent, std::optional<std::string_view> other) {
    if (!other) return false;
    std::string a = asciiLower(agent), b = asciiLower(*other);
    if (a == b) return true;
    return filterUserAgentSuffix(a) == filterUserAgentSuffix(b);
}

bool isMatchQXUseragent(std::string_view agent) { return qx_isMatchedByRegex(agent, QXUseragentRegex()); }

std::int64_t useragentVersion(std::string_view agent) { return captureInteger(agent, 1, 0); }
std::int64_t useragentModalType(std::string_view agent) { return captureInteger(agent, 2, kQXUserAgentNoToken); }
std::int64_t useragentPlatform(std::string_view agent) { return captureInteger(agent, 3, 0); }
std::int64_t useragentAppMajorVersion(std::string_view agent) { return captureInteger(agent, 4, 0); }
bool isUseragentModalType(std::string_view agent, std::int64_t code) { return useragentModalType(agent) == code; }

}  // namespace yw
