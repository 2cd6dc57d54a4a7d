#include "app/shell/RUIItemManger.h"

namespace lunvex::shell {

RUIItemManger& RUIItemManger::shared() {
    static RUIItemManger manager;
    return manager;
}

void RUIItemManger::recordConnectionOptions(ConnectionOptions options, bool main) {
    if (options.empty()) return;
    (main ? main_ : sub_) = std::move(options);
}

void RUIItemManger::recordOpenURLContexts(std::vector<pf::URL> contexts) {
    if (contexts.empty()) return;
    // Handled contexts are done with: only the unhandled ones wait, so a new
    // arrival neither hides behind an earlier mark nor replays what ran.
    if (!urls_ || urls_->run) urls_ = OpenURLContexts{};
    for (auto& url : contexts) urls_->URLContexts.push_back(std::move(url));
}

void RUIItemManger::markOpenURLContextsRun() {
    if (urls_) urls_->run = true;
}

void RUIItemManger::recordShortcutItem(PendingShortcut pending) { shortcut_ = std::move(pending); }

namespace {
template <class T>
std::optional<T> takeRecord(std::optional<T>& slot) {
    auto out = std::move(slot);
    slot.reset();
    return out;
}
}  // namespace

std::optional<RUIItemManger::ConnectionOptions> RUIItemManger::takeMainConnectionOptions() { return takeRecord(main_); }
std::optional<RUIItemManger::ConnectionOptions> RUIItemManger::takeSubConnectionOptions() { return takeRecord(sub_); }
std::optional<RUIItemManger::OpenURLContexts> RUIItemManger::takeOpenURLContexts() { return takeRecord(urls_); }
std::optional<RUIItemManger::PendingShortcut> RUIItemManger::takeShortcutItem() { return takeRecord(shortcut_); }

void RUIItemManger::clearLaunchOptions() {
    main_.reset();
    sub_.reset();
    urls_.reset();
    shortcut_.reset();
}

bool RUIItemManger::hasLaunchOptions() const { return main_ || sub_ || urls_ || shortcut_; }

}  // namespace lunvex::shell
