// Times the kit's chapter-title normaliser over 5,000 titles and its RFC 822
// reader over 10,000 dates, and a bare strptime + timegm loop over the same
// dates as the baseline. Run by hand: build/bench/text/bench_text
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"
#include "YWKit/Category/NS_Category/NSString+QXChapterTitle.h"
#include "YWKit/Category/NS_Category/NSString+QXChineseNumber.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::string> makeTitles(int n) {
    static const char* const shapes[] = {"第%d章 归来", "第%s章：风起云涌", "%d、少年出山", "第%s章 夜雨（求月票）",
                                         "【%d】初见", "第三卷 风云 第%d 再会"};
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(n));
    char buf[256];
    for (int i = 0; i < n; ++i) {
        const char* shape = shapes[i % 6];
        const int number = i + 1;
        if (std::strstr(shape, "%s")) {
            std::snprintf(buf, sizeof buf, shape, yw::translationArabicNum(number).c_str());
        } else {
            std::snprintf(buf, sizeof buf, shape, number);
        }
        out.emplace_back(buf);
    }
    return out;
}

std::vector<std::string> makeDates(int n) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(n));
    char buf[64];
    for (int i = 0; i < n; ++i) {
        time_t t = 1136214245 + static_cast<time_t>(i) * 7919;
        struct tm tm;
        gmtime_r(&t, &tm);
        std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
        out.emplace_back(buf);
    }
    return out;
}

}  // namespace

int main() {
    const auto titles = makeTitles(5000);
    auto start = Clock::now();
    std::size_t converted = 0;
    for (const auto& t : titles) converted += yw::convertStandChapterTitle(t).has_value();
    const double titleTime = secondsSince(start);
    std::printf("chapter titles: %zu of %zu converted in %.3f s (%.1f us per title)\n", converted, titles.size(),
                titleTime, titleTime * 1e6 / static_cast<double>(titles.size()));

    const auto dates = makeDates(10000);
    start = Clock::now();
    std::size_t parsed = 0;
    for (const auto& d : dates) parsed += yw::YWdateFromRFC822String(d).has_value();
    const double kitTime = secondsSince(start);

    start = Clock::now();
    std::size_t baseline = 0;
    long long checksum = 0;
    for (const auto& d : dates) {
        struct tm tm;
        std::memset(&tm, 0, sizeof tm);
        if (strptime(d.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm)) {
            ++baseline;
            checksum += timegm(&tm);
        }
    }
    const double plainTime = secondsSince(start);
    std::printf("RFC 822 dates: kit %zu parsed in %.3f s, strptime %zu parsed in %.3f s (checksum %lld)\n", parsed,
                kitTime, baseline, plainTime, checksum);
    std::printf("ratio kit / strptime: %.1f\n", plainTime > 0 ? kitTime / plainTime : 0.0);
    return 0;
}
