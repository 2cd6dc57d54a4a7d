#include "YWKit/Network/QXHttpUserAgent.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <mutex>

#include "YWKit/Network/NSString+HttpUserAgent.h"
#include "YWKit/Network/NetworkText.h"
#include "YWKit/QXUtils/QXSystem.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/files/Bundle.h"
#include "foundation/log/Log.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/system/Random.h"
#include "foundation/system/SystemInfo.h"

namespace yw {
namespace {

constexpr const char* kVersionKey = "KBROWSER_USERAGENT_VERSION";
constexpr const char* kPCChromeKey = "KBROWSER_PCCHROME_USERAGENT_TYPE";
constexpr const char* kSystemAgentKey = "KBROWSER_SYSTEM_USERAGENT_TYPE";
constexpr const char* kSystemVersionKey = "KBROWSER_USERAGENT_SYSTEM_VERSION";
constexpr const char* kDefaultAgentKey = "UserAgent";
constexpr const char* kGlobalAgentKey = "_qx_use_agent_";
constexpr std::int64_t kCatalogueVersion = 2;
constexpr std::int32_t kDefaultType = 1;

std::atomic<bool> gEnableLog{false};
std::shared_ptr<QXUserAgentEvaluator> gEvaluator;

bool uaContains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

struct FixedItem {
    const char* name;
    std::int32_t type;
    const char* agent;
};

const FixedItem kFixedItems[] = {
    {"ChromeUA", 2, "Mozilla/5.0 (Macintosh; Intel Mac OS X 11_2_2) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/89.0.4389.72 Safari/537.36"},
    {"IE6", 10, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; .NET CLR 1.1.4322)"},
    {"IE7", 11, "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)"},
    {"IE8", 12, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; Windows NT 6.0; Trident/4.0; MS-RTC LM 8"},
    {"IE9", 13, "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; Trident/5.0)"},
    {"IE10", 14, "Mozilla/5.0 (compatible; WOW64; MSIE 10.0; Windows NT 6.2)"},
    {"Opera", 100, "Opera 9.4 (Windows NT 6.1; U; en)"},
    {"iPad5.1", 200, "Mozilla/5.0 (iPad; CPU OS 5_1 like Mac OS X) AppleWebKit/534.46 (KHTML, like Gecko ) Version/5.1 Mobile/9B176 Safari/7534.48.3"},
    {"iPad6.0", 201, "Mozilla/5.0 (iPad; CPU OS 6_0 like Mac OS X) AppleWebKit/536.26 (KHTML, like Gecko) Version/6.0 Mobile/10A5355d Safari/8536.25"},
    {"iPad8.1", 202, "Mozilla/5.0 (iPad; CPU OS 8_1 like Mac OS X) AppleWebKit/600.1.4 (KHTML, like Gecko) Version/8.0 Mobile/12B410 Safari/600.1.4"},
    {"iPad9.1", 203, "Mozilla/5.0 (iPad; CPU OS 9_1 like Mac OS X) AppleWebKit/534.46 (KHTML, like Gecko) Version/5.1 Mobile/9A334 Safari/7534.48.3"},
    {"iPad10.0", 204, "Mozilla/5.0 (iPad; CPU OS 10_0 like Mac OS X) AppleWebKit/602.1.38 (KHTML, like Gecko) Version/10.0 Mobile/14A300 Safari/602.1"},
    {"iPad11.0", 205, "Mozilla/5.0 (iPad; CPU OS 11_0 like Mac OS X) AppleWebKit/604.1.38 (KHTML, like Gecko) Version/11.0 Mobile/15A372 Safari/604.1"},
    {"iPad12.1.3", 206, "Mozilla/5.0 (iPad; CPU iPhone OS 12_1_3 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/12.0 Mobile/15E148 Safari/604.1"},
    {"iPad13.1.3", 207, "Mozilla/5.0 (iPad; CPU iPhone OS 13_1_3 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/13.0.1 Mobile/15E148 Safari/604.1"},
    {"iPhone6.0", 300, "Mozilla/5.0 (iPhone; CPU iPhone OS 6_0 like Mac OS X) AppleWebKit/536.26 (KHTML, like Gecko) Version/6.0 Mobile/10A5376e Safari/8536.25"},
    {"iPhone7.0.2", 301, "Mozilla/5.0 (iPhone; CPU iPhone OS 7_0_2 like Mac OS X) AppleWebKit/537.51.1 (KHTML, like Gecko) Version/7.0 Mobile/11A501 Safari/9537.53"},
    {"iPhone7.0.3", 302, "Mozilla/5.0 (iPhone; CPU iPhone OS 7_0_3 like Mac OS X) AppleWebKit/537.51.1 (KHTML, like Gecko) Version/7.0 Mobile/11A465 Safari/9537.53"},
    {"iPhone8.1", 303, "Mozilla/5.0 (iPhone; CPU iPhone OS 8_1 like Mac OS X) AppleWebKit/600.1.4 (KHTML, like Gecko) Version/8.0 Mobile/12B410 Safari/600.1.4"},
    {"iPhone9.1", 304, "Mozilla/5.0 (iPhone; CPU iPhone OS 9_1 like Mac OS X) AppleWebKit/601.1.46 (KHTML, like Gecko) Version/9.0 Mobile/13E188a Safari/601.1"},
    {"iPhone9.3", 305, "Mozilla/5.0 (iPhone; CPU iPhone OS 9_3 like Mac OS X) AppleWebKit/601.1.46 (KHTML, like Gecko) Version/9.0 Mobile/13E188a Safari/601.1"},
    {"iPhone10.0", 306, "Mozilla/5.0 (iPhone; CPU iPhone OS 10_0 like Mac OS X) AppleWebKit/602.1.38 (KHTML, like Gecko) Version/10.0 Mobile/14A300 Safari/602.1"},
    {"iPhone11.0", 307, "Mozilla/5.0 (iPhone; CPU iPhone OS 11_0 like Mac OS X) AppleWebKit/604.1.38 (KHTML, like Gecko) Version/11.0 Mobile/15A372 Safari/604.1"},
    {"iPhone12.1.3", 308, "Mozilla/5.0 (iPhone; CPU iPhone OS 12_1_3 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/12.0 Mobile/15E148 Safari/604.1"},
    {"iPhone13.1.3", 309, "Mozilla/5.0 (iPhone; CPU iPhone OS 13_1_3 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/13.0.1 Mobile/15E148 Safari/604.1"},
    {"android", 400, "Mozilla/5.0 (Linux; Android 7.0; STF-AL10 Build/HUAWEISTF-AL10; wv) AppleWebKit/537.36 (KHTML, like Gecko) Version/4.0 Chrome/53.0.2785.49"},
};

// Class set-up: a new catalogue version draws a new random Chrome agent.
void classSetUp() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto defaults = pf::UserDefaults::standard();
        if (defaults->integerForKey(kVersionKey) != kCatalogueVersion) {
            defaults->removeObjectForKey(kPCChromeKey);
            defaults->synchronize();
            defaults->setInteger(kCatalogueVersion, kVersionKey);
            defaults->synchronize();
        }
    });
}

