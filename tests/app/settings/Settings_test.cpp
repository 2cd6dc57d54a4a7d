// ctest-labels: unit
#include <future>
#include <random>

#include "SettingsTestSupport.h"
#include "foundation/log/Log.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::test {

using SettingsStore = SettingsTest;

TEST_F(SettingsStore, FirstStartWritesTheDefaults) {
    ASSERT_FALSE(std::filesystem::exists(settingsPath()));
    auto s = Settings::set();
    ASSERT_TRUE(s);
    EXPECT_EQ(s, Settings::set());
    ASSERT_TRUE(std::filesystem::exists(settingsPath()));

    auto onDisk = decodeFile();
    ASSERT_TRUE(onDisk) << "the defaults file must decode";
    for (auto* obj : {s.get(), onDisk.get()}) {
        EXPECT_EQ(obj->autoFetchFeeds(), 2);
        EXPECT_TRUE(obj->autoAddToHome());
        EXPECT_TRUE(obj->webAdBlockEnable());
        EXPECT_TRUE(obj->autoFillWebInput());
        EXPECT_EQ(obj->defaultRssUseTTL(), 24);
        EXPECT_EQ(obj->rssWebContentFontSize(), 17);
        EXPECT_EQ(obj->webContentFontSize(), 2);
        EXPECT_EQ(obj->webSliderLeft(), 1);
        EXPECT_EQ(obj->fontOption(), 2);
        EXPECT_EQ(obj->themeID(), 0u);
        EXPECT_TRUE(obj->autoSystemTheme());
        EXPECT_EQ(obj->agentSelectedIndex(), 0);
        EXPECT_TRUE(obj->oLSAllowsCellularAccess());
        EXPECT_EQ(obj->oLSConcurrencyNumber(), 1);
        EXPECT_TRUE(obj->isDonwloadOnlyWiFi() == false);
    }
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(SettingsStore, UndecodableArchiveIsKeptAsideAndReplacedByDefaults) {
    std::mt19937 rng(7);
    std::string junk(2048, '\0');
    for (auto& ch : junk) ch = static_cast<char>(rng());
    // Bytes that look like a property list at first but are not an archive, and plain noise.
    for (const std::string& bytes : {junk, std::string("bplist00") + junk}) {
        SetUp();
        writeBytes(settingsPath(), bytes);
        std::vector<std::string> lines;
        auto sink = pf::log::addSink([&](const std::string& m) { lines.push_back(m); });
        auto s = Settings::set();
        pf::log::removeSink(sink);

        EXPECT_EQ(s->autoFetchFeeds(), 2);
        EXPECT_TRUE(s->autoAddToHome());
        auto aside = keptAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), bytes) << "the unreadable archive is kept as it was";
        EXPECT_TRUE(decodeFile()) << "a readable file of defaults replaced it";
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NE(lines.back().find(aside[0].filename().string()), std::string::npos);
    }
}

TEST_F(SettingsStore, ArchiveOfAnotherClassIsKeptAside) {
    pf::Data bytes = pf::KeyedArchiver::archivedData(pf::Value(pf::Array{pf::Value(1), pf::Value("x")}));
    writeBytes(settingsPath(), bytes.toString());
    auto s = Settings::set();
    EXPECT_EQ(s->autoFetchFeeds(), 2);
    EXPECT_EQ(keptAside().size(), 1u);
}

