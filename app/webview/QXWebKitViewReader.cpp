// Reader mode: finding a page's main article and putting it into the reader template.
#include "app/webview/QXWebKitView.h"
#include "app/webview/QXWebResources.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXHTML.h"

namespace lunvex {

namespace qx_web_kit_view_reader_detail {

const char* kArticleMarker = "<div id=\"article\" role=\"article\">";
const char* kTitlePlaceholder = "Zaraza";

// The page's title is the page's text: escaped before it becomes markup.
std::string escapedHTMLText(const std::string& text) { return yw::HTMLTextEscaped(text); }

}  // namespace qx_web_kit_view_reader_detail

namespace qvrd = qx_web_kit_view_reader_detail;

void QXWebKitView::setInitConfigReaderMode(bool on) {
    if (initConfigReaderMode_ == on) return;
    initConfigReaderMode_ = on;
    enableReaderMode_ = on;
}

void QXWebKitView::setEnableReaderMode(bool on) {
    if (enableReaderMode_ == on) return;
    enableReaderMode_ = on;
    if (on) {
        configReaderMode();
    } else {
        unsetupReaderMode();
    }
}

void QXWebKitView::setIsShowReader(bool on) {
    if (isShowReader_ == on) return;
    isShowReader_ = on;
    if (!userReaderModeScript_) return;
    if (on) {
        addUserScript(*userReaderModeScript_);
    } else {
        removeUserScripts({*userReaderModeScript_});
    }
}

void QXWebKitView::configReaderMode() {
    if (!enableReaderMode_) return;
    if (!userReaderModeScript_) {
        if (auto text = wvbECJavascriptFolder("MQX_reader.js"))
            userReaderModeScript_ = pf::web::UserScript{*text, pf::web::InjectionTime::DocumentEnd, true, kQXWebScriptWorld};
    }
    if (!userCheckReaderModeScript_) {
        if (auto text = wvbECJavascriptFolder("MQX_reader_c.js"))
            userCheckReaderModeScript_ = pf::web::UserScript{*text, pf::web::InjectionTime::DocumentEnd, false, kQXWebScriptWorld};
    }
    if (isShowReader_ && userReaderModeScript_) addUserScript(*userReaderModeScript_);
    if (userCheckReaderModeScript_) addUserScript(*userCheckReaderModeScript_);
    if ((userCheckReaderModeScript_ || (isShowReader_ && userReaderModeScript_)) && !isAddedMessageName(kQXJSController))
        addScriptMessageName(kQXJSController);
}

void QXWebKitView::unsetupReaderMode() {
    if (enableReaderMode_) return;
    std::vector<pf::web::UserScript> scripts;
    if (userReaderModeScript_ && isShowReader_) scripts.push_back(*userReaderModeScript_);
    if (userCheckReaderModeScript_) scripts.push_back(*userCheckReaderModeScript_);
    userReaderModeScript_.reset();
    userCheckReaderModeScript_.reset();
    if (!scripts.empty()) removeUserScripts(scripts);
    if (isAddedMessageName(kQXJSController)) removeScriptMessageHandlerForName(kQXJSController);
}

void QXWebKitView::checkReaderMode(std::function<void(bool)> completion) {
    if (!enableReaderMode_) {
        if (completion) completion(false);
        return;
    }
    evaluateInSDKWorld("haveJSReaderArticle()", [completion](std::optional<pf::Value> v, std::optional<pf::Error>) {
        if (completion) completion(v && v->isNumber() && v->boolValue());
    });
}

std::optional<std::string> QXWebKitView::readerHTMLString() { return wvbECPluginTempleteFolder("MQX_reader.html"); }

std::optional<std::string> QXWebKitView::qx_readerDocument(const pf::Value& answer, const std::string& templateText) {
    if (!answer.isDictionary()) return std::nullopt;
    const auto& html = answer["html"];
    if (!html.isString()) return std::nullopt;
    std::string article = "<div style=\"position: absolute; \">" + html.asString() + "</div>";
    std::string page = templateText;
    if (answer["title"].isString()) {
        // Only the head of the template holds placeholders; inserted text is not searched again.
        std::string title = qvrd::escapedHTMLText(answer["title"].asString());
        std::string head = page.substr(0, std::min<std::size_t>(300, page.size()));
        std::string rest = page.substr(head.size());
        std::string replaced;
        std::size_t from = 0, placeholder = std::string(qvrd::kTitlePlaceholder).size();
        for (std::size_t at = head.find(qvrd::kTitlePlaceholder); at != std::string::npos; at = head.find(qvrd::kTitlePlaceholder, from)) {
            replaced += head.substr(from, at - from) + title;
            from = at + placeholder;
        }
        page = replaced + head.substr(from) + rest;
    }
    if (auto at = page.find(qvrd::kArticleMarker); at != std::string::npos) page.insert(at + std::string(qvrd::kArticleMarker).size(), article);
    return page;
}

void QXWebKitView::js_reader_document(std::function<void(std::optional<std::string>)> completion) {
    std::weak_ptr<bool> alive = alive_;
    evaluateInSDKWorld("getJSReaderArticleInfo()", [alive, completion](std::optional<pf::Value> v, std::optional<pf::Error>) {
        auto a = alive.lock();
        if (!completion) return;
        if (!a || !*a || !v) {
            completion(std::nullopt);
            return;
        }
        auto page = readerHTMLString();
        completion(page ? qx_readerDocument(*v, *page) : std::nullopt);
    });
}

}  // namespace lunvex