std::optional<std::string> nameShortcut(const char* name) {
    return QXHttpUserAgent::shareAppUserAgent()->useragentValueForAgentName(name);
}

}  // namespace

// --- Items ------------------------------------------------------------------------

std::shared_ptr<QXUserAgentItem> QXUserAgentItem::UserAgentItem(const pf::Array& values) {
    if (values.size() < 2) return nullptr;
    auto item = std::make_shared<QXUserAgentItem>();
    item->name = values[0].isString() ? values[0].asString() : std::string();
    item->type = static_cast<std::int32_t>(values[1].integerValue());
    if (values.size() > 2 && values[2].isString()) item->useragent = values[2].asString();
    return item;
}

bool QXUserAgentItem::isIPad() const {
    return type == 0 ? uaContains(asciiLower(useragent), "ipad") : (type >= 200 && type < 300);
}
bool QXUserAgentItem::isIPhone() const {
    return type == 0 ? uaContains(asciiLower(useragent), "iphone") : (type >= 300 && type < 400);
}
bool QXUserAgentItem::isAndroid() const {
    return type == 0 ? uaContains(asciiLower(useragent), "android") : (type >= 400 && type < 500);
}
bool QXUserAgentItem::isPC() const {
    if (type == 0) {
        std::string l = asciiLower(useragent);
        return uaContains(l, "windows") || uaContains(l, "macintosh");
    }
    return type > 0 && type < 99;
}

