// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "YWKit/Category/NS_Category/NSDate+QXDisplay.h"
#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"

namespace {

// The shared internet formatter changes its pattern on every use; readers on
// several threads must still each get their own text's instant.
TEST(InternetDateThreads, SharedFormattersFromManyThreads) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 200; ++i) {
                const double base = 1136214245 + t * 86400 + i;
                if (auto d = yw::YWdateFromRFC3339String(yw::ywutcDBDateString(pf::Date{base}).substr(0, 10) + "T00:00:00Z");
                    !d) {
                    ++wrong;
                }
                const std::string text = yw::outRFC822(pf::Date{base});
                auto back = (i % 2) ? yw::YWdateFromRFC822String(text) : yw::YWdateFromInternetDateTimeString(text, 2);
                if (!back || back->secondsSince1970 != base) ++wrong;
                auto db = yw::YWUTCDateFromDBDateString(yw::ywutcDBDateString(pf::Date{base}));
                if (!db || db->secondsSince1970 != base) ++wrong;
                if (yw::ywshowString(pf::Date{base}).size() != 19) ++wrong;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
