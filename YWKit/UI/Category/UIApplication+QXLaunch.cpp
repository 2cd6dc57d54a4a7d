#include "YWKit/UI/Category/UIApplication+QXLaunch.h"

#include <sys/stat.h>

#include <glib.h>

#include "foundation/date/DateFormatter.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/Folders.h"
#include "foundation/url/URL.h"
#include "ui/ViewController.h"
#include "YWKit/Category/NS_Category/NSUserDefaults+QXSync.h"

namespace yw {

namespace uiapplication_qxlaunch_detail {

// The per-process memos (associated values of the application object).
struct Memos {
    std::optional<bool> isFirstLaunch;
    bool isFirstLaunchCountAdd = false;
    std::optional<bool> isCurrentVersionFirstLaunchVal;
    bool isCurrentVersionFirstLaunchValAdd = false;
    long tagCounter = kMainWindowTag;
};
Memos& memos() {
    static Memos m;
    return m;
}

pf::UserDefaults& defaults() { return *pf::UserDefaults::standard(); }

pf::Dictionary versionRecord(const std::string& version, std::int64_t count) {
    pf::Dictionary d;
    d.set("ver", pf::Value(version));
    d.set("count", pf::Value(count));
    d.set("date", pf::Value(pf::Date::now()));
    return d;
}

pf::Value info(const char* key) { return pf::Bundle::main().objectForInfoDictionaryKey(key); }

}  // namespace uiapplication_qxlaunch_detail

void resetLaunchMemosForTesting() { uiapplication_qxlaunch_detail::memos() = {}; }

std::int64_t launchCount(pf::ui::Application&) {
    const pf::Value v = uiapplication_qxlaunch_detail::defaults().objectForKey(kLaunchCountKey);
    return v.isNumber() ? v.integerValue() : 0;
}

void private_addLaunchCount(pf::ui::Application& app) {
    auto& m = uiapplication_qxlaunch_detail::memos();
    if (m.isFirstLaunchCountAdd) return;
    syn_setObject(uiapplication_qxlaunch_detail::defaults(), pf::Value(launchCount(app) + 1), kLaunchCountKey);
    m.isFirstLaunchCountAdd = true;
}

bool isFirstLaunch(pf::ui::Application& app) {
    using namespace uiapplication_qxlaunch_detail;
    auto& m = memos();
    if (m.isFirstLaunch) {
        private_addLaunchCount(app);
        return *m.isFirstLaunch;
    }
    if (!defaults().objectForKey(kFirstLaunchVersionKey).isNull()) {
        private_addLaunchCount(app);
        m.isFirstLaunch = false;
        return false;
    }
    syn_setObject(defaults(), pf::Value(std::int64_t(1)), kLaunchCountKey);
    syn_setObject(defaults(), pf::Value(aboutShortVersion(app)), kFirstLaunchVersionKey);
    m.isFirstLaunch = true;
    m.isFirstLaunchCountAdd = true;
    return true;
}

std::optional<pf::Dictionary> versionLuanchInfo(pf::ui::Application&) {
    return uiapplication_qxlaunch_detail::defaults().dictionaryForKey(kCurrentVersionFirstLaunchKey);
}

std::int64_t currentVersionLuanchCount(pf::ui::Application& app) {
    const auto record = versionLuanchInfo(app);
    if (!record) return 0;
    const pf::Value* count = record->find("count");
    return count && count->isNumber() ? count->integerValue() : 0;
}

bool isCurrentVersionFirstLaunch(pf::ui::Application& app) {
    using namespace uiapplication_qxlaunch_detail;
    auto& m = memos();
    if (m.isCurrentVersionFirstLaunchVal) return *m.isCurrentVersionFirstLaunchVal;
    const auto record = versionLuanchInfo(app);
    std::optional<std::string> stored;
    if (record)
        if (const pf::Value* ver = record->find("ver"); ver && ver->isString()) stored = ver->asString();
    const std::int64_t count = currentVersionLuanchCount(app);
    const std::string current = aboutShortVersion(app);
    if (stored && *stored == current) {
        m.isCurrentVersionFirstLaunchVal = false;
        if (!m.isCurrentVersionFirstLaunchValAdd) {
            syn_setObject(defaults(), pf::Value(versionRecord(*stored, std::max<std::int64_t>(count, 1) + 1)),
                          kCurrentVersionFirstLaunchKey);
            m.isCurrentVersionFirstLaunchValAdd = true;
        }
        return false;
    }
    m.isCurrentVersionFirstLaunchVal = true;
    m.isCurrentVersionFirstLaunchValAdd = true;
    syn_setObject(defaults(), pf::Value(versionRecord(current, 1)), kCurrentVersionFirstLaunchKey);
    return true;
}

pf::Value aboutName(pf::ui::Application&) { return uiapplication_qxlaunch_detail::info("CFBundleDisplayName"); }

std::string aboutShortVersion(pf::ui::Application&) {
    return uiapplication_qxlaunch_detail::info("CFBundleShortVersionString").description();
}

std::string aboutVersion(pf::ui::Application& app) {
    std::string when;
    struct stat st {};
    const std::string exe = pf::Bundle::main().executablePath();
    if (!exe.empty() && ::stat(exe.c_str(), &st) == 0) {
        pf::DateFormatter f;
        f.setStyles(pf::DateFormatter::Style::Short, pf::DateFormatter::Style::Short);
        when = f.format(pf::Date{double(st.st_mtime)});
    }
    return "Version " + aboutShortVersion(app) + " (" +
           uiapplication_qxlaunch_detail::info("CFBundleVersion").description() + ", " + when + ")";
}

pf::Value aboutRightsNotice(pf::ui::Application&) {
    return uiapplication_qxlaunch_detail::info("NSHumanReadableCopyright");
}

QXValueBlock bundleName(pf::ui::Application&) { return [] { return uiapplication_qxlaunch_detail::info("CFBundleName"); }; }
QXValueBlock bundleDispalyName(pf::ui::Application&) {
    return [] { return uiapplication_qxlaunch_detail::info("CFBundleDisplayName"); };
}
QXValueBlock bundleID(pf::ui::Application&) {
    return [] { return uiapplication_qxlaunch_detail::info("CFBundleIdentifier"); };
}
QXValueBlock buildVersion(pf::ui::Application&) {
    return [] { return uiapplication_qxlaunch_detail::info("CFBundleVersion"); };
}
QXValueBlock version(pf::ui::Application&) {
    return [] { return uiapplication_qxlaunch_detail::info("CFBundleShortVersionString"); };
}

std::function<std::string()> doucumentDictionary(pf::ui::Application&) {
    return [] { return pf::folders::documentsDir(); };
}

std::function<std::optional<pf::Date>()> installedDate(pf::ui::Application&) {
    return []() -> std::optional<pf::Date> {
        const auto attributes = pf::FileManager::defaultManager().attributesOfItemAtPath(pf::folders::documentsDir());
        if (!attributes) return std::nullopt;
        const pf::Value* created = attributes->find(pf::kFileCreationDate);
        if (!created || created->type() != pf::Value::Type::Date) return std::nullopt;
        return created->asDate();
    };
}

bool openSchemeURL(pf::ui::Application& app, const std::optional<std::string>& url, QXOpenURLCompletion completion) {
    if (!url || url->empty()) {
        if (completion) completion(std::nullopt, false);
        return false;
    }
    // The platform's open reports later; the call answers yes at once.
    const std::string target = *url;
    app.openURL(target, [completion, target](bool success) {
        if (completion) completion(target, success);
    });
    return true;
}

bool openScheme(pf::ui::Application& app, const std::optional<std::string>& text, QXOpenURLCompletion completion) {
    if (!text || !g_uri_is_valid(text->c_str(), G_URI_FLAGS_NONE, nullptr)) {
        if (completion) completion(std::nullopt, false);
        return false;
    }
    return openSchemeURL(app, text, std::move(completion));
}

long mainWindowTag(pf::ui::Application&) { return kMainWindowTag; }
long lastMainWindowTag(pf::ui::Application&) { return uiapplication_qxlaunch_detail::memos().tagCounter; }
long nextMainWindowTag(pf::ui::Application&) { return ++uiapplication_qxlaunch_detail::memos().tagCounter; }

pf::ui::WindowPtr appMainWindowForTag(pf::ui::Application& app, long tag) {
    const auto& windows = app.windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const auto& w = *it;
        if (!w->rootViewController()) continue;
        if (w->tag() == tag || w->level == 0) return w;
    }
    return nullptr;
}

bool isMainWindow(pf::ui::Application& app, const pf::ui::Window& window) {
    const long tag = window.tag();
    return tag >= kMainWindowTag && tag <= kMainWindowTag + kMainWindowTagRange && window.level == 0 &&
           window.rootViewController() && window.isVisible() && app.keyWindow() == &window;
}

std::vector<pf::ui::WindowPtr> activeMainWindows(pf::ui::Application& app) {
    std::vector<pf::ui::WindowPtr> out;
    for (const auto& w : app.windows())
        if (isMainWindow(app, *w)) out.push_back(w);
    return out;
}

pf::ui::WindowPtr lastTopMainWindow(pf::ui::Application& app) {
    auto windows = activeMainWindows(app);
    return windows.empty() ? nullptr : windows.front();
}

}  // namespace yw
