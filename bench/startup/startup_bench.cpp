// Exec to the first top-level window mapped, watched on the X display's root.
#include <X11/Xlib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double startOnce(Display* display, const char* program) {
    char tmpl[] = "/tmp/lunvex-startup-XXXXXX";
    const std::string home = mkdtemp(tmpl);
    XSync(display, True);  // drop what came before
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("LUNVEX_HOME", home.c_str(), 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    double ms = -1;
    while (ms < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::filesystem::remove_all(home);
    return ms;
}

double median(const char* program, Display* display) {
    std::vector<double> runs;
    startOnce(display, program);  // warms the file cache
    for (int i = 0; i < 20; ++i) runs.push_back(startOnce(display, program));
    std::sort(runs.begin(), runs.end());
    return (runs[9] + runs[10]) / 2;
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display (run under xvfb-run)\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const double lunvex = median(LUNVEX_PROGRAM, display);
    const double peer = median(PEER_PROGRAM, display);
    std::printf("startup to first window mapped, median of 20:\n");
    std::printf("  lunvex %.1f ms, empty GtkApplicationWindow %.1f ms\n", lunvex, peer);
    std::printf("  lunvex / 300 ms budget = %.2f\n", lunvex / 300.0);
    std::printf("  lunvex / empty window  = %.2f\n", lunvex / peer);
    XCloseDisplay(display);
    return 0;
}
