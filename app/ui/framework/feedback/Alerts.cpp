#include "app/ui/framework/feedback/Alerts.h"

#include <limits>
#include <regex>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "ui/View.h"

namespace lunvex::ui {

namespace alerts_detail {

std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

}  // namespace alerts_detail

namespace alerts_detail {

std::shared_ptr<pf::ui::AlertController> makeAlert(pf::ui::AlertStyle style, std::optional<std::string> title,
                                                   std::optional<std::string> message, std::optional<std::string> cancel,
                                                   std::optional<std::string> destructive,
                                                   const std::vector<std::string>& others, QXAlertIndexBlock tap) {
    auto alert = pf::ui::AlertController::create(title.value_or(""), message.value_or(""), style);
    auto add = [&](const std::string& t, pf::ui::AlertActionStyle s, long index) {
        alert->addAction(std::make_shared<pf::ui::AlertAction>(t, s, [tap, index](pf::ui::AlertAction& a) {
            if (tap) tap(a, index);
        }));
    };
    if (cancel) add(*cancel, pf::ui::AlertActionStyle::Cancel, 0);
    if (destructive) add(*destructive, pf::ui::AlertActionStyle::Destructive, 1);
    for (std::size_t i = 0; i < others.size(); ++i) add(others[i], pf::ui::AlertActionStyle::Default, 2 + long(i));
    return alert;
}

void presentFromTop(pf::ui::ViewController& controller, const std::shared_ptr<pf::ui::AlertController>& alert) {
    pf::ui::ViewController* from = &controller;
    while (from->presentedViewController() && from->presentedViewController().get() != from)
        from = from->presentedViewController().get();
    from->present(alert, true);
}

}  // namespace alerts_detail

std::shared_ptr<pf::ui::AlertController> qx_presentAlert(pf::ui::ViewController& controller, pf::ui::AlertStyle style,
                                                         std::optional<std::string> title,
                                                         std::optional<std::string> message,
                                                         std::optional<std::string> cancel,
                                                         std::optional<std::string> destructive,
                                                         const std::vector<std::string>& others, QXAlertIndexBlock tap) {
    auto alert = alerts_detail::makeAlert(style, std::move(title), std::move(message), std::move(cancel),
                                          std::move(destructive), others, std::move(tap));
    alerts_detail::presentFromTop(controller, alert);
    return alert;
}

std::shared_ptr<pf::ui::AlertController> ACSheetSOPV(pf::ui::ViewController& controller, std::optional<std::string> title,
                                                     std::optional<std::string> destructive,
                                                     const std::vector<std::string>& others,
                                                     const std::shared_ptr<pf::ui::View>& anchor, QXAlertIndexBlock tap) {
    auto alert = alerts_detail::makeAlert(pf::ui::AlertStyle::ActionSheet, std::move(title), std::nullopt,
                                          yw::localized("Cancel"), std::move(destructive), others, std::move(tap));
    if (anchor) {
        alert->popoverPresentationController().sourceView = anchor;
        alert->popoverPresentationController().sourceRect = anchor->bounds();
    }
    alerts_detail::presentFromTop(controller, alert);
    return alert;
}

std::shared_ptr<pf::ui::AlertController> ACSheetTitle(pf::ui::ViewController& controller, std::optional<std::string> title,
                                                      std::optional<std::string> message,
                                                      const std::vector<std::string>& others, QXAlertIndexBlock tap) {
    return qx_presentAlert(controller, pf::ui::AlertStyle::ActionSheet, std::move(title), std::move(message),
                           yw::localized("Cancel"), std::nullopt, others, std::move(tap));
}

std::shared_ptr<pf::ui::AlertController> ACAlertTitle(pf::ui::ViewController& controller, std::optional<std::string> title,
                                                      std::optional<std::string> message, std::optional<std::string> cancel,
                                                      std::optional<std::string> destructive,
                                                      const std::vector<std::string>& others, QXAlertIndexBlock tap) {
    return qx_presentAlert(controller, pf::ui::AlertStyle::Alert, std::move(title), std::move(message), std::move(cancel),
                           std::move(destructive), others, std::move(tap));
}

std::shared_ptr<pf::ui::AlertController> ACMessage(pf::ui::ViewController& controller, const std::string& message,
                                                   const std::vector<std::string>& others,
                                                   std::function<void(const std::string&, long)> completion) {
    return ACAlertTitle(controller, message, std::nullopt, yw::localized("Cancel"), yw::localized("确认"), others,
                        [message, completion](pf::ui::AlertAction&, long index) {
                            if (completion) completion(message, index);
                        });
}

std::shared_ptr<pf::ui::AlertController> ACMessageConfirm(pf::ui::ViewController& controller, const std::string& message,
                                                          std::function<void(const std::string&, bool)> completion) {
    return ACMessage(controller, message, {}, [completion](const std::string& m, long index) {
        if (completion) completion(m, index == 1);
    });
}

std::shared_ptr<pf::ui::AlertController> ACMessageWithTitle(pf::ui::ViewController& controller, const std::string& title,
                                                            const std::string& okTitle,
                                                            std::function<void(bool)> completion) {
    return ACAlertTitle(controller, title, std::nullopt, yw::localized("Cancel"), okTitle, {},
                        [completion](pf::ui::AlertAction&, long index) {
                            if (completion) completion(index == 1);
                        });
}

std::shared_ptr<pf::ui::AlertController> ACAlertInputTitle(pf::ui::ViewController& controller,
                                                           std::optional<std::string> title,
                                                           std::optional<std::string> message,
                                                           std::optional<std::string> textValue,
                                                           QXInputCompletion completion) {
    auto alert = pf::ui::AlertController::create(title.value_or(yw::localized("请输入")), message.value_or(""),
                                                 pf::ui::AlertStyle::Alert);
    pf::ui::AlertController::TextField field;
    field.text = textValue.value_or("");
    alert->addTextField(std::move(field));
    alert->addAction(std::make_shared<pf::ui::AlertAction>(
        yw::localized("Cancel"), pf::ui::AlertActionStyle::Cancel, [completion](pf::ui::AlertAction&) {
            if (completion) completion(std::nullopt, true);
        }));
    std::weak_ptr<pf::ui::AlertController> weak = alert;
    alert->addAction(std::make_shared<pf::ui::AlertAction>(
        yw::localized("确定"), pf::ui::AlertActionStyle::Destructive, [weak, completion](pf::ui::AlertAction&) {
            auto a = weak.lock();
            std::string text = a && !a->textFields().empty() ? a->textFields().back().text : std::string();
            if (completion) completion(alerts_detail::trimmed(text), false);
        }));
    controller.present(alert, true);
    return alert;
}

std::optional<std::string> qx_numberInText(const std::string& text) {
    static const std::regex number("([0-9.]+)");
    std::smatch m;
    if (!std::regex_search(text, m, number)) return std::nullopt;
    return m[1].str();
}

std::optional<std::int64_t> qx_agoTimerSeconds(const std::string& text) {
    static const std::regex span("([ymdh]{0,1})(\\d+)");
    std::smatch m;
    if (text.empty() || !std::regex_search(text, m, span)) return std::nullopt;
    const std::string unit = m[1].str(), digits = m[2].str();
    std::int64_t value = 0;
    for (char c : digits) {
        if (value > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    std::int64_t factor = unit == "y" ? 31104000 : unit == "m" ? 2592000 : unit == "d" ? 86400 : unit == "h" ? 3600 : 1;
    std::int64_t seconds = 0;
    if (__builtin_mul_overflow(value, factor, &seconds)) return std::nullopt;
    if (seconds <= 0) return std::nullopt;
    return seconds;
}

std::shared_ptr<pf::ui::AlertController> ACAlertInputNumber(pf::ui::ViewController& controller,
                                                            std::optional<std::string> title, QXInputCompletion block) {
    return ACAlertInputTitle(controller, std::move(title), std::nullopt, std::nullopt,
                             [block](std::optional<std::string> text, bool cancelled) {
                                 if (!block) return;
                                 if (cancelled) return block(std::nullopt, true);
                                 block(qx_numberInText(text.value_or("")), false);
                             });
}

std::shared_ptr<pf::ui::AlertController> ACAlertInputAgoTimer(pf::ui::ViewController& controller,
                                                              std::function<void(double seconds)> block) {
    return ACAlertInputTitle(controller, std::nullopt, yw::localized("时间格式:m1一月,d1一天, h1一小时,1秒"), std::nullopt,
                             [block](std::optional<std::string> text, bool cancelled) {
                                 if (cancelled || !text || !block) return;
                                 if (auto seconds = qx_agoTimerSeconds(*text)) block(static_cast<double>(*seconds));
                             });
}

}  // namespace lunvex::ui
