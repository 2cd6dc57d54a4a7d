// ctest-labels: unit
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/group/QXGroupData.h"
#include "app/group/QXGroupFile.h"
#include "TestSupport.h"

namespace lunvex::group {
namespace {

constexpr const char* kDataChildHome = "LUNVEX_GROUP_DATA_CHILD_HOME";
constexpr int kWrites = 200;

class QXGroupDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = test::makeTempDir("gdata");
        setenv("LUNVEX_HOME", home_.c_str(), 1);
    }
    void TearDown() override { setenv("LUNVEX_HOME", test::homeDir().c_str(), 1); }
    std::filesystem::path home_;
    QXGroupData data{kQXGroupIdentifier};
};

TEST_F(QXGroupDataTest, KeysFollowTheWidgetScheme) {
    data.setWidget(std::string("today"), pf::Value(1), std::string("a"));
    data.setToWidget(std::string("today"), pf::Value(2), std::string("a"));
    data.setToAppValue(pf::Value(3), std::string("a"), std::string("today"));
    EXPECT_EQ(data.WDT_ObjectForKey(std::string("today:widget:a")).integerValue(), 1);
    EXPECT_EQ(data.WDT_ObjectForKey(std::string("today:towidget:a")).integerValue(), 2);
    EXPECT_EQ(data.WDT_ObjectForKey(std::string("today:toapp:a")).integerValue(), 3);
    EXPECT_EQ(data.getValueToAppFrom(std::string("today"), std::string("a")).integerValue(), 3);
    // A missing widget or key writes nothing and reads null.
    data.setWidget(std::nullopt, pf::Value(9), std::string("a"));
    EXPECT_TRUE(data.getWidgetValue(std::string("today"), std::nullopt).isNull());
    EXPECT_FALSE(data.WDT_SetObject(pf::Value(1), std::nullopt));
    EXPECT_TRUE(std::filesystem::exists(home_ / "group" / "group.app.lunvex.appextension.plist"));
    // A value of the wrong kind reads as absent for the typed readers.
    data.setWidget(std::string(kQXSubscribeActionWidget), pf::Value("no"), std::string("urlAssociation"));
    EXPECT_TRUE(data.getWidgeBoolValue(std::string(kQXSubscribeActionWidget), std::string("urlAssociation"), true));
}

TEST_F(QXGroupDataTest, FlagsReadTheirDefaultsWhenAbsent) {
    EXPECT_TRUE(data.showImageInTodayWidget());
    data.setShowImageInTodayWidget(false);
    EXPECT_FALSE(data.showImageInTodayWidget());
    EXPECT_TRUE(data.getWidgeBoolValue(std::string(kQXSubscribeActionWidget), std::string("urlAssociation"), true));

    EXPECT_FALSE(data.todayWidgetUpdateIsActive());
    data.todayWidgetUpdateActiveFlag();
    pf::Value first = data.getValueToAppFrom(std::string("today"), std::string("TW_ACTIVE_INFO"));
    data.todayWidgetUpdateActiveFlag();
    EXPECT_EQ(data.getValueToAppFrom(std::string("today"), std::string("TW_ACTIVE_INFO")), first);
    EXPECT_TRUE(data.todayWidgetUpdateIsActive());
    EXPECT_EQ(first["value"].asString(), "1");
}

TEST_F(QXGroupDataTest, RowsAppendCountAndRemove) {
    data.addToTodayWidgetRows({}, nullptr);
    EXPECT_TRUE(data.getTodayWidgetRows().isNull());
    EXPECT_TRUE(data.todayRowsUpdateDate().isNull());

    data.updateToTodayWidgetRows(pf::Dictionary{{"title", pf::Value("Recent")}, {"list", pf::Value("oops")}});
    EXPECT_EQ(data.getTodayWidgetRowsCount(), 0u);
    EXPECT_TRUE(data.todayRowsUpdateDate().isReal());

    auto row = [](const char* id) { return pf::Value(pf::Dictionary{{"value", pf::Value(id)}, {"action", pf::Value("see")}}); };
    data.addToTodayWidgetRows({row("1"), row("2")}, [](const pf::Array& list) { return pf::Value(std::to_string(list.size())); });
    data.addToTodayWidgetRows({row("3")}, nullptr);
    EXPECT_EQ(data.getTodayWidgetRowsCount(), 3u);
    EXPECT_EQ(data.getTodayWidgetRows()["title"].asString(), "Recent");
    EXPECT_EQ(data.getTodayWidgetRows()["hash"].asString(), "2");

    pf::Value stamp = data.todayRowsUpdateDate();
    data.removeToTodayWidgetRows("2");
    EXPECT_EQ(data.getTodayWidgetRowsCount(), 2u);
    EXPECT_EQ(data.todayRowsUpdateDate(), stamp);
}

