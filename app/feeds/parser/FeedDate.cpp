#include "app/feeds/parser/FeedDate.h"

#include <cstdint>

#include "YWKit/Category/NS_Category/NSDate+QXCalendar.h"
#include "YWKit/Category/NS_Category/NSDate+QXDisplay.h"
#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"
#include "YWKit/Category/NS_Category/NSString+QXConversion.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "app/feeds/model/QXEItemChannel.h"
#include "foundation/date/DateFormatter.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"

namespace lunvex::feeddate {

namespace {

constexpr std::int64_t kRFC822Hint = 1;

bool hasPart(std::string_view s, std::string_view part) { return yw::containString(s, part); }

bool matches(std::string_view s, std::string_view pattern) {
    return yw::qx_stringByMatching(s, pattern, 1).has_value();
}

std::string removeAll(std::string_view s, std::string_view part) {
    return yw::filterControlString(yw::replace(s, part, ""));
}

// The platform's strict parse wants two digits for a two-letter day or time
// field; feeds write "2020年10月1日" and "2020-10-1 8:05". The same pattern
// with those fields at their one-letter width accepts both widths.
std::string oneDigitFields(std::string_view pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        const bool numeric = c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's';
        out.append(numeric && run == 2 ? 1 : run, c);
        i += run;
    }
    return out;
}

// A fresh formatter in the device's locale and zone, on the whole text.
std::optional<pf::Date> parseLocal(std::string_view text, std::string_view pattern) {
    if (auto d = yw::YWdateFromString(text, pattern)) return d;
    const std::string relaxed = oneDigitFields(pattern);
    if (relaxed == pattern) return std::nullopt;
    return yw::YWdateFromString(text, relaxed);
}

std::string currentYear() { return std::to_string(yw::ywyear(pf::Date::now())); }

std::optional<pf::Date> relativeDate(const std::string& trimmed) {
    std::string s = removeAll(trimmed, "前");
    s = removeAll(s, "ago");

    enum class Unit { Hours, Minutes, Seconds };
    Unit unit;
    if (hasPart(s, "时") || hasPart(s, "hours")) {
        unit = Unit::Hours;
    } else if (hasPart(s, "分") || hasPart(s, "minutes")) {
        unit = Unit::Minutes;
    } else if (hasPart(s, "秒") || hasPart(s, "secondes")) {
        unit = Unit::Seconds;
    } else {
        return std::nullopt;
    }
    for (const char* word : {"小", "分", "秒", "钟", "时"}) s = removeAll(s, word);

    std::uint64_t count = 0;
    if (!yw::scanToUint64(s, &count)) return std::nullopt;
    const auto n = static_cast<std::int32_t>(count);
    const pf::Date now = pf::Date::now();
    switch (unit) {
        case Unit::Hours: return yw::ywaddTimeIntervalOfHour(now, -static_cast<std::int64_t>(n));
        case Unit::Minutes: return yw::ywaddTimeIntervalOfMinute(now, -static_cast<std::int64_t>(n));
        case Unit::Seconds: return yw::ywaddTimeIntervalOfSecondes(now, -static_cast<double>(n));
    }
    return std::nullopt;
}

std::optional<pf::Date> chineseDate(const std::string& t) {
    if (!hasPart(t, ":")) return parseLocal(t, hasPart(t, "日") ? "yyyy年MM月dd日" : "yyyy年MM月dd");
    std::string s = t;
    if (hasPart(s, "日 ")) {
        s = yw::replace(s, "日", "");
    } else if (hasPart(s, "日")) {
        s = yw::replace(s, "日", " ");
    }
    const auto parts = yw::split(s, ":");
    return parseLocal(s, parts.size() == 2 ? "yyyy年MM月dd H:mm" : "yyyy年MM月dd H:mm:ss");
}

std::optional<pf::Date> dashedDate(const std::string& t) {
    struct Form {
        const char* pattern;
        bool addYear;
        const char* format;
    };
    static const Form kForms[] = {
        {R"((\d{1,4}-\d{1,2}-\d{1,2}\s+\d{1,2}:\d{1,2}:\d{1,2}\s*[-|+]\d+))", false, "yyyy-MM-dd H:mm:ss Z"},
        {R"((\d{1,4}-\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}:\d{1,2}.\d+))", false, "yyyy-MM-dd H:mm:ss.SSS"},
        {R"((\d{1,4}-\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}:\d{1,2}))", false, "yyyy-MM-dd H:mm:ss"},
        {R"((\d{1,4}-\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}))", false, "yyyy-MM-dd H:mm"},
        {R"((\d{1,4}-\d{1,2}-\d{1,2} \d{1,2}))", false, "yyyy-MM-dd H"},
        {R"((\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}:\d{1,2}))", true, "yyyy-MM-dd H:mm:ss"},
        {R"((\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}))", true, "yyyy-MM-dd H:mm"},
        {R"((\d{1,2}-\d{1,2} \d{1,2}))", true, "yyyy-MM-dd H"},
        {R"((\d{1,4}-\d{1,2}-\d{1,2}))", false, "yyyy-MM-dd"},
    };
    for (const Form& f : kForms) {
        if (!matches(t, f.pattern)) continue;
        return parseLocal(f.addYear ? currentYear() + "-" + t : t, f.format);
    }
    pf::log::write("INVALIDE DATE FORMAT:" + t);
    return parseLocal(t, "yyyy-MM-dd");
}

std::optional<pf::Date> slashedDate(const std::string& t) {
    std::string s = t;
    std::string pattern;
    const bool yearFirst = pf::text::substring(t, 4, 1) == "/";
    bool leftEmpty = false;
    if (yw::split(t, "/").size() == 2) {
        if (yearFirst) {
            leftEmpty = true;
        } else {
            s = currentYear() + "/" + t;
            pattern = "yyyy/MM/dd";
        }
    } else {
        pattern = yearFirst ? "yyyy/MM/dd" : "MM/dd/yyyy";
    }
    if (!leftEmpty && hasPart(s, ":")) {
        const auto c = yw::split(s, ":").size();
        const auto p = yw::split(s, " ").size();
        if (p == 2) {
            pattern += c == 2 ? " H:mm" : " H:mm:ss";
        } else {
            pattern += c == 2 ? " h:mm a" : " h:mm:ss a";
        }
    }
    if (pf::text::length(pattern) < 5) pattern = "yyyy-MM-dd";
    return parseLocal(s, pattern);
}

std::optional<std::string> asText(const std::optional<pf::Date>& d) {
    if (!d) return std::nullopt;
    return yw::ywRFC8821String(*d);
}

}  // namespace

