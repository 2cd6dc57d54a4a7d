#include "YWKit/Category/NS_Category/NSDate+QXDisplay.h"

#include <cmath>
#include <cstdio>

#include <unicode/locid.h>

#include "YWKit/Category/NS_Category/NSDate+QXCalendar.h"
#include "foundation/date/Calendar.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/log/Log.h"

namespace yw {

namespace {

using pf::Calendar;
using Style = pf::DateFormatter::Style;

std::string format(pf::Date d, std::string_view pattern) {
    pf::DateFormatter f;
    f.setPattern(std::string(pattern));
    return f.format(d);
}

std::string formatStyles(pf::Date d, Style date, Style time) {
    pf::DateFormatter f;
    f.setStyles(date, time);
    return f.format(d);
}

Style styleOf(int s) {
    switch (s) {
        case 1: return Style::Short;
        case 2: return Style::Medium;
        case 3: return Style::Long;
        case 4: return Style::Full;
        default: return Style::None;
    }
}

const pf::DateFormatter* makeShared(const char* pattern) {
    auto* f = new pf::DateFormatter();
    f->setPattern(pattern);
    return f;
}

std::string numbered(const char* fmt, std::int64_t v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, static_cast<long>(v));
    return buf;
}

}  // namespace

const char* YWdateFormatString() { return "yyyy-MM-dd"; }
const char* YWtimeFormatString() { return "HH:mm:ss"; }
const char* YWtimestampFormatString() { return "yyyy-MM-dd HH:mm:ss"; }
const char* YWtimestampAllFormatString() { return "yyyy-MM-dd HH:mm:ss.SSS"; }
const char* YWdbFormatString() { return YWtimestampFormatString(); }

std::optional<pf::Date> YWdateFromString(std::string_view text, std::string_view pattern) {
    pf::DateFormatter f;
    f.setPattern(std::string(pattern));
    return f.parse(text);
}
std::optional<pf::Date> YWdateFromString(std::string_view text) { return YWdateFromString(text, YWdbFormatString()); }
std::string ywstringWithFormat(pf::Date d, std::string_view pattern) { return format(d, pattern); }
std::string ywstring(pf::Date d) { return format(d, YWdbFormatString()); }
std::string YWstringFromDate(pf::Date d, std::string_view pattern) { return ywstringWithFormat(d, pattern); }
std::string YWstringFromDate(pf::Date d) { return ywstring(d); }
std::optional<pf::Date> YWweatherDateFrom(std::string_view text) { return YWdateFromString(text, "MM/dd/yyyy h:mm a"); }
std::optional<pf::Date> YWweatherDateTimeFrom(std::string_view text) { return YWdateFromString(text, "h:mm a"); }
std::string ywchartDateString(pf::Date d) { return format(d, "MMM d"); }
std::string ywoilHistoryDateString(pf::Date d) { return formatStyles(d, Style::Medium, Style::None); }
std::string ywlocalWeekString(pf::Date d) { return format(d, "ccc"); }
std::string ywsettingDateString(pf::Date d) { return formatStyles(d, Style::Medium, Style::Medium); }

std::optional<pf::Date> YWdateFromSettingDateString(std::string_view text) {
    pf::DateFormatter f;
    f.setStyles(Style::Medium, Style::Medium);
    return f.parse(text);
}

std::string ywstringWithDateStyle(pf::Date d, int dateStyle, int timeStyle) {
    return formatStyles(d, styleOf(dateStyle), styleOf(timeStyle));
}
std::string ywshortString(pf::Date d) { return ywstringWithDateStyle(d, 1, 1); }
std::string ywshortTimeString(pf::Date d) { return ywstringWithDateStyle(d, 0, 1); }
std::string ywshortDateString(pf::Date d) { return ywstringWithDateStyle(d, 1, 0); }
std::string ywmediumString(pf::Date d) { return ywstringWithDateStyle(d, 2, 2); }
std::string ywmediumTimeString(pf::Date d) { return ywstringWithDateStyle(d, 0, 2); }
std::string ywmediumDateString(pf::Date d) { return ywstringWithDateStyle(d, 2, 0); }
std::string ywlongString(pf::Date d) { return ywstringWithDateStyle(d, 3, 3); }
std::string ywlongTimeString(pf::Date d) { return ywstringWithDateStyle(d, 0, 3); }
std::string ywlongDateString(pf::Date d) { return ywstringWithDateStyle(d, 3, 0); }

