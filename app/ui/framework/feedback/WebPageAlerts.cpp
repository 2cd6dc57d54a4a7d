#include "app/ui/framework/feedback/WebPageAlerts.h"

#include <mutex>
#include <set>

#include "corvik/QXDispatch.h"
#include "ui/MainThread.h"

namespace lunvex::ui {

namespace web_page_alerts_detail {

// Controllers with a page sheet open (identity only; set on the caller's thread).
std::mutex& markLock() {
    static std::mutex m;
    return m;
}
std::set<const pf::ui::ViewController*>& marks() {
    static std::set<const pf::ui::ViewController*> s;
    return s;
}
void clearMark(const pf::ui::ViewController* c) {
    std::lock_guard<std::mutex> lock(markLock());
    marks().erase(c);
}

// A sheet that clears its controller's mark however it goes away.
class PageSheet : public pf::ui::AlertController {
public:
    PageSheet(std::string title, std::string message, const pf::ui::ViewController* owner)
        : pf::ui::AlertController(std::move(title), std::move(message), pf::ui::AlertStyle::ActionSheet), owner_(owner) {}
    void viewDidDisappear(bool animated) override {
        pf::ui::AlertController::viewDidDisappear(animated);
        clearMark(owner_);
    }
    ~PageSheet() override { clearMark(owner_); }

private:
    const pf::ui::ViewController* owner_;
};

}  // namespace web_page_alerts_detail

std::string webPageTitle(const std::string& origin, const std::string& title) {
    if (origin.empty()) return title;
    return title.empty() ? origin : origin + ": " + title;
}

void popMessage(pf::ui::ViewController& controller, const std::string& origin, std::optional<std::string> title,
                std::optional<std::string> message, const std::string& first, std::optional<std::string> second,
                std::function<void(long)> handle) {
    std::weak_ptr<pf::ui::ViewController> weak = pf::ui::sharedFrom(&controller);
    corvik::QXDispatch::ASYN_Main([weak, origin, title, message, first, second, handle] {
        auto self = weak.lock();
        if (!self) return;
        auto alert = pf::ui::AlertController::create(webPageTitle(origin, title.value_or("")), message.value_or(""),
                                                     pf::ui::AlertStyle::Alert);
        alert->addAction(std::make_shared<pf::ui::AlertAction>(first, pf::ui::AlertActionStyle::Default,
                                                               [handle](pf::ui::AlertAction&) {
                                                                   if (handle) handle(0);
                                                               }));
        if (second) {
            alert->addAction(std::make_shared<pf::ui::AlertAction>(*second, pf::ui::AlertActionStyle::Cancel,
                                                                   [handle](pf::ui::AlertAction&) {
                                                                       if (handle) handle(1);
                                                                   }));
        }
        self->present(alert, true, [] {});
    });
}

bool isPageSheetOpen(const pf::ui::ViewController& controller) {
    std::lock_guard<std::mutex> lock(web_page_alerts_detail::markLock());
    return web_page_alerts_detail::marks().count(&controller) != 0;
}

bool showActionSheet(pf::ui::ViewController& controller, const std::string& origin, std::optional<std::string> title,
                     std::optional<std::string> message, std::optional<std::string> cancel,
                     std::optional<std::string> destructive, const std::vector<std::string>& others,
                     std::function<void(pf::ui::AlertAction&, long)> tap) {
    {
        std::lock_guard<std::mutex> lock(web_page_alerts_detail::markLock());
        if (!web_page_alerts_detail::marks().insert(&controller).second) return false;
    }
    const pf::ui::ViewController* owner = &controller;
    std::weak_ptr<pf::ui::ViewController> weak = pf::ui::sharedFrom(&controller);
    corvik::QXDispatch::ASYN_Main([weak, owner, origin, title, message, cancel, destructive, others, tap] {
        auto self = weak.lock();
        if (!self) return web_page_alerts_detail::clearMark(owner);
        auto sheet = std::make_shared<web_page_alerts_detail::PageSheet>(webPageTitle(origin, title.value_or("")),
                                                                         message.value_or(""), owner);
        auto add = [&](const std::string& t, pf::ui::AlertActionStyle s, long index) {
            sheet->addAction(std::make_shared<pf::ui::AlertAction>(t, s, [tap, index, owner](pf::ui::AlertAction& a) {
                web_page_alerts_detail::clearMark(owner);
                if (tap) tap(a, index);
            }));
        };
        if (cancel) add(*cancel, pf::ui::AlertActionStyle::Cancel, 0);
        if (destructive) add(*destructive, pf::ui::AlertActionStyle::Destructive, 1);
        for (std::size_t i = 0; i < others.size(); ++i) add(others[i], pf::ui::AlertActionStyle::Default, 2 + long(i));
        // No anchor: a centred 10 x 10 rectangle of the controller's view, no arrow.
        auto& anchor = sheet->popoverPresentationController();
        anchor.sourceView = self->view();
        auto b = self->view()->bounds();
        anchor.sourceRect = pf::Rect{{(b.size.width - 10) * 0.5, (b.size.height - 10) * 0.5}, {10, 10}};
        anchor.permitsArrow = false;
        self->present(sheet, true);
    });
    return true;
}

}  // namespace lunvex::ui
