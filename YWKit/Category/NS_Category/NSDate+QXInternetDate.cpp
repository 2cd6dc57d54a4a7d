#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"

#include <clocale>
#include <cmath>
#include <cstring>
#include <ctime>
#include <locale.h>
#include <time.h>

#include "YWKit/Category/NS_Category/NSDate+QXCalendar.h"
#include "YWKit/Category/NS_Category/QXTextSupport.h"
#include "foundation/date/Calendar.h"
#include "foundation/text/Utf16.h"

namespace yw {

namespace {

std::optional<pf::Date> tryPatterns(pf::DateFormatter& f, std::string_view text,
                                    std::initializer_list<const char*> patterns) {
    for (const char* p : patterns) {
        f.setPattern(p);
        if (auto d = f.parse(text)) return d;
    }
    return std::nullopt;
}

locale_t posixLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

bool onlySpaces(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    return *p == '\0';
}

// One HTTP form through strptime. A zoned form names its zone after the
// fields; it is checked here because strptime's %Z reads it without effect.
std::optional<pf::Date> parseHttpForm(const std::string& text, const char* format, bool zoned) {
    struct tm tm;
    std::memset(&tm, 0, sizeof tm);
    const char* end = strptime_l(text.c_str(), format, &tm, posixLocale());
    if (!end) return std::nullopt;
    time_t t;
    if (zoned) {
        while (*end == ' ' || *end == '\t') ++end;
        const char* zoneEnd = end;
        while (*zoneEnd && *zoneEnd != ' ' && *zoneEnd != '\t' && *zoneEnd != '\r' && *zoneEnd != '\n') ++zoneEnd;
        std::string zone(end, zoneEnd);
        if (zone.empty() || !onlySpaces(zoneEnd)) return std::nullopt;
        if (zone == "GMT" || zone == "UTC") {
            t = timegm(&tm);
        } else {
            tzset();
            bool standard = zone == tzname[0], daylight = zone == tzname[1];
            if (!standard && !daylight) return std::nullopt;
            tm.tm_isdst = standard && daylight ? -1 : daylight ? 1 : 0;
            t = mktime(&tm);
        }
    } else {
        if (!onlySpaces(end)) return std::nullopt;
        tm.tm_isdst = -1;  // let the zone's rules decide summer time
        t = mktime(&tm);
    }
    if (t == static_cast<time_t>(-1) && tm.tm_year != 69) return std::nullopt;
    return pf::Date{static_cast<double>(t)};
}

std::string cutAtPosition(const std::string& s, std::int64_t from, char removed) {
    std::u16string u = pf::text::toUtf16(s);
    if (static_cast<std::int64_t>(u.size()) <= from) return s;
    std::u16string out = u.substr(0, static_cast<std::size_t>(from));
    for (std::size_t i = static_cast<std::size_t>(from); i < u.size(); ++i) {
        if (u[i] != static_cast<char16_t>(removed)) out += u[i];
    }
    return pf::text::toUtf8(out);
}

}  // namespace

pf::DateFormatter& internetDateTimeFormatter() {
    static pf::DateFormatter* f = [] {
        auto* fmt = new pf::DateFormatter("en_US_POSIX");
        fmt->setTimeZone(pf::TimeZone::gmt());
        return fmt;
    }();
    return *f;
}

std::recursive_mutex& internetDateTimeFormatterLock() {
    static std::recursive_mutex m;
    return m;
}

std::optional<pf::Date> YWdateFromRFC822String(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::lock_guard lock(internetDateTimeFormatterLock());
    pf::DateFormatter& f = internetDateTimeFormatter();
    std::string s = textsupport::toUpper(text);
    if (s.find(',') == std::string::npos) {
        return tryPatterns(f, s, {"d MMM yyyy HH:mm:ss zzz", "d MMM yyyy HH:mm zzz", "d MMM yyyy HH:mm:ss",
                                  "d MMM yyyy HH:mm"});
    }
    return tryPatterns(f, s, {"EEE, d MMM yyyy HH:mm:ss zzz", "EEE,d MMM yyyy HH:mm:ss zzz",
                              "EEE, d MMM yyyy HH:mm zzz", "EEE,d MMM yyyy HH:mm zzz", "EEE, d MMM yyyy HH:mm:ss",
                              "EEE,d MMM yyyy HH:mm:ss", "EEE, d MMM yyyy HH:mm", "EEE,d MMM yyyy HH:mm"});
}

std::optional<pf::Date> YWdateFromRFC3339String(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::lock_guard lock(internetDateTimeFormatterLock());
    pf::DateFormatter& f = internetDateTimeFormatter();
    std::string s = textsupport::replaceAll(textsupport::toUpper(text), "Z", "-0000");
    // "+08:00" → "+0800"; the time's own colons lie before position 20.
    if (pf::text::length(s) > 20) s = cutAtPosition(s, 20, ':');
    return tryPatterns(f, s, {"yyyy'-'MM'-'dd'T'HH':'mm':'ssZZZ", "yyyy'-'MM'-'dd'T'HH':'mm':'ss.SSSZZZ",
                              "yyyy'-'MM'-'dd'T'HH':'mm':'ss"});
}

std::optional<pf::Date> YWdateFromInternetDateTimeString(std::string_view text, std::int64_t formatHint) {
    if (text.empty()) return std::nullopt;
    if (formatHint == 2) {
        if (auto d = YWdateFromRFC3339String(text)) return d;
        return YWdateFromRFC822String(text);
    }
    if (auto d = YWdateFromRFC822String(text)) return d;
    return YWdateFromRFC3339String(text);
}

std::optional<pf::Date> YWdateFromRFC822EString(std::string_view text) {
    if (text.find('-') == std::string_view::npos || text.find(':') == std::string_view::npos) return std::nullopt;
    std::lock_guard lock(internetDateTimeFormatterLock());
    pf::DateFormatter& f = internetDateTimeFormatter();
    f.setPattern("EEE,d-MMM-yyyy HH:mm:ss zzz");
    return f.parse(text);
}

std::string outRFC822(pf::Date date) {
    std::lock_guard lock(internetDateTimeFormatterLock());
    pf::DateFormatter& f = internetDateTimeFormatter();
    f.setPattern("EEE, d MMM yyyy HH:mm:ss zzz");
    return f.format(date);
}

std::optional<pf::Date> dateFromRFC1123(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::string s(text);
    if (auto d = parseHttpForm(s, "%a, %d %b %Y %H:%M:%S", true)) return d;
    if (auto d = parseHttpForm(s, "%A, %d-%b-%y %H:%M:%S", true)) return d;
    return parseHttpForm(s, "%a %b %e %H:%M:%S %Y", false);
}

std::optional<std::string> rfc1123String(pf::Date date) {
    time_t t = static_cast<time_t>(std::trunc(date.secondsSince1970));
    struct tm tm;
    if (!gmtime_r(&t, &tm)) return std::nullopt;
    char buf[32];
    std::size_t n = strftime_l(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm, posixLocale());
    if (n == 0) return std::nullopt;
    return std::string(buf, n);
}

std::optional<pf::Date> YWdateFromRFC1123String(std::string_view text) {
    pf::DateFormatter f("en_US_POSIX");
    f.setTimeZone(pf::TimeZone::system());
    std::size_t colons = 0;
    for (char c : text) colons += c == ':';
    std::string pattern = std::string(text.find(',') != std::string_view::npos ? "EEE, " : "") + "dd MMM yyyy HH:mm" +
                          (colons == 2 ? ":ss" : "") + " z";
    f.setPattern(pattern);
    return f.parse(text);
}

namespace {
void setupCanonical(pf::DateFormatter& f) {
    f.setPattern("yyyy-MM-dd HH:mm:ss Z");
    f.setTimeZone(pf::TimeZone::named("UTC").value_or(pf::TimeZone::gmt()));
}
}  // namespace

std::optional<pf::Date> YWdateFromRFC8821String(std::string_view text) {
    pf::DateFormatter f;
    setupCanonical(f);
    return f.parse(text);
}

std::string ywRFC8821String(pf::Date date) {
    pf::DateFormatter f;
    setupCanonical(f);
    return f.format(date);
}

namespace {
void setupRFC3339Reader(pf::DateFormatter& f) {
    f.setTimeZone(pf::TimeZone::gmt());
    f.setPattern("yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'");
}
}  // namespace

std::optional<std::string> ywuserVisibleDateTimeStringForRFC3339DateTimeString(pf::Date, std::string_view text) {
    pf::DateFormatter reader("en_US_POSIX");
    setupRFC3339Reader(reader);
    auto d = reader.parse(text);
    if (!d) return std::nullopt;
    pf::DateFormatter writer;
    writer.setStyles(pf::DateFormatter::Style::Short, pf::DateFormatter::Style::Short);
    return writer.format(*d);
}

std::optional<std::string> ywuserVisibleDateTimeStringCatchForRFC3339DateTimeString(pf::Date, std::string_view text) {
    static const pf::DateFormatter* reader = [] {
        auto* f = new pf::DateFormatter("en_US_POSIX");
        setupRFC3339Reader(*f);
        return f;
    }();
    static const pf::DateFormatter* writer = [] {
        auto* f = new pf::DateFormatter();
        f->setStyles(pf::DateFormatter::Style::Short, pf::DateFormatter::Style::Short);
        return f;
    }();
    auto d = reader->parse(text);
    if (!d) return std::nullopt;
    return writer->format(*d);
}

std::optional<pf::Date> YWDateTimeFromMilliSeconds(std::int64_t v) {
    double x = static_cast<double>(v);
    if (x > 1e16) {
        x /= 1e7;
    } else if (v >= 1000000000000001LL) {
        x /= 1e6;
    } else if (v >= 100000000000001LL) {
        x /= 1e5;
    } else if (v >= 10000000000001LL) {
        x /= 1e4;
    } else if (v >= 1000000000001LL) {
        x /= 1000;
    } else if (v >= 100000000001LL) {
        x /= 100;
    } else if (v >= 10000000001LL) {
        x /= 10;
    } else if (v <= 1000000000LL) {
        return std::nullopt;
    }
    if (x < 1e9) return std::nullopt;
    return pf::Date{x};
}

std::int64_t YWDateTimeTOMilliSeconds(pf::Date date) {
    return static_cast<std::int64_t>(std::trunc(date.secondsSince1970 * 1000));
}

std::int64_t ywmilliSeconds(pf::Date date) { return YWDateTimeTOMilliSeconds(date); }

pf::Value ywnumberMilliSeconds(pf::Date date) { return pf::Value(static_cast<long long>(ywmilliSeconds(date))); }

pf::Value YWCurrentNumberMilliSeconds() { return ywnumberMilliSeconds(pf::Date::now()); }

pf::Value YWCurrentNumber() { return pf::Value(pf::Date::now().secondsSince1970); }

std::uint64_t YWcurrentTimestampFormat() {
    return static_cast<std::uint64_t>(pf::Date::now().secondsSince1970 * 1000 * 1000);
}

std::uint64_t YWcurrentTimestampAllFormat() { return static_cast<std::uint64_t>(pf::Date::now().secondsSince1970 * 1000); }

const pf::DateFormatter& YWUTCDBDateFormat() {
    static const pf::DateFormatter* f = [] {
        auto* fmt = new pf::DateFormatter();
        fmt->setPattern("yyyy-MM-dd HH:mm:ss.SSS Z");
        fmt->setTimeZone(pf::TimeZone::named("UTC").value_or(pf::TimeZone::gmt()));
        return fmt;
    }();
    return *f;
}

std::string ywutcDBDateString(pf::Date date) { return YWUTCDBDateFormat().format(date); }

std::string YWUTCDBDateString() { return ywutcDBDateString(pf::Date::now()); }

std::optional<pf::Date> YWUTCDateFromDBDateString(std::string_view text) { return YWUTCDBDateFormat().parse(text); }

pf::DateFormatter& YWDFFormat() {
    static pf::DateFormatter* f = new pf::DateFormatter();
    return *f;
}

std::recursive_mutex& YWDFFormatLock() {
    static std::recursive_mutex m;
    return m;
}

std::optional<pf::Date> YWDefaultDate(const std::optional<pf::TimeZone>& zone, std::string_view format,
                                      std::string_view text) {
    if (format.empty() || text.empty()) return std::nullopt;
    std::lock_guard lock(YWDFFormatLock());
    pf::DateFormatter& f = YWDFFormat();
    f.setTimeZone(zone ? *zone : pf::TimeZone::system());
    f.setPattern(std::string(format));
    return f.parse(text);
}

std::optional<pf::Date> YWDefaultDateFromString(std::string_view text, std::int64_t zoneOffset) {
    std::optional<pf::TimeZone> zone;
    const bool fraction = text.find('.') != std::string_view::npos;
    const bool plus = textsupport::contains(text, " +");
    if (plus || textsupport::contains(text, " -")) {
        std::string_view sep = plus ? " +" : " -";
        std::string_view last = text.substr(text.rfind(sep) + sep.size());
        std::int64_t hours = textsupport::integerValue(last) / (plus ? 100 : -100);
        if (hours >= -24 && hours <= 24) zone = pf::TimeZone::forOffset(static_cast<int>(hours * 3600));
        return YWDefaultDate(zone, fraction ? "yyyy-MM-dd HH:mm:ss.SSS Z" : "yyyy-MM-dd HH:mm:ss Z", text);
    }
    if (zoneOffset >= -24 && zoneOffset <= 24) zone = pf::TimeZone::forOffset(static_cast<int>(zoneOffset * 3600));
    return YWDefaultDate(zone, fraction ? "yyyy-MM-dd HH:mm:ss.SSS" : "yyyy-MM-dd HH:mm:ss", text);
}

std::optional<pf::Date> YWDefaultDateFromString(std::string_view text) { return YWDefaultDateFromString(text, -99); }

pf::Date YWGMTNow() {
    pf::Date now = pf::Date::now();
    return now.addingSeconds(-pf::TimeZone::system().secondsFromGMT(now));
}

pf::Date YWlocalDateFromGMTDate(pf::Date date) {
    return date.addingSeconds(pf::TimeZone::system().secondsFromGMT(date));
}

pf::Date YWlocalDateToGMTDate(pf::Date date) {
    return date.addingSeconds(-pf::TimeZone::system().secondsFromGMT(date));
}

pf::Date YWlocalToChinaDate() { return YWGMTNow().addingSeconds(28800); }

std::string YWlocalStringToChinaDate() {
    pf::DateComponents c = YWcurrentCalendar().components(pf::Calendar::Year | pf::Calendar::Month | pf::Calendar::Day,
                                                          YWlocalToChinaDate());
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d年%d月%d日", static_cast<int>(*c.year), static_cast<int>(*c.month),
                  static_cast<int>(*c.day));
    return buf;
}

std::string YWlocalFullStringToChinaDate(std::int64_t hours) {
    pf::Calendar g = pf::Calendar::gregorian();
    pf::Date d = g.dateByAddingUnit(pf::Calendar::Hour, hours, YWlocalToChinaDate());
    pf::DateComponents c = YWcurrentCalendar().components(
        pf::Calendar::Year | pf::Calendar::Month | pf::Calendar::Day | pf::Calendar::Hour, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d年%d月%d日 %d:00", static_cast<int>(*c.year), static_cast<int>(*c.month),
                  static_cast<int>(*c.day), static_cast<int>(*c.hour));
    return buf;
}

}  // namespace yw
