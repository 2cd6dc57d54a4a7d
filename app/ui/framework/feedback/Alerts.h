#pragma once
// Alerts, sheets and input prompts of every controller. Button indexes:
// 0 cancel, 1 destructive, 2 + i the other title at i (an index keeps its
// meaning when a button is absent). Alerts and prompts present on the
// calling thread (the main one); the alert is returned for its caller.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/AlertController.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

using QXAlertIndexBlock = std::function<void(pf::ui::AlertAction&, long index)>;

// The presenter: cancel, then destructive, then the others; presented from
// the top-most controller presented over controller.
std::shared_ptr<pf::ui::AlertController> qx_presentAlert(pf::ui::ViewController& controller, pf::ui::AlertStyle style,
                                                         std::optional<std::string> title,
                                                         std::optional<std::string> message,
                                                         std::optional<std::string> cancel,
                                                         std::optional<std::string> destructive,
                                                         const std::vector<std::string>& others, QXAlertIndexBlock tap);

std::shared_ptr<pf::ui::AlertController> ACAlertTitle(pf::ui::ViewController& controller, std::optional<std::string> title,
                                                      std::optional<std::string> message, std::optional<std::string> cancel,
                                                      std::optional<std::string> destructive,
                                                      const std::vector<std::string>& others, QXAlertIndexBlock tap);
// An action sheet with a localised "Cancel", the destructive button and the
// others, its popover pointing at anchor's bounds (the window's middle without one).
std::shared_ptr<pf::ui::AlertController> ACSheetSOPV(pf::ui::ViewController& controller, std::optional<std::string> title,
                                                     std::optional<std::string> destructive,
                                                     const std::vector<std::string>& others,
                                                     const std::shared_ptr<pf::ui::View>& anchor, QXAlertIndexBlock tap);
// An action sheet with a title, a message, a localised "Cancel" and the others (2, 3, ...).
std::shared_ptr<pf::ui::AlertController> ACSheetTitle(pf::ui::ViewController& controller, std::optional<std::string> title,
                                                      std::optional<std::string> message,
                                                      const std::vector<std::string>& others, QXAlertIndexBlock tap);
// Title = message; cancel "Cancel", destructive "确认"; completion gets (message, index).
std::shared_ptr<pf::ui::AlertController> ACMessage(pf::ui::ViewController& controller, const std::string& message,
                                                   const std::vector<std::string>& others,
                                                   std::function<void(const std::string&, long)> completion);
// The same with no others; completion gets (message, confirmed).
std::shared_ptr<pf::ui::AlertController> ACMessageConfirm(pf::ui::ViewController& controller, const std::string& message,
                                                          std::function<void(const std::string&, bool)> completion);
// Title with an OK (destructive) button; completion gets confirmed.
std::shared_ptr<pf::ui::AlertController> ACMessageWithTitle(pf::ui::ViewController& controller, const std::string& title,
                                                            const std::string& okTitle,
                                                            std::function<void(bool)> completion);

// Text input: completion gets (trimmed text, false) on OK, (nullopt, true) on cancel.
using QXInputCompletion = std::function<void(std::optional<std::string>, bool cancelled)>;
std::shared_ptr<pf::ui::AlertController> ACAlertInputTitle(pf::ui::ViewController& controller,
                                                           std::optional<std::string> title,
                                                           std::optional<std::string> message,
                                                           std::optional<std::string> textValue,
                                                           QXInputCompletion completion);
// Number input: block gets the first run of digits and dots, or nullopt.
std::shared_ptr<pf::ui::AlertController> ACAlertInputNumber(pf::ui::ViewController& controller,
                                                            std::optional<std::string> title, QXInputCompletion block);
// Time-span input: block gets the seconds when positive.
std::shared_ptr<pf::ui::AlertController> ACAlertInputAgoTimer(pf::ui::ViewController& controller,
                                                              std::function<void(double seconds)> block);

// The rules of the prompts.
std::optional<std::string> qx_numberInText(const std::string& text);
// Seconds of a time span ("d2", "h1", "90"); nullopt for no match, zero or overflow.
std::optional<std::int64_t> qx_agoTimerSeconds(const std::string& text);

}  // namespace lunvex::ui
