// ctest-labels: unit
#include "app/ui/tables/VMTableVCModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "TestSupport.h"
#include "app/ui/tables/VTableViewBaseCell.h"
#include "app/ui/tables/ViewClassRegistry.h"
#include "foundation/log/Log.h"
#include "ui/ViewController.h"

using lunvex::ui::VMTableRow;
using lunvex::ui::VMTableSectionData;
using lunvex::ui::VMTableSections;

namespace {
namespace vm_table_vc_model_test_detail {

class Screen : public pf::ui::ViewController, public lunvex::ui::VMActivityIndicating {
public:
    std::atomic<int> starts{0}, stops{0};
    void startQxActivityIndicatorView(bool start) override { (start ? starts : stops)++; }
};

// A default-section producer that waits until the test lets it go.
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> calls{0};
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        cv.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return open; });
    }
};

}  // namespace vm_table_vc_model_test_detail
}  // namespace

using namespace vm_table_vc_model_test_detail;

TEST(VMTableVCModelDefaults, LoadOnceAndASecondAppearanceDuringTheLoadIsBusy) {
    auto screen = std::make_shared<Screen>();
    screen->loadViewIfNeeded();
    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 480));
    auto model = lunvex::ui::VMTableVCModel::initWithVc(screen, table, {});
    auto gate = std::make_shared<Gate>();
    model->setDefalutSectionsBlock([gate]() -> std::optional<VMTableSections> {
        ++gate->calls;
        gate->wait();
        auto section = VMTableSectionData::make();
        section->appendRow(VMTableRow::make("VTableViewBaseCell"));
        return VMTableSections{section};
    });
    model->viewWillAppear(true);
    EXPECT_EQ(screen->starts, 1);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return gate->calls == 1; }));
    EXPECT_TRUE(model->isLoadingDefault());

    // A second appearance: no second load, and the indicator stays.
    std::optional<bool> busy;
    model->loadingDefaultDataSource({}, [&](std::optional<VMTableSections> sections, bool loaded, bool isBusy) {
        EXPECT_FALSE(sections);
        EXPECT_FALSE(loaded);
        busy = isBusy;
    });
    EXPECT_EQ(busy, true);
    model->viewWillAppear(true);
    EXPECT_EQ(screen->stops, 0);

    gate->release();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return model->data()->hasRow(); }));
    EXPECT_EQ(gate->calls, 1);
    EXPECT_FALSE(model->isLoadingDefault());
    EXPECT_GE(screen->stops, 1);
    EXPECT_EQ(model->data()->sectionCount(), 1);
}

TEST(VMTableVCModelDefaults, NoDefaultsLeaveTheTableEmptyAndStopTheIndicator) {
    auto screen = std::make_shared<Screen>();
    screen->loadViewIfNeeded();
    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 480));
    auto model = lunvex::ui::VMTableVCModel::initWithVc(screen, table, {});
    model->viewWillAppear(true);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return screen->stops >= 1 && !model->isLoadingDefault(); }));
    EXPECT_FALSE(model->data()->hasRow());
}

TEST(VMTableVCModelCells, UnusableRowsGetAPlainCellAndALogLine) {
    auto screen = std::make_shared<Screen>();
    screen->loadViewIfNeeded();
    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 480));
    int registerViewCalls = 0;
    auto model = lunvex::ui::VMTableVCModel::initWithVc(screen, table, [&](const auto&) { ++registerViewCalls; });
    model->updateVc(screen, table, [&](const auto&) { ++registerViewCalls; });
    EXPECT_EQ(registerViewCalls, 1);
    auto data = model->data();
    data->setRegisters({lunvex::ui::VMListRegister::ListRegisterCellClass("VTableViewBaseCell")});
    auto section = VMTableSectionData::make();
    section->appendRow(VMTableRow::make("VTableViewBaseCell"));
    section->appendRow(VMTableRow::make("NoSuchCell"));
    section->appendRow(VMTableRow::make());
    data->addSection(section);
    std::vector<std::string> lines;
    auto sink = pf::log::addSink([&](const std::string& line) { lines.push_back(line); });
    table->reloadData();
    auto bound = model->cellForRow(*table, {0, 0});
    auto unregistered = model->cellForRow(*table, {0, 1});
    auto nameless = model->cellForRow(*table, {0, 2});
    pf::log::removeSink(sink);
    ASSERT_TRUE(std::dynamic_pointer_cast<lunvex::ui::VTableViewBaseCell>(bound));
    EXPECT_EQ(std::dynamic_pointer_cast<lunvex::ui::VTableViewBaseCell>(bound)->adapter(), section->rowAtIndex(0));
    ASSERT_TRUE(unregistered);
    ASSERT_TRUE(nameless);
    EXPECT_FALSE(std::dynamic_pointer_cast<lunvex::ui::VTableViewBaseCell>(unregistered));
    auto mentions = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("NoSuchCell is not registered"));
    EXPECT_TRUE(mentions("the row names no cell"));
    // Plain cells do not keep their selection.
    table->selectRow(pf::ui::IndexPath{0, 0}, false);
    model->didSelectRow(*table, {0, 0});
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST(VMTableVCModelCells, BoundCellsHearTheirRowsChangeSignalOnly) {
    struct Cell : lunvex::ui::VTableViewBaseCell {
        std::vector<std::string> heard;
        std::vector<long> positions;
        void kvoChangedSelectorStr(const std::string& name) override { heard.push_back(name); }
        void updateCellPostion(long position) override { positions.push_back(position); }
    };
    auto section = VMTableSectionData::make();
    for (int i = 0; i < 3; ++i) section->appendRow(VMTableRow::make("VTableViewBaseCell"));
    auto cell = std::make_shared<Cell>();
    cell->setAdapter(section->rowAtIndex(0), {0, 0});
    cell->setAdapter(section->rowAtIndex(1), {0, 1});
    cell->setAdapter(section->rowAtIndex(2), {0, 2});
    EXPECT_EQ(cell->positions, (std::vector<long>{0, 3, 1}));
    section->rowAtIndex(0)->setChangedSelectorStr("title");
    section->rowAtIndex(2)->setChangedSelectorStr("");
    section->rowAtIndex(2)->setChangedSelectorStr("title");
    section->rowAtIndex(2)->setChangedSelectorStr("title");
    EXPECT_EQ(cell->heard, (std::vector<std::string>{"title", "title"}));
}
