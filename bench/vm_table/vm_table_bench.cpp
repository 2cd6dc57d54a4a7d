// A view-model table screen (VMTableCommonViewController) over 10,000 rows
// in 10 sections on GTK: the main-thread time of a whole reload and the 95th
// percentile of the frames while scrolling through it, each printed as a
// ratio to the 16 ms frame budget.
//
//   bench_vm_table [frames]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/tables/VMTableCommonViewController.h"
#include "app/ui/tables/VTableViewBaseCell.h"
#include "app/ui/tables/ViewClassRegistry.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using Clock = std::chrono::steady_clock;
using namespace lunvex::ui;

namespace {
namespace vm_table_bench_detail {

class TitleRow : public VMTableRow {
public:
    std::string title;
};

class TitleCell : public VTableViewBaseCell {
public:
    using VTableViewBaseCell::VTableViewBaseCell;

protected:
    void adapterChangeAfter() override {
        auto row = std::dynamic_pointer_cast<TitleRow>(adapter());
        textLabel().setText(row ? row->title : std::string());
    }
};

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index = std::size_t(p * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace vm_table_bench_detail
}  // namespace

int main(int argc, char** argv) {
    namespace d = vm_table_bench_detail;
    int frames = argc > 1 ? std::atoi(argv[1]) : 200;
    auto& app = pf::ui::Application::shared();
    app.start(pf::ui::Backend::Gtk, "org.lunvex.BenchVMTable", pf::ui::ApplicationIdentity::NonUnique);
    ViewClassRegistry::shared().registerCell(
        "VMTableBenchTitleCell", {[](const std::string& id) { return std::make_shared<d::TitleCell>(id); },
                                  [](const VMTableRow&, double, const pf::Value&) { return 44.0; }});

    auto controller = std::make_shared<VMTableCommonViewController>();
    auto model = std::make_shared<VMTableVCModel>();
    auto data = model->data();
    data->setRegisters({VMListRegister::ListRegisterCellClass("VMTableBenchTitleCell"),
                        VMListRegister::ListRegisterHeaderFooterClass("VTableViewHeaderView")});
    VMTableSections sections;
    for (long s = 0; s < 10; ++s) {
        auto section = VMTableSectionData::make();
        section->setHeader(VMTableSectionHeader::make("VTableViewHeaderView", "Section " + std::to_string(s)));
        std::vector<VMTableRowPtr> rows;
        for (long r = 0; r < 1000; ++r) {
            auto row = std::make_shared<d::TitleRow>();
            row->setBindCellClass("VMTableBenchTitleCell");
            row->title = "Row " + std::to_string(s * 1000 + r);
            rows.push_back(row);
        }
        section->addRows(rows);
        sections.push_back(section);
    }
    data->addSections(sections);
    controller->vcModel()->vmTable = model;
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 800, 600));
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    if (!pf::ui::test::waitForFrame(*window, 10)) {
        std::fprintf(stderr, "bench_vm_table: no frame (is there a display?)\n");
        return 1;
    }
    // Let the first screen's deferred rows settle.
    for (int i = 0; i < 10; ++i) pf::ui::test::waitForFrame(*window);

    std::vector<double> reloads;
    for (int i = 0; i < 20; ++i) {
        auto t0 = Clock::now();
        data->inner_reloadData();
        reloads.push_back(d::millis(Clock::now() - t0));
        pf::ui::test::waitForFrame(*window);
    }
    double reload = d::percentile(reloads, 0.5);
    std::printf("reload of 10,000 rows on the main thread: median %.2f ms, worst %.2f ms (%.2fx of the 16 ms budget)\n",
                reload, d::percentile(reloads, 1.0), reload / 16);

    // The model's own share: the same reload of a table that has no GTK peer.
    auto bare = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 800, 600));
    auto bareModel = VMTableVCModel::initWithVc(nullptr, bare, {});
    bareModel->data()->setRegisters(data->registers());
    bareModel->data()->addSections(data->sections());
    std::vector<double> bareReloads;
    for (int i = 0; i < 20; ++i) {
        auto t0 = Clock::now();
        bareModel->data()->inner_reloadData();
        bareReloads.push_back(d::millis(Clock::now() - t0));
    }
    double bareReload = d::percentile(bareReloads, 0.5);
    std::printf("  of which the model and pf::ui without GTK: median %.2f ms (%.2fx of the budget)\n", bareReload,
                bareReload / 16);

    auto table = controller->tableView();
    std::vector<double> frameTimes;
    double y = 0;
    for (int i = 0; i < frames; ++i) {
        y += 132;  // three rows a frame
        auto t0 = Clock::now();
        table->setContentOffset({0, y});
        pf::ui::test::waitForFrame(*window);
        frameTimes.push_back(d::millis(Clock::now() - t0));
    }
    double p95 = d::percentile(frameTimes, 0.95);
    std::printf("scroll, %d frames of 132 points: 95th percentile %.2f ms, median %.2f ms (%.2fx of the 16 ms budget)\n",
                frames, p95, d::percentile(frameTimes, 0.5), p95 / 16);
    std::printf("cells bound: %ld\n", model->cellsBound());
    window->close();
    return 0;
}
