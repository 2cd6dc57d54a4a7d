#pragma once
// QXOpenURLWebTask: one request to open a URL (or an HTML document) in a
// browser tab, with the browser request dictionary that travels with it.
// Main thread only; the preparation-completion block may be installed and
// called from the thread that prepares the task's data, which then posts to
// the main queue itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/object/Object.h"
#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace lunvex {
class QXWebKitView;
}  // namespace lunvex

namespace lunvex::browser {

class WebViewController;

class QXOpenURLWebTask : public pf::Object {
public:
    using PreparationBlock = std::function<void(const std::shared_ptr<QXOpenURLWebTask>&)>;
    // Start URL, the URL the page reported, success.
    using OpenCompletionBlock = std::function<void(const std::optional<pf::URL>& startURL,
                                                   const std::optional<pf::URL>& reportedURL, bool success)>;

    // (page, its current URL, whether it is to be reset) -> whether to reset:
    // the creator's set-up of the page before it loads.
    using WebConfigBlock =
        std::function<bool(WebViewController& page, const std::optional<pf::URL>& currentURL, bool reset)>;

    // A fresh task: animated, method 0.
    static std::shared_ptr<QXOpenURLWebTask> make();
    // A fresh task whose data is prepared later (preparing), or ready now.
    static std::shared_ptr<QXOpenURLWebTask> initWithDataPreparing(bool preparing);
    // A fresh task for an open method; one outside 0...3 becomes 0.
    static std::shared_ptr<QXOpenURLWebTask> initWithTabMetho(std::int64_t method);
    // A task from a browser request dictionary: title, URL, document, method
    // (when not negative), history flag and a copy of the dictionary. It skips
    // the defaults of make(): not animated, method 0 unless one is given.
    static std::shared_ptr<QXOpenURLWebTask> initWithUserInfo(const pf::Dictionary& userInfo);
    std::string className() const override { return "QXOpenURLWebTask"; }

    std::optional<pf::URL> url;
    std::optional<std::string> title;
    std::optional<std::string> htmlDoc;
    bool isWebHistory = false;
    pf::Dictionary userInfo;
    // Open methods: 0 current tab, 1 background tab, 2 new tab in front, 3 next tab.
    std::int64_t method = 0;
    bool animated = false;
    // Who made the task (1 the router and the article reader); not read by the browser.
    std::int64_t from = 0;
    // The web view that asked for the page; the new page takes it as its opener.
    std::weak_ptr<QXWebKitView> fromWeb;
    // 0 lets the tab's shown page take the task; any other value pushes a new page.
    std::int64_t webMethod = 0;
    // The animation of a tab opening a task that waited on the task stack.
    bool webAnimated = false;
    WebConfigBlock webConfigBlock;
    // The task's data is still to be prepared.
    bool dataPreparing = false;
    // The prepared data is ready (meaningful while dataPreparing is set).
    bool dataReady = false;
    OpenCompletionBlock openCompletionBlock;

    bool dataWebHandled() const { return dataWebHandled_; }
    void setDataWebHandled(bool handled) { dataWebHandled_ = handled; }
    bool checkTaskReadyFinished() const { return !dataPreparing || dataReady; }
    // The data is still being prepared, or the dictionary says it comes asynchronously.
    bool isAsynReadyData() const;
    // A URL or a non-empty document.
    bool valid() const;
    void needUpdateMethodToAuto() { method = 0; }

    const PreparationBlock& asynDataPreparationCompletionBlock() const { return preparationBlock_; }
    void setAsynDataPreparationCompletionBlock(PreparationBlock block) { preparationBlock_ = std::move(block); }

private:
    bool dataWebHandled_ = false;
    PreparationBlock preparationBlock_;
};
using QXOpenURLWebTaskPtr = std::shared_ptr<QXOpenURLWebTask>;

}  // namespace lunvex::browser
