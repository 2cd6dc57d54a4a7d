#pragma once
// QXEGceScriptExtract: extracts an article by a user's offline script: the
// first parser whose link pattern applies and that yields HTML decides the
// content. Wraps remove nodes from the document; each wrap's XPaths share an
// operation budget. Synchronous, on the calling
// thread; keeps its own copy of the script.
#include <functional>
#include <memory>
#include <optional>

#include "YWKit/HTML/YWHTMLDocument.h"
#include "app/offline/extract/ContentExtractProtocol.h"
#include "app/offline/scripts/QXEItOfflineScript.h"
#include "foundation/url/URL.h"

namespace lunvex {

class QXEGceScriptExtract : public ContentExtractProtocol {
public:
    QXEGceScriptExtract(std::shared_ptr<yw::YWHTMLDocument> doc, std::optional<pf::URL> url,
                        std::optional<QXEItOfflineScript> script, ReadyFilterBlock readyfilter = nullptr,
                        FilterUrlBlock filterUrl = nullptr);
    // Empty when there is no script or it cannot run.
    QXExtractResult parser() override;
    // Asked before each XPath; a cancelled run ends with what it found so far.
    void setCancelled(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }

private:
    std::shared_ptr<yw::YWHTMLDocument> doc_;
    std::optional<pf::URL> url_;
    std::optional<QXEItOfflineScript> script_;
    ReadyFilterBlock readyFilterImageUrl_;
    FilterUrlBlock filterImageUrl_;
    std::function<bool()> cancelled_;
};

}  // namespace lunvex
