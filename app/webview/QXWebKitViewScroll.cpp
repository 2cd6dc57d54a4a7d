// Scrolling and zoom: page scripts in our world instead of a scroll view.
#include "app/webview/QXWebKitView.h"

namespace lunvex {

bool QXWebKitView::_currentStateShouldNotZoom() const {
    if (!realWebView_) return true;
    if (!realWebView_->title().empty()) return false;
    if (isLoadingNullPage) return true;
    std::string shown = realWebView_->url();
    if (!shown.empty()) {
        auto u = pf::URL::parse(shown);
        return u && (*u == QXNULLPAGEHTMLURL() || *u == AppResourceURL());
    }
    if (!userHtmlString.empty() || userHtmlBaseUrl || currentMainPageFinished || isUserLoadHtml) return false;
    return !currentRequest.has_value();
}

bool QXWebKitView::setZoomScale(double level) {
    if (!realWebView_ || !zoomAllowed() || !(level > 0)) return false;
    realWebView_->setZoomLevel(level);
    return true;
}

double QXWebKitView::zoomScale() const { return realWebView_ ? realWebView_->zoomLevel() : 1.0; }

void QXWebKitView::scrollToTop() { evaluateInSDKWorld("window.scrollTo({top:0,left:window.scrollX,behavior:'smooth'});0"); }

void QXWebKitView::scrollByPage() {
    // B: the view's height, O: the offset, H: the content height (page coordinates).
    std::string margin = qx_jsValueLiteral(pf::Value(mSliderMeginBottom));
    evaluateInSDKWorld("(function(){var e=document.scrollingElement||document.documentElement;if(!e){return 0;}"
                       "var B=window.innerHeight,M=" + margin + ",O=e.scrollTop,H=e.scrollHeight,t=B-M-40+O;"
                       "if(!(t<H-(B-M))){t=H-B;}window.scrollTo({top:t,left:window.scrollX,behavior:'smooth'});return t;})()");
}

void QXWebKitView::webScrollToTop(std::function<void(bool)> completion) {
    evaluateInSDKWorld("(document.scrollingElement||document.documentElement).scrollTop<=0",
                       [completion](std::optional<pf::Value> v, std::optional<pf::Error>) {
                           if (completion) completion(v && v->boolValue());
                       });
}

void QXWebKitView::webScrollToBottom(std::function<void(bool)> completion) {
    evaluateInSDKWorld("(function(){var e=document.scrollingElement||document.documentElement;"
                       "return window.innerHeight+e.scrollTop>=e.scrollHeight;})()",
                       [completion](std::optional<pf::Value> v, std::optional<pf::Error>) {
                           if (completion) completion(v && v->boolValue());
                       });
}

}  // namespace lunvex
