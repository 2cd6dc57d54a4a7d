#include "YWKit/QXUtils/QXNCalendar.h"

#include <cstring>

namespace yw {

const std::uint32_t LunarCalendarTable[199] = {
    0x4AE53, 0xA5748, 0x5526BD, 0xD2650, 0xD9544, 0x46AAB9, 0x56A4D, 0x9AD42,
    0x24AEB6, 0x4AE4A, 0x6A4DBE, 0xA4D52, 0xD2546, 0x5D52BA, 0xB544E, 0xD6A43,
    0x396D37, 0x95B4B, 0x749BC1, 0x49754, 0xA4B48, 0x6B25BC, 0x6A550, 0x6D445,
    0x4ADAB8, 0x2B64D, 0x95742, 0x2497B7, 0x4974A, 0x664B3E, 0xD4A51, 0xEA546,
    0x56D4BA, 0x5AD4E, 0x2B644, 0x393738, 0x92E4B, 0x7C96BF, 0xC9553, 0xD4A48,
    0x6DA53B, 0xB554F, 0x56A45, 0x4AADB9, 0x25D4D, 0x92D42, 0x2C95B6, 0xA954A,
    0x7B4ABD, 0x6CA51, 0xB5546, 0x555ABB, 0x4DB4E, 0x25B44, 0x392BB8, 0x52B4C,
    0x8A953F, 0xE9552, 0x6AA48, 0x6AD53C, 0xAB54F, 0x4B645, 0x4A5739, 0xA574D,
    0x52642, 0x3E9335, 0xD9549, 0x75AABE, 0x56A51, 0x96D46, 0x54AEBB, 0x4AD4F,
    0xA4D43, 0x4D26B7, 0xD254B, 0x8D52BF, 0xB5452, 0xB6A47, 0x696D3C, 0x95B50,
    0x49B45, 0x4A4BB9, 0xA4B4D, 0xAB25C2, 0x6A554, 0x6D449, 0x7ADA3D, 0xAB651,
    0x95746, 0x5497BB, 0x4974F, 0x64B44, 0x36A537, 0xEA54A, 0x86B2BF, 0x5AC53,
    0xAB647, 0x59373C, 0x92E50, 0xC9645, 0x4D4AB8, 0xD4A4C, 0xDA541, 0x25AAB6,
    0x56A49, 0x7AADBD, 0x25D52, 0x92D47, 0x5C95BA, 0xA954E, 0xB4A43, 0x4B6537,
    0xAD54A, 0x955ABF, 0x4BA53, 0xA5B48, 0x652BBC, 0x52750, 0xA9345, 0x474AB9,
    0x6AA4C, 0xAD541, 0x24DAB6, 0x4B64A, 0x6A573D, 0xA4F51, 0x52647, 0x5E933A,
    0xD524D, 0xDAA42, 0x36B537, 0x96D4B, 0xB4AEBF, 0x4AD53, 0xA4D48, 0x6D25BC,
    0xD254F, 0xD5244, 0x5DAA38, 0xB5A4C, 0x56D41, 0x24ADB6, 0x49B4A, 0x7A4BBE,
    0xA4B51, 0xAA546, 0x5B52BA, 0x6D24E, 0xADA42, 0x355B37, 0x9374B, 0x8497C1,
    0x49753, 0x64B48, 0x66A53C, 0xEA54F, 0x6B244, 0x4AB638, 0xAAE4C, 0x92E42,
    0x3C9735, 0xC9649, 0x7D4ABD, 0xD4A51, 0xDA545, 0x55AABA, 0x56A4E, 0xA6D43,
    0x452EB7, 0x92D4B, 0x8A95BF, 0xA9553, 0xB4A47, 0x6B553B, 0xAD54F, 0x55A45,
    0x4A5D38, 0xA5B4C, 0x52B42, 0x3A93B6, 0x69349, 0x7729BD, 0x6AA51, 0xAD546,
    0x54DABA, 0x4B64E, 0xA5743, 0x452738, 0xD164A, 0x8E933E, 0xD5252, 0xDAA47,
    0x66B53B, 0x56D4F, 0x4AE45, 0x4A4EB9, 0xA2D4C, 0xD1541, 0x2D92B5, 
};

const int MonthAdd[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

namespace {

const char* const kZodiac[12] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
const char* const kChMonth[13] = {"*", "正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "腊"};
const char* const kChDay[31] = {"*",    "初一", "初二", "初三", "初四", "初五", "初六", "初七",
                                "初八", "初九", "初十", "十一", "十二", "十三", "十四", "十五",
                                "十六", "十七", "十八", "十九", "二十", "廿一", "廿二", "廿三",
                                "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2099;

int leapNumber(std::uint32_t e) { return static_cast<int>((e >> 20) & 0xF); }
int monthCount(std::uint32_t e) { return leapNumber(e) ? 13 : 12; }
// Length of the k-th month in order (0-based).
int lengthAt(std::uint32_t e, int k) { return (e >> (19 - k)) & 1 ? 30 : 29; }
int newYearDayOfYear(std::uint32_t e) {
    int day = static_cast<int>(e & 0x1F);
    return ((e >> 5) & 0x3) == 1 ? day - 1 : 30 + day;
}
// Month number and leap flag of the k-th month in order.
void monthAt(std::uint32_t e, int k, int* number, bool* leap) {
    int lp = leapNumber(e);
    if (lp == 0 || k < lp) {
        *number = k + 1;
        *leap = false;
    } else if (k == lp) {
        *number = lp;
        *leap = true;
    } else {
        *number = k;
        *leap = false;
    }
}

bool isGregorianDate(int year, int month, int day) {
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    if (month == 2 && day == 29) return year % 4 == 0;
    return day <= kDays[month - 1];
}

}  // namespace

int LunarCalendar(int year, int month, int day, std::uint32_t* packed, int* lunarYear, bool* inLeapMonth) {
    if (year < kFirstYear || year > kLastYear || !isGregorianDate(year, month, day)) return -1;
    std::uint32_t e = LunarCalendarTable[year - kFirstYear];
    int n = newYearDayOfYear(e);
    int d = day - 1 + MonthAdd[month - 1] + ((year % 4 == 0 && month >= 3) ? 1 : 0);
    int number = 0, lunarDay = 0, nlYear = year;
    bool leap = false;
    if (d >= n) {
        int r = d - n, k = 0;
        while (k < monthCount(e) - 1 && r >= lengthAt(e, k)) r -= lengthAt(e, k++);
        monthAt(e, k, &number, &leap);
        lunarDay = r + 1;
    } else {
        // Before the new year: the date belongs to the lunar year begun the year before.
        if (year == kFirstYear) return -1;
        nlYear = year - 1;
        e = LunarCalendarTable[nlYear - kFirstYear];
        int r = n - d, k = monthCount(e) - 1;
        while (k > 0 && r > lengthAt(e, k)) r -= lengthAt(e, k--);
        monthAt(e, k, &number, &leap);
        lunarDay = lengthAt(e, k) - r + 1;
    }
    if (packed) *packed |= static_cast<std::uint32_t>(lunarDay & 0x3F) | (static_cast<std::uint32_t>(number) << 6);
    if (lunarYear) *lunarYear = nlYear;
    if (inLeapMonth) *inLeapMonth = leap;
    return number == leapNumber(e) ? 1 : 0;
}

int LunarCalendar(int year, int month, int day, std::uint32_t* packed, int* lunarYear) {
    return LunarCalendar(year, month, day, packed, lunarYear, nullptr);
}

unsigned qxZodiacFromNLYear(unsigned lunarYear) { return ((lunarYear - 4) % 60) % 12; }

const char* qxZodiacStringAtIndex(std::uint8_t index) { return index > 11 ? nullptr : kZodiac[index]; }

QXNCalendar::QXNCalendar(std::int32_t year, std::uint8_t month, std::uint8_t day)
    : mYLYear(year), mYLMonth(month), mYLDay(day) {
    std::uint32_t packed = 0;
    int nlYear = 0;
    bool leap = false;
    if (LunarCalendar(year, month, day, &packed, &nlYear, &leap) < 0) return;
    valid_ = true;
    mNLYear = nlYear;
    mNLMonth = (packed >> 6) & 0xF;
    mNLDay = packed & 0x3F;
    isAddLeapStr = leap;
    mNLYearStr = std::string(qxZodiacStringAtIndex(static_cast<std::uint8_t>(qxZodiacFromNLYear(nlYear)))) + "年";
    mNLMonthStr = std::string(kChMonth[mNLMonth]) + "月";
    mNLDayStr = std::string(kChDay[mNLDay]) + "日";
}

std::string QXNCalendar::fullNLString() const {
    return mNLYearStr + (isAddLeapStr ? "闰" : "") + mNLMonthStr + mNLDayStr;
}

std::string QXNCalendar::FullLeapForYear(std::int32_t year, std::uint8_t month, std::uint8_t day) {
    return QXNCalendar(year, month, day).fullNLString();
}

std::string QXNCalendar::nongForYear(std::int32_t year, std::uint8_t month, std::uint8_t day) {
    std::uint32_t packed = 0;
    int nlYear = 0;
    bool leap = false;
    if (LunarCalendar(year, month, day, &packed, &nlYear, &leap) < 0) return {};
    std::string out = leap ? "闰" : "";
    out += kChMonth[(packed >> 6) & 0xF];
    out += "月";
    out += kChDay[packed & 0x3F];
    return out;
}

bool QXNCalendar::isYueAtPreMonth(std::int32_t year, std::uint8_t month, std::uint8_t day) {
    int y = year, m = month - 1;
    if (m < 1) {
        m = 12;
        --y;
    }
    std::uint32_t packed = 0;
    int nlYear = 0;
    return LunarCalendar(y, m, day, &packed, &nlYear) == 1;
}

}  // namespace yw
