// Start-up and batch-append figures of the table on GTK, each printed as a
// ratio to its budget (first frame 500 ms, batch append 16 ms) and the batch
// beside the same rows appended one insert at a time.
//
//   bench_ui [rows]          (BENCH_UI_STEPS=1 prints the start-up steps)
//
// Under Xvfb most of the start-up goes to GDK probing OpenGL through the
// software rasteriser, even with the cairo renderer; GDK_DEBUG=gl-disable
// shows the rest.
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using Clock = std::chrono::steady_clock;

namespace {
namespace ui_bench_detail {

// Seconds since this process started, from /proc (10 ms resolution).
double secondsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string f;
    for (int i = 3; i <= 22; ++i) fields >> f;  // field 22: start time in clock ticks after boot
    double start = std::stod(f) / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - start;
}

class Rows : public pf::ui::TableViewDataSource {
public:
    std::vector<long> counts = {0, 0};
    long numberOfSections(pf::ui::TableView&) override { return long(counts.size()); }
    long numberOfRows(pf::ui::TableView&, long s) override { return counts[std::size_t(s)]; }
    std::string titleForHeader(pf::ui::TableView&, long s) override { return "Section " + std::to_string(s); }
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& t, pf::ui::IndexPath ip) override {
        auto cell = t.dequeueReusableCell("Row", ip);
        cell->textLabel().setText("Row " + std::to_string(ip.row));
        return cell;
    }
};

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of this process so far (user and system), less shaken by a busy machine than wall time.
double cpuMillis() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

}  // namespace ui_bench_detail
}  // namespace

int main(int argc, char** argv) {
    namespace d = ui_bench_detail;
    long rows = argc > 1 ? std::atol(argv[1]) : 10000;
    bool verbose = std::getenv("BENCH_UI_STEPS") != nullptr;
    auto step = [&](const char* what) {
        if (verbose) std::printf("  %-28s %.1f ms\n", what, d::secondsSinceProcessStart() * 1000);
    };
    step("main");
    auto& app = pf::ui::Application::shared();
    app.start(pf::ui::Backend::Gtk, "org.lunvex.Bench", pf::ui::ApplicationIdentity::NonUnique);

    auto data = std::make_shared<d::Rows>();
    data->counts = {rows / 2, rows - rows / 2};
    auto controller = std::make_shared<pf::ui::ViewController>();
    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 800, 600));
    table->registerClass<pf::ui::TableViewCell>("Row");
    table->setDataSource(data);
    controller->setView(table);
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 800, 600));
    window->setRootViewController(controller);
    step("application started");
    double cpuBeforeShow = d::cpuMillis();
    auto showStart = Clock::now();
    window->makeKeyAndVisible();
    step("window shown");
    if (!pf::ui::test::waitForFrame(*window, 10)) {
        std::fprintf(stderr, "bench_ui: no frame (is there a display?)\n");
        return 1;
    }
    double firstFrame = d::secondsSinceProcessStart() * 1000;
    double cpuShow = d::cpuMillis() - cpuBeforeShow;
    double wallShow = d::millis(Clock::now() - showStart);
    std::printf("start to first frame, %ld rows: %.1f ms (%.2fx of the 500 ms budget)\n", rows, firstFrame,
                firstFrame / 500);
    // The part our code drives: showing the window until its first frame.
    std::printf("  of which showing the window to its first frame: %.1f ms (%.1f ms of CPU)\n", wallShow, cpuShow);

    // Appends into an empty second section: one batch, then one insert per row.
    auto append = [&](bool batch) {
        data->counts[1] = 0;
        table->reloadData();
        pf::ui::test::waitForFrame(*window);
        auto t0 = Clock::now();
        if (batch) {
            std::vector<pf::ui::IndexPath> ips;
            ips.reserve(std::size_t(rows));
            for (long r = 0; r < rows; ++r) ips.push_back({1, r});
            table->performBatchUpdates([&] {
                data->counts[1] = rows;
                table->insertRows(ips, pf::ui::TableViewRowAnimation::None);
            });
        } else {
            for (long r = 0; r < rows; ++r) {
                data->counts[1] = r + 1;
                table->insertRows({{1, r}}, pf::ui::TableViewRowAnimation::None);
            }
        }
        pf::ui::test::waitForFrame(*window);
        return d::millis(Clock::now() - t0);
    };
    double batch = append(true);
    double single = append(false);
    std::printf("append %ld rows in one batch until the next frame: %.1f ms (%.2fx of the 16 ms budget)\n", rows, batch,
                batch / 16);
    std::printf("append %ld rows one insert each until the next frame: %.1f ms (batch is %.1fx faster)\n", rows, single,
                single / batch);
    window->close();
    return 0;
}
