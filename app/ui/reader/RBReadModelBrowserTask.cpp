// RBReadModel's browser task: what the browser is given when the article's
// address opens in a tab.
#include "app/settings/Settings.h"
#include "app/ui/browser/QXBrowserRequest.h"
#include "app/ui/browser/QXOpenURLWebTask.h"
#include "app/ui/reader/RBReadModel.h"
#include "corvik/QXDispatch.h"

namespace lunvex::reader {

std::shared_ptr<browser::QXOpenURLWebTask> RBReadModel::_openUrlWebTask() {
    OptText doc;
    bool preparing = false;
    auto c = contentSnapshot();
    if (Settings::set()->openOrginalUseOfflineContent() && mode_ && c && c->oContentLength() > 0) {
        if (c->odata() && !c->odata()->empty()) doc = orginalPageHtml();
        else preparing = true;
    }
    auto task = browser::QXOpenURLWebTask::make();
    task->dataPreparing = preparing;
    task->url = pf::URL::parse(webURL());
    task->title = title();
    task->htmlDoc = doc;
    task->isWebHistory = isWebHistory();
    task->method = tempSource_ ? 3 : 0;
    browser::setBrowser_Source(task->userInfo, pf::Value(std::static_pointer_cast<pf::Object>(selfPtr())));
    if (preparing) {
        std::weak_ptr<RBReadModel> weak = selfPtr();
        corvik::QXDispatch::ASYN_UIBg([weak, task] {
            auto self = weak.lock();
            const bool ok = self && self->queryContent(3);
            OptText page = ok ? self->orginalPageHtml() : std::nullopt;
            // The task is the browser's: it learns of its data on the main queue.
            corvik::QXDispatch::ASYN_Main([task, page] {
                if (page) task->htmlDoc = page;
                task->dataReady = true;
                if (const auto& block = task->asynDataPreparationCompletionBlock()) block(task);
            });
        });
    }
    return task;
}

pf::Dictionary RBReadModel::webInfo() {
    pf::Dictionary info;
    browser::setBrowser_Task(info, _openUrlWebTask());
    return info;
}

}  // namespace lunvex::reader