// One archive from an older version, read by every rule of the catalogue.
TEST_F(SettingsStore, ReadRules) {
    writeHandArchive(pf::Dictionary{
        {"autoSystemTheme", pf::Value(false)},
        {"themeID", pf::Value(4)},
        {"agentSelectedIndex", pf::Value(3)},
        {"rssWebContentFontSize", pf::Value(9)},
        {"webContentFontSize", pf::Value(8)},
        {"cacheModal", pf::Value(2)},
        {"_search_models_sift_access", pf::Value(true)},
        {"lineColorSet", pf::Value(3)},
        {"offlineStyles", pf::Value(pf::Dictionary{{"ols_ccn", pf::Value(3)}})},
        {"listNoImage", pf::Value(true)},
        {"bdttsSpeed", pf::Value(9)},
        {"autoCleanArticleOptionLastDate", pf::Value(pf::Date{1700000000.0})},
        {"lastUpdateRssSourceDate", pf::Value(1700000001.5)},
    });
    auto s = Settings::set();

    struct Case {
        const char* key;
        pf::Value expected;
        const char* why;
    };
    const Case cases[] = {
        {"webAdBlockEnable", pf::Value(false), "always: missing gives NO"},
        {"webContentBlockEnable", pf::Value(false), "always"},
        {"articleImageAutoExpand", pf::Value(false), "always"},
        {"autoFillWebInput", pf::Value(false), "always"},
        {"showAnimationImageInList", pf::Value(false), "always"},
        {"autoAddToHome", pf::Value(true), "present: missing keeps YES"},
        {"autoFetchFeeds", pf::Value(2), "present"},
        {"defaultRssUseTTL", pf::Value(24), "present"},
        {"webSliderLeft", pf::Value(1), "present"},
        {"kBackgroundFetchNoti", pf::Value(true), "present"},
        {"themeID", pf::Value(0), "ids above 2 are not restored"},
        {"themeMode", pf::Value(0), "follows themeID"},
        {"agentSelectedIndex", pf::Value(0), "only 0 to 2 are restored"},
        {"rssWebContentFontSize", pf::Value(17), "9 or less gives 17"},
        {"webContentFontSize", pf::Value(2), "outside 0 to 7 gives 2"},
        {"cacheModel", pf::Value(2), "key cacheModal"},
        {"search_models_sift_access", pf::Value(true), "key _search_models_sift_access"},
        {"lineColorSet", pf::Value(3), "present"},
        {"listNoImage", pf::Value(true), "stored value"},
        {"bdttsSpeed", pf::Value(9), "stored value"},
        {"oLSAllowsCellularAccess", pf::Value(true), "entry missing: default"},
        {"oLSConcurrencyNumber", pf::Value(3), "entry stored"},
        {"donwloadOnlyWiFi", pf::Value(), "always: missing gives nil"},
        {"lastUpdateRssSourceDate", pf::Value(1700000001.5), "number as stored"},
        {"autoCleanArticleOptionLastDate", pf::Value(pf::Date{1700000000.0}), "date as stored"},
    };
    for (const auto& c : cases) {
        pf::Value got = s->valueForKey(c.key);
        EXPECT_TRUE(got == c.expected && got.isNull() == c.expected.isNull())
            << c.key << " (" << c.why << "): got " << got.description();
    }
    EXPECT_FALSE(s->isDonwloadOnlyWiFi());
    EXPECT_EQ(s->lastLightThemeID(), 0u);
}

TEST_F(SettingsStore, MemoryOnlyOptionsAreNotArchived) {
    auto s = Settings::set();
    s->setShowLog(true);
    s->setAutoLoadChapter(true);
    s->setListNoDesc(true);  // a saving change writes the whole object
    Settings::resetSharedInstanceForTesting();
    auto again = Settings::set();
    EXPECT_TRUE(again->listNoDesc());
    EXPECT_FALSE(again->showLog());
    EXPECT_FALSE(again->autoLoadChapter());
}

TEST_F(SettingsStore, PlainSettersReachTheDiskWithTheNextSave) {
    auto s = Settings::set();
    auto before = stamp(settingsPath());
    s->setAdblockCount(5);
    s->setHistoryEntry(2);
    EXPECT_EQ(stamp(settingsPath()), before);
    EXPECT_EQ(decodeFile()->adblockCount(), 0);
    s->setListNoImage(true);
    auto disk = decodeFile();
    EXPECT_EQ(disk->adblockCount(), 5);
    EXPECT_EQ(disk->historyEntry(), 2);
    EXPECT_EQ(s->blockCount(), 5);
}

