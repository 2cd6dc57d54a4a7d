// ctest-labels: unit
#include "YWKit/Network/QXHttpUserAgent.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "YWKit/Network/NSString+HttpUserAgent.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/notification/NotificationCenter.h"

using yw::QXHttpUserAgent;

namespace {

const std::string kA = "Mozilla/5.0 (X11; Linux x86_64) Test/1.0";

std::string token(int code) { return QXHttpUserAgent::dravon_useragent_suffix(code); }

struct DisableGuard {
    explicit DisableGuard(bool on) { QXHttpUserAgent::shareAppUserAgent()->setDisableFlag(on); }
    ~DisableGuard() { QXHttpUserAgent::shareAppUserAgent()->setDisableFlag(false); }
};

class FakeEvaluator : public yw::QXUserAgentEvaluator {
public:
    std::optional<std::string> answer;
    int calls = 0;
    void evaluateUserAgent(std::function<void(std::optional<std::string>)> completion) override {
        ++calls;
        completion(answer);
    }
};

}  // namespace

TEST(UserAgentStrings, TokenIsAddedOnceAndParsed) {
    auto m = std::to_string(QXHttpUserAgent::appMainVersion());
    auto webkit = yw::addUserAgentSuffix_WEBKIT(kA);
    EXPECT_EQ(webkit, kA + " brantolite/2.3.1." + m);
    EXPECT_EQ(yw::addUserAgentSuffix_DUZEngin(*webkit), webkit);
    EXPECT_EQ(yw::useragentVersion(*webkit), 2);
    EXPECT_EQ(yw::useragentModalType(*webkit), 3);
    EXPECT_EQ(yw::useragentPlatform(*webkit), 1);
    EXPECT_EQ(yw::useragentAppMajorVersion(*webkit), QXHttpUserAgent::appMainVersion());
    EXPECT_TRUE(yw::isUseragentModalType(*webkit, 3));
    EXPECT_EQ(yw::useragentModalType(kA), yw::kQXUserAgentNoToken);
    EXPECT_EQ(yw::useragentVersion(kA), 0);
    EXPECT_FALSE(QXHttpUserAgent::addDravon_useragent_suffix(std::nullopt, 1));
}

TEST(UserAgentStrings, ConvertStripAndCompare) {
    std::string withWebKit = kA + " " + token(3);
    EXPECT_EQ(yw::addConvertUserAgentSuffix(withWebKit, 5), kA + " " + token(5));
    EXPECT_EQ(yw::addConvertUserAgentSuffix(withWebKit, 3), withWebKit);
    EXPECT_EQ(yw::addConvertUserAgentSuffix(kA, 1), kA + " " + token(1));
    // A broken token is cut off at "brantolite/"; the blank before it stays.
    EXPECT_EQ(yw::addConvertUserAgentSuffix(kA + " brantolite/x", 1), kA + "  " + token(1));
    EXPECT_FALSE(yw::addConvertUserAgentSuffix(withWebKit, -99));

    std::string twoTokens = kA + " " + token(3) + " " + token(5);
    EXPECT_EQ(yw::filterUserAgentSuffix(twoTokens), kA);
    EXPECT_EQ(yw::filterUserAgentSuffix(kA), kA);
    std::string lowerA = "mozilla/5.0 (x11; linux x86_64) test/1.0";
    EXPECT_TRUE(yw::isEqualToUserAgent(lowerA, kA + " " + token(0)));
    EXPECT_FALSE(yw::isEqualToUserAgent(kA, std::nullopt));
    EXPECT_FALSE(yw::isEqualToUserAgent(kA, std::string_view("Other")));
}

TEST(UserAgentStrings, DisableFlagStopsAddingButNotConverting) {
    DisableGuard off(true);
    EXPECT_EQ(yw::addUserAgentSuffix_QX(kA), kA);
    EXPECT_EQ(yw::addUserAgentSuffix_AF(kA), kA);
    EXPECT_EQ(yw::addConvertUserAgentSuffix(kA + " " + token(3), 5), kA + " " + token(5));
    auto ua = QXHttpUserAgent::shareAppUserAgent();
    EXPECT_EQ(ua->appWebKitModalUseragent(), ua->systemDefaultUserAgent());
    EXPECT_EQ(ua->appModalUserAgent(kA, 9), kA);
}

TEST(UserAgentStrings, MajorVersionRule) {
    EXPECT_EQ(QXHttpUserAgent::appMainVersion(std::nullopt), 1);
    EXPECT_EQ(QXHttpUserAgent::appMainVersion(std::string("0")), 1);
    EXPECT_EQ(QXHttpUserAgent::appMainVersion(std::string("-3")), 1);
    EXPECT_EQ(QXHttpUserAgent::appMainVersion(std::string("5")), 5);
}

