#include "YWKit/UI/Category/NSObject+BarMetrics.h"

#include <optional>

#include "foundation/log/Log.h"
#include "ui/Application.h"

namespace yw {

namespace nsobject_barmetrics_detail {
std::optional<pf::Rect>& statusBar() {
    static std::optional<pf::Rect> frame;
    return frame;
}
}  // namespace nsobject_barmetrics_detail

void setStatusBarFrameForTesting(std::optional<pf::Rect> frame) { nsobject_barmetrics_detail::statusBar() = frame; }
std::optional<pf::Rect> windowStatusBarFrame() { return nsobject_barmetrics_detail::statusBar(); }

bool IsMACCATALYST() { return true; }
bool IsPad() {
    return pf::ui::Application::shared().traitCollection().userInterfaceIdiom == pf::ui::UserInterfaceIdiom::Pad;
}
bool IsIPadMac() {
    const auto idiom = pf::ui::Application::shared().traitCollection().userInterfaceIdiom;
    // The desktop reports the Mac idiom on a current system (version 14 or later in the Part's numbering).
    return idiom == pf::ui::UserInterfaceIdiom::Pad || idiom == pf::ui::UserInterfaceIdiom::Mac;
}
double ToolBarHeight() { return 50; }
double NavBarHeight() { return 50; }
double NavBarValidHeight() { return 86; }

std::function<pf::Rect()> YWAvailableStatusBarFrame() {
    return [] {
        if (auto frame = nsobject_barmetrics_detail::statusBar()) return *frame;
        pf::log::write("app 窗口为nil");
        return pf::makeRect(0, 0, 0, 20);
    };
}
std::function<double()> YWAvailableTopHeight() {
    return [] { return 36.0; };
}
std::function<double()> YWAvailableNavBarRealHeight() {
    return [] { return NavBarHeight(); };
}
std::function<double()> YWAvailableNavBarHeight() {
    return [] { return NavBarValidHeight(); };
}
std::function<double()> YWAvailableBottomToolBarHeight() {
    return [] { return ToolBarHeight(); };
}
std::function<double()> YWAvailableTabBarHeight() {
    return [] { return YWAvailableStatusBarFrame()().size.height > 20 ? 83.0 : 50.0; };
}
std::function<double()> YWAvailableBottomToolBarHeight_iphone() {
    return [] { return YWAvailableStatusBarFrame()().size.height > 20 ? 83.0 : 44.0; };
}
std::function<double()> YWAvailableTopBarHeight() {
    return [] { return YWAvailableStatusBarFrame()().size.height + YWAvailableNavBarHeight()(); };
}
std::function<pf::EdgeInsets()> YWAvailableContentEdge() {
    return [] { return pf::EdgeInsets{YWAvailableTopBarHeight()(), 0, YWAvailableTabBarHeight()(), 0}; };
}
std::function<pf::EdgeInsets()> YWAvailableDefaultContentEdge() {
    return [] { return pf::EdgeInsets{YWAvailableTopHeight()() + 44, 0, 50, 0}; };
}

}  // namespace yw
