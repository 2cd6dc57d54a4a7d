#pragma once
// CVCAHCell: one tile of the aggregate header strip: a member feed's avatar,
// title and new-article badge, following the feed's count through its own
// source change adapter. Binding the feed it shows already does nothing; a
// tile keeps its adapter across reuse until given another feed. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/sources/manager/RBSourceProtocols.h"

namespace lunvex {
class RBSourceItem;
}

namespace lunvex::ui {

class RBRssSourceAdapter;

class CVCAHCell : public std::enable_shared_from_this<CVCAHCell> {
public:
    static std::shared_ptr<CVCAHCell> make() { return std::shared_ptr<CVCAHCell>(new CVCAHCell()); }
    static std::string ReuseIdentifier() { return "CVCAHCell"; }
    static double CELLWith() { return 120; }
    static std::string headerImageDefault() { return "def_avater"; }

    void setAdpter(const RBRssPtr& source);
    // The tile's feed when it is exactly a feed item, else none.
    std::shared_ptr<RBSourceItem> getAdpter() const;
    const std::shared_ptr<RBRssSourceAdapter>& innerAdpter() const { return innerAdpter_; }

    void updatUI();
    void _upBDV();
    const std::string& title() const { return title_; }
    // The badge's number; none when hidden (outside 1 to 999998).
    const std::optional<std::int64_t>& badge() const { return badge_; }
    const std::optional<std::string>& headerImageUrl() const { return headerImageUrl_; }
    int badgeUpdates() const { return badgeUpdates_; }
    int uiUpdates() const { return uiUpdates_; }
    // Called after the content changed (the display redraws).
    std::function<void(CVCAHCell&)> contentChanged;

private:
    CVCAHCell() = default;
    std::shared_ptr<RBRssSourceAdapter> innerAdpter_;
    std::string title_;
    std::optional<std::int64_t> badge_;
    std::optional<std::string> headerImageUrl_;
    int badgeUpdates_ = 0, uiUpdates_ = 0;
};

}  // namespace lunvex::ui
