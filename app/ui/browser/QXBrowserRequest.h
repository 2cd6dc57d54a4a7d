#pragma once
// The browser request dictionary: the string-keyed dictionary that carries a
// request to open something in the browser (an open-URL task's user
// information, a page's start information, a page source's web information).
// Read and written only through these accessors; a null entry counts as
// absent. Every setter writes only when the value changes. Plain values:
// callers guard a dictionary shared between threads.
#include <cstdint>
#include <optional>
#include <string>

#include "app/ui/browser/QXOpenURLWebTask.h"
#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace lunvex::browser {

inline constexpr const char* kBrowserHistoryKey = "history";
inline constexpr const char* kBrowserTitleKey = "title";
inline constexpr const char* kBrowserDocKey = "doc";
inline constexpr const char* kBrowserUrlKey = "url";
inline constexpr const char* kBrowserOpenUrlMethodKey = "OpenUrlMethod";
inline constexpr const char* kBrowserTaskKey = "task";
inline constexpr const char* kBrowserAsynDataKey = "asynData";
inline constexpr const char* kBrowserAsynDataFinishedKey = "asynDataFinished";
inline constexpr const char* kBrowserAsynDataKeyKey = "asynDataKey";
inline constexpr const char* kBrowserSourceKey = "source";

// Getters (defaults when absent: NO, nil, -1 for the method).
bool browser_History(const pf::Dictionary& d);
// A number turns into its string form.
std::optional<std::string> browser_Title(const pf::Dictionary& d);
std::optional<std::string> browser_Doc(const pf::Dictionary& d);
// A stored URL as it is; a string through the kit's lenient URL constructor.
std::optional<pf::URL> browser_Url(const pf::Dictionary& d);
std::int64_t browser_OpenUrlMethod(const pf::Dictionary& d);
// Only a stored QXOpenURLWebTask; anything else gives nullptr.
QXOpenURLWebTaskPtr browser_Task(const pf::Dictionary& d);
bool browser_AsynData(const pf::Dictionary& d);
// Falls back to browser_AsynData when absent.
bool browser_AsynDataFinished(const pf::Dictionary& d);
std::optional<std::string> browser_AsynDataKey(const pf::Dictionary& d);
// The stored value, untyped (null when absent).
pf::Value browser_Source(const pf::Dictionary& d);

// Setters; nullopt / nullptr / null removes the key.
void setBrowser_History(pf::Dictionary& d, bool history);
void setBrowser_Title(pf::Dictionary& d, const std::optional<std::string>& title);
void setBrowser_Url(pf::Dictionary& d, const std::optional<pf::URL>& url);
void setBrowser_Doc(pf::Dictionary& d, const std::optional<std::string>& doc);
void setBrowser_Task(pf::Dictionary& d, const QXOpenURLWebTaskPtr& task);
void setBrowser_OpenUrlMethod(pf::Dictionary& d, std::int64_t method);
void setBrowser_AsynData(pf::Dictionary& d, bool on);
void setBrowser_AsynDataFinished(pf::Dictionary& d, bool on);
void setBrowser_AsynDataKey(pf::Dictionary& d, const std::optional<std::string>& key);
void setBrowser_Source(pf::Dictionary& d, const pf::Value& source);

}  // namespace lunvex::browser