TEST(QXHttpUserAgent, CatalogueLookupsTable) {
    auto ua = QXHttpUserAgent::shareAppUserAgent();
    auto list = ua->userAgentList();
    ASSERT_EQ(list.size(), 29u);
    EXPECT_EQ(list[0]->name, "System");
    EXPECT_EQ(list[1]->name, "Chrome");
    EXPECT_EQ(list[2]->name, "Application");
    EXPECT_EQ(list[28]->name, "android");

    struct NameCase {
        const char* name;
        std::int32_t type;
    } names[] = {{"System", 0}, {"chrome", 1}, {"CHROMEUA", 2}, {"IPAD6.0", 201}, {"iPhone10.0", 306},
                 {"no such agent", 1}, {"Opera", 100}};
    for (const auto& c : names) EXPECT_EQ(ua->useragentTypeDefaulForAgentName(c.name), c.type) << c.name;
    EXPECT_EQ(ua->useragentTypeForAgentName("no such agent"), -1);
    EXPECT_EQ(ua->useragentTypeForAgentName(std::nullopt), -1);

    EXPECT_EQ(ua->userAgentValueForAgentType(999, 1), ua->appPCChromUserAgent());
    EXPECT_EQ(ua->userAgentValueForAgentType(-1, 204), ua->userAgentValueForAgentType(204));
    EXPECT_EQ(ua->userAgentValueDefaultForAgentType(306), QXHttpUserAgent::IPhoneSafari100UserAgent());
    EXPECT_EQ(ua->userAgentValueDefaultForAgentType(555), ua->appPCChromUserAgent());
    EXPECT_FALSE(ua->userAgentValueForAgentType(555));
    EXPECT_EQ(ua->useragentValueForAgentName("System"), ua->systemDefaultUserAgent());
    EXPECT_FALSE(ua->useragentValueForAgentName(std::nullopt));

    EXPECT_EQ(ua->useragentTypeForAgentValue(std::nullopt), 0);
    EXPECT_EQ(ua->useragentTypeForAgentValue(ua->appPCChromUserAgent() + " " + token(1)), 1);
    EXPECT_EQ(ua->useragentTypeForAgentValue(*QXHttpUserAgent::PCIE9UserAgent() + " " + token(0)), 13);
    EXPECT_EQ(ua->useragentTypeForAgentValue(std::string("unknown/1")), -1);
}

TEST(QXHttpUserAgent, ItemDeviceTestsTable) {
    struct Case {
        std::int32_t type;
        const char* agent;
        bool pad, phone, android, pc;
    } cases[] = {
        {201, "", true, false, false, false},   {306, "", false, true, false, false},
        {400, "", false, false, true, false},   {1, "", false, false, false, true},
        {98, "", false, false, false, true},    {100, "", false, false, false, false},
        {0, "Mozilla (iPad; CPU OS)", true, false, false, false},
        {0, "Mozilla (X11; Linux; Android 9)", false, false, true, false},
        {0, "Mozilla (Windows NT 10.0)", false, false, false, true},
        {0, "Mozilla (macintosh)", false, false, false, true},
    };
    for (const auto& c : cases) {
        yw::QXUserAgentItem item("x", c.type, c.agent);
        EXPECT_EQ(item.isIPad(), c.pad) << c.type << c.agent;
        EXPECT_EQ(item.isIPhone(), c.phone) << c.type << c.agent;
        EXPECT_EQ(item.isAndroid(), c.android) << c.type << c.agent;
        EXPECT_EQ(item.isPC(), c.pc) << c.type << c.agent;
    }
    EXPECT_FALSE(yw::QXUserAgentItem::UserAgentItem(pf::Array{pf::Value("only")}));
    auto item = yw::QXUserAgentItem::UserAgentItem(pf::Array{pf::Value("n"), pf::Value(std::int64_t{7})});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->type, 7);
    EXPECT_EQ(item->description(), "{[QXUserAgentItem],name:n,type:7,useragent:}");
}

TEST(QXHttpUserAgent, AddingAnEqualItemChangesNothing) {
    auto ua = QXHttpUserAgent::create();
    auto before = ua->userAgentList().size();
    ua->addObject(std::make_shared<yw::QXUserAgentItem>("Other name", 11, *QXHttpUserAgent::PCIE7UserAgent()));
    ua->addObject(nullptr);
    EXPECT_EQ(ua->userAgentList().size(), before);
    ua->addObject(std::make_shared<yw::QXUserAgentItem>("New", 11, "New/1"));
    EXPECT_EQ(ua->userAgentList().size(), before + 1);
}

TEST(QXHttpUserAgent, FormsWithTokens) {
    auto ua = QXHttpUserAgent::shareAppUserAgent();
    EXPECT_EQ(ua->appModalUserAgent(kA, 7), kA + " " + token(0));
    EXPECT_EQ(ua->appModalUserAgent(kA, 5), kA + " " + token(5));
    EXPECT_EQ(ua->appModalUserAgent(kA, 9), kA + " " + token(9));
    // The desktop system agent is no iPad: the newest catalogue iPad stands in.
    ASSERT_FALSE(ua->systemItem()->isIPad());
    EXPECT_EQ(ua->appWebKitModalIPadUseragent(), *ua->userAgentValueForAgentType(207) + " " + token(3));
    EXPECT_EQ(ua->appWebKitModalPCUseragent(), ua->appPCChromUserAgent() + " " + token(3));
}

