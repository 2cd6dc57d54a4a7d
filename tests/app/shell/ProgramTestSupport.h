#pragma once
// Running the program inside a gui test: it runs as "lunvex" until the test
// closes its windows and quits it. Also: starting the built program twice
// in one session, and a handler that is ready at once.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/shell/AppBaseDelegate.h"
#include "app/shell/AppFnProtocol.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::shell_test {

inline void closeAndQuit(lunvex::shell::AppBaseDelegate& delegate) {
    for (auto* w : delegate.windows()) w->close();
    delegate.quit();
}

inline int runProgram(lunvex::shell::AppBaseDelegate& delegate) {
    char name[] = "lunvex";
    char* argv[] = {name, nullptr};
    return delegate.run(1, argv);
}

// Starts program under home in a private session bus, then a second time
// (with secondArgs, shell text put after the program) once the first has
// opened its news database; runs afterSecond, then ends the first. Hands
// back what the run printed: "second=<exit status>", and "first-alive" when
// the first still ran. The first start's wait allows a loaded machine many
// seconds.
inline std::string runSecondStart(const std::string& program, const std::filesystem::path& home,
                                  const std::string& secondArgs = {}, const std::string& afterSecond = {}) {
    const auto script = home / "second-start.sh";
    const auto feedsDB = home / "Library" / "com.qx.appconfigs" / "feeds" / "feeds.db";
    std::ofstream(script) << "\"$1\" & pid=$!\n"
                             "i=0; while [ ! -e \"$2\" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
                             "timeout 60 \"$1\""
                          << secondArgs << "\necho second=$?\n"
                          << (afterSecond.empty() ? std::string() : afterSecond + "\n")
                          << "kill -0 $pid && echo first-alive\nkill $pid\nwait $pid\n";
    const std::string command = "LUNVEX_HOME='" + home.string() + "' dbus-run-session -- sh '" + script.string() +
                                "' '" + program + "' '" + feedsDB.string() + "' 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    return out;
}

// A handler with no launch work whose data is ready on the next turn of
// the main loop; tests override the offers they record.
class ReadyAtOnceFn : public lunvex::shell::AppFnProtocol {
public:
    void APP_WILL_LAUNCH(const pf::Dictionary&) override {}
    void APP_DID_LAUNCH(const pf::Dictionary&) override {}
    void APP_TO_BACKGROUND() override {}
    void APP_TO_FOREGROUND() override {}
    void APP_TO_TERMINATE() override {}
    void readyDataOnWindow(std::function<void()>, ReadyFinished finished) override {
        pf::DispatchQueue::main()->async([this, finished] { finished(*this, true); });
    }
    bool reMenuActionHandle(const pf::Value&) override { return false; }
    bool RegisterBackgroundTask(const std::string&, lunvex::shell::QXAppBgTaskManager&) override { return false; }
};

}  // namespace lunvex::shell_test