bool QXUserAgentItem::isEqualToUserAgent(std::optional<std::string_view> agent) const {
    if (!agent || useragent.empty()) return false;
    return yw::isEqualToUserAgent(useragent, agent);
}

std::string QXUserAgentItem::description() const {
    return "{[QXUserAgentItem],name:" + name + ",type:" + std::to_string(type) + ",useragent:" + useragent + "}";
}

// --- Registry ---------------------------------------------------------------------

std::shared_ptr<QXHttpUserAgent> QXHttpUserAgent::shareAppUserAgent() {
    // Never destroyed: requests made on workers until exit ask it.
    static const auto* shared = new std::shared_ptr<QXHttpUserAgent>(create());
    return *shared;
}

std::shared_ptr<QXHttpUserAgent> QXHttpUserAgent::create() {
    auto registry = std::make_shared<QXHttpUserAgent>();
    registry->setUp();
    return registry;
}

void QXHttpUserAgent::setEvaluator(std::shared_ptr<QXUserAgentEvaluator> evaluator) { gEvaluator = std::move(evaluator); }

QXHttpUserAgent::QXHttpUserAgent() { classSetUp(); }

QXHttpUserAgent::~QXHttpUserAgent() { stopTimer(); }

bool QXHttpUserAgent::isEnableLog() { return gEnableLog.load(); }
void QXHttpUserAgent::setEnableLog(bool on) { gEnableLog.store(on); }

void QXHttpUserAgent::log(const std::string& message) const {
    if (enableLog()) pf::log::write(message);
}

void QXHttpUserAgent::PrintAllUserAgent() {
    for (const auto& item : shareAppUserAgent()->userAgentArray_) pf::log::write(item->description());
}

void QXHttpUserAgent::addObject(const QXUserAgentItemPtr& item) {
    if (!item) return;
    for (const auto& listed : userAgentArray_) {
        if (listed->isEqual(*item)) return;
    }
    userAgentArray_.push_back(item);
}

void QXHttpUserAgent::setUp() {
    auto defaults = pf::UserDefaults::standard();
    auto chrome = defaults->stringForKey(kPCChromeKey);
    if (!chrome) {
        chrome = RandomChromUserAgent();
        defaults->setObject(pf::Value(*chrome), kPCChromeKey);
        defaults->synchronize();
        log("create pcchrome  user agent [" + *chrome + "]");
    }
    chromeItem_ = std::make_shared<QXUserAgentItem>("Chrome", 1, *chrome);
    systemItem_ = std::make_shared<QXUserAgentItem>("System", 0, "");
    addObject(systemItem_);
    addObject(chromeItem_);
    appItem_ = std::make_shared<QXUserAgentItem>("Application", 3, applicationUserAgent());
    addObject(appItem_);
    for (const FixedItem& fixed : kFixedItems) {
        addObject(std::make_shared<QXUserAgentItem>(fixed.name, fixed.type, fixed.agent));
    }

    isGetting_ = false;
    std::string osVersion = QXSystem::osVersion();
    auto storedAgent = defaults->stringForKey(kSystemAgentKey);
    auto storedVersion = defaults->stringForKey(kSystemVersionKey);
    if (storedVersion && storedAgent && *storedVersion == osVersion) {
        systemItem_->useragent = *storedAgent;
        shouldGet_ = false;
        pf::NotificationCenter::defaultCenter().post(QX_GETWEB_USER_AGENT_FINISHED_NOTIFICATION, shared_from_this(),
                                                     pf::Dictionary{{"c", *storedAgent}, {"n", *storedAgent}});
        return;
    }
    systemItem_->useragent = storedAgent.value_or(SimulatorSystemUseragent());
    shouldGet_ = true;
    count_ = 0;
    log("get system user agent timer start");
    startTimer();
}

