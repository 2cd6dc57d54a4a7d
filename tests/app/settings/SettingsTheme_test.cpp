// ctest-labels: unit
#include <future>

#include "SettingsTestSupport.h"
#include "TestSupport.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::test {

using SettingsTheme = SettingsTest;

namespace {
struct ThemeNotes {
    ThemeNotes() {
        token = pf::NotificationCenter::defaultCenter().addObserver(
            kQXSettingThemeDidChangeNotification, nullptr, nullptr, [this](const pf::Notification&) { ++posted; });
    }
    ~ThemeNotes() { pf::NotificationCenter::defaultCenter().removeObserver(token); }
    int posted = 0;
    pf::NotificationCenter::Token token;
};
}  // namespace

TEST_F(SettingsTheme, NightOffReturnsToTheLastLightTheme) {
    auto s = Settings::set();
    struct Step {
        std::uint64_t from, night;
        std::uint64_t expected;
    };
    // 2 → 1 → night off gives 2; 0 → 4 → night off gives 0; 3 → 1 → night off gives 3.
    for (Step st : {Step{2, 1, 2}, Step{0, 4, 0}, Step{3, 1, 3}}) {
        s->updateTheme(st.from);
        ASSERT_EQ(s->themeID(), st.from);
        s->updateTheme(st.night);
        EXPECT_EQ(s->themeMode(), st.night);
        s->setNight(false);
        EXPECT_EQ(s->themeID(), st.expected) << "from " << st.from << " via " << st.night;
        EXPECT_EQ(s->themeMode(), st.expected);
    }
    s->updateTheme(2);
    EXPECT_EQ(decodeFile()->themeID(), 2u);
    EXPECT_EQ(decodeFile()->lastLightThemeID(), 2u);
}

TEST_F(SettingsTheme, SwitchSignalsOnceAndSameIdNothing) {
    auto s = Settings::set();
    ThemeNotes notes;
    int heard = 0;
    std::uint64_t seenMode = 99;
    bool otherThreadGotThrough = false;
    s->addObserver("themeMode", [&](pf::Object&, const pf::KeyChange& ch) {
        ++heard;
        seenMode = ch.newValue.integerValue();
        // The switch holds the lock no longer when observers run.
        auto f = std::async(std::launch::async, [] { Settings::set()->setListNoDesc(true); });
        otherThreadGotThrough = f.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    });
    auto before = stamp(settingsPath());
    s->updateTheme(0);
    EXPECT_EQ(notes.posted, 0);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(stamp(settingsPath()), before);

    s->setNight(true);
    EXPECT_EQ(notes.posted, 1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(seenMode, 1u);
    EXPECT_TRUE(otherThreadGotThrough);
    EXPECT_TRUE(s->night());
    EXPECT_EQ(s->statusBarStyle(), 1);
    EXPECT_EQ(s->keyboardAppearance(), 1);
}

TEST_F(SettingsTheme, GreyBlackIsDarkButNotNight) {
    auto s = Settings::set();
    s->updateTheme(4);
    EXPECT_FALSE(s->night());
    EXPECT_EQ(s->statusBarStyle(), 1);
    EXPECT_EQ(s->preferredStatusBarStyle(), 1);
    EXPECT_EQ(s->qx_uerinterStyle(), 1);
}

TEST_F(SettingsTheme, DayNightToggleFromRiceGreyGoesLight) {
    auto s = Settings::set();
    s->updateTheme(3);
    std::uint64_t announced = 99;
    bool done = false;
    s->autoReThemeBlock([&](std::uint64_t id, const std::string&) { announced = id; }, [&] { done = true; });
    EXPECT_EQ(announced, 0u);
    ASSERT_TRUE(waitFor([&] { return done; }, 10));
    EXPECT_EQ(s->themeID(), 0u);
}

TEST_F(SettingsTheme, DarkSystemMatchesAtLoadWithoutSaving) {
    writeHandArchive(pf::Dictionary{{"themeID", pf::Value(2)}, {"autoSystemTheme", pf::Value(true)}});
    SettingsEnvironment::setInterfaceStyleProvider([] { return std::int64_t{2}; });
    auto before = stamp(settingsPath());
    auto s = Settings::set();
    EXPECT_EQ(s->themeID(), 1u);
    EXPECT_EQ(s->themeMode(), 1u);
    EXPECT_EQ(s->lastLightThemeID(), 2u);
    EXPECT_EQ(stamp(settingsPath()), before);
}

TEST_F(SettingsTheme, LightSystemReturnsDarkThemeToLight) {
    auto s = Settings::set();
    s->setAutoSystemTheme(false);
    s->updateTheme(2);
    s->updateTheme(1);
    s->setAutoSystemTheme(true);  // matches on the main queue
    ASSERT_TRUE(waitFor([&] { return s->themeID() == 0; }, 10));
    EXPECT_EQ(s->themeMode(), 0u) << "theme 0, not the last light theme 2";
}

TEST_F(SettingsTheme, FontsByOption) {
    auto s = Settings::set();
    writeHandArchive(pf::Dictionary{{"fontOption", pf::Value(7)}});
    Settings::resetSharedInstanceForTesting();
    s = Settings::set();
    EXPECT_EQ(s->fontOption(), 7);
    ASSERT_TRUE(s->threadTitleFont());
    EXPECT_EQ(s->threadTitleFont()->pointSize(), 20);
    EXPECT_TRUE(s->threadTitleFont()->symbolicTraits() & pf::kFontBoldTrait);
    EXPECT_EQ(s->readFontSize(), 17);
    s->setFontOption(3);
    EXPECT_EQ(s->readFontSize(), 25);
    EXPECT_EQ(s->commentDateFont()->pointSize(), 15);
}

TEST_F(SettingsTheme, ColourLookups) {
    auto s = Settings::set();
    ThemeLoader::setVariables(pf::Dictionary{{"$read-bg-color", pf::Value("#102030")},
                                             {"$read-bg-color2", pf::Value("ff0000")},
                                             {"$top-bar-tint-color", pf::Value("#00ff0080")}});
    auto c = s->readBackgroundColorOfTheme(9);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->red, 0x10 / 255.0, 1e-9);
    EXPECT_NEAR(c->blue, 0x30 / 255.0, 1e-9);
    ASSERT_TRUE(s->readBackgroundColorOfTheme(2));
    EXPECT_EQ(s->readBackgroundColorOfTheme(2)->red, 1.0);
    EXPECT_FALSE(s->readBackgroundColorOfTheme(1)) << "a missing variable gives no colour";
    ASSERT_TRUE(s->navigationColor());
    EXPECT_NEAR(s->navigationColor()->alpha, 128 / 255.0, 1e-9);
    EXPECT_FALSE(Settings::CASColorForKey(std::nullopt));
    EXPECT_EQ(s->mainFont()->pointSize(), 17) << "no sheet font: the system font of the fallback size";
    s->setLineColorSet(2);
    EXPECT_TRUE(*s->getCurrentLineColor() == pf::Color(64 / 255.0, 160 / 255.0, 230 / 255.0));
    ThemeLoader::setVariables({});
}

}  // namespace lunvex::test
