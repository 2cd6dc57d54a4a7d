#pragma once
// Address texts of the rule language: the legacy join with a base address,
// unwrapping embedded addresses, URL encoding, host patterns and rebasing,
// and JSON values found in page script text.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/http/HTTPCookie.h"
#include "foundation/value/Value.h"

namespace lunvex {

// The legacy join rules depend on (not RFC 3986): see the implementation.
std::optional<std::string> urlFromBaseUrlString(std::string_view text, std::string_view base);
std::string filterReHttpScheme(std::string_view text);
std::string sf_URLEncode(std::string_view text);
std::string sf_URLDecode(std::string_view text);
bool v_isNetDomain(std::string_view text);
bool v_isNetHttpDomain(std::string_view text);
bool v_isNetDomainPort(std::string_view text);
bool v_isNetHttpDomainPort(std::string_view text);
std::optional<std::string> v_get_httpScheme(std::string_view text);
std::optional<std::string> v_get_HostPort(std::string_view text);
std::optional<std::string> v_get_httpSchemeHostPort(std::string_view text);
std::optional<std::string> v_replaceURLBase(std::string_view text, std::string_view newBase);
std::optional<std::string> v_replacePrefix(std::string_view text, std::string_view prefix, std::string_view replacement);
std::optional<std::string> jsonStringFromQXWebHtml(std::string_view html, const std::function<bool(const std::string&)>& check);
std::optional<pf::Value> jsonParserCommonObject(std::string_view text);
// Cookies of a script cookie string ("a=1; path=/x; b=2") for a page address;
// attribute pairs apply to the next cookie. nullopt without a host or text.
std::optional<std::vector<pf::HTTPCookie>> webJSCookiesWithURL(std::string_view cookies, std::string_view pageURL, bool usePath);

}  // namespace lunvex
