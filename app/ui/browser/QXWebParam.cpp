#include "app/ui/browser/QXWebParam.h"

#include "app/ui/browser/QXBrowserRequest.h"

namespace lunvex::browser {

QXWebParam::QXWebParam(const pf::Dictionary* info) {
    if (!info) return;
    title = browser_Title(*info);
    url = browser_Url(*info);
    htmlDoc = browser_Doc(*info);
    isWebHistory = browser_History(*info);
    // A negative method means none was given.
    if (std::int64_t method = browser_OpenUrlMethod(*info); method >= 0) openTabMethod = method;
    openURLWebTask = browser_Task(*info);
    uinfo = *info;
}

QXWebParam::QXWebParam(const QXOpenURLWebTaskPtr& task) {
    if (!task) return;
    title = task->title;
    url = task->url;
    htmlDoc = task->htmlDoc;
    isWebHistory = task->isWebHistory;
    openTabMethod = task->method;
    openURLWebTask = task;
    setBrowser_Task(uinfo, task);
}

QXWebParam::ConfigBlock QXWebParam::configBlock() const {
    std::lock_guard lock(configLock_);
    return configBlock_;
}

void QXWebParam::setConfigBlock(ConfigBlock block) {
    std::lock_guard lock(configLock_);
    configBlock_ = std::move(block);
}

bool QXWebParam::valid() const { return url.has_value() || (htmlDoc && !htmlDoc->empty()); }

bool QXWebParam::isAsynReadyData() const {
    if (openURLWebTask && openURLWebTask->dataPreparing) return true;
    return browser_AsynData(uinfo);
}

}  // namespace lunvex::browser