TEST_F(QXGroupDataTest, WidgetLinks) {
    auto url = data.getTodayWTAppURL(std::string("tops"), std::string("add"), std::string("i_1"));
    ASSERT_TRUE(url);
    EXPECT_EQ(*url, "readerlunvexwta://widget/today?model=tops&action=add&value=i_1");
    EXPECT_EQ(*data.getTodayWTAppURL(std::string("tops"), std::string("add"), std::nullopt),
              "readerlunvexwta://widget/today?model=tops&action=add&value=");
    EXPECT_FALSE(data.getWTAppURL(std::nullopt, std::string("m"), std::string("a"), std::string("v")));
    EXPECT_FALSE(data.getTodayWTAppURL(std::string("a b"), std::string("add"), std::string("x")));
}

TEST_F(QXGroupDataTest, ResourcesAreListedOnceAndRemovedWithTheirIndex) {
    data.setTodayWidgetTopsModelKey(std::string("k"), QXGroupResource(pf::Value("one")));
    data.setTodayWidgetTopsModelKey(std::string("k"), QXGroupResource(pf::Value("two")));
    pf::Value index = data.getValueToWidget(std::string("today"), std::string(":resoucemodel:tops"));
    ASSERT_TRUE(index.isArray());
    EXPECT_EQ(index.count(), 1u);
    EXPECT_EQ(index[0].asString(), ":resoucemodel:tops:k");
    auto got = data.getToTodayWidgetResourceModelKey(std::string("k"));
    ASSERT_TRUE(got);
    EXPECT_EQ(std::get<pf::Value>(*got).asString(), "two");
    EXPECT_TRUE(data.WDT_ObjectForKey(std::string("today:towidget::resoucemodel:tops:k")).isString());

    pf::graphics::Image dot(1, 1, {255, 0, 0, 255});
    data.setTodayWidgetTopsModelKey(std::string("img"), QXGroupResource(dot));
    auto image = data.getToTodayWidgetResourceModelKey(std::string("img"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(std::holds_alternative<pf::graphics::Image>(*image));

    data.setTodayWidgetTopsModelKey(std::string("k"), std::nullopt);
    EXPECT_EQ(data.getValueToWidget(std::string("today"), std::string(":resoucemodel:tops")).count(), 1u);
    EXPECT_FALSE(data.getToTodayWidgetResourceModelKey(std::string("k")));
    data.removeToTodayWidgetTopsResource();
    EXPECT_TRUE(data.getValueToWidget(std::string("today"), std::string(":resoucemodel:tops")).isNull());
    EXPECT_FALSE(data.getToTodayWidgetResourceModelKey(std::string("img")));
}

void writeKeys(QXGroupData& d, const std::string& side) {
    for (int i = 0; i < kWrites; ++i) d.setToAppValue(pf::Value(i), side + std::to_string(i), std::string("today"));
}

TEST(QXGroupDataChild, WritesItsOwnKeys) {
    const char* home = std::getenv(kDataChildHome);
    if (!home) GTEST_SKIP() << "started by QXGroupDataAcrossProcesses only";
    setenv("LUNVEX_HOME", home, 1);
    QXGroupData d(kQXGroupIdentifier);
    writeKeys(d, "child");
}

TEST(QXGroupDataAcrossProcesses, NeitherSideLosesTheOthersKeys) {
    auto home = test::makeTempDir("gshared");
    setenv("LUNVEX_HOME", home.c_str(), 1);
    QXGroupData d(kQXGroupIdentifier);
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::string log = (home / "child.log").string();
    std::string command = std::string(kDataChildHome) + "='" + home.string() + "' '" + self +
                          "' --gtest_filter=QXGroupDataChild.* > '" + log + "' 2>&1";
    int rc = -1;
    std::thread child([&] { rc = std::system(command.c_str()); });
    writeKeys(d, "parent");
    child.join();
    ASSERT_EQ(rc, 0);
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(d.getValueToAppFrom(std::string("today"), "parent" + std::to_string(i)).integerValue(), i);
        EXPECT_EQ(d.getValueToAppFrom(std::string("today"), "child" + std::to_string(i)).integerValue(), i);
    }
    setenv("LUNVEX_HOME", test::homeDir().c_str(), 1);
}

}  // namespace
}  // namespace lunvex::group
