#pragma once
// Alerts and sheets a web page asks its controller to raise. The title of
// each carries the page's origin, so a page cannot pass its text off as the
// application's. A controller shows one page sheet at a time; the mark
// clears whenever the sheet goes, chosen or not. Callable from any thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/AlertController.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

// "origin: title" (the title alone when the origin is empty).
std::string webPageTitle(const std::string& origin, const std::string& title);

// A one- or two-button alert: the first button gets 0, the second (cancel) 1.
void popMessage(pf::ui::ViewController& controller, const std::string& origin, std::optional<std::string> title,
                std::optional<std::string> message, const std::string& first, std::optional<std::string> second,
                std::function<void(long)> handle);

// An action sheet; false, showing nothing, while one is still open on the controller.
bool showActionSheet(pf::ui::ViewController& controller, const std::string& origin, std::optional<std::string> title,
                     std::optional<std::string> message, std::optional<std::string> cancel,
                     std::optional<std::string> destructive, const std::vector<std::string>& others,
                     std::function<void(pf::ui::AlertAction&, long)> tap);
bool isPageSheetOpen(const pf::ui::ViewController& controller);

}  // namespace lunvex::ui
