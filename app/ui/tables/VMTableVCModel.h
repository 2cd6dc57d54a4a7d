#pragma once
// VMTableVCModel: binds one table model to a screen controller and a table
// view, answers the table's data-source and delegate questions from it (a
// row without a usable cell gets a plain cell and a log line), drives the
// screen's activity indicator while the table is empty and loads default
// sections once in the background. Main thread, except the default-section
// producer, which runs on the user-initiated queue.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "app/ui/tables/VMTableData.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

// What the model asks of the screen that shows it.
class VMActivityIndicating {
public:
    virtual ~VMActivityIndicating() = default;
    // Any thread: moves itself to the main queue.
    virtual void startQxActivityIndicatorView(bool start) = 0;
};

class VMTableVCModel : public pf::Object,
                       public pf::ui::TableViewDataSource,
                       public pf::ui::TableViewDelegate,
                       public pf::ui::ScrollViewDelegate {
public:
    using RegisterView = std::function<void(const std::shared_ptr<pf::ui::TableView>& table)>;
    static std::shared_ptr<VMTableVCModel> initWithVc(const std::shared_ptr<pf::ui::ViewController>& vc,
                                                      const std::shared_ptr<pf::ui::TableView>& table,
                                                      RegisterView registerView);
    std::string className() const override { return "VMTableVCModel"; }

    void updateVc(const std::shared_ptr<pf::ui::ViewController>& vc, const std::shared_ptr<pf::ui::TableView>& table,
                  RegisterView registerView);
    void releaseBetoVc();

    std::shared_ptr<pf::ui::ViewController> vc() const { return vc_.lock(); }
    std::shared_ptr<pf::ui::ViewController> betoVc() const { return betoVc_.lock(); }
    void setBetoVc(const std::shared_ptr<pf::ui::ViewController>& vc) { betoVc_ = vc; }

    // The table model, made on first read.
    VMTableDataPtr data();
    void setData(VMTableDataPtr data);
    virtual VMTableDataPtr dataSourceClass() const { return VMTableData::make(); }
    virtual void initConfigDataSource(VMTableData& data) { (void)data; }
    virtual void registerTableView(VMTableData& data) { (void)data; }
    void in_registerTableView(VMTableData& data);

    using SectionsBlock = std::function<std::optional<VMTableSections>()>;
    void setDefalutSectionsBlock(SectionsBlock block) { defalutSectionsBlock_.set(std::move(block)); }
    void setRegisterTableDataBlock(std::function<void(VMTableData&)> block) { registerTableDataBlock_.set(std::move(block)); }
    virtual std::optional<VMTableSections> defalutSections() { return std::nullopt; }
    // completion(sections, loaded, busy); runs on the background queue.
    using DefaultCompletion = std::function<void(std::optional<VMTableSections> sections, bool loaded, bool busy)>;
    void loadingDefaultDataSource(SectionsBlock custom, DefaultCompletion completion);
    bool isLoadingDefault() const { return loadingDefault_.load(); }
    bool isActivityIndicator() { return !data()->hasRow(); }

    // Appearance, forwarded by the controller's screen model.
    void viewDidLoad() {}
    void viewWillAppear(bool animated);
    void viewDidAppear(bool animated);
    void viewWillDisappear(bool) {}
    void viewDidDisappear(bool) {}

    // Table data source.
    long numberOfSections(pf::ui::TableView& table) override;
    long numberOfRows(pf::ui::TableView& table, long section) override;
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) override;
    // Table delegate.
    double heightForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) override;
    double heightForHeader(pf::ui::TableView& table, long section) override;
    double heightForFooter(pf::ui::TableView& table, long section) override;
    pf::ui::ViewPtr viewForHeader(pf::ui::TableView& table, long section) override;
    pf::ui::ViewPtr viewForFooter(pf::ui::TableView& table, long section) override;
    void willDisplayCell(pf::ui::TableView& table, pf::ui::TableViewCell& cell, pf::ui::IndexPath indexPath) override;
    void didEndDisplayingCell(pf::ui::TableView& table, pf::ui::TableViewCell& cell, pf::ui::IndexPath indexPath) override;
    void didSelectRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) override;
    void didDeselectRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath) override;
    // Scroll tracking (the controller listens through the table's state block).
    void scrollViewDidScroll(pf::ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(pf::ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(pf::ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(pf::ui::ScrollView& scrollView) override;

    // How many cells were handed out (the bench and tests read it).
    long cellsBound() const { return cellsBound_; }

private:
    std::shared_ptr<VMTableVCModel> self() { return std::static_pointer_cast<VMTableVCModel>(shared_from_this()); }
    void installConfigBlock(VMTableData& data);
    void indicator(bool start);
    pf::ui::TableViewCellPtr fallbackCell(pf::ui::TableView& table, pf::ui::IndexPath indexPath, const std::string& why);
    std::weak_ptr<pf::ui::ViewController> vc_;
    std::weak_ptr<pf::ui::ViewController> betoVc_;
    std::mutex dataMutex_;
    VMTableDataPtr data_;  // under dataMutex_
    LockedValue<SectionsBlock> defalutSectionsBlock_;
    LockedValue<std::function<void(VMTableData&)>> registerTableDataBlock_;
    std::atomic<bool> loadingDefault_{false};
    long cellsBound_ = 0;
    std::set<std::string> loggedFallbacks_;  // main thread
};
using VMTableVCModelPtr = std::shared_ptr<VMTableVCModel>;

}  // namespace lunvex::ui