TEST_F(SettingsStore, NewValueNotifiesOnceAfterItIsReadableAndOnDisk) {
    auto s = Settings::set();
    struct Seen {
        int calls = 0;
        std::int64_t inMemory = -1, onDisk = -1;
    };
    Seen fetch, ttl;
    s->addObserver("autoFetchFeeds", [&](pf::Object&, const pf::KeyChange& ch) {
        ++fetch.calls;
        fetch.inMemory = Settings::set()->autoFetchFeeds();
        fetch.onDisk = decodeFile()->autoFetchFeeds();
        EXPECT_EQ(ch.oldValue.integerValue(), 2);
        EXPECT_EQ(ch.newValue.integerValue(), 5);
    });
    s->addObserver("defaultRssUseTTL", [&](pf::Object&, const pf::KeyChange&) {
        ++ttl.calls;
        ttl.inMemory = Settings::set()->defaultRssUseTTL();
        ttl.onDisk = decodeFile()->defaultRssUseTTL();
    });

    s->setAutoFetchFeeds(5);
    EXPECT_EQ(fetch.calls, 1);
    EXPECT_EQ(fetch.inMemory, 5);
    EXPECT_EQ(fetch.onDisk, 5);
    s->setAutoFetchFeeds(5);  // manual key: only real changes are heard
    EXPECT_EQ(fetch.calls, 1);

    s->setDefaultRssUseTTL(12);
    EXPECT_EQ(ttl.calls, 1);
    EXPECT_EQ(ttl.inMemory, 12);
    EXPECT_EQ(ttl.onDisk, 12);
    s->setDefaultRssUseTTL(12);  // automatic key: every call is heard
    EXPECT_EQ(ttl.calls, 2);
}

TEST_F(SettingsStore, SameValueWritesNothing) {
    auto s = Settings::set();
    s->setListNoImage(true);
    auto before = stamp(settingsPath());
    ASSERT_NE(before.inode, 0u);
    s->setListNoImage(true);
    s->setAutoFetchFeeds(s->autoFetchFeeds());
    s->setBdttsPerson(false);
    s->setOLSAllowsCellularAccess(true);  // equal to the default of a missing entry
    s->setWebSliderLeft(4);               // refused values change nothing either
    s->setWebSliderLeft(-1);
    s->setFontOption(7);
    s->setOLSConcurrencyNumber(4);
    s->setOLSConcurrencyNumber(0);
    s->setAgentSelectedIndex(99);
    s->setDonwloadOnlyWiFi(pf::Value(0));
    s->updateTheme(0);
    EXPECT_EQ(stamp(settingsPath()), before);
    EXPECT_EQ(s->webSliderLeft(), 1);
    EXPECT_EQ(s->fontOption(), 2);
    EXPECT_EQ(s->oLSConcurrencyNumber(), 1);
    EXPECT_EQ(s->setChangedCount(), 0);
}

TEST_F(SettingsStore, ObserversRunAfterTheLockIsReleased) {
    auto s = Settings::set();
    bool otherThreadGotThrough = false;
    s->addObserver("listNoDesc", [&](pf::Object&, const pf::KeyChange&) {
        // Another thread must be able to change a setting while we are called.
        auto f = std::async(std::launch::async, [] { Settings::set()->setListNoSubDesc(true); });
        otherThreadGotThrough = f.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    });
    s->setListNoDesc(true);
    EXPECT_TRUE(otherThreadGotThrough);
    EXPECT_TRUE(decodeFile()->listNoSubDesc());
}

