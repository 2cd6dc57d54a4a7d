// ctest-labels: unit
#include "app/settings/screens/BSSettingData.h"

#include <gtest/gtest.h>

#include "foundation/notification/NotificationCenter.h"

namespace lunvex::test {

using settings::BSSettingData;

TEST(BSSettingDataTest, SetBoolOnlyReplacesANumber) {
    auto text = BSSettingData::SettingName("t", "on", {}, "switch");
    text->set_bool(true);
    EXPECT_EQ(text->get(), pf::Value("on"));
    EXPECT_FALSE(text->get_bool());

    auto none = BSSettingData::SettingName("t", {}, {}, "switch");
    none->set_bool(true);
    EXPECT_TRUE(none->get().isNull());
    EXPECT_FALSE(none->get_bool());

    auto sw = BSSettingData::SettingSwitch("s", false, {});
    sw->set_bool(true);
    EXPECT_TRUE(sw->get_bool());
}

TEST(BSSettingDataTest, ValueAccessorsReadWrongKindsAsNothing) {
    auto opt = BSSettingData::SettingOption("o", 5, pf::Array{"a", "b", "c"}, {});
    EXPECT_EQ(opt->get_integer(), 5);
    EXPECT_FALSE(opt->optionValue());
    opt->set_object(1);
    ASSERT_TRUE(opt->optionValue());
    EXPECT_EQ(*opt->optionValue(), pf::Value("b"));
    opt->set_string("1");
    EXPECT_FALSE(opt->optionValue());
    EXPECT_EQ(opt->get_integer(), -1);
    EXPECT_EQ(opt->get_ableString(), "1");
    opt->set_object(7);
    EXPECT_FALSE(opt->get_string());
    EXPECT_EQ(opt->get_ableString(), "7");
}

TEST(BSSettingDataTest, NilNameRecordsNameAndChangesNotifyOnce) {
    pf::Dictionary dict{{"type", "text"}};
    auto row = std::make_shared<BSSettingData>(dict);
    EXPECT_EQ(row->name(), "");
    auto fromFactory = BSSettingData::SettingDetail("", {});
    EXPECT_EQ(fromFactory->changedSelectorStr(), "name");

    int heard = 0;
    row->addObserver("changedSelectorStr", [&](pf::Object&, const pf::KeyChange&) { ++heard; });
    row->setUiState(3);
    row->setUiState(3);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(row->changedSelectorStr(), "uiState");
    row->setChangedSelectorStr("x");
    row->setChangedSelectorStr("x");
    EXPECT_EQ(heard, 3);

    long commands = 0;
    row->dataCommonToCellBlock = [&](BSSettingData&, long cmd) { commands += cmd; };
    row->setName("title");
    row->setName("title");
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(row->changedSelectorStr(), "name");
}

TEST(BSSettingDataTest, Descriptions) {
    auto row = BSSettingData::SettingName("d", {}, {}, "desc");
    EXPECT_FALSE(row->getDesc_string());
    row->setGetDesc_string(std::nullopt);
    EXPECT_EQ(row->getDesc_string(), "");
    row->setGetDesc1_string("second");
    EXPECT_EQ(row->getDesc().size(), 1u);
    EXPECT_FALSE(row->getDesc1_string());

    auto two = BSSettingData::SettingSwitch("s", true, pf::Array{pf::Value(), "b"}, {});
    EXPECT_FALSE(two->getDesc_string()) << "a null entry counts as none";
    two->setGetDesc1_string("c");
    EXPECT_EQ(two->getDesc1_string(), "c");
}

TEST(BSSettingDataTest, FactoriesAndSubTypes) {
    auto icon = BSSettingData::SettingIcon("icon-name", "Title");
    EXPECT_EQ(icon->name(), "Title");
    EXPECT_EQ(icon->get(), pf::Value("icon-name"));
    EXPECT_TRUE(icon->isIconText());
    EXPECT_TRUE(icon->isSubTypeTextAlignmentValue_Left());

    auto del = BSSettingData::SettingName("x", {}, {}, "detail", "del");
    EXPECT_FALSE(del->isSubTypeCopy());
    del->canCopy = true;
    EXPECT_TRUE(del->isSubTypeCopy());
    EXPECT_TRUE(del->isSubTypeDel());

    // A sub-type value without a sub-type is dropped.
    auto lone = BSSettingData::SettingName("x", {}, {}, "detail", std::nullopt, "right");
    EXPECT_EQ(lone->subTypeValue, "");

    auto secure = BSSettingData::SettingEdit("p", "v", true, {});
    EXPECT_EQ(secure->userInfo.get("password"), pf::Value(1));
    EXPECT_TRUE(secure->isEdit());

    auto configured = BSSettingData::SettingName("x", {}, {}, "text", {}, {}, {}, {},
                                                 [](pf::Dictionary& d) { d.set("userInfo", pf::Dictionary{{"edit", true}}); });
    EXPECT_TRUE(configured->canEdit());
}

TEST(BSSettingDataTest, NotificationsObservedOnceAndRemovedOnRelease) {
    auto& center = pf::NotificationCenter::defaultCenter();
    std::size_t before = center.observerCount();
    bool released = false;
    {
        auto row = BSSettingData::SettingTextValue("t");
        row->deallocBlock = [&](BSSettingData&) { released = true; };
        row->addNotification({{"settings-test-note", nullptr, {}}, {"settings-test-note", nullptr, {}}});
        EXPECT_EQ(row->notes().size(), 1u);
        EXPECT_EQ(center.observerCount(), before + 1);
    }
    EXPECT_TRUE(released);
    EXPECT_EQ(center.observerCount(), before);
}

}  // namespace lunvex::test
