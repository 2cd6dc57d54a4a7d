#pragma once
// The row arithmetic of an aggregate's article list, free of widgets and
// databases: the first-page budget of the member blocks, where a remembered
// row goes when a row above it leaves, the rows trimming keeps and trims,
// and the change lists of the flat (filter-set) list's pages.
#include <optional>
#include <set>
#include <vector>

#include "app/ui/articles/model/RBListChanges.h"
#include "app/ui/articles/model/RBListModel.h"

namespace lunvex::ui {

// First pages are read while fewer than this many articles are loaded.
inline constexpr long kRBAggregateFirstPageBudget = 40;

// A remembered row after the row removed left its section: a later row of
// the same section moves up by one, any other stays.
std::optional<RBIndexPath> RBFollowRemovedRow(const std::optional<RBIndexPath>& path, RBIndexPath removed);

// The rows trimming keeps: the visible ones and up to three rows above the
// first of them in its section (never the header row's neighbour 0 and 1 alone).
std::vector<RBIndexPath> RBAggregateKeepRows(const std::vector<RBIndexPath>& visible);

// The articles (indexes into a block's articles) trimming removes from a
// block at section: those before its first kept row; all when none is kept.
RBRowRange RBAggregateTrimRange(long articleCount, long section, const std::set<RBIndexPath>& keep);

// A page of count articles put at row first of the flat list that held
// oldCount rows, with the corner of the row it joins.
RBListChanges RBFlatInsertChanges(long oldCount, long first, long count);

// The rows of a block (header row 0, articles, more row) as table rows.
RBListChanges RBBlockRowsChanges(long section, long firstRow, long count, bool inserted);

}  // namespace lunvex::ui
