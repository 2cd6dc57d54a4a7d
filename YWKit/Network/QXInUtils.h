#pragma once
// QXInUtils: stateless helpers the page resource record and the page cache
// use to read HTTP headers (charset names, Content-Type, expiry, RFC 1123
// dates), to choose the cookies that go with a request, and a few text
// operations (Base64, style-sheet URLs, relative paths).
//
// Cookies are the kit's cookie dictionaries (QXCookie, see QXRequestCookies.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "YWKit/Network/QXRequestCookies.h"
#include "foundation/charset/Encoding.h"
#include "foundation/url/URL.h"
#include "foundation/value/Data.h"
#include "foundation/value/Date.h"
#include "foundation/value/Value.h"

namespace yw {

class QXInUtils {
public:
    // Charset name -> CF encoding; invalid for no name or an unknown one.
    static pf::CFStringEncoding QXCFEncodingValueFromName(const std::optional<std::string>& name);
    // Charset name -> string encoding; kStringEncodingInvalid when unknown.
    static pf::StringEncoding QXNSEncodingValueFromName(const std::optional<std::string>& name);

    // Fills the destinations (each may be null) from a Content-Type text.
    static void parseMimeType(std::optional<std::string>* mimeType, pf::StringEncoding* responseEncoding,
                              std::optional<std::string>* ianaEncode, const std::optional<std::string>& contentType);

    // Expiry from the response header fields: max-age (or the given seconds), else Expires.
    static std::optional<pf::Date> expiryDateForRequest(const pf::Dictionary& headers, double maxAge);
    // "EEE, dd MMM yyyy HH:mm:ss z" and its forms without weekday or seconds.
    static std::optional<pf::Date> dateFromRFC1123String(std::string_view text);

    // "a=1; b=2"; none for an empty list.
    static std::optional<std::string> StringForCookies(const std::optional<QXCookieList>& cookies);
    static std::optional<std::string> HeaderCookies(const std::optional<QXCookieList>& cookies,
                                                    const std::optional<pf::URL>& url);
    // The cookie choice for a host: cookies of the host's site first, then
    // other cookies whose names are not taken yet. `logTag` prefixes the log
    // line of a dropped duplicate ("1", "2" or "3").
    static QXCookieList cookiesChosenForHost(const QXCookieList& cookies, const std::optional<std::string>& host,
                                             const char* logTag);
    // ".y.z" for "x.y.z", ".y.z" for ".y.z", ".z" for "y.z"; none without a dot.
    static std::optional<std::string> parentDomain(const std::string& name);

    static std::string base64forData(const std::optional<pf::Data>& data);
    static std::vector<std::string> CSSURLsFromString(std::string_view css);
    static std::string relativePathTo(const std::string& target, const std::string& fromPath);
};

// Last step of the WebP-to-PNG chain: the network facade's WebP decoder.
bool QXInUtilsConvertWebp(const std::string& sourcePath, const std::string& targetPath);

}  // namespace yw
