#pragma once
// Application extensions: first-launch and per-version launch tracking in the
// standard user defaults, bundle information, opening URLs with a completion
// and the numbering of main windows by tag (4361 first, 4362 upwards handed
// out, 4361…8457 recognised). The first questions of a run fix its answers:
// per-process memos make every later question answer the same and write
// nothing. Main thread only (no locking, as the callers are).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value/Date.h"
#include "foundation/value/Value.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace yw {

inline constexpr const char* kFirstLaunchVersionKey = "__isFirstLaunch_version_key__";
inline constexpr const char* kLaunchCountKey = "__Launch_count_key__";
inline constexpr const char* kCurrentVersionFirstLaunchKey = "__isCurrentVersionFirstLaunch_dic__";
inline constexpr long kMainWindowTag = 4361;
inline constexpr long kMainWindowTagRange = 4096;

// Launch tracking.
bool isFirstLaunch(pf::ui::Application& app);
std::int64_t launchCount(pf::ui::Application& app);
bool isCurrentVersionFirstLaunch(pf::ui::Application& app);
std::optional<pf::Dictionary> versionLuanchInfo(pf::ui::Application& app);
std::int64_t currentVersionLuanchCount(pf::ui::Application& app);
void private_addLaunchCount(pf::ui::Application& app);
// Forgets this process's memos (tests that play several runs in one process).
void resetLaunchMemosForTesting();

// Bundle information.
pf::Value aboutName(pf::ui::Application& app);
std::string aboutShortVersion(pf::ui::Application& app);
std::string aboutVersion(pf::ui::Application& app);
pf::Value aboutRightsNotice(pf::ui::Application& app);
using QXValueBlock = std::function<pf::Value()>;
QXValueBlock bundleName(pf::ui::Application& app);
QXValueBlock bundleDispalyName(pf::ui::Application& app);
QXValueBlock bundleID(pf::ui::Application& app);
QXValueBlock buildVersion(pf::ui::Application& app);
QXValueBlock version(pf::ui::Application& app);
// The documents folder (a path).
std::function<std::string()> doucumentDictionary(pf::ui::Application& app);
std::function<std::optional<pf::Date>()> installedDate(pf::ui::Application& app);

// Opening URLs: answers whether the open was started; the completion gets the
// URL (nothing for none) and the success.
using QXOpenURLCompletion = std::function<void(const std::optional<std::string>& url, bool success)>;
bool openSchemeURL(pf::ui::Application& app, const std::optional<std::string>& url, QXOpenURLCompletion completion);
bool openScheme(pf::ui::Application& app, const std::optional<std::string>& text, QXOpenURLCompletion completion);

// Main windows.
long mainWindowTag(pf::ui::Application& app);
long lastMainWindowTag(pf::ui::Application& app);
long nextMainWindowTag(pf::ui::Application& app);
pf::ui::WindowPtr appMainWindowForTag(pf::ui::Application& app, long tag);
// Tag in 4361…8457, normal level, a root controller, shown (foreground-active) and key.
bool isMainWindow(pf::ui::Application& app, const pf::ui::Window& window);
std::vector<pf::ui::WindowPtr> activeMainWindows(pf::ui::Application& app);
pf::ui::WindowPtr lastTopMainWindow(pf::ui::Application& app);

}  // namespace yw
