// ctest-labels: unit
#include "SettingsTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/Network/QXHttpUserAgent.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::test {

using SettingsBrowser = SettingsTest;

namespace {
struct AgentNotes {
    AgentNotes() {
        token = pf::NotificationCenter::defaultCenter().addObserver(
            kQXSettingsWebUserAgentChanged, nullptr, nullptr, [this](const pf::Notification& n) {
                ++posted;
                lastInfo = n.userInfo;
            });
    }
    ~AgentNotes() { pf::NotificationCenter::defaultCenter().removeObserver(token); }
    int posted = 0;
    pf::Dictionary lastInfo;
    pf::NotificationCenter::Token token;
};

UserAgentRegistry registry(bool withPhones) {
    UserAgentRegistry r;
    r.appWebKitModalUseragent = "SYS " + SettingsEnvironment::productToken();
    if (withPhones) {
        r.iPhone = "PHONE " + SettingsEnvironment::productToken();
        r.iPad = "PAD " + SettingsEnvironment::productToken() + " tail";
    }
    r.pc = "DESK " + SettingsEnvironment::productToken();
    r.android = "DROID";
    return r;
}
}  // namespace

TEST_F(SettingsBrowser, AgentListAndSelection) {
    SettingsEnvironment::setUserAgentProvider([] { return registry(true); });
    auto s = Settings::set();
    ASSERT_EQ(s->webAgentList().size(), 5u);
    EXPECT_EQ(s->agentStringAtIndex(0), "SYS " + SettingsEnvironment::productToken());
    EXPECT_EQ(s->agentStringAtIndex(3), "DROID");
    EXPECT_EQ(s->iPhoneUseragent(), "PAD");
    EXPECT_EQ(s->pcUseragent(), "DESK");
    EXPECT_FALSE(s->agentInfoAtIndex(5));

    AgentNotes notes;
    s->setAgentSelectedIndex(9);
    s->setAgentSelectedIndex(0);
    EXPECT_EQ(notes.posted, 0);
    EXPECT_TRUE(s->setUAToPC());
    EXPECT_EQ(notes.posted, 1);
    EXPECT_EQ(notes.lastInfo.get("value").asString(), "DESK " + SettingsEnvironment::productToken());
    EXPECT_FALSE(s->setUAToPC());
    EXPECT_EQ(decodeFile()->valueForKey("agentSelectedIndex").integerValue(), 2);

    std::vector<std::pair<bool, bool>> calls;
    s->autoUASwitch([&](bool changed, bool toPC) { calls.emplace_back(changed, toPC); });
    s->autoUASwitch(nullptr);
    s->autoUASwitch([&](bool changed, bool toPC) { calls.emplace_back(changed, toPC); });
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(true, false));
    EXPECT_EQ(calls[1], std::make_pair(true, false));
    EXPECT_TRUE(s->isSystemUA());
}

TEST_F(SettingsBrowser, LoadUserAgentPostsOnlyOnChange) {
    SettingsEnvironment::setUserAgentProvider([] { return registry(true); });
    auto s = Settings::set();
    s->webAgentList();
    AgentNotes notes;
    s->loadUserAgent();
    EXPECT_EQ(notes.posted, 0);
    SettingsEnvironment::setUserAgentProvider([] { return registry(false); });
    s->loadUserAgent();
    EXPECT_EQ(notes.posted, 1);
    EXPECT_EQ(s->webAgentList().size(), 3u);
}

TEST_F(SettingsBrowser, StoredAgentIndexBeyondTheListIsRepaired) {
    SettingsEnvironment::setUserAgentProvider([] { return registry(false); });
    writeHandArchive(pf::Dictionary{{"agentSelectedIndex", pf::Value(2)}});
    auto s = Settings::set();
    EXPECT_EQ(s->agentSelectedIndex(), 2);
    SettingsEnvironment::setUserAgentProvider([] {
        UserAgentRegistry r;
        r.pc = "DESK";
        r.android = "DROID";
        r.appWebKitModalUseragent = "SYS";
        return r;
    });
    s->loadUserAgent();
    EXPECT_EQ(s->webAgentList().size(), 3u);
    EXPECT_EQ(s->agentSelectedIndex(), 2);
}

