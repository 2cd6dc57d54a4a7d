#pragma once
// The big activity indicator of a screen: one large spinner per controller,
// centred on its view, started and stopped from any thread. It exists from
// the first start (or access) while the view is loaded until a stop while it
// spins. Main thread only, except startQxActivityIndicatorView.
#include <memory>

#include "ui/Controls.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

inline constexpr long kQXBigIndicatorTag = 99919;

std::shared_ptr<pf::ui::ActivityIndicator> qx_activityIndicatorView(pf::ui::ViewController& controller);
void setQx_activityIndicatorView(pf::ui::ViewController& controller,
                                 std::shared_ptr<pf::ui::ActivityIndicator> indicator);
std::shared_ptr<pf::ui::ActivityIndicator> qx_ass_activityIndicatorView(const pf::ui::ViewController& controller);
bool hasQxActivityIndicatorView(const pf::ui::ViewController& controller);
// Later on the main queue (any thread): start, or stop and forget.
void startQxActivityIndicatorView(pf::ui::ViewController& controller, bool start);
void qx_activity_viewDidLayoutSubviews(pf::ui::ViewController& controller);
inline void qx_activity_theme_changed(pf::ui::ViewController&) {}

}  // namespace lunvex::ui