// --- Learning the system agent ------------------------------------------------------

void QXHttpUserAgent::startTimer() {
    if (timer_) return;
    std::weak_ptr<QXHttpUserAgent> weak =
        std::static_pointer_cast<QXHttpUserAgent>(shared_from_this());
    timer_ = pf::Timer::scheduled(300.0, true, [weak](pf::Timer&) {
        if (auto self = weak.lock()) self->webViewGlobalUserAgent();
    });
    if (!pf::DispatchQueue::isMainThread()) timer_->scheduleInMainRunLoop();
    auto timer = timer_;  // the tick may drop timer_ while it runs
    timer->fire();
}

void QXHttpUserAgent::stopTimer() {
    if (!timer_) return;
    auto timer = std::move(timer_);
    timer->invalidate();
    // Released on a later pass: this may run inside the timer's own tick.
    pf::DispatchQueue::main()->async([timer] {});
}

void QXHttpUserAgent::webViewGlobalUserAgent() {
    ++count_;
    if (shouldGet_ && count_ < 3) {
        if (isGetting_) {
            log("get system user agent timer" + std::to_string(count_) + " running");
            return;
        }
        isGetting_ = true;
        log("start get system user agent timer[" + std::to_string(count_) + "] running");
        std::weak_ptr<QXHttpUserAgent> weak =
            std::static_pointer_cast<QXHttpUserAgent>(shared_from_this());
        LoadSystemDefaultUserAgent([weak](std::optional<std::string> result) {
            auto self = weak.lock();
            if (!self) return;
            if (result) {
                self->shouldGet_ = false;
                self->systemItem_->useragent = *result;
                auto defaults = pf::UserDefaults::standard();
                defaults->setObject(pf::Value(*result), kSystemAgentKey);
                defaults->setObject(pf::Value(QXSystem::osVersion()), kSystemVersionKey);
                defaults->synchronize();
                self->stopTimer();
                self->log("get system  user agent [" + *result + "]");
            } else {
                pf::log::write("get system  user agent failed!");
            }
            self->isGetting_ = false;
            self->postFinished(result.value_or(""));
        });
        return;
    }
    stopTimer();
    log("get system user agent timer[" + std::to_string(count_) + "] close");
}

void QXHttpUserAgent::LoadSystemDefaultUserAgent(std::function<void(std::optional<std::string>)> completion) {
    if (isloadwebviewAgent_) return;
    isloadwebviewAgent_ = true;
    std::weak_ptr<QXHttpUserAgent> weak = std::static_pointer_cast<QXHttpUserAgent>(shared_from_this());
    auto run = [weak, completion] {
        auto finish = [weak, completion](std::optional<std::string> result) {
            auto self = weak.lock();
            if (!self) return;
            self->log("navigator.userAgent:" + result.value_or("") + ", error:" + (result ? "" : "failed"));
            self->isloadwebviewAgent_ = false;
            if (completion) completion(result);
        };
        // Without a web-view layer the evaluation fails and the interim agent stays.
        if (auto evaluator = gEvaluator) {
            evaluator->evaluateUserAgent(finish);
        } else {
            finish(std::nullopt);
        }
    };
    if (pf::DispatchQueue::isMainThread()) {
        run();
    } else {
        pf::DispatchQueue::main()->async(run);
    }
}

void QXHttpUserAgent::applicationWillEnterForeground() {
    if (!shouldGet_) return;
    count_ = 0;
    startTimer();
}

void QXHttpUserAgent::postFinished(const std::string& result) {
    pf::NotificationCenter::defaultCenter().post(
        QX_GETWEB_USER_AGENT_FINISHED_NOTIFICATION, shared_from_this(),
        pf::Dictionary{{"c", systemItem_ ? systemItem_->useragent : std::string()}, {"n", result}});
}

// --- Plain agents -------------------------------------------------------------------

std::string QXHttpUserAgent::systemDefaultUserAgent() const { return systemItem_ ? systemItem_->useragent : ""; }
std::string QXHttpUserAgent::appPCChromUserAgent() const { return chromeItem_ ? chromeItem_->useragent : ""; }
std::string QXHttpUserAgent::appUserAgent() const { return appItem_ ? appItem_->useragent : ""; }

