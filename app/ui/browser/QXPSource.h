#pragma once
// QXPSource: the page source of a web screen that is not a plain browser tab.
// It holds the start web source, the one shown now and a stand-by one, starts
// a source and forwards its data reports to the screen, records a successful
// load and fetches a neighbouring source from its owner (showSource). A fetch
// keeps the source busy until it ends; an owner that does not answer within
// optionTimeout ends it with a failure state, so the source cannot stay busy.
// Source fields are main-thread; the blocks and the fetch state are guarded,
// as the owner and the web sources may answer on any thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/browser/WebSourceProtocol.h"
#include "app/webview/QXWContentRuleList.h"
#include "foundation/value/Value.h"

namespace lunvex::browser {

class QXPSource;
using QXPSourcePtr = std::shared_ptr<QXPSource>;

class QXPSource : public std::enable_shared_from_this<QXPSource> {
public:
    // States a fetch answers besides the owner's own: busy, and no answer in time.
    static constexpr long kShowSourceBusy = 2;
    static constexpr long kShowSourceTimedOut = -1;

    // (web source or null, state): the owner's answer to a fetch.
    using OptionCompletion = std::function<void(const WebSourcePtr& source, long state)>;
    // (page source, option, completion): builds the web source of an option.
    using OptionWebSource = std::function<void(QXPSource& source, long option, OptionCompletion completion)>;
    // (web source, make current).
    using HandleSourceCompletion = std::function<void(const WebSourcePtr& source, bool makeCurrent)>;
    // (option, busy, state, web source or null, handler or empty).
    using ShowSourceCompletion = std::function<void(long option, bool busy, long state, const WebSourcePtr& source,
                                                    HandleSourceCompletion handler)>;
    using ReadyDataFinished = std::function<void(QXPSource& source, WebSourceProtocol& webSource, long type,
                                                 const std::optional<std::string>& data, bool success, const pf::Value& extra)>;
    using SourceChanged = std::function<void(QXPSource& source, const WebSourcePtr& current)>;

    static QXPSourcePtr make();
    static QXPSourcePtr initWebURL(const std::optional<pf::URL>& url, const std::optional<std::string>& title,
                                   const std::optional<std::string>& content, bool history, const pf::Dictionary* userInfo);
    static QXPSourcePtr initStartWebSource(const WebSourcePtr& source);

    // Made as an empty plain source on first use when none was given.
    const WebSourcePtr& startWebSource();
    void setStartWebSource(WebSourcePtr source) { startWebSource_ = std::move(source); }
    WebSourcePtr currentWebSource;
    WebSourcePtr ableWebSource;
    // The current source, else the start one.
    WebSourcePtr workWebSource();

    std::optional<std::string> plugScript;
    std::optional<std::string> plugCss;
    QXWContentRuleListPtr plugRuleList;
    std::vector<std::string> javascriptPathArray;
    bool startURLIsHistory = true;
    bool fixedInitTitle = true;
    long agent = 0;
    bool webPlugEnable = false;
    bool webEnableJSB = false;
    pf::Dictionary startURLInfo;

    // Set by the owner.
    OptionWebSource optionWebSource;
    // Seconds an owner may take to answer a fetch.
    double optionTimeout = 30.0;

    // Set by the screen.
    void setReadyDataFinished(ReadyDataFinished block);
    ReadyDataFinished readyDataFinishedBlock() const;
    void setCPSourceWebSourceChanged(SourceChanged block);
    // The handler given with the last fetched source.
    HandleSourceCompletion webHandleSourceCompletion() const;

    void StartLoad(const WebSourcePtr& source);
    void SuccessLoad(const WebSourcePtr& source);
    void showSource(long option, ShowSourceCompletion completion);
    void showSourceUrlCompletion(const std::optional<pf::URL>&, bool) {}
    bool isLoadingNextSource() const;

    void asyn(bool asynchronous, long type);
    bool readyDataFinished(long type);
    bool shouldUseOptionData(long type);
    bool browsedSetAccess() const { return true; }
    void browsedSetAllowAccess() {}

private:
    struct Fetch;
    void endFetch(const std::shared_ptr<Fetch>& fetch);
    WebSourcePtr startWebSource_;
    mutable std::mutex mutex_;
    ReadyDataFinished readyDataFinished_;
    SourceChanged sourceChanged_;
    HandleSourceCompletion webHandleSourceCompletion_;
    // The fetch under way (optionCompletion is set while it lasts).
    std::shared_ptr<Fetch> fetch_;
};

}  // namespace lunvex::browser
