// The page slider. WebKitGTK scrolls inside the page, so the page reports its
// scroll position from our script world and a drag scrolls it by script.
#include <algorithm>
#include <cmath>

#include "app/webview/QXWebKitView.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace qx_web_kit_view_slider_detail {
constexpr double kSliderWidth = 40;
constexpr double kSliderAutoHide = 5.0;
}  // namespace qx_web_kit_view_slider_detail

std::string QXWebKitView::sliderScrollReportScript() {
    // At most one report per 50 ms, the last position always sent.
    return std::string("(function(){if(window.__lxSliderReports){return;}window.__lxSliderReports=1;var t=0;"
                       "function r(){t=0;var e=document.scrollingElement||document.documentElement;if(!e){return;}"
                       "try{window.webkit.messageHandlers.") +
           kQXSliderScrollHandler +
           ".postMessage({top:e.scrollTop,left:e.scrollLeft,height:e.scrollHeight,width:e.scrollWidth,view:window.innerHeight});}"
           "catch(x){}}"
           "window.addEventListener('scroll',function(){if(!t){t=setTimeout(r,50);}},{passive:true});})();";
}

void QXWebKitView::sliderInitLoad() {
    enableSlider = true;
    sliderDirection = 1;
    sliderColor = pf::graphics::Color::grey(0.1, 0.5);
    mSliderMeginTop = 0;
    mSliderMeginBottom = 0;
    if (!userContent_) return;
    std::weak_ptr<bool> alive = alive_;
    userContent_->addMessageHandler(kQXSliderScrollHandler, kQXWebScriptWorld, [this, alive](const std::string& json) {
        auto a = alive.lock();
        if (!a || !*a) return;
        auto body = pf::jsonParse(json);
        if (!body || !body->isDictionary()) return;
        // Only numbers of a real page get through.
        const pf::Value& b = *body;
        auto number = [&b](const char* key) {
            double v = b[key].doubleValue();
            return std::isfinite(v) ? v : 0.0;
        };
        double height = number("height"), view = number("view");
        if (height < 0 || view <= 0) return;
        updateSlider();
        updateSliderDataSourceFromDidScrollView({std::max(0.0, number("width")), height}, {number("left"), number("top")}, view);
    });
    addUserScript({sliderScrollReportScript(), pf::web::InjectionTime::DocumentEnd, true, kQXWebScriptWorld});
}

void QXWebKitView::didMoveToWindow() {
    pf::ui::View::didMoveToWindow();
    if (slider && superview()) updateScrollViewPostion();
}

void QXWebKitView::refreshSlider() {
    if (slider) slider->refreshSlider();
}

void QXWebKitView::setEnableSlider(bool on) {
    if (on == enableSlider) return;
    enableSlider = on;
    updateSlider();
}

void QXWebKitView::setSliderColor(const pf::graphics::Color& color) {
    if (color == sliderColor) return;
    sliderColor = color;
    if (slider) slider->setSliderColor(color);
}

void QXWebKitView::setSliderDirection(unsigned long direction) {
    if (direction == sliderDirection) return;
    sliderDirection = direction;
    if (pf::DispatchQueue::isMainThread()) {
        updateSlider();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    pf::DispatchQueue::main()->async([this, alive] {
        auto a = alive.lock();
        if (a && *a) updateSlider();
    });
}

void QXWebKitView::updateSlider() {
    namespace d = qx_web_kit_view_slider_detail;
    if (_currentStateShouldNotZoom()) {
        if (slider && !slider->isHidden()) slider->setHidden(true);
        return;
    }
    if ((sliderDirection == 0 || sliderDirection == 1) && enableSlider) {
        if (slider && slider->isHidden()) slider->setHidden(false);
        if (!slider) {
            slider = ui::QXSliderStripView::create(pf::Rect{});
            slider->setSliderColor(sliderColor);
            slider->mDelegate = this;
            slider->setAlpha(0);
            slider->autoHideTimer = d::kSliderAutoHide;
            // A drag scrolls the page at once, in page pixels.
            std::weak_ptr<bool> alive = alive_;
            slider->contentOffsetHandler = [this, alive](pf::Point offset) {
                auto a = alive.lock();
                if (!a || !*a) return;
                double y = sliderPageScale_ > 0 ? offset.y / sliderPageScale_ : offset.y;
                evaluateInSDKWorld("window.scrollTo(window.scrollX," + qx_jsValueLiteral(pf::Value(std::round(y))) + ");0");
            };
            if (delegate_) delegate_->webViewSliderLoaded(*this);
        }
        updateScrollViewPostion();
        slider->setMSliderPositon(sliderDirection == 1 ? 1 : 0);
        return;
    }
    if (enableSlider) return;
    if (slider) {
        slider->destroySlider();
        slider.reset();
    }
}

void QXWebKitView::updateScrollViewPostion() {
    namespace d = qx_web_kit_view_slider_detail;
    if (!enableSlider || !slider || !realWebView_) return;
    pf::Rect b = bounds();
    double top = mSliderMeginTop;
    double height = std::max(0.0, b.size.height - top - mSliderMeginBottom);
    double x;
    if (sliderDirection == 1) {
        x = b.origin.x + b.size.width - d::kSliderWidth;
    } else if (sliderDirection == 0) {
        x = b.origin.x;
    } else {
        return;
    }
    slider->setFrame({{x, b.origin.y + top}, {d::kSliderWidth, height}});
    slider->setOriginalHeight(b.size.height);
}

void QXWebKitView::updateSliderDataSourceFromDidScrollView(pf::Size contentSize, pf::Point contentOffset, double visibleHeight) {
    // The page's pixels become our points (they differ while zoomed).
    double visible = bounds().size.height;
    sliderPageScale_ = visibleHeight > 0 && visible > 0 ? visible / visibleHeight : 1;
    webContentSize = {contentSize.width * sliderPageScale_, contentSize.height * sliderPageScale_};
    webContentOffset = {contentOffset.x * sliderPageScale_, contentOffset.y * sliderPageScale_};
    if (!enableSlider || !slider) return;
    slider->setContentSize(webContentSize);
    slider->setContentOffset(webContentOffset);
    if (slider->calcNeedShowSlider() && (sliderDirection == 0 || sliderDirection == 1)) {
        slider->removeAnimations();
        // A report means the page is moving (there is no drag state to ask).
        slider->setAlpha(1.0);
        if (!slider->superview()) {
            addSubview(slider);
            slider->updateDisplaySlider();
        }
        slider->delay_hideSlider();
    }
}

}  // namespace lunvex