std::optional<pf::Date> eg_commonDate(std::string_view s) {
    if (auto d = _eg_rfc8821Date(s)) return d;
    if (auto d = eg_toDate(s)) return d;
    if (auto d = _eg_rfc822(s)) return d;
    return _eg_rfc1123(s);
}

std::optional<pf::Date> _eg_rfc8821Date(std::string_view s) {
    if (s.empty()) return std::nullopt;
    if (auto d = yw::YWdateFromInternetDateTimeString(s, kRFC822Hint)) return d;

    pf::DateFormatter formatter("en_US_POSIX");
    const bool cookieLike = hasPart(s, "-") && hasPart(s, ":");
    for (const char* pattern : {"EEE, d MMM yyyy HH:mm:ss Z", "EEE,d MMM yyyy HH:mm:ss Z",
                                "EEE,d MMM yyyy HH:mm:ss zzz", "EEE,d-MMM-yyyy HH:mm:ss zzz", "MMM d yyyy HH:mm:ss",
                                "MMM d yyyy", "MMM d,yyyy"}) {
        if (std::string_view(pattern) == "EEE,d-MMM-yyyy HH:mm:ss zzz" && !cookieLike) continue;
        formatter.setPattern(pattern);
        if (auto d = formatter.parse(s)) return d;
    }
    return std::nullopt;
}

std::optional<pf::Date> eg_date_ymdaahms(std::string_view s) {
    if (!yw::qx_stringByMatching(s, R"(\d{4}/\d{1,2}/\d{1,2}\s+\S+\s+\d{1,2}:\d{1,2}:\d{1,2})")) return std::nullopt;
    pf::DateFormatter formatter;
    formatter.setPattern("yyyy/MM/dd aa HH:mm:ss");
    if (auto d = formatter.parse(s)) return d;
    formatter.setPattern(oneDigitFields("yyyy/MM/dd aa HH:mm:ss"));
    return formatter.parse(s);
}

std::optional<pf::Date> eg_toDate(std::string_view s) {
    if (s.empty()) return std::nullopt;
    if (auto d = eg_date_ymdaahms(s)) return d;

    const std::string t = yw::trim(s);
    if (hasPart(t, "前") || hasPart(t, "ago")) return relativeDate(t);
    if (pf::text::length(t) < 5) return std::nullopt;
    if (hasPart(t, "年")) return chineseDate(t);
    if (hasPart(t, "-")) return dashedDate(t);
    if (hasPart(t, "/")) return slashedDate(t);
    return parseLocal(t, "yyyy-MM-dd");
}

std::optional<pf::Date> _eg_rfc822(std::string_view s) { return yw::YWdateFromRFC822String(s); }
std::optional<pf::Date> _eg_rfc1123(std::string_view s) { return yw::dateFromRFC1123(s); }

std::optional<std::string> eg_dateFormat(std::string_view s) { return asText(eg_toDate(s)); }
std::optional<std::string> eg_rfc8821String(std::string_view s) { return asText(_eg_rfc8821Date(s)); }
std::string eg_date(std::string_view) { return yw::ywRFC8821String(pf::Date::now()); }

void installFeedDateReader() {
    setQXEFeedDateReader([](const std::string& text) { return eg_commonDate(text); });
}

}  // namespace lunvex::feeddate
