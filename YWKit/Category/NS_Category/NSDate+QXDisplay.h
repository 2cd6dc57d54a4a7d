#pragma once
// Date texts: fixed patterns, styles, shared display formatters, relative
// texts in English and Chinese, and conversation-list times. Formatters use
// the device's locale and zone unless a function says otherwise.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/date/DateFormatter.h"
#include "foundation/value/Date.h"

namespace yw {

const char* YWdateFormatString();          // "yyyy-MM-dd"
const char* YWtimeFormatString();          // "HH:mm:ss"
const char* YWtimestampFormatString();     // "yyyy-MM-dd HH:mm:ss"
const char* YWtimestampAllFormatString();  // "yyyy-MM-dd HH:mm:ss.SSS"
const char* YWdbFormatString();            // as YWtimestampFormatString

std::optional<pf::Date> YWdateFromString(std::string_view text, std::string_view format);
std::optional<pf::Date> YWdateFromString(std::string_view text);
std::string ywstringWithFormat(pf::Date d, std::string_view format);
std::string ywstring(pf::Date d);
std::string YWstringFromDate(pf::Date d, std::string_view format);
std::string YWstringFromDate(pf::Date d);
std::optional<pf::Date> YWweatherDateFrom(std::string_view text);
std::optional<pf::Date> YWweatherDateTimeFrom(std::string_view text);
std::string ywchartDateString(pf::Date d);
std::string ywoilHistoryDateString(pf::Date d);
std::string ywlocalWeekString(pf::Date d);
std::string ywsettingDateString(pf::Date d);
std::optional<pf::Date> YWdateFromSettingDateString(std::string_view text);
// Styles: none 0, short 1, medium 2, long 3.
std::string ywstringWithDateStyle(pf::Date d, int dateStyle, int timeStyle);
std::string ywshortString(pf::Date d);
std::string ywshortTimeString(pf::Date d);
std::string ywshortDateString(pf::Date d);
std::string ywmediumString(pf::Date d);
std::string ywmediumTimeString(pf::Date d);
std::string ywmediumDateString(pf::Date d);
std::string ywlongString(pf::Date d);
std::string ywlongTimeString(pf::Date d);
std::string ywlongDateString(pf::Date d);

// Shared display formatters: created once, read-only afterwards.
const pf::DateFormatter& YWshowDateFormat();       // "yyyy-MM-dd HH:mm:ss"
const pf::DateFormatter& YWshowDateNOSFormat();    // "yyyy-MM-dd HH:mm"
const pf::DateFormatter& YWshowYMDDateFormat();    // "yyyy-MM-dd"
const pf::DateFormatter& YWshowNoYearDateFormat(); // "MM-dd HH:mm:ss"
std::string ywshowString(pf::Date d);
std::string ywshowYMDHMSString(pf::Date d);
std::string ywshowYMDHMString(pf::Date d);
std::string ywshowYMDString(pf::Date d);
std::string ywshowNoYearString(pf::Date d);
std::string YWshowDate();
std::optional<pf::Date> YWshowDateFromString(std::string_view text);
std::string YWgetSystemTimeStr();
void YWprintCurrentTime();
void YWprintSystemDateByChineseFormat();
// The locale identifier of the user's first preferred language.
std::string YWCurrentLocale();

// Relative texts.
std::int64_t ywdaysAgo(pf::Date d);
std::int64_t ywdaysAgoAgainstMidnight(pf::Date d);
std::string ywstringDaysAgoAgainstMidnight(pf::Date d, bool againstMidnight);
std::string ywstringDaysAgo(pf::Date d);
std::string YWstringForDisplayFromDate(pf::Date d, bool prefixed);
std::string YWstringForDisplayFromDate(pf::Date d);
std::string ywdeteUIDes(pf::Date d);
// Millisecond timestamp → conversation-list time ("上午 09:05", "昨天", "星期二").
std::string YWDateDisplaySessionString(std::int64_t milliseconds);
std::string YWDateDisplayRSessionString(std::int64_t milliseconds);
std::int64_t ywminutesAfterDate(pf::Date d, pf::Date other);
std::int64_t ywhoursAfterDate(pf::Date d, pf::Date other);
std::int64_t ywdaysAfterDate(pf::Date d, pf::Date other);
std::int64_t ywminutesBeforeDate(pf::Date d, pf::Date other);
std::int64_t ywhoursBeforeDate(pf::Date d, pf::Date other);
std::int64_t ywdaysBeforeDate(pf::Date d, pf::Date other);
std::int64_t ywdistanceInDaysToDate(pf::Date d, pf::Date other);

}  // namespace yw
