#include "app/accounts/transport/RBHTTPHelpers.h"
#include "foundation/value/Value.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

namespace lunvex::accounts {

namespace rb_http_helpers_detail {
constexpr const char* kMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                     "jul", "aug", "sep", "oct", "nov", "dec"};

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> splitOn(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string trimmed(const std::string& text, const char* characters) {
    std::size_t b = text.find_first_not_of(characters);
    if (b == std::string::npos) return "";
    std::size_t e = text.find_last_not_of(characters);
    return text.substr(b, e - b + 1);
}

int monthIndex(const std::string& name) {
    std::string m = lowered(name.substr(0, 3));
    for (int i = 0; i < 12; ++i)
        if (m == kMonths[i] && (name.size() == 3)) return i;
    return -1;
}

std::optional<pf::Date> dateFrom(int year, int month, int day, int hour, int minute, int second) {
    if (month < 0 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || year < 1900) return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return pf::Date{static_cast<double>(timegm(&tm))};
}
}  // namespace rb_http_helpers_detail

std::int64_t forcedStatusCode(const std::optional<pf::HTTPURLResponse>& response) {
    return response ? response->statusCode : 0;
}

bool statusOk(const std::optional<pf::HTTPURLResponse>& response) {
    auto code = forcedStatusCode(response);
    return code >= 200 && code <= 299;
}

std::optional<std::string> hk_stringValueForHTTPHeaderField(const pf::HTTPURLResponse& response, const std::string& name) {
    return response.headers.value(name);
}

std::optional<pf::Date> parseHTTPDate(const std::string& text) {
    namespace d = rb_http_helpers_detail;
    char wday[16] = {}, mon[16] = {}, zone[8] = {};
    int day = 0, year = 0, h = 0, m = 0, s = 0, used = 0;
    // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT"
    if (std::sscanf(text.c_str(), "%15[A-Za-z], %d %15[A-Za-z] %d %d:%d:%d %7s%n", wday, &day, mon, &year, &h, &m, &s,
                    zone, &used) == 8 &&
        used == static_cast<int>(text.size()) && std::strcmp(zone, "GMT") == 0)
        return d::dateFrom(year, d::monthIndex(mon), day, h, m, s);
    // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
    used = 0;
    if (std::sscanf(text.c_str(), "%15[A-Za-z], %d-%15[A-Za-z]-%d %d:%d:%d %7s%n", wday, &day, mon, &year, &h, &m, &s,
                    zone, &used) == 8 &&
        used == static_cast<int>(text.size()) && std::strcmp(zone, "GMT") == 0) {
        if (year < 100) year += year < 70 ? 2000 : 1900;
        return d::dateFrom(year, d::monthIndex(mon), day, h, m, s);
    }
    // asctime: "Sun Nov  6 08:49:37 1994"
    used = 0;
    if (std::sscanf(text.c_str(), "%15[A-Za-z] %15[A-Za-z] %d %d:%d:%d %d%n", wday, mon, &day, &h, &m, &s, &year,
                    &used) == 7 &&
        used == static_cast<int>(text.size()))
        return d::dateFrom(year, d::monthIndex(mon), day, h, m, s);
    return std::nullopt;
}

std::optional<pf::Date> hk_date(const pf::HTTPURLResponse& response) {
    auto value = response.headers.value(HK::date);
    return value ? parseHTTPDate(*value) : std::nullopt;
}

std::string feedbinDateString(const pf::Date& date) {
    double whole = std::floor(date.secondsSince1970);
    auto micros = static_cast<long>(std::llround((date.secondsSince1970 - whole) * 1e6));
    if (micros >= 1000000) {
        whole += 1;
        micros -= 1000000;
    }
    std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%06ldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, micros);
    return buffer;
}

std::optional<pf::Date> parseFeedbinDate(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, used = 0;
    double s = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lf%n", &y, &mo, &d, &h, &mi, &s, &used) != 6) return std::nullopt;
    std::string rest = text.substr(static_cast<std::size_t>(used));
    if (rest != "Z" && rest != "+00:00" && !rest.empty()) return std::nullopt;
    auto base = rb_http_helpers_detail::dateFrom(y, mo - 1, d, h, mi, 0);
    if (!base || s < 0 || s >= 61) return std::nullopt;
    return base->addingSeconds(s);
}