QXUserAgentItemPtr QXHttpUserAgent::userAgentItemForAgentType(std::int32_t type) const {
    for (const auto& item : userAgentArray_) {
        if (item->type == type) return item;
    }
    return nullptr;
}

std::optional<std::string> QXHttpUserAgent::userAgentValueForAgentType(std::int32_t type) const {
    auto item = userAgentItemForAgentType(type);
    if (!item) return std::nullopt;
    return item->useragent;
}

std::optional<std::string> QXHttpUserAgent::userAgentValueForAgentType(std::int32_t type,
                                                                       std::int32_t defaultType) const {
    if (type == 998 || type == 999 || type == -1) return userAgentValueForAgentType(defaultType);
    if (auto agent = userAgentValueForAgentType(type)) return agent;
    return userAgentValueForAgentType(defaultType);
}

std::optional<std::string> QXHttpUserAgent::userAgentValueDefaultForAgentType(std::int32_t type) const {
    return userAgentValueForAgentType(type, kDefaultType);
}

QXUserAgentItemPtr QXHttpUserAgent::userAgentItemForAgentName(std::string_view name) const {
    std::string want = asciiLower(name);
    for (const auto& item : userAgentArray_) {
        if (asciiLower(item->name) == want) return item;
    }
    return nullptr;
}

std::optional<std::string> QXHttpUserAgent::useragentValueForAgentName(std::optional<std::string_view> name) const {
    if (!name) return std::nullopt;
    if (*name == "System") return systemDefaultUserAgent();
    if (*name == "Chrome") return appPCChromUserAgent();
    auto item = userAgentItemForAgentName(*name);
    if (!item) return std::nullopt;
    return item->useragent;
}

std::int32_t QXHttpUserAgent::useragentTypeForAgentName(std::optional<std::string_view> name) const {
    if (!name) return -1;
    std::string l = asciiLower(*name);
    if (l == "system") return 0;
    if (l == "chrome") return 1;
    if (l == "chromeua") return 2;
    auto item = userAgentItemForAgentName(*name);
    return item ? item->type : -1;
}

std::int32_t QXHttpUserAgent::useragentTypeDefaulForAgentName(std::optional<std::string_view> name) const {
    std::int32_t type = useragentTypeForAgentName(name);
    return (type == 998 || type == 999 || type == -1) ? kDefaultType : type;
}

QXUserAgentItemPtr QXHttpUserAgent::userAgentItemForAgentValue(std::string_view agent) const {
    for (const auto& item : userAgentArray_) {
        if (item->isEqualToUserAgent(agent)) return item;
    }
    return nullptr;
}

std::int32_t QXHttpUserAgent::useragentTypeForAgentValue(std::optional<std::string_view> agent) const {
    if (!agent || asciiLower(*agent) == asciiLower(systemDefaultUserAgent())) return 0;
    if (asciiLower(filterUserAgentSuffix(*agent)) == asciiLower(appPCChromUserAgent())) return 1;
    auto item = userAgentItemForAgentValue(*agent);
    return item ? item->type : -1;
}

