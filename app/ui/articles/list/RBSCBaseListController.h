#pragma once
// RBSCBaseListController: the paged list of one source: the source and the
// loading option that serialises its loads (0 idle, 1 reload, 2 the page
// before, 3 the page after, 4 the first page, 5 the last page). A load claims
// the option with one test-and-set under the data-source lock and gives it
// back when its result is on screen. It follows the source's change reports,
// offers the newer articles waiting above the list in a panel, keeps the
// navigation-bar buttons and turns a chosen article into the reader's model.
//
// Threads: main thread, except the option calls and source(). Change reports
// run their hooks later on the main queue; every block handed out holds the
// list weakly.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceProtocols.h"
#include "app/ui/articles/list/RBArticleReadModels.h"
#include "app/ui/articles/list/RBBaseRefreshTVController.h"

namespace lunvex::ui {

// A navigation-bar button: what it does and its icon name.
struct RBListBarButton {
    std::string identifier;  // "settings" or "listMode"
    std::string image;
};

class RBSCBaseListController : public RBBaseRefreshTVController {
public:
    ~RBSCBaseListController() override;

    // Read by the loading queues too.
    RBRssPtr source() const;
    // A different source: observed from now on; the list loads it at once
    // when forceInitLoad says so or its table is there.
    void setSource(RBRssPtr source);
    const RBRssPtr& betoAaggregate() const { return betoAaggregate_; }
    void setBetoAaggregate(RBRssPtr aggregate) { betoAaggregate_ = std::move(aggregate); }
    // The source when it is a folder or filter set (the in-app news is not).
    RBRssPtr getRssSourceAggregate() const;

    // Claims the idle option for a load: false (with the option that holds
    // it in *holder) when a load runs.
    bool tryBeginLoading(std::int64_t option, std::int64_t* holder = nullptr);
    void updateLoadingOption(std::int64_t option);
    void retSetloadingOption() { updateLoadingOption(0); }
    bool isloadingOption();
    std::int64_t currentLoadingOption();
    // The large indicator runs only while a reload shows an empty list.
    void autoBeginActivityIndicator();

    // ---- hooks (the base does nothing)
    virtual void souceChangeBefore() {}
    virtual void souceChanged() {}
    virtual bool forceInitLoad() const { return false; }
    virtual void asynReLoadDataSource() {}
    virtual void _loadSkipToPreEndAction() {}
    virtual bool enableTopFVPopView() const { return false; }
    virtual std::string defaultTopFVPopViewMessage() const { return preMoreDesc(); }
    virtual std::string defaultTopFVPopViewImage() const { return "menu_topmore"; }
    virtual void _sourceDownloadStateChanged() {}
    virtual void _sourceDownloadAddResultChanged() {}
    virtual void _aggregateSourceListChanged() {}
    virtual void _shouldResetUI(const RBRssPtr& source) { (void)source; }
    virtual void sourceLastError() {}
    virtual void sourceFilterChanged() {}
    // The list holds no rows (the indicator test).
    virtual bool dataSourceIsEmpty() { return true; }

    // ---- source change reports
    // Runs the key's hook later on the main queue; unknown keys change nothing.
    void sourceValueChaned(const std::string& key);
    void _updateTopViewTitle();

    // ---- the newer-articles panel
    void updatePreMoreText() override;
    bool disableTipFlag() const { return disableTipFlag_; }
    // The panel's tap (0 the message, 1 the close button, 2 a message
    // without close button): answers whether the panel hides.
    bool topPanelTapped(int code);

    // ---- opening an article
    // The request the reader's model is made from: the row's source decides
    // the form, the list's aggregates follow.
    RBArticleReadRequest readRequestFor(const QXEModelPtr& article, const RBRssPtr& rowSource) const;
    // Opens the article in the reader with the neighbour provider; an article
    // without detail content shows "没有详细内容" and the provider hears -1.
    bool _gotoShowModel(const QXEModelPtr& article, const RBRssPtr& rowSource,
                        shell::RBRouter::MoreModelsBlock provider);

    // ---- navigation-bar buttons
    virtual std::string rightNavButtonImage() const;
    virtual void rightNavButtonAction();
    std::string menuRightBarBtnImage() const;
    void navItemsLoadWillAppear();
    // Switches the list between with and without images and redraws it.
    void rightNavButtonMenuAction();
    const std::vector<RBListBarButton>& rightBarButtonItems() const { return rightBarButtonItems_; }

private:
    bool private_gotoShowModel(const QXEModelPtr& article, const RBRssPtr& rowSource,
                               shell::RBRouter::MoreModelsBlock provider);
    void _bindKVO();
    void _unbindKVO();

    mutable std::mutex sourceMutex_;
    RBRssPtr source_;
    RBRssPtr observed_;
    pf::Object::Token observeToken_ = 0;
    RBRssPtr betoAaggregate_;
    std::int64_t loadingOption_ = 0;  // under locker()
    bool disableTipFlag_ = false;
    bool panelShown_ = false;
    bool menuRightBarBtn_ = false;
    std::vector<RBListBarButton> rightBarButtonItems_;
};

}  // namespace lunvex::ui