RBHTTPLinkPagingInfo RBHTTPLinkPagingInfo::fromLinkHeader(const std::optional<std::string>& value) {
    namespace d = rb_http_helpers_detail;
    if (!value) return {};
    std::map<std::string, std::string> byKey;
    for (const auto& entry : d::splitOn(*value, ",")) {
        auto parts = d::splitOn(entry, "; ");
        if (parts.size() < 2) continue;
        byKey[parts[1]] = d::trimmed(parts[0], " <>");
    }
    RBHTTPLinkPagingInfo info;
    if (auto it = byKey.find("rel=\"next\""); it != byKey.end()) info.nextPage = it->second;
    if (auto it = byKey.find("rel=\"last\""); it != byKey.end()) info.lastPage = it->second;
    return info;
}

RBHTTPLinkPagingInfo RBHTTPLinkPagingInfo::fromResponse(const pf::HTTPURLResponse& response) {
    auto value = response.headers.value("Links");
    if (!value) value = response.headers.value(HK::links);
    return fromLinkHeader(value);
}

pf::Dictionary RBHTTPLinkPagingInfo::archive() const {
    pf::Dictionary d;
    if (nextPage) d.set("nextPage", pf::Value(*nextPage));
    if (lastPage) d.set("lastPage", pf::Value(*lastPage));
    return d;
}

RBHTTPLinkPagingInfo RBHTTPLinkPagingInfo::unarchive(const pf::Dictionary& archive) {
    RBHTTPLinkPagingInfo info;
    if (const auto& v = archive.get("nextPage"); v.isString()) info.nextPage = v.asString();
    if (const auto& v = archive.get("lastPage"); v.isString()) info.lastPage = v.asString();
    return info;
}

std::optional<RBHTTPConditionalGetInfo> RBHTTPConditionalGetInfo::make(std::optional<std::string> lastModified,
                                                                      std::optional<std::string> etag) {
    if (!lastModified && !etag) return std::nullopt;
    RBHTTPConditionalGetInfo info;
    info.lastModified_ = std::move(lastModified);
    info.etag_ = std::move(etag);
    return info;
}

std::optional<RBHTTPConditionalGetInfo> RBHTTPConditionalGetInfo::fromResponse(const pf::HTTPURLResponse& response) {
    return make(response.headers.value(HK::lastModified), response.headers.value(HK::etag));
}

void RBHTTPConditionalGetInfo::addRequestHeadersToURLRequest(pf::URLRequest& request) const {
    // A Last-Modified that mentions 2038 is a server's placeholder, never sent back.
    if (lastModified_ && lastModified_->find("2038") == std::string::npos)
        request.addValue(*lastModified_, HK::ifModifiedSince);
    if (etag_ && !etag_->empty()) request.addValue(*etag_, HK::ifNoneMatch);
}

pf::Dictionary RBHTTPConditionalGetInfo::archive() const {
    pf::Dictionary d;
    if (lastModified_) d.set("lastModified", pf::Value(*lastModified_));
    if (etag_) d.set("etag", pf::Value(*etag_));
    return d;
}

std::optional<RBHTTPConditionalGetInfo> RBHTTPConditionalGetInfo::unarchive(const pf::Dictionary& archive) {
    std::optional<std::string> lm, et;
    if (const auto& v = archive.get("lastModified"); v.isString()) lm = v.asString();
    if (const auto& v = archive.get("etag"); v.isString()) et = v.asString();
    return make(std::move(lm), std::move(et));
}

std::optional<pf::URLRequest> requestWithCredentials(const pf::URL& url, const std::optional<RBCredentials>& credentials,
                                                     const std::optional<RBHTTPConditionalGetInfo>& conditional) {
    if (!credentials) return std::nullopt;
    pf::URLRequest request(url);
    if (credentials->type == 0) {
        std::string pair = credentials->username + ":" + credentials->secret;
        gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(pair.data()), pair.size());
        request.setValue(std::string("Basic ") + encoded, HK::authorization);
        g_free(encoded);
    }
    if (conditional) conditional->addRequestHeadersToURLRequest(request);
    return request;
}

}  // namespace lunvex::accounts
