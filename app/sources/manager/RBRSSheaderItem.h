#pragma once
// RBRSSheaderItem: the header rows above the feeds in the feeds lists. The
// lists act on a selected header row by its id: "0" new subscription, "1"
// new interest folder, "3" accounts.
#include <memory>
#include <optional>
#include <vector>

#include "app/sources/manager/RBRowBase.h"

namespace lunvex {

class RBRSSheaderItem;
using RBRSSheaderItemPtr = std::shared_ptr<RBRSSheaderItem>;

class RBRSSheaderItem : public RBRSSBase {
public:
    std::string className() const override { return "RBRSSheaderItem"; }
    // Three new rows on every call, in id order.
    static std::vector<RBRSSheaderItemPtr> RSSSourceHeaderItems();
    // The interest-folder pickers have no header rows.
    static std::optional<std::vector<RBRSSheaderItemPtr>> RSSSourceInterestHeaderItems() { return std::nullopt; }
};

}  // namespace lunvex
