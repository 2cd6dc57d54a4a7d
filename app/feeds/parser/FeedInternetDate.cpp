#include "app/feeds/parser/FeedInternetDate.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "app/feeds/parser/FeedDate.h"
#include "foundation/text/StringOps.h"

namespace lunvex {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

using pf::text::asciiLower;

bool sameNoCase(std::string_view a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

unsigned daysInMonth(std::int64_t y, unsigned m) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

struct Cursor {
    std::string_view s;
    std::size_t i = 0;
    bool end() const { return i >= s.size(); }
    bool take(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Exactly n digits.
    bool number(int n, int& out) {
        if (i + static_cast<std::size_t>(n) > s.size()) return false;
        out = 0;
        for (int k = 0; k < n; ++k) {
            if (!digit(s[i + k])) return false;
            out = out * 10 + (s[i + k] - '0');
        }
        i += static_cast<std::size_t>(n);
        return true;
    }
    std::string_view word() {
        std::size_t b = i;
        while (i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z'))) ++i;
        return s.substr(b, i - b);
    }
};

// Any year from 1 to 9999; days before 1582 count in the proleptic Gregorian calendar.
std::optional<double> instant(int y, int mo, int d, int h, int mi, int sec, int offsetMinutes) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > static_cast<int>(daysInMonth(y, mo)) || h > 23 ||
        mi > 59 || sec > 59)
        return std::nullopt;
    double days = static_cast<double>(daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)));
    return days * 86400 + h * 3600 + mi * 60 + sec - offsetMinutes * 60.0;
}

// RFC 3339 and the W3C profile of ISO 8601: "2003", "2003-12", "2003-12-31"
// (midnight UTC), "2003-12-31T10:20Z", seconds and fractions optional with a time.
std::optional<pf::Date> rfc3339(std::string_view s) {
    Cursor c{s};
    int y, mo = 1, d = 1, h = 0, mi = 0, sec = 0;
    if (!c.number(4, y)) return std::nullopt;
    if (c.end()) {
        auto t = instant(y, 1, 1, 0, 0, 0, 0);
        return t ? std::optional<pf::Date>(pf::Date{*t}) : std::nullopt;
    }
    if (!c.take('-') || !c.number(2, mo)) return std::nullopt;
    if (!c.end() && (!c.take('-') || !c.number(2, d))) return std::nullopt;
    if (c.end()) {
        auto t = instant(y, mo, d, 0, 0, 0, 0);
        return t ? std::optional<pf::Date>(pf::Date{*t}) : std::nullopt;
    }
    if (!(c.take('T') || c.take('t') || c.take(' ')) || !c.number(2, h) || !c.take(':') || !c.number(2, mi))
        return std::nullopt;
    double fraction = 0;
    if (c.take(':')) {
        if (!c.number(2, sec)) return std::nullopt;
        if (c.take('.') || c.take(',')) {
            double scale = 0.1;
            std::size_t start = c.i;
            while (c.i < s.size() && digit(s[c.i])) {
                fraction += (s[c.i] - '0') * scale;
                scale /= 10;
                ++c.i;
            }
            if (c.i == start) return std::nullopt;
        }
    }
    int offset = 0;
    if (c.take('Z') || c.take('z')) {
        offset = 0;
    } else if (c.i < s.size() && (s[c.i] == '+' || s[c.i] == '-')) {
        bool minus = s[c.i] == '-';
        ++c.i;
        int oh, om;
        if (!c.number(2, oh) || !c.take(':') || !c.number(2, om) || oh > 23 || om > 59) return std::nullopt;
        offset = (oh * 60 + om) * (minus ? -1 : 1);
    } else {
        return std::nullopt;
    }
    if (!c.end()) return std::nullopt;
    auto t = instant(y, mo, d, h, mi, sec, offset);
    if (!t) return std::nullopt;
    return pf::Date{*t + fraction};
}

int monthOf(std::string_view w) {
    static const char* names[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int k = 0; k < 12; ++k)
        if (sameNoCase(w, names[k])) return k + 1;
    return 0;
}