std::optional<std::string> QXHttpUserAgent::SystemUserAgent() { return nameShortcut("System"); }
std::optional<std::string> QXHttpUserAgent::PCChromeUserAgent() { return nameShortcut("Chrome"); }
std::optional<std::string> QXHttpUserAgent::PCChromeUAUserAgent() { return nameShortcut("ChromeUA"); }
std::optional<std::string> QXHttpUserAgent::PCOperaUserAgent() { return nameShortcut("Opera"); }
std::optional<std::string> QXHttpUserAgent::PCIE6UserAgent() { return nameShortcut("IE6"); }
std::optional<std::string> QXHttpUserAgent::PCIE7UserAgent() { return nameShortcut("IE7"); }
std::optional<std::string> QXHttpUserAgent::PCIE8UserAgent() { return nameShortcut("IE8"); }
std::optional<std::string> QXHttpUserAgent::PCIE9UserAgent() { return nameShortcut("IE9"); }
std::optional<std::string> QXHttpUserAgent::PCIE10UserAgent() { return nameShortcut("IE10"); }
std::optional<std::string> QXHttpUserAgent::IPadSafari51UserAgent() { return nameShortcut("iPad5.1"); }
std::optional<std::string> QXHttpUserAgent::IPadSafari60UserAgent() { return nameShortcut("iPad6.0"); }
std::optional<std::string> QXHttpUserAgent::IPadSafari81UserAgent() { return nameShortcut("iPad8.1"); }
std::optional<std::string> QXHttpUserAgent::IPadSafari91UserAgent() { return nameShortcut("iPad9.1"); }
std::optional<std::string> QXHttpUserAgent::IPadSafari100UserAgent() { return nameShortcut("iPad10.0"); }
std::optional<std::string> QXHttpUserAgent::IPadSafari110UserAgent() { return nameShortcut("iPad11.0"); }
std::optional<std::string> QXHttpUserAgent::IPadSafari1213UserAgent() { return nameShortcut("iPad12.1.3"); }
std::optional<std::string> QXHttpUserAgent::IPhoneSafari60UserAgent() { return nameShortcut("iPhone6.0"); }
std::optional<std::string> QXHttpUserAgent::IPhoneSafari702UserAgent() { return nameShortcut("iPhone7.0.2"); }
std::optional<std::string> QXHttpUserAgent::IPhoneSafari703UserAgent() { return nameShortcut("iPhone7.0.3"); }
std::optional<std::string> QXHttpUserAgent::IPhoneSafari81UserAgent() { return nameShortcut("iPhone8.1"); }
std::optional<std::string> QXHttpUserAgent::IPhoneSafari91UserAgent() { return nameShortcut("iPhone9.1"); }
std::optional<std::string> QXHttpUserAgent::IPhoneSafari93UserAgent() { return nameShortcut("iPhone9.3"); }
std::optional<std::string> QXHttpUserAgent::IPhoneSafari100UserAgent() { return nameShortcut("iPhone10.0"); }
std::optional<std::string> QXHttpUserAgent::IPhoneSafari110UserAgent() { return nameShortcut("iPhone11.0"); }
std::optional<std::string> QXHttpUserAgent::IPhoneSafari1213UserAgent() { return nameShortcut("iPhone12.1.3"); }
std::optional<std::string> QXHttpUserAgent::AndroidUserAgent() { return nameShortcut("android"); }

// --- Forms with the product token ---------------------------------------------------

std::string QXHttpUserAgent::appModalUserAgent(std::optional<std::string_view> agent, std::int64_t code) const {
    std::string base = agent ? std::string(*agent) : systemDefaultUserAgent();
    if (disableFlag_) return base;
    std::optional<std::string> out;
    switch (code) {
        case 1: out = addUserAgentSuffix_QX(base); break;
        case 2: out = addUserAgentSuffix_WEB(base); break;
        case 3: out = addUserAgentSuffix_WEBKIT(base); break;
        case 4: out = addUserAgentSuffix_WEBSM(base); break;
        case 5: out = addUserAgentSuffix_DUZEngin(base); break;
        case 9: out = addUserAgentSuffix_AF(base); break;
        default: out = addUserAgentSuffix_COMMON(base); break;
    }
    return out.value_or(base);
}

std::string QXHttpUserAgent::appWebKitModalIPadUseragent() const {
    if (systemItem_ && !systemItem_->useragent.empty() && systemItem_->isIPad()) {
        return appModalUserAgent(systemItem_->useragent, 3);
    }
    return appModalUserAgent(userAgentValueForAgentType(207).value_or(""), 3);
}

std::string QXHttpUserAgent::appWebKitModalIPhoneUseragent() const {
    if (systemItem_ && !systemItem_->useragent.empty() && systemItem_->isIPhone()) {
        return appModalUserAgent(systemItem_->useragent, 3);
    }
    return appModalUserAgent(userAgentValueForAgentType(309).value_or(""), 3);
}

std::string QXHttpUserAgent::appWebKitModalPCUseragent() const { return appModalUserAgent(appPCChromUserAgent(), 3); }

