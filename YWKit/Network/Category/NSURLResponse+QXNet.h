#pragma once
// Readings of a response for the kit's HTTP layer and the application: where
// its data ended up, its usable bytes, MIME type and charset, decoded text,
// cookies, redirect target and caching headers. Free functions, response
// first. Missing values, headers or files answer nullopt (or the stated
// default); nothing here throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "YWKit/Network/Category/QXURLResponse.h"
#include "foundation/charset/Encoding.h"
#include "foundation/http/HTTPCookie.h"
#include "foundation/value/Date.h"

namespace yw {

// --- Attached values (every response) --------------------------------------
std::optional<pf::URL> resDestinationPath(const QXURLResponse& r);
void setResDestinationPath(const QXURLResponse& r, std::optional<pf::URL> url);
std::optional<pf::URL> resDownloadSourcePath(const QXURLResponse& r);
void setResDownloadSourcePath(const QXURLResponse& r, std::optional<pf::URL> url);
std::optional<pf::Data> resDownloadData(const QXURLResponse& r);
void setResDownloadData(const QXURLResponse& r, std::optional<pf::Data> data);
// Drops the attached bytes.
void clean(const QXURLResponse& r);

// --- Every response ----------------------------------------------------------
// The attached bytes, else the destination file's contents, else the
// temporary file's contents.
std::optional<pf::Data> responseAbleData(const QXURLResponse& r);
// The charset detected from responseAbleData.
std::optional<std::string> mResponseDataCharsetIANAName(const QXURLResponse& r);
// The string encoding of the charset the platform read from Content-Type
// (kStringEncodingInvalid when none or unknown).
pf::StringEncoding responseContentEncoding(const QXURLResponse& r);
// The response decoded as text: declared encoding, else detected, else UTF-8,
// then every available encoding in turn.
std::optional<std::string> utf8ContentData(const QXURLResponse& r);
// The absolute redirect target of an HTTP response's Location (nullopt for
// other responses, without a Location, or when it cannot be resolved).
std::optional<pf::URL> locationURL(const QXURLResponse& r);

// "utf8"/"utf-8" UTF-8, "gb18030" and "gb2312" GB 18030, "gbk" GBK, others by
// IANA name; kCFStringEncodingInvalidId for nullopt or an unknown name.
pf::CFStringEncoding QXCFEncodingValueFromName(std::optional<std::string_view> name);
pf::StringEncoding QXNSEncodingValueFromName(std::optional<std::string_view> name);

// --- HTTP responses ------------------------------------------------------------
std::optional<std::vector<pf::HTTPCookie>> resCookies(const QXURLResponse& r);
// The cookies of the response's Set-Cookie fields as `url` would store them
// (a cookie whose Domain does not cover url's host is dropped).
std::optional<std::vector<pf::HTTPCookie>> resCookiesForURL(const QXURLResponse& r, const std::optional<pf::URL>& url);

// The MIME type of Content-Type (without parameters), lower case.
std::optional<std::string> responseContentType(const QXURLResponse& r);
// The MIME type associated with the file's extension, when the file exists.
std::optional<std::string> mimeTypeForFileAtPath(const std::optional<std::string>& path);
// The platform's MIME type, else responseContentType, else by the
// destination or temporary file's extension.
std::optional<std::string> responseMimeType(const QXURLResponse& r);
// The charset parameter of Content-Type as written (quotes kept).
std::optional<std::string> responseContentTypeCharset(const QXURLResponse& r);

// Content-kind tests on responseMimeType: 1 yes, 0 no, -1 no MIME type.
std::int64_t isTextHtmlData(const QXURLResponse& r);
std::int64_t isTextJavascriptData(const QXURLResponse& r);
std::int64_t isImageData(const QXURLResponse& r);
std::int64_t isVideoData(const QXURLResponse& r);
std::int64_t isTextData(const QXURLResponse& r);

std::string localizedStringForStatusCode(const QXURLResponse& r);

// Header tests (header names in any case).
bool isContentTypeImage(const QXURLResponse& r);
bool hasDoNotCacheDirective(const QXURLResponse& r);
bool hasHTTPCacheHeaders(const QXURLResponse& r);
bool hasRequiredRevalidationHeaders(const QXURLResponse& r);
bool hasContentSecurityPolicyHeader(const QXURLResponse& r);
std::optional<std::string> contentSecurityPolicyHeader(const QXURLResponse& r);
// max-age of Cache-Control in seconds; 0 when absent.
std::int64_t maxAge(const QXURLResponse& r);
// Expires, else now + max-age / now for no-cache (the later directive wins).
std::optional<pf::Date> cacheExpiryDate(const QXURLResponse& r);

}  // namespace yw