const pf::DateFormatter& YWshowDateFormat() {
    static const pf::DateFormatter* f = makeShared("yyyy-MM-dd HH:mm:ss");
    return *f;
}
const pf::DateFormatter& YWshowDateNOSFormat() {
    static const pf::DateFormatter* f = makeShared("yyyy-MM-dd HH:mm");
    return *f;
}
const pf::DateFormatter& YWshowYMDDateFormat() {
    static const pf::DateFormatter* f = makeShared("yyyy-MM-dd");
    return *f;
}
const pf::DateFormatter& YWshowNoYearDateFormat() {
    static const pf::DateFormatter* f = makeShared("MM-dd HH:mm:ss");
    return *f;
}

std::string ywshowString(pf::Date d) { return YWshowDateFormat().format(d); }
std::string ywshowYMDHMSString(pf::Date d) { return YWshowDateFormat().format(d); }
std::string ywshowYMDHMString(pf::Date d) { return YWshowDateNOSFormat().format(d); }
std::string ywshowYMDString(pf::Date d) { return YWshowYMDDateFormat().format(d); }
std::string ywshowNoYearString(pf::Date d) { return YWshowNoYearDateFormat().format(d); }
std::string YWshowDate() { return ywshowString(pf::Date::now()); }
std::optional<pf::Date> YWshowDateFromString(std::string_view text) { return YWshowDateFormat().parse(text); }
std::string YWgetSystemTimeStr() { return format(pf::Date::now(), "yyyy-MM-dd HH:mm:ss.SSS"); }

void YWprintCurrentTime() {
    std::printf("Current Time is %s\n", YWgetSystemTimeStr().c_str());
    std::fflush(stdout);
}

void YWprintSystemDateByChineseFormat() { pf::log::write(format(pf::Date::now(), "YYYY年MM月d日EEEE")); }

std::string YWCurrentLocale() {
    if (auto languages = pf::UserDefaults::standard()->arrayForKey("AppleLanguages");
        languages && !languages->empty() && (*languages)[0].isString() && !(*languages)[0].asString().empty()) {
        UErrorCode st = U_ZERO_ERROR;
        icu::Locale loc = icu::Locale::forLanguageTag((*languages)[0].asString(), st);
        if (U_SUCCESS(st) && !loc.isBogus()) return loc.getName();
    }
    return icu::Locale::getDefault().getName();
}

std::int64_t ywdaysAgo(pf::Date d) {
    return Calendar::current().difference(Calendar::Day, d, pf::Date::now()).day.value_or(0);
}

std::int64_t ywdaysAgoAgainstMidnight(pf::Date d) {
    pf::DateFormatter f;
    f.setPattern("yyyy-MM-dd");
    pf::Date start = f.parse(f.format(d)).value_or(d);
    auto seconds = static_cast<std::int64_t>(std::trunc(start.timeIntervalSinceNow()));
    return seconds / -86400;
}

std::string ywstringDaysAgoAgainstMidnight(pf::Date d, bool againstMidnight) {
    std::int64_t days = againstMidnight ? ywdaysAgoAgainstMidnight(d) : ywdaysAgo(d);
    if (days == 0) return "Today";
    if (days == 1) return "Yesterday";
    return numbered("%ld days ago", days);
}

std::string ywstringDaysAgo(pf::Date d) { return ywstringDaysAgoAgainstMidnight(d, true); }

