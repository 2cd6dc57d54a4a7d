// ctest-labels: unit concurrency
#include <atomic>
#include <thread>

#include "SettingsTestSupport.h"

namespace lunvex::test {

using SettingsAtomicSave = SettingsTest;

// A reader that re-reads the file in a loop never sees a torn archive.
TEST_F(SettingsAtomicSave, EveryChangeReachesTheDiskWhole) {
    auto s = Settings::set();
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0}, torn{0};
    std::atomic<std::int64_t> lastSeen{-1};
    std::thread reader([&] {
        while (!stop.load()) {
            auto disk = decodeFile();
            if (!disk) {
                ++torn;
                continue;
            }
            ++reads;
            lastSeen = disk->defaultRssUseTTL();
        }
    });
    for (int i = 1; i <= 100; ++i) {
        s->setDefaultRssUseTTL(100 + i);
        ASSERT_EQ(decodeFile()->defaultRssUseTTL(), 100 + i) << "on disk when the setter returns";
    }
    // Let the reader see at least a few files.
    for (int i = 0; i < 2000 && reads.load() < 5; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(decodeFile()->defaultRssUseTTL(), 200);
    // No temporary files are left behind.
    for (const auto& e : std::filesystem::directory_iterator(Settings::SetMKVPath()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// Setters from several threads: every save is whole and the last values win.
TEST_F(SettingsAtomicSave, ConcurrentSettersSaveWholeArchives) {
    auto s = Settings::set();
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([t, s] {
            for (int i = 0; i < 30; ++i) {
                if (t == 0) s->setBgAutoCleanArticleOption(i);
                if (t == 1) s->setListNoImage(i % 2 == 0);
                if (t == 2) s->setOLSConcurrencyNumber(1 + i % 3);
            }
        });
    for (auto& th : threads) th.join();
    auto disk = decodeFile();
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->bgAutoCleanArticleOption(), 29);
    EXPECT_FALSE(disk->listNoImage());
    EXPECT_EQ(disk->oLSConcurrencyNumber(), 3);
}

}  // namespace lunvex::test
