#pragma once
// TVAggregateHeaderView: the strip above an interest folder's rows that
// shows its member feeds as tiles, hottest first, under "常读订阅源". It
// follows the folder's member list through a source change adapter and
// reports a chosen tile's feed to its host. The tiles are a snapshot taken
// on binding and on each member-list change; the strip reloads only while
// it is in a window. Its widget, made when first asked for, is a horizontal
// list view over a store of the tiles. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sources/manager/RBSourceProtocols.h"

namespace Gtk {
class Widget;
}

namespace lunvex {
class RBSourceItem;
class RBSourceAggregateItem;
}  // namespace lunvex

namespace lunvex::ui {

class CVCAHCell;
class RBRssSourceAdapter;

class TVAggregateHeaderView : public std::enable_shared_from_this<TVAggregateHeaderView> {
public:
    using SelectItem = std::function<void(TVAggregateHeaderView&, const std::shared_ptr<RBSourceItem>&)>;

    static std::shared_ptr<TVAggregateHeaderView> make();
    ~TVAggregateHeaderView();
    static double DefaultHeight() { return 150; }
    bool haveBottomLine() const { return false; }
    std::string headText() const;

    void setAdpter(const RBRssPtr& aggregate);
    // The folder when it is exactly an aggregate item (the in-app news is not).
    std::shared_ptr<RBSourceAggregateItem> getAdpter() const;
    const std::vector<std::shared_ptr<RBSourceItem>>& items() const { return items_; }
    void setSelectItem(SelectItem block) { selectItem_ = std::move(block); }

    // ---- the strip
    long numberOfItems() const { return static_cast<long>(items_.size()); }
    // The tile for an index, bound to its feed (tiles are reused by index).
    std::shared_ptr<CVCAHCell> cellForItem(long index);
    void didSelectItem(long index);
    int reloadCount() const { return reloads_; }
    // Whether the strip is in a window now (the widget's when shown).
    std::function<bool()> inWindow;

    // The strip's widget; the view keeps it.
    Gtk::Widget& widget();

private:
    TVAggregateHeaderView() = default;
    void reloadItems();
    void reloadData();

    std::shared_ptr<RBRssSourceAdapter> rsAdpter_;
    std::vector<std::shared_ptr<RBSourceItem>> items_;
    std::vector<std::shared_ptr<CVCAHCell>> tiles_;
    SelectItem selectItem_;
    int reloads_ = 0;
    struct Display;
    std::unique_ptr<Display> display_;
};

}  // namespace lunvex::ui