TEST_F(SettingsBrowser, AdAndContentBlockingAreLinked) {
    auto s = Settings::set();
    ASSERT_TRUE(s->webAdBlockEnable());
    ASSERT_TRUE(s->webContentBlockEnable());
    std::vector<std::string> order;
    s->addObserver("webAdBlockEnable", [&](pf::Object&, const pf::KeyChange&) { order.push_back("ad"); });
    s->addObserver("webContentBlockEnable", [&](pf::Object&, const pf::KeyChange&) { order.push_back("content"); });
    s->setWebAdBlockEnable(false);
    EXPECT_FALSE(s->webContentBlockEnable());
    EXPECT_EQ(order, (std::vector<std::string>{"content", "ad"}));
    auto disk = decodeFile();
    EXPECT_FALSE(disk->webAdBlockEnable());
    EXPECT_FALSE(disk->webContentBlockEnable());

    s->setWebContentBlockEnable(true);
    EXPECT_TRUE(s->webAdBlockEnable());
    EXPECT_TRUE(s->webContentBlockEnable());
    s->setWebContentBlockEnableNb(pf::Value(false));
    EXPECT_FALSE(s->webContentBlockEnable());
    EXPECT_TRUE(s->webAdBlockEnable());
}

TEST_F(SettingsBrowser, PagesAndSlider) {
    auto s = Settings::set();
    auto defaults = pf::UserDefaults::standard();
    defaults->setInteger(1, "af_netstatus");
    s->setWebLoadImage(true);
    EXPECT_FALSE(s->shouldDowloadImage());
    defaults->setInteger(2, "af_netstatus");
    EXPECT_TRUE(s->shouldDowloadImage());
    defaults->removeObjectForKey("af_netstatus");

    s->setWebSliderLeft(0);
    EXPECT_EQ(s->webSliderLeft(), 0);
    s->setWebSliderLeft(4);
    s->setWebSliderLeft(-1);
    EXPECT_EQ(s->webSliderLeft(), 0);
    EXPECT_NE(s->sliderNameFor(0), s->sliderNameFor(1));
    EXPECT_EQ(s->sliderNameFor(2), s->sliderNameFor(7));

    std::string folder = Settings::OfflineWebpageFolderPath();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::filesystem::path(folder).filename(), "OfflineWebpage");
}

TEST_F(SettingsBrowser, AgentListComesFromTheKitsRegistry) {
    auto s = Settings::set();
    auto agents = yw::QXHttpUserAgent::shareAppUserAgent();
    const std::string token = SettingsEnvironment::productToken();
    EXPECT_EQ(token, yw::QXHttpUserAgent::webkit_dravon_useragent_suffix());
    EXPECT_EQ(s->agentStringAtIndex(0), agents->appWebKitModalUseragent());
    std::string pc, android;
    for (const auto& entry : s->webAgentList()) {
        const auto& d = entry.asDictionary();
        std::string value = d.get("value").asString();
        EXPECT_EQ(value.find("Lunvex/1.0"), std::string::npos) << value;
        EXPECT_FALSE(value.empty());
        if (d.get("name").asString() == yw::localized("电脑")) pc = value;
        if (d.get("name").asString() == "Android") android = value;
    }
    EXPECT_EQ(pc, agents->appWebKitModalPCUseragent());
    EXPECT_EQ(android, agents->appWebKitModalAndroidUseragent());
    // The forms site pages ask for carry no product token.
    EXPECT_EQ(s->pcUseragent(), yw::QXHttpUserAgent::filterUserAgentSuffix(agents->appWebKitModalPCUseragent()));
    EXPECT_FALSE(yw::QXHttpUserAgent::containsDravonUserAgent(s->pcUseragent()));
    EXPECT_TRUE(yw::QXHttpUserAgent::containsDravonUserAgent(pc));
}

}  // namespace lunvex::test