TEST(QXHttpUserAgent, RandomChromeVersionRule) {
    EXPECT_EQ(QXHttpUserAgent::VersionRandomValue(85, 80, 89), 85u);
    EXPECT_EQ(QXHttpUserAgent::VersionRandomValue(3, 80, 89), 83u);
    EXPECT_EQ(QXHttpUserAgent::VersionRandomValue(9 + 89, 80, 89), 89u);  // 9 + 80 > 89: lower
    EXPECT_EQ(QXHttpUserAgent::VersionRandomValue(89, 80, 89), 80u);       // 89 % 89 = 0
    EXPECT_NE(QXHttpUserAgent::RandomChromUserAgent().find(" Safari/537.36"), std::string::npos);
}

TEST(QXHttpUserAgent, LearnsTheSystemAgentOncePerSystemVersion) {
    auto defaults = pf::UserDefaults::standard();
    defaults->removeObjectForKey("KBROWSER_SYSTEM_USERAGENT_TYPE");
    defaults->removeObjectForKey("KBROWSER_USERAGENT_SYSTEM_VERSION");

    // Without a web view the interim agent stays and learning goes on.
    QXHttpUserAgent::setEvaluator(nullptr);
    auto waiting = QXHttpUserAgent::create();
    EXPECT_TRUE(waiting->shouldGet());
    EXPECT_FALSE(waiting->systemDefaultUserAgent().empty());
    EXPECT_EQ(waiting->count(), 1);
    EXPECT_TRUE(waiting->isLearning());

    auto evaluator = std::make_shared<FakeEvaluator>();
    evaluator->answer = "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)";
    QXHttpUserAgent::setEvaluator(evaluator);
    std::vector<pf::Dictionary> posted;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        yw::QX_GETWEB_USER_AGENT_FINISHED_NOTIFICATION, nullptr, nullptr,
        [&](const pf::Notification& n) { posted.push_back(n.userInfo); });
    auto learnt = QXHttpUserAgent::create();
    EXPECT_FALSE(learnt->shouldGet());
    EXPECT_FALSE(learnt->isLearning());
    EXPECT_EQ(learnt->systemDefaultUserAgent(), *evaluator->answer);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].get("n").asString(), *evaluator->answer);

    // Next launch under the same system: the stored agent at once, no evaluation.
    auto again = QXHttpUserAgent::create();
    EXPECT_EQ(evaluator->calls, 1);
    EXPECT_FALSE(again->shouldGet());
    EXPECT_EQ(again->systemDefaultUserAgent(), *evaluator->answer);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].get("c").asString(), *evaluator->answer);

    // A changed system version learns again with the stored agent meanwhile.
    defaults->setObject(pf::Value("0.0-old"), "KBROWSER_USERAGENT_SYSTEM_VERSION");
    evaluator->answer.reset();
    auto relearn = QXHttpUserAgent::create();
    EXPECT_TRUE(relearn->shouldGet());
    EXPECT_EQ(relearn->systemDefaultUserAgent(), "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)");
    pf::NotificationCenter::defaultCenter().removeObserver(token);
    QXHttpUserAgent::setEvaluator(nullptr);
}

TEST(QXHttpUserAgent, GlobalAgentSetting) {
    QXHttpUserAgent::setGbloalUserAgent(pf::Value(""));
    EXPECT_FALSE(QXHttpUserAgent::GbloalUserAgent());
    QXHttpUserAgent::setGbloalUserAgent(pf::Value("Global/1"));
    EXPECT_EQ(QXHttpUserAgent::GbloalUserAgent(), "Global/1");
}

TEST(QXHttpUserAgent, ProcessWideDefaultAgent) {
    auto ua = QXHttpUserAgent::create();
    auto defaults = pf::UserDefaults::standard();
    ASSERT_FALSE(ua->applicationAllRequestDefaultUserAgent());
    // Nothing registered yet: the system agent itself changes nothing.
    EXPECT_TRUE(ua->setApplicationAllRequestDefaultUserAgent(ua->systemDefaultUserAgent() + " " + token(3)));
    EXPECT_FALSE(ua->applicationAllRequestDefaultUserAgent());
    EXPECT_TRUE(ua->setApplicationAllRequestDefaultUserAgent(std::nullopt));
    EXPECT_FALSE(ua->applicationAllRequestDefaultUserAgent());

    EXPECT_TRUE(ua->setApplicationAllRequestDefaultUserAgent(kA));
    EXPECT_EQ(ua->applicationAllRequestDefaultUserAgent(), kA);
    EXPECT_TRUE(ua->setApplicationAllRequestDefaultUserAgent(kA + " " + token(1)));  // equal: unchanged
    EXPECT_EQ(ua->applicationAllRequestDefaultUserAgent(), kA);
    // Cleared: the system agent without token takes its place.
    EXPECT_TRUE(ua->setApplicationAllRequestDefaultUserAgent(std::nullopt));
    EXPECT_EQ(ua->applicationAllRequestDefaultUserAgent(), yw::filterUserAgentSuffix(ua->systemDefaultUserAgent()));
}
