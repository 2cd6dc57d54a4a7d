#pragma once
// WebSourceProtocol: what a web-based screen shows, as one web source of a
// page source (QXPSource): its address, title and HTML, and the report that
// data of a type is ready. QXPBaseWebSource is the plain source: a URL, a
// title and optionally the page's HTML, always ready.
// Data types: 0 the page HTML, 1 the page HTML as first received, 2 the
// extracted HTML. Load states: 0 not started, 1 loading, 2 loaded.
// Reports may come from any thread; the ready block is guarded for that.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace lunvex::browser {

class WebSourceProtocol;
using WebSourcePtr = std::shared_ptr<WebSourceProtocol>;

class WebSourceProtocol : public std::enable_shared_from_this<WebSourceProtocol> {
public:
    // (source, type, data of the type or nothing, success, extra).
    using ReadyDataFinished = std::function<void(WebSourceProtocol& source, long type, const std::optional<std::string>& data,
                                                 bool success, const pf::Value& extra)>;
    virtual ~WebSourceProtocol() = default;

    virtual void asyn(bool asynchronous, long type) = 0;
    virtual bool readyDataFinished(long type) const = 0;
    virtual bool shouldUseOptionData(long type) const = 0;
    virtual std::optional<std::string> siteTitle() const = 0;
    virtual long webOpenType() const = 0;
    virtual long webOpenOrignalUrlType() const = 0;
    virtual std::optional<pf::URL> webURL() const = 0;
    virtual std::optional<std::string> title() const = 0;
    virtual void setTitle(const std::optional<std::string>& title) = 0;
    virtual std::optional<std::string> pageHtml() const = 0;
    virtual std::optional<std::string> pageExtractHtml() const = 0;
    virtual std::optional<std::string> orginalPageHtml() const = 0;
    virtual bool enableWebJSSKD() const = 0;
    virtual bool havePageHtml() const = 0;
    virtual bool isWebHistory() const = 0;
    virtual bool contentInValid() const = 0;
    virtual void browsedSetAllowAccess() = 0;
    virtual bool browsedSetAccess() const = 0;
    virtual void tryAddModelAccess() = 0;
    // (source, option, answer).
    using OptionResponse = std::function<void(WebSourceProtocol& source, long option, long answer)>;
    virtual long tryOption(long option, OptionResponse response) = 0;
    virtual std::optional<pf::URL> adj_commentsUrl() const = 0;
    virtual std::optional<std::string> sourceTitle() const = 0;
    virtual pf::Value sourceObject() const = 0;
    virtual pf::Dictionary& webInfo() = 0;
    virtual void setWebInfo(pf::Dictionary info) = 0;
    virtual long loadState() const = 0;
    virtual void setLoadState(long state) = 0;
    virtual ReadyDataFinished readyDataFinishedBlock() const = 0;
    virtual void setReadyDataFinished(ReadyDataFinished block) = 0;
};

class QXPBaseWebSource : public WebSourceProtocol {
public:
    static std::shared_ptr<QXPBaseWebSource> make() { return std::make_shared<QXPBaseWebSource>(); }

    std::optional<pf::URL> url;
    std::optional<std::string> titleText;
    std::optional<std::string> html;
    std::optional<std::string> orginalHtml;
    std::optional<std::string> siteTitleText;
    // Kept, but a plain source answers NO to isWebHistory.
    void setIsWebHistory(bool on) { isWebHistory_ = on; }
    bool storedWebHistory() const { return isWebHistory_; }

    // Reports at once to the ready block, when one is set.
    void asyn(bool asynchronous, long type) override;
    bool readyDataFinished(long) const override { return true; }
    bool shouldUseOptionData(long type) const override;
    std::optional<std::string> siteTitle() const override { return siteTitleText; }
    long webOpenType() const override { return -1; }
    long webOpenOrignalUrlType() const override { return -1; }
    std::optional<pf::URL> webURL() const override { return url; }
    std::optional<std::string> title() const override { return titleText; }
    void setTitle(const std::optional<std::string>& title) override { titleText = title; }
    std::optional<std::string> pageHtml() const override { return html; }
    std::optional<std::string> pageExtractHtml() const override { return std::nullopt; }
    std::optional<std::string> orginalPageHtml() const override { return orginalHtml; }
    bool enableWebJSSKD() const override { return havePageHtml(); }
    bool havePageHtml() const override { return html && !html->empty(); }
    bool isWebHistory() const override { return false; }
    bool contentInValid() const override { return false; }
    void browsedSetAllowAccess() override {}
    bool browsedSetAccess() const override { return false; }
    void tryAddModelAccess() override {}
    long tryOption(long option, OptionResponse response) override;
    std::optional<pf::URL> adj_commentsUrl() const override { return std::nullopt; }
    std::optional<std::string> sourceTitle() const override { return std::nullopt; }
    pf::Value sourceObject() const override { return {}; }
    // Made on first use with the URL and the history flag.
    pf::Dictionary& webInfo() override;
    void setWebInfo(pf::Dictionary info) override { webInfo_ = std::move(info); }
    long loadState() const override { return loadState_; }
    void setLoadState(long state) override { loadState_ = state; }
    ReadyDataFinished readyDataFinishedBlock() const override;
    void setReadyDataFinished(ReadyDataFinished block) override;

private:
    std::optional<std::string> dataOfType(long type) const;
    bool isWebHistory_ = false;
    long loadState_ = 0;
    std::optional<pf::Dictionary> webInfo_;
    mutable std::mutex readyMutex_;
    ReadyDataFinished readyDataFinished_;
};

}  // namespace lunvex::browser
