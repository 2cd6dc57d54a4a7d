#pragma once
// RBSAggregateListScreen: the screen of a folder's or filter set's article
// list. It makes its widget only when shown: a Gtk::ListView over a
// Gio::ListStore with one item per table row (a block's header, its
// articles and its more row; the flat list's articles), and applies the
// list's row changes as splices of that store, never as a full reload. A
// block header that comes into view asks for the block's first page when the
// block is empty. The flat list's newer-articles panel is a toast over the
// rows. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/router/RBScreen.h"
#include "app/ui/articles/aggregate/RBAggregateHeaderStrip.h"
#include "app/ui/articles/aggregate/RBSAggregateListController.h"
#include "app/ui/articles/list/RBListToastPanel.h"

namespace Gtk {
class Label;
class ListView;
class ScrolledWindow;
}

namespace lunvex::ui {

class RBSAggregateListScreen : public shell::RBScreen, public RBArticleListTable {
public:
    static constexpr double kItemHeight = 56;

    explicit RBSAggregateListScreen(pf::Dictionary parameters);
    ~RBSAggregateListScreen() override;
    std::string className() const override { return "RBSAggregateListController"; }
    std::string title() const override;
    const pf::Dictionary& parameters() const override { return parameters_; }
    const RBSAggregateListControllerPtr& list() const { return list_; }

    void reloadRows() override;
    void applyChanges(const RBListChanges& changes) override;
    std::vector<RBIndexPath> visibleRows() const override;
    void scrollRowToTop(RBIndexPath row) override;
    void setUserInteractionEnabled(bool on) override;
    void showInfo(const std::string& text) override;
    bool isVisible() const override;
    void refreshControlsChanged() override;
    void showTopPanel(const std::string& text, const std::string& icon, std::function<bool(int)> tap) override;
    void setTopPanelText(const std::string& text) override;
    void dismissTopPanel() override;

    // Tests: the newer-articles panel now shown (its text); runs its part
    // as a click would (0 the message, 1 the close button).
    bool topPanelShown() const { return panel_.shown(); }
    const std::string& topPanelText() const { return panel_.text(); }
    void clickTopPanel(int code);

    long storeItemCount() const;
    // The carousel above the blocks (made with the widget).
    const RBAggregateHeaderStrip* headerStrip() const { return strip_.get(); }
    long storeChangeCount() const { return storeChanges_; }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    struct Store;
    long offsetOfSection(long section) const;
    void headerShown(const std::weak_ptr<RBListModel>& block);

    pf::Dictionary parameters_;
    RBSAggregateListControllerPtr list_;
    std::unique_ptr<Store> store_;
    std::vector<long> counts_;  // rows per section, as the store shows them
    Gtk::ScrolledWindow* scroller_ = nullptr;
    Gtk::ListView* listView_ = nullptr;
    Gtk::Label* footerLabel_ = nullptr;
    Gtk::Label* infoLabel_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    long storeChanges_ = 0;
    long appearances_ = 0;
    std::unique_ptr<RBAggregateHeaderStrip> strip_;
    RBListToastPanel panel_;
};

}  // namespace lunvex::ui
