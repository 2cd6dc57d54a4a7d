#pragma once
// QXWebParam: what a web page is to be opened with, gathered from a browser
// request dictionary or from an open-URL task: address or document, title,
// history flag, open method, the asking task and the request's dictionary.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/ui/browser/QXOpenURLWebTask.h"
#include "foundation/url/URL.h"
#include "foundation/value/Dictionary.h"

namespace lunvex {
class QXWebKitView;
}  // namespace lunvex

namespace lunvex::browser {

class QXWebParam {
public:
    using ConfigBlock = QXOpenURLWebTask::WebConfigBlock;

    QXWebParam() = default;
    // With nothing given, an empty parameter object.
    explicit QXWebParam(const pf::Dictionary* userInfo);
    explicit QXWebParam(const QXOpenURLWebTaskPtr& task);

    std::optional<pf::URL> url;
    std::optional<std::string> title;
    std::optional<std::string> htmlDoc;
    bool isWebHistory = false;
    QXOpenURLWebTaskPtr openURLWebTask;
    pf::Dictionary uinfo;
    std::weak_ptr<QXWebKitView> fromWb;
    // The open-URL task's method values; 0 when none was given.
    std::int64_t openTabMethod = 0;
    bool animated = false;

    ConfigBlock configBlock() const;
    void setConfigBlock(ConfigBlock block);

    // A URL, else a non-empty document.
    bool valid() const;
    // The task still prepares its data, else the dictionary's asynchronous flag.
    bool isAsynReadyData() const;

private:
    mutable std::mutex configLock_;
    ConfigBlock configBlock_;
};

}  // namespace lunvex::browser
