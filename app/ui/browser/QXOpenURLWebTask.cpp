#include "app/ui/browser/QXOpenURLWebTask.h"

#include "app/ui/browser/QXBrowserRequest.h"

namespace lunvex::browser {

std::shared_ptr<QXOpenURLWebTask> QXOpenURLWebTask::make() {
    auto task = std::make_shared<QXOpenURLWebTask>();
    task->animated = true;
    return task;
}

std::shared_ptr<QXOpenURLWebTask> QXOpenURLWebTask::initWithDataPreparing(bool preparing) {
    auto task = make();
    task->dataPreparing = preparing;
    if (!preparing) task->dataReady = true;
    return task;
}

std::shared_ptr<QXOpenURLWebTask> QXOpenURLWebTask::initWithTabMetho(std::int64_t method) {
    auto task = make();
    task->method = method >= 0 && method <= 3 ? method : 0;
    return task;
}

std::shared_ptr<QXOpenURLWebTask> QXOpenURLWebTask::initWithUserInfo(const pf::Dictionary& info) {
    auto task = std::make_shared<QXOpenURLWebTask>();
    task->title = browser_Title(info);
    task->url = browser_Url(info);
    task->htmlDoc = browser_Doc(info);
    std::int64_t method = browser_OpenUrlMethod(info);
    if (method >= 0) task->method = method;
    task->isWebHistory = browser_History(info);
    task->userInfo = info;
    return task;
}

bool QXOpenURLWebTask::isAsynReadyData() const { return dataPreparing || browser_AsynData(userInfo); }

bool QXOpenURLWebTask::valid() const { return url.has_value() || (htmlDoc && !htmlDoc->empty()); }

}  // namespace lunvex::browser
