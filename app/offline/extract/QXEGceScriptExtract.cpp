#include "app/offline/extract/QXEGceScriptExtract.h"

#include <algorithm>

#include "app/feeds/parser/FeedTextServices.h"
#include "app/offline/extract/NodeExclude.h"
#include "app/offline/extract/QXEGeneralContentExtract.h"
#include "foundation/url/PercentEncoding.h"

namespace lunvex {

QXEGceScriptExtract::QXEGceScriptExtract(std::shared_ptr<yw::YWHTMLDocument> doc, std::optional<pf::URL> url,
                                         std::optional<QXEItOfflineScript> script, ReadyFilterBlock readyfilter,
                                         FilterUrlBlock filterUrl)
    : doc_(std::move(doc)),
      url_(std::move(url)),
      script_(std::move(script)),
      readyFilterImageUrl_(std::move(readyfilter)),
      filterImageUrl_(std::move(filterUrl)) {}

QXExtractResult QXEGceScriptExtract::parser() {
    QXExtractResult result;
    if (!script_ || !script_->canRun() || !doc_) return result;
    const std::string address = url_ ? url_->absoluteString() : "";
    const std::optional<std::string> decoded = pf::url::removingPercentEncoding(address);
    std::string html, text;
    for (const auto& item : script_->parsers) {
        if (!item.match.empty()) {
            const bool applies = scriptPatternMatches(item.match, address) ||
                                 (decoded && scriptPatternMatches(item.match, *decoded));
            if (!applies) {
                if (!html.empty()) break;
                continue;
            }
        }
        for (const auto& wrap : item.wraps) {
            if (cancelled_ && cancelled_()) break;
            ScriptXPathLimits limits;
            limits.cancelled = cancelled_;
            auto answer = handleXPath(doc_, wrap.xpath, wrap.index, wrap.excludeXPaths, wrap.excludeTexts, limits);
            if (!answer) continue;
            if (const pf::Value* h = answer->find("html"); h && h->isString()) html += h->asString();
            if (const pf::Value* t = answer->find("text"); t && t->isString()) text += t->asString();
        }
        if (!html.empty()) break;
    }
    if (!text.empty()) result.text = text;
    if (!html.empty()) {
        result.html = html;
        const auto base = url_;
        extractImages(
            html, [&](const std::string& src) { return QXEGeneralContentExtract::handleImageUrl(src, base); },
            [&](const std::string& src) { return readyFilterImageUrl_ && readyFilterImageUrl_(src); },
            [&](const std::string& src) {
                if (filterImageUrl_) filterImageUrl_(src);
            },
            [&](const std::string& src) {
                if (std::find(result.imgs.begin(), result.imgs.end(), src) == result.imgs.end())
                    result.imgs.push_back(src);
                return false;
            });
    }
    return result;
}

}  // namespace lunvex