std::string YWstringForDisplayFromDate(pf::Date t, bool prefixed) {
    Calendar cal = Calendar::current();
    const pf::Date now = pf::Date::now();
    const pf::Date midnight = cal.startOfDay(now);
    std::string pattern;
    if (t > midnight) {
        pattern = prefixed ? "'at' h:mm a" : "h:mm a";
    } else {
        if (t > cal.dateByAddingUnit(Calendar::Day, -7, now)) {
            pattern = "EEEE";
        } else {
            pattern = cal.component(Calendar::Year, t) < cal.component(Calendar::Year, now) ? "MMM d, yyyy" : "MMM d";
        }
        if (prefixed) pattern = "'on' " + pattern;
    }
    return format(t, pattern);
}

std::string YWstringForDisplayFromDate(pf::Date d) { return YWstringForDisplayFromDate(d, false); }

std::string ywdeteUIDes(pf::Date d) {
    pf::DateComponents c = Calendar::current().difference(
        Calendar::Year | Calendar::Month | Calendar::Day | Calendar::Hour | Calendar::Minute | Calendar::Second, d,
        pf::Date::now());
    if (*c.year >= 1) return numbered("%ld年前", *c.year);
    if (*c.month >= 1) return numbered("%ld个月前", *c.month);
    if (*c.day >= 7) return numbered("%ld周前", *c.day / 7);
    if (*c.day >= 1) return numbered("%ld天前", *c.day);
    if (*c.hour >= 1) return numbered("%ld小时前", *c.hour);
    if (*c.minute >= 1) return numbered("%ld分钟前", *c.minute);
    if (*c.second >= 1) return numbered("%ld秒前", *c.second);
    return "刚刚";
}

namespace {

std::string sessionString(std::int64_t ms, bool withTime) {
    static const char* const kWeekdayNames[7] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    const pf::Date t{static_cast<double>(ms) / 1000.0};
    const pf::Date now = pf::Date::now();
    Calendar cal = Calendar::current();
    pf::DateFormatter f;
    bool chineseMarks = false;
    std::string pattern;
    if (cal.component(Calendar::Year, t) != cal.component(Calendar::Year, now)) {
        pattern = "yyyy-MM-dd hh:mm";
    } else {
        std::int64_t k = cal.daysBetween(t, now);
        if (k == 0) {
            chineseMarks = true;
            pattern = "aaa hh:mm";
        } else if (k == 1) {
            chineseMarks = withTime;
            pattern = withTime ? "昨天 aaahh:mm" : "昨天";
        } else if (k > 7) {
            pattern = "MM-dd hh:mm";
        } else {
            std::int64_t w = cal.component(Calendar::Weekday, t);
            pattern = kWeekdayNames[(w - 1) % 7];
            if (withTime) {
                chineseMarks = true;
                pattern += " aaahh:mm";
            }
        }
    }
    if (chineseMarks) {
        f.setAMSymbol("上午");
        f.setPMSymbol("下午");
    }
    f.setPattern(pattern);
    return f.format(t);
}

}  // namespace

std::string YWDateDisplaySessionString(std::int64_t milliseconds) { return sessionString(milliseconds, false); }
std::string YWDateDisplayRSessionString(std::int64_t milliseconds) { return sessionString(milliseconds, true); }

namespace {
std::int64_t intervalIn(pf::Date a, pf::Date b, double unit) {
    return static_cast<std::int64_t>(std::trunc((a.secondsSince1970 - b.secondsSince1970) / unit));
}
}  // namespace

std::int64_t ywminutesAfterDate(pf::Date d, pf::Date other) { return intervalIn(d, other, 60); }
std::int64_t ywhoursAfterDate(pf::Date d, pf::Date other) { return intervalIn(d, other, 3600); }
std::int64_t ywdaysAfterDate(pf::Date d, pf::Date other) { return intervalIn(d, other, 86400); }
std::int64_t ywminutesBeforeDate(pf::Date d, pf::Date other) { return intervalIn(other, d, 60); }
std::int64_t ywhoursBeforeDate(pf::Date d, pf::Date other) { return intervalIn(other, d, 3600); }
std::int64_t ywdaysBeforeDate(pf::Date d, pf::Date other) { return intervalIn(other, d, 86400); }

std::int64_t ywdistanceInDaysToDate(pf::Date d, pf::Date other) {
    return Calendar::gregorian().difference(Calendar::Day, d, other).day.value_or(0);
}

}  // namespace yw
