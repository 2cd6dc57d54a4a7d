#include "app/feeds/parser/RBFeedDate.h"

#include <cstring>
#include <ctime>

#include "foundation/date/Calendar.h"
#include "foundation/date/TimeZone.h"
#include "foundation/text/StringOps.h"

namespace lunvex {

const RBZoneAbbreviation RBZoneAbbreviations[96] = {
    {"GMT", 0, 0},     {"PDT", -7, 0},   {"PST", -8, 0},    {"EST", -5, 0},    {"EDT", -4, 0},   {"MDT", -6, 0},
    {"MST", -7, 0},    {"CST", -6, 0},   {"CDT", -5, 0},    {"ACT", -8, 0},    {"AFT", 4, 30},   {"AMT", 4, 0},
    {"ART", -3, 0},    {"AST", 3, 0},    {"AZT", 4, 0},     {"BIT", -12, 0},   {"BDT", 8, 0},    {"ACST", 9, 30},
    {"AEST", 10, 0},   {"AKST", -9, 0},  {"AMST", 5, 0},    {"AWST", 8, 0},    {"AZOST", -1, 0}, {"BIOT", 6, 0},
    {"BRT", -3, 0},    {"BST", 6, 0},    {"BTT", 6, 0},     {"CAT", 2, 0},     {"CCT", 6, 30},   {"CET", 1, 0},
    {"CEST", 2, 0},    {"CHAST", 12, 45}, {"ChST", 10, 0},  {"CIST", -8, 0},   {"CKT", -10, 0},  {"CLT", -4, 0},
    {"CLST", -3, 0},   {"COT", -5, 0},   {"COST", -4, 0},   {"CVT", -1, 0},    {"CXT", 7, 0},    {"EAST", -6, 0},
    {"EAT", 3, 0},     {"ECT", -4, 0},   {"EEST", 3, 0},    {"EET", 2, 0},     {"FJT", 12, 0},   {"FKST", -4, 0},
    {"GALT", -6, 0},   {"GET", 4, 0},    {"GFT", -3, 0},    {"GILT", 7, 0},    {"GIT", -9, 0},   {"GST", -2, 0},
    {"GYT", -4, 0},    {"HAST", -10, 0}, {"HKT", 8, 0},     {"HMT", 5, 0},     {"IRKT", 8, 0},   {"IRST", 3, 30},
    {"IST", 2, 0},     {"JST", 9, 0},    {"KRAT", 7, 0},    {"KST", 9, 0},     {"LHST", 10, 30}, {"LINT", 14, 0},
    {"MAGT", 11, 0},   {"MIT", -9, -30}, {"MSK", 3, 0},     {"MUT", 4, 0},     {"NDT", -2, -30}, {"NFT", 11, 30},
    {"NPT", 5, 45},    {"NT", -3, -30},  {"OMST", 6, 0},    {"PETT", 12, 0},   {"PHOT", 13, 0},  {"PKT", 5, 0},
    {"RET", 4, 0},     {"SAMT", 4, 0},   {"SAST", 2, 0},    {"SBT", 11, 0},    {"SCT", 4, 0},    {"SLT", 5, 30},
    {"SST", 8, 0},     {"TAHT", -10, 0}, {"THA", 7, 0},     {"UYT", -3, 0},    {"UYST", -2, 0},  {"VET", -4, -30},
    {"VLAT", 10, 0},   {"WAT", 1, 0},    {"WET", 0, 0},     {"WEST", 1, 0},    {"YAKT", 9, 0},   {"YEKT", 5, 0},
};

namespace {

constexpr std::size_t kMinBytes = 6;
constexpr std::size_t kMaxBytes = 150;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
using pf::text::asciiLower;

// Where the next field's search begins: right behind the digits just read.
std::size_t after(const char* bytes, std::size_t count, std::size_t index) {
    if (index >= count) return count;
    return isDigit(bytes[index]) ? index + 1 : index;
}

// Month from its name; the index ends where the name was decided.
RBField readMonth(const char* bytes, std::size_t count, std::size_t start, std::size_t& outIndex) {
    std::size_t i = start;
    while (i < count && !isLetter(bytes[i])) ++i;
    if (i >= count) {
        if (start < count) outIndex = count - 1;
        return std::nullopt;
    }
    switch (asciiLower(bytes[i])) {
        case 'd': outIndex = i; return 12;
        case 'f': outIndex = i; return 2;
        case 'n': outIndex = i; return 11;
        case 'o': outIndex = i; return 10;
        case 's': outIndex = i; return 9;
        default: break;
    }
    char run[3] = {};
    int length = 0;
    std::size_t j = i;
    for (; j < count; ++j) {
        if (!isLetter(bytes[j])) break;
        run[length++] = asciiLower(bytes[j]);
        if (length == 3) break;
    }
    outIndex = j < count ? j : count - 1;
    if (length < 2) return std::nullopt;
    switch (run[0]) {
        case 'a': return run[1] == 'u' ? 8 : 4;
        case 'j': return run[1] != 'u' ? 1 : (run[2] == 'n' ? 6 : 7);
        case 'm': return run[2] == 'y' ? 5 : 3;
        default: return 1;
    }
}

}  // namespace

std::optional<pf::Date> RBParseFeedDateString(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    return RBFeedDateFromUTF8(text->data(), text->size());
}

std::optional<pf::Date> RBFeedDateFromUTF8(const char* bytes, std::size_t count) {
    if (bytes == nullptr || count < kMinBytes || count > kMaxBytes) return std::nullopt;
    std::size_t i = 0;
    while (i < count && (bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == ' ')) ++i;
    if (count - i >= 5 && isDigit(bytes[i]) && isDigit(bytes[i + 1]) && isDigit(bytes[i + 2]) && isDigit(bytes[i + 3]) &&
        bytes[i + 4] == '-') {
        return RBFeedDateFromW3CForm(bytes, count);
    }
    if (std::memchr(bytes, ' ', count) == nullptr && std::memchr(bytes, ',', count) == nullptr) {
        return RBFeedDateFromW3CForm(bytes, count);
    }
    return RBFeedDateFromRFC822Form(bytes, count);
}

RBField RBReadDigits(const char* bytes, std::size_t count, std::size_t start, int maxDigits, std::size_t& outIndex) {
    if (start >= count) return std::nullopt;
    if (maxDigits > 4) maxDigits = 4;
    std::int64_t value = 0;
    int digits = 0;
    for (std::size_t i = start; i < count; ++i) {
        outIndex = i;
        if (!isDigit(bytes[i])) {
            if (digits > 0) break;
            continue;
        }
        value = value * 10 + (bytes[i] - '0');
        if (++digits == maxDigits) break;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

std::optional<pf::Date> RBFeedDateFromW3CForm(const char* bytes, std::size_t count) {
    std::size_t index = 0;
    const RBField year = RBReadDigits(bytes, count, 0, 4, index);
    const RBField month = RBReadDigits(bytes, count, index + 1, 2, index);
    const RBField day = RBReadDigits(bytes, count, index + 1, 2, index);
    const RBField hour = RBReadDigits(bytes, count, index + 1, 2, index);
    const RBField minute = RBReadDigits(bytes, count, index + 1, 2, index);
    const RBField second = RBReadDigits(bytes, count, index + 1, 2, index);
    std::size_t zoneStart = after(bytes, count, index);
    RBField milliseconds;
    if (second && zoneStart < count && bytes[zoneStart] == '.') {
        // The first three fraction digits, scaled to milliseconds; the zone
        // follows the whole fraction, however long.
        std::size_t i = zoneStart + 1;
        std::int64_t ms = 0;
        int digits = 0;
        for (; i < count && isDigit(bytes[i]); ++i) {
            if (digits < 3) {
                ms = ms * 10 + (bytes[i] - '0');
                ++digits;
            }
        }
        if (digits > 0) {
            for (int d = digits; d < 3; ++d) ms *= 10;
            milliseconds = ms;
        }
        zoneStart = i;
    }
    const int offset = RBZoneOffsetSeconds(bytes, count, zoneStart);
    return RBFeedDateFromParts(year, month, day, hour, minute, second, milliseconds, offset);
}

std::optional<pf::Date> RBFeedDateFromRFC822Form(const char* bytes, std::size_t count) {
    std::size_t index = 0;
    RBField day = RBReadDigits(bytes, count, 0, 2, index);
    const RBField month = readMonth(bytes, count, index + 1, index);
    const RBField year = RBReadDigits(bytes, count, index + 1, 4, index);
    RBField hour = RBReadDigits(bytes, count, index + 1, 2, index);
    RBField minute = RBReadDigits(bytes, count, index + 1, 2, index);
    RBField second = 0;
    std::size_t next = after(bytes, count, index);
    if (next < count && bytes[next] == ':') {
        second = RBReadDigits(bytes, count, next, 2, index);
        next = after(bytes, count, index);
    }
    const int offset = (next < count && bytes[next] == ' ') ? RBZoneOffsetSeconds(bytes, count, next) : 0;
    if (!hour) hour = 0;
    if (!minute) minute = 0;
    if (!day || *day == 0) day = 1;
    return RBFeedDateFromParts(year, month, day, hour, minute, second, 0, offset);
}

int RBZoneOffsetSeconds(const char* bytes, std::size_t count, std::size_t start) {
    if (start >= count) return 0;
    char zone[6] = {};
    std::size_t length = 0;
    for (std::size_t i = start; i < count && length < 5; ++i) {
        const char c = bytes[i];
        if (isDigit(c) || isLetter(c) || c == '+' || c == '-') zone[length++] = c;
    }
    if (length == 0) return 0;
    if (zone[0] == 'z' || zone[0] == 'Z') return 0;

    char upper[6] = {};
    bool hasLetter = false;
    for (std::size_t i = 0; i < length; ++i) {
        hasLetter = hasLetter || isLetter(zone[i]);
        upper[i] = isLetter(zone[i]) ? static_cast<char>(zone[i] & ~0x20) : zone[i];
    }
    if (std::strstr(upper, "GMT") != nullptr || std::strstr(upper, "UTC") != nullptr) return 0;

    if (hasLetter) {
        for (const RBZoneAbbreviation& row : RBZoneAbbreviations) {
            if (std::strcmp(row.name, zone) == 0) return row.hours * 3600 + row.minutes * 60;
        }
        return 0;
    }

    std::size_t index = 0;
    const RBField hours = RBReadDigits(zone, length, 0, 2, index);
    const RBField minutes = RBReadDigits(zone, length, index + 1, 2, index);
    const int h = hours ? static_cast<int>(*hours) : 0;
    const int m = minutes ? static_cast<int>(*minutes) : 0;
    if (h == 0 && m == 0) return 0;
    const int offset = h * 3600 + m * 60;
    return zone[0] == '+' ? offset : -offset;
}

std::optional<pf::Date> RBFeedDateFromParts(RBField year, RBField month, RBField day, RBField hour, RBField minute,
                                            RBField second, RBField milliseconds, int offset) {
    // A text without a year names no instant; the other fields follow the
    // RFC 822 rule (absent day or month is the first, absent time is 0).
    if (!year) return std::nullopt;
    std::tm tm{};
    tm.tm_sec = static_cast<int>(second.value_or(0));
    tm.tm_min = static_cast<int>(minute.value_or(0));
    tm.tm_hour = static_cast<int>(hour.value_or(0));
    tm.tm_mday = static_cast<int>(day.value_or(1));
    tm.tm_mon = static_cast<int>(month.value_or(1) - 1);
    tm.tm_year = static_cast<int>(*year - 1900);
    tm.tm_wday = -1;
    tm.tm_yday = -1;
    tm.tm_isdst = -1;
    const std::time_t t = timegm(&tm) - offset;
    const std::int64_t ms = milliseconds.value_or(0);
    if (t != -1) {
        double seconds = static_cast<double>(t);
        if (ms > 0) seconds += static_cast<double>(static_cast<float>(ms) / 1000.0f);
        return pf::Date{seconds};
    }
    pf::DateComponents c;
    c.year = *year;
    c.month = month.value_or(1);
    c.day = day.value_or(1);
    c.hour = hour.value_or(0);
    c.minute = minute.value_or(0);
    c.second = second.value_or(0) + ms / 1000;
    pf::Calendar calendar = pf::Calendar::gregorian();
    calendar.setTimeZone(pf::TimeZone::forOffset(offset));
    return calendar.dateFromComponents(c);
}

}  // namespace lunvex
