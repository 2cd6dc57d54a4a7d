#pragma once
// The router's generic pages: a one-value editor (one line or a text page)
// and an option list, both settings tables driven by a screen model and
// pushed onto the calling screen's navigation controller. A caller without a
// navigation controller opens nothing. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/settings/QXSetTableViewController.h"

namespace lunvex::ui::router {

using EditResult = std::function<void(const std::string& text)>;

// Answers the page it pushed (null when nothing opened).
std::shared_ptr<QXSetTableViewController> CommonEditPageTitle(
    const std::optional<std::string>& title, const std::optional<std::string>& value,
    const std::optional<std::string>& placeHolder, const std::optional<std::string>& rightButtonTitle,
    const std::optional<std::string>& desc, bool page, EditResult result, pf::ui::ViewController& fromVc);
std::shared_ptr<QXSetTableViewController> CommonEditPageTitle(
    const std::optional<std::string>& title, const std::optional<std::string>& value,
    const std::optional<std::string>& placeHolder, const std::optional<std::string>& rightButtonTitle,
    const std::optional<std::string>& desc, EditResult result, pf::ui::ViewController& fromVc);
std::shared_ptr<QXSetTableViewController> CommonEditBigPageTitle(
    const std::optional<std::string>& title, const std::optional<std::string>& value,
    const std::optional<std::string>& placeHolder, const std::optional<std::string>& rightButtonTitle,
    const std::optional<std::string>& desc, EditResult result, pf::ui::ViewController& fromVc);
std::shared_ptr<QXSetTableViewController> CommonSelectPageTitle(
    const std::optional<std::string>& title,
    std::function<std::vector<settings::BSSettingSectionDataPtr>(QXSetTableViewController&)> sets,
    pf::ui::ViewController& fromVc);

}  // namespace lunvex::ui::router