std::string QXHttpUserAgent::appWebKitModalAndroidUseragent() const {
    return appModalUserAgent(userAgentValueForAgentType(400).value_or(""), 3);
}

// --- Process-wide defaults ------------------------------------------------------------

std::optional<std::string> QXHttpUserAgent::applicationAllRequestDefaultUserAgent() const {
    return pf::UserDefaults::standard()->stringForKey(kDefaultAgentKey);
}

bool QXHttpUserAgent::setApplicationAllRequestDefaultUserAgent(std::optional<std::string_view> agent) {
    if (shouldGet_) pf::log::write("Can't set system user agent[" + std::string(agent.value_or("")) + "]");
    auto defaults = pf::UserDefaults::standard();
    auto current = defaults->stringForKey(kDefaultAgentKey);
    std::string chosen;
    if (!current) {
        if (!agent || yw::isEqualToUserAgent(systemDefaultUserAgent(), agent)) return true;
        chosen = std::string(*agent);
    } else if (!agent) {
        chosen = filterUserAgentSuffix(systemDefaultUserAgent());
        if (chosen.empty()) return false;
    } else {
        if (yw::isEqualToUserAgent(*current, agent)) return true;
        chosen = std::string(*agent);
    }
    defaults->registerDefaults(pf::Dictionary{{kDefaultAgentKey, chosen}});
    log("set system  user agent success:[" + chosen + "]");
    return true;
}

std::optional<std::string> QXHttpUserAgent::GbloalUserAgent() {
    pf::Value v = pf::UserDefaults::standard()->objectForKey(kGlobalAgentKey);
    if (!v.isString() || v.asString().empty()) return std::nullopt;
    return v.asString();
}

void QXHttpUserAgent::setGbloalUserAgent(const pf::Value& agent) {
    auto defaults = pf::UserDefaults::standard();
    if (agent.isNull()) {
        defaults->removeObjectForKey(kGlobalAgentKey);
    } else {
        defaults->setObject(agent, kGlobalAgentKey);
    }
    defaults->synchronize();
}

// --- Agent building -----------------------------------------------------------------

std::uint32_t QXHttpUserAgent::VersionRandomValue(std::uint32_t r, std::uint32_t lower, std::uint32_t max) {
    if (max == 0) return lower;
    r %= max;
    if (r >= lower) return r;
    std::uint64_t sum = std::uint64_t{r} + lower;
    return sum > max ? lower : static_cast<std::uint32_t>(sum);
}

std::string QXHttpUserAgent::VersionRandomFrom(std::uint32_t lower, std::uint32_t max) {
    return std::to_string(VersionRandomValue(pf::randomUInt32(), lower, max));
}

std::string QXHttpUserAgent::RandomChromUserAgent() {
    return "Mozilla/5.0 (Macintosh; Intel Mac OS X 11_2_2) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/" +
           VersionRandomFrom(80, 89) + ".0." + VersionRandomFrom(3987, 4389) + "." + VersionRandomFrom(10, 72) +
           " Safari/537.36";
}

std::string QXHttpUserAgent::applicationUserAgent() {
    auto& bundle = pf::Bundle::main();
    auto info = [&](const char* key) {
        pf::Value v = bundle.objectForInfoDictionaryKey(key);
        return v.isString() ? std::optional<std::string>(v.asString()) : std::nullopt;
    };
    std::string name = info("CFBundleExecutable").value_or(bundle.bundleIdentifier());
    std::string version = info("CFBundleShortVersionString").value_or(info("CFBundleVersion").value_or(""));
    double scale = pf::system::screenFacts() ? pf::system::screenFacts()->scale : 1.0;
    char scaleText[32];
    std::snprintf(scaleText, sizeof scaleText, "%0.2f", scale);
    return name + "/" + version + " (" + pf::system::modelName() + "; Linux " + QXSystem::osVersion() +
           "; Scale/" + scaleText + ")";
}

std::string QXHttpUserAgent::SimulatorSystemUseragent() {
    // Until a web view reports its own agent, the catalogue's default desktop agent stands in.
    auto defaults = pf::UserDefaults::standard();
    if (auto chrome = defaults->stringForKey(kPCChromeKey)) return *chrome;
    return kFixedItems[0].agent;
}

