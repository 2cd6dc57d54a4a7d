#pragma once
// Bar heights, the status-bar frame and content insets for the desktop
// build: fixed values, some handed out as blocks that compute their value
// when called. The desktop has no status bar, so the frame is the fallback
// (0, 0, 0, 20) unless a window reports one. Main thread only.
#include <functional>
#include <optional>

#include "foundation/geometry/Geometry.h"

namespace yw {

bool IsMACCATALYST();
bool IsPad();
bool IsIPadMac();
double ToolBarHeight();
double NavBarHeight();
double NavBarValidHeight();

std::function<pf::Rect()> YWAvailableStatusBarFrame();
std::function<double()> YWAvailableTopHeight();
std::function<double()> YWAvailableNavBarRealHeight();
std::function<double()> YWAvailableNavBarHeight();
std::function<double()> YWAvailableBottomToolBarHeight();
std::function<double()> YWAvailableTabBarHeight();
std::function<double()> YWAvailableBottomToolBarHeight_iphone();
std::function<double()> YWAvailableTopBarHeight();
std::function<pf::EdgeInsets()> YWAvailableContentEdge();
std::function<pf::EdgeInsets()> YWAvailableDefaultContentEdge();

// The status-bar frame the blocks read (tests and a platform that has one);
// nothing restores the fallback.
void setStatusBarFrameForTesting(std::optional<pf::Rect> frame);
// The frame a window reports for its status bar: none on the desktop.
std::optional<pf::Rect> windowStatusBarFrame();

}  // namespace yw