int weekdayOf(std::string_view w) {
    static const char* names[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    for (int k = 0; k < 7; ++k)
        if (sameNoCase(w, names[k])) return k;
    return -1;
}

std::optional<int> zoneOffset(std::string_view z) {
    if (z.size() == 5 && (z[0] == '+' || z[0] == '-')) {
        for (std::size_t k = 1; k < 5; ++k)
            if (!digit(z[k])) return std::nullopt;
        int h = (z[1] - '0') * 10 + (z[2] - '0'), m = (z[3] - '0') * 10 + (z[4] - '0');
        if (h > 23 || m > 59) return std::nullopt;
        return (h * 60 + m) * (z[0] == '-' ? -1 : 1);
    }
    if (sameNoCase(z, "GMT") || sameNoCase(z, "UT") || sameNoCase(z, "UTC") || sameNoCase(z, "Z")) return 0;
    // The zones RFC 822 names and the abbreviations feeds commonly write.
    static const std::pair<const char*, int> kZones[] = {
        {"EST", -5 * 60}, {"EDT", -4 * 60}, {"CST", -6 * 60},  {"CDT", -5 * 60},  {"MST", -7 * 60},
        {"MDT", -6 * 60}, {"PST", -8 * 60}, {"PDT", -7 * 60},  {"MET", 1 * 60},   {"MEST", 2 * 60},
        {"CET", 1 * 60},  {"CEST", 2 * 60}, {"BST", 1 * 60},   {"JST", 9 * 60},
    };
    for (const auto& [name, minutes] : kZones)
        if (sameNoCase(z, name)) return minutes;
    // Military letters as RFC 822 defines them: A to M (not J) are -1 to -12
    // hours, N to Y +1 to +12.
    if (z.size() == 1) {
        char l = static_cast<char>(z[0] & ~0x20);
        if (l >= 'A' && l <= 'I') return -(l - 'A' + 1) * 60;
        if (l >= 'K' && l <= 'M') return -(l - 'K' + 10) * 60;
        if (l >= 'N' && l <= 'Y') return (l - 'N' + 1) * 60;
    }
    return std::nullopt;
}

std::optional<pf::Date> rfc822(std::string_view s) {
    Cursor c{s};
    int weekday = -1;
    if (c.i < s.size() && !digit(s[c.i])) {
        weekday = weekdayOf(c.word());
        if (weekday < 0 || !c.take(',') || !c.take(' ')) return std::nullopt;
    }
    int d;
    if (!c.number(2, d)) {
        if (!c.number(1, d)) return std::nullopt;
    }
    if (!c.take(' ')) return std::nullopt;
    int mo = monthOf(c.word());
    int y, h, mi, sec = 0;
    if (!mo || !c.take(' ')) return std::nullopt;
    if (!c.number(4, y)) {
        // Two-digit years (RFC 822): 00-49 are 20xx, 50-99 19xx.
        if (!c.number(2, y)) return std::nullopt;
        y += y < 50 ? 2000 : 1900;
    }
    if (!c.take(' ') || !c.number(2, h) || !c.take(':') || !c.number(2, mi)) return std::nullopt;
    if (c.take(':') && !c.number(2, sec)) return std::nullopt;
    if (!c.take(' ')) return std::nullopt;
    auto offset = zoneOffset(s.substr(c.i));
    if (!offset) return std::nullopt;
    auto t = instant(y, mo, d, h, mi, sec, *offset);
    if (!t) return std::nullopt;
    if (weekday >= 0) {
        // The weekday must agree with the date, else the tolerant reader decides.
        std::int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
        int wd = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
        if (wd != weekday) return std::nullopt;
    }
    return pf::Date{*t};
}

std::string_view trimmed(std::string_view s) {
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<pf::Date> strictInternetDate(std::string_view s) {
    if (s.size() < 4 || s.size() > 40) return std::nullopt;
    if (s.size() >= 4 && digit(s[0]) && digit(s[1]) && digit(s[2]) && digit(s[3]) && (s.size() == 4 || s[4] == '-'))
        return rfc3339(s);
    if (s.size() < 14) return std::nullopt;
    return rfc822(s);
}

std::optional<pf::Date> feedDate(std::string_view text) {
    // Element texts of pretty-printed feeds carry line breaks around the date.
    std::string_view s = trimmed(text);
    if (auto d = strictInternetDate(s)) return d;
    return feeddate::eg_commonDate(s);
}

}  // namespace lunvex