// --- Token class operations -----------------------------------------------------------

std::string QXHttpUserAgent::dravon_useragent_suffix(std::int64_t code) {
    return "brantolite/2." + std::to_string(code) + ".1." + std::to_string(appMainVersion());
}

std::optional<std::string> QXHttpUserAgent::addDravon_useragent_suffix(std::optional<std::string_view> agent,
                                                                       std::int64_t code) {
    if (!agent) return std::nullopt;
    if (containsDravonUserAgent(agent)) return std::string(*agent);
    if (shareAppUserAgent()->disableFlag()) return std::string(*agent);
    return std::string(*agent) + " " + dravon_useragent_suffix(code);
}

bool QXHttpUserAgent::containsDravonUserAgent(std::optional<std::string_view> agent) {
    if (!agent) return false;
    return uaContains(*agent, "brantolite") || qx_isMatchedByRegex(*agent, QXUseragentRegex());
}

std::string QXHttpUserAgent::filterUserAgentSuffix(std::string_view agent) {
    std::string text(agent);
    while (containsDravonUserAgent(text)) {
        auto at = text.rfind("brantolite");
        if (at == std::string::npos) break;
        text.resize(at);
        if (!text.empty() && text.back() == ' ') text.pop_back();
    }
    return text;
}

std::int64_t QXHttpUserAgent::appMainVersion(const std::optional<std::string>& majorVersion) {
    if (!majorVersion) return 1;
    std::int64_t v = 0;
    try {
        v = std::stoll(*majorVersion);
    } catch (...) {
        v = 0;
    }
    return v > 0 ? v : 1;
}

std::int64_t QXHttpUserAgent::appMainVersion() {
    static std::atomic<std::int64_t> cached{0};
    if (std::int64_t v = cached.load()) return v;
    auto major = QXSystem::currentAppMajorVersion();
    std::int64_t v = appMainVersion(major);
    if (major) cached.store(v);
    return v;
}

const std::string& QXHttpUserAgent::dravon_useragent_suffix() { return UserAgentSuffix_COMMON(); }
std::optional<std::string> QXHttpUserAgent::addDravon_useragent_suffix(std::string_view a) { return addUserAgentSuffix_COMMON(a); }
const std::string& QXHttpUserAgent::qx_dravon_useragent_suffix() { return UserAgentSuffix_QX(); }
std::optional<std::string> QXHttpUserAgent::qx_addDravon_useragent_suffix(std::string_view a) { return addUserAgentSuffix_QX(a); }
const std::string& QXHttpUserAgent::web_dravon_useragent_suffix() { return UserAgentSuffix_WEB(); }
std::optional<std::string> QXHttpUserAgent::web_addDravon_useragent_suffix(std::string_view a) { return addUserAgentSuffix_WEB(a); }
const std::string& QXHttpUserAgent::webkit_dravon_useragent_suffix() { return UserAgentSuffix_WEBKIT(); }
std::optional<std::string> QXHttpUserAgent::webkit_addDravon_useragent_suffix(std::string_view a) { return addUserAgentSuffix_WEBKIT(a); }
const std::string& QXHttpUserAgent::dravon_simulator_useragent_suffix() { return UserAgentSuffix_WEBSM(); }
std::optional<std::string> QXHttpUserAgent::addDravon_simulator_useragent_suffix(std::string_view a) { return addUserAgentSuffix_WEBSM(a); }
const std::string& QXHttpUserAgent::duz_engine_dravon_useragent_suffix() { return UserAgentSuffix_DUZEngin(); }
std::optional<std::string> QXHttpUserAgent::duz_engine_addDravon_useragent_suffix(std::string_view a) { return addUserAgentSuffix_DUZEngin(a); }
const std::string& QXHttpUserAgent::client_dravon_useragent_suffix() { return UserAgentSuffix_AF(); }
std::optional<std::string> QXHttpUserAgent::client_addDravon_useragent_suffix(std::string_view a) { return addUserAgentSuffix_AF(a); }

}  // namespace yw
