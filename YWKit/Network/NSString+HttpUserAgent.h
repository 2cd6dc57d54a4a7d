#pragma once
// The application's product token in user agents: "brantolite/2.<engine>.1.<major>"
// after one blank. Adding (at most one token, off when the registry's disable
// flag is set), converting to another engine code, stripping and comparing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yw {

// Engine codes.
inline constexpr std::int64_t kQXUserAgentCOMMON = 0;
inline constexpr std::int64_t kQXUserAgentQX = 1;
inline constexpr std::int64_t kQXUserAgentWEB = 2;
inline constexpr std::int64_t kQXUserAgentWEBKIT = 3;
inline constexpr std::int64_t kQXUserAgentWEBSM = 4;
inline constexpr std::int64_t kQXUserAgentDUZEngin = 5;
inline constexpr std::int64_t kQXUserAgentAF = 9;
// What useragentModalType gives for an agent without a token.
inline constexpr std::int64_t kQXUserAgentNoToken = -99;

// Cached tokens per engine code.
const std::string& UserAgentSuffix_COMMON();
const std::string& UserAgentSuffix_QX();
const std::string& UserAgentSuffix_WEB();
const std::string& UserAgentSuffix_WEBKIT();
const std::string& UserAgentSuffix_WEBSM();
const std::string& UserAgentSuffix_DUZEngin();
const std::string& UserAgentSuffix_AF();

// Patterns.
const std::string& QXUseragentRegex();
std::string QXUseragentRegex(std::int64_t code);
const std::string& QXUseragentRegexCOMMON();
const std::string& QXUseragentRegexQX();
const std::string& QXUseragentRegexWEB();
const std::string& QXUseragentRegexWEBKIT();
const std::string& QXUseragentRegexWEBSM();
const std::string& QXUseragentRegexBBSENG();
const std::string& QXUseragentRegexAF();

// Operations on an agent.
std::optional<std::string> addUserAgentSuffix_COMMON(std::string_view agent);
std::optional<std::string> addUserAgentSuffix_QX(std::string_view agent);
std::optional<std::string> addUserAgentSuffix_WEB(std::string_view agent);
std::optional<std::string> addUserAgentSuffix_WEBKIT(std::string_view agent);
std::optional<std::string> addUserAgentSuffix_WEBSM(std::string_view agent);
std::optional<std::string> addUserAgentSuffix_DUZEngin(std::string_view agent);
std::optional<std::string> addUserAgentSuffix_AF(std::string_view agent);
std::optional<std::string> addConvertUserAgentSuffix(std::string_view agent, std::int64_t code);
std::string filterUserAgentSuffix(std::string_view agent);
bool isEqualToUserAgent(std::string_view agent, std::optional<std::string_view> other);
bool isMatchQXUseragent(std::string_view agent);
std::int64_t useragentVersion(std::string_view agent);
std::int64_t useragentModalType(std::string_view agent);
std::int64_t useragentPlatform(std::string_view agent);
std::int64_t useragentAppMajorVersion(std::string_view agent);
bool isUseragentModalType(std::string_view agent, std::int64_t code);

}  // namespace yw