TEST_F(SettingsStore, MirroredFlagsFollowUserDefaults) {
    auto defaults = pf::UserDefaults::standard();
    defaults->setBool(false, "kBackgroundFetchNoti");
    defaults->removeObjectForKey("kBackgroundFetchNotiBadge");
    auto s = Settings::set();  // start-up mirrors both (YES by default)
    EXPECT_TRUE(Settings::getkBackgroundFetchNoti_UserDefaults());
    EXPECT_TRUE(Settings::getkBackgroundFetchNotiBadge_UserDefaults());
    s->setKBackgroundFetchNoti(false);
    EXPECT_FALSE(Settings::getkBackgroundFetchNoti_UserDefaults());
    EXPECT_FALSE(decodeFile()->kBackgroundFetchNoti());
}

TEST_F(SettingsStore, DerivedValues) {
    auto s = Settings::set();
    struct Fetch {
        std::int64_t index;
        double check, refresh;
    };
    for (Fetch f : {Fetch{0, 0, 0}, Fetch{2, 60, 300}, Fetch{8, 900, 86400}, Fetch{9, 3600, 604800},
                    Fetch{10, 3600, 604800}, Fetch{-1, 3600, 604800}}) {
        s->setAutoFetchFeeds(f.index);
        EXPECT_EQ(s->autoFetchFeedsCheckTime(), f.check) << f.index;
        EXPECT_EQ(s->autoFetchFeedsTime(), f.refresh) << f.index;
    }
    EXPECT_EQ(Settings::autoFetchFeedDescs().size(), 10u);

    s->setModels_sift_access(true);
    s->setModels_sift_liked(false);
    EXPECT_EQ(s->getModelsFilters(), 5);
    EXPECT_EQ(s->getAggModelsFilters(), 105);
    s->setSearch_models_sift_access(true);
    s->setSearch_models_sift_subscribe(true);
    EXPECT_EQ(s->getSearchModelsFilters(), 104);

    s->setLineColorSet(9);
    EXPECT_EQ(s->lineColorSet(), 3);
    s->setLineColorSet(-2);
    EXPECT_EQ(s->lineColorSet(), 0);

    s->setAutoRead(3);
    EXPECT_EQ(s->autoReadTimer(), 10);
    s->setAutoRead(7);
    EXPECT_EQ(s->autoReadTimer(), 4);
    s->setRelaxOption(2);
    EXPECT_EQ(s->relaxSeconds(), 3600);
}

TEST_F(SettingsStore, OfflineConcurrencyNumber) {
    auto s = Settings::set();
    int heard = 0;
    s->addObserver("oLSConcurrencyNumber", [&](pf::Object&, const pf::KeyChange&) { ++heard; });
    s->setOLSConcurrencyNumber(4);
    s->setOLSConcurrencyNumber(0);
    EXPECT_EQ(heard, 0);
    s->setOLSConcurrencyNumber(3);
    s->setOLSConcurrencyNumber(3);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(decodeFile()->offlineStyles().get("ols_ccn").integerValue(), 3);
}

TEST_F(SettingsStore, UserDefaultsValues) {
    auto s = Settings::set();
    auto defaults = pf::UserDefaults::standard();
    defaults->setInteger(7, "splitPreferredDisplayMode");
    EXPECT_EQ(s->splitPreferredDisplayMode(), 2);
    s->setSplitPreferredDisplayMode(1);
    EXPECT_EQ(s->splitPreferredDisplayMode(), 1);
    s->setSplitPreferredDisplayMode(9);
    EXPECT_EQ(s->splitPreferredDisplayMode(), 1);

    defaults->removeObjectForKey("_promptOfflineExtract_");
    EXPECT_TRUE(s->isPromptOfflineExtract());
    EXPECT_EQ(defaults->integerForKey("_promptOfflineExtract_"), 3);
    for (int i = 0; i < 3; ++i) s->promptOfflineExtract();
    EXPECT_FALSE(s->isPromptOfflineExtract());

    EXPECT_FALSE(s->revertOrderForSite(std::nullopt));
    s->setRevertOrderForSite(std::string("site.example"), true);
    EXPECT_TRUE(s->revertOrderForSite(std::string("site.example")));
}

}  // namespace lunvex::test
