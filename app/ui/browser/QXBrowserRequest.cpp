#include "app/ui/browser/QXBrowserRequest.h"

#include "YWKit/Category/NS_Category/NSDictionaryExtensions.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "foundation/url/URLObject.h"

namespace lunvex::browser {

namespace qx_browser_request {

std::optional<std::string> stringEntry(const pf::Dictionary& d, const char* key) {
    pf::Value v = yw::stringValueForKey(d, key);
    if (!v.isString()) return std::nullopt;
    return v.asString();
}

void storeString(pf::Dictionary& d, const char* key, const std::optional<std::string>& now,
                 const std::optional<std::string>& value) {
    if (now == value) return;
    if (value)
        d.set(key, *value);
    else
        d.remove(key);
}

}  // namespace qx_browser_request

bool browser_History(const pf::Dictionary& d) { return yw::boolValueForKey(d, kBrowserHistoryKey, false); }

std::optional<std::string> browser_Title(const pf::Dictionary& d) {
    return qx_browser_request::stringEntry(d, kBrowserTitleKey);
}

std::optional<std::string> browser_Doc(const pf::Dictionary& d) {
    return qx_browser_request::stringEntry(d, kBrowserDocKey);
}

std::optional<pf::URL> browser_Url(const pf::Dictionary& d) {
    const pf::Value& v = d.get(kBrowserUrlKey);
    if (v.isString()) return yw::URLWithCommonString(v.asString());
    return yw::urlValueForKey(d, kBrowserUrlKey);
}

std::int64_t browser_OpenUrlMethod(const pf::Dictionary& d) {
    return yw::integerValueForKey(d, kBrowserOpenUrlMethodKey, std::int64_t{-1});
}

QXOpenURLWebTaskPtr browser_Task(const pf::Dictionary& d) {
    const pf::Value& v = d.get(kBrowserTaskKey);
    if (!v.isObject()) return nullptr;
    return v.asObjectOf<QXOpenURLWebTask>();
}

bool browser_AsynData(const pf::Dictionary& d) { return yw::boolValueForKey(d, kBrowserAsynDataKey, false); }

bool browser_AsynDataFinished(const pf::Dictionary& d) {
    return yw::boolValueForKey(d, kBrowserAsynDataFinishedKey, browser_AsynData(d));
}

std::optional<std::string> browser_AsynDataKey(const pf::Dictionary& d) {
    return qx_browser_request::stringEntry(d, kBrowserAsynDataKeyKey);
}

pf::Value browser_Source(const pf::Dictionary& d) { return d.get(kBrowserSourceKey); }

void setBrowser_History(pf::Dictionary& d, bool history) {
    if (browser_History(d) != history) d.set(kBrowserHistoryKey, history);
}

void setBrowser_Title(pf::Dictionary& d, const std::optional<std::string>& title) {
    qx_browser_request::storeString(d, kBrowserTitleKey, browser_Title(d), title);
}

void setBrowser_Url(pf::Dictionary& d, const std::optional<pf::URL>& url) {
    if (browser_Url(d) == url) return;
    if (url)
        d.set(kBrowserUrlKey, pf::URLObject::make(*url));
    else
        d.remove(kBrowserUrlKey);
}

void setBrowser_Doc(pf::Dictionary& d, const std::optional<std::string>& doc) {
    qx_browser_request::storeString(d, kBrowserDocKey, browser_Doc(d), doc);
}

void setBrowser_Task(pf::Dictionary& d, const QXOpenURLWebTaskPtr& task) {
    const pf::Value& now = d.get(kBrowserTaskKey);
    if (now.isObject() ? now.asObject().get() == task.get() : (now.isNull() && !task)) return;
    if (task)
        d.set(kBrowserTaskKey, task);
    else
        d.remove(kBrowserTaskKey);
}

void setBrowser_OpenUrlMethod(pf::Dictionary& d, std::int64_t method) {
    if (browser_OpenUrlMethod(d) != method) d.set(kBrowserOpenUrlMethodKey, method);
}

void setBrowser_AsynData(pf::Dictionary& d, bool on) {
    if (browser_AsynData(d) != on) d.set(kBrowserAsynDataKey, on);
}

void setBrowser_AsynDataFinished(pf::Dictionary& d, bool on) {
    if (browser_AsynDataFinished(d) != on) d.set(kBrowserAsynDataFinishedKey, on);
}

void setBrowser_AsynDataKey(pf::Dictionary& d, const std::optional<std::string>& key) {
    qx_browser_request::storeString(d, kBrowserAsynDataKeyKey, browser_AsynDataKey(d), key);
}

void setBrowser_Source(pf::Dictionary& d, const pf::Value& source) {
    const pf::Value* now = d.find(kBrowserSourceKey);
    // Objects compare by identity here, as the stored object is what counts.
    if (now ? *now == source : source.isNull()) return;
    if (source.isNull())
        d.remove(kBrowserSourceKey);
    else
        d.set(kBrowserSourceKey, source);
}

}  // namespace lunvex::browser
