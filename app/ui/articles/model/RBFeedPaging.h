#pragma once
// The paging engine of a feed's article list: grouping a page of articles by
// download date and merging it into the list's sections. Each merge takes the
// sections (the list's data source, which the caller holds under its lock),
// changes them in place and answers the row and section changes for the
// table; nothing here touches a widget or a database, so any thread may run
// it on sections it owns.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ui/articles/model/RBLMSection.h"
#include "app/ui/articles/model/RBListChanges.h"

namespace lunvex::ui {

using RBSections = std::vector<RBLMSectionPtr>;
using RBModels = std::vector<QXEModelPtr>;
// The header text of a group from its download date.
using RBDateText = std::function<std::string(pf::Date)>;

// A page grouped against the section it is added next to.
struct RBGroupedPage {
    RBModels anchorRows;   // join the neighbouring section (same download date)
    RBSections sections;   // new sections, in list order
    OptInt anchorNid;      // the neighbouring row the page was asked from
    long count() const;
};

// Runs of articles with one download date become one section each; an
// article without a date joins the run before it.
RBSections RBGroupConsecutive(const RBModels& models, const RBDateText& text);
// An anchored page: articles of the anchor's date join the anchor rows, the
// others the first new section of their date (a new one, titled by text,
// when none); an article without a date gets a section without text.
RBGroupedPage RBGroupAnchored(const RBModels& models, const std::optional<pf::Date>& anchorDate, OptInt anchorNid,
                              const RBDateText& text);

// A later page after the last row. Anchor rows join the last section only
// while it still ends with the anchor row; otherwise they open a section.
RBListChanges RBMergeLaterPage(RBSections& sections, RBGroupedPage page, const RBDateText& text);

// An earlier page before the first row. visibleFirst is the first row on
// screen; target answers where that row is after the merge.
RBListChanges RBMergeEarlierPage(RBSections& sections, RBGroupedPage page, const RBDateText& text,
                                 const std::optional<RBIndexPath>& visibleFirst,
                                 std::optional<RBIndexPath>* target);

// A page of the first or last articles. When it holds the list's last row,
// the articles after it are appended (to the last section while their date
// is its date); otherwise the page replaces the list.
RBListChanges RBMergeJump(RBSections& sections, const RBModels& models, const RBDateText& text);

// Size-to-fit: removes at most cleanMax rows from the end (fromEnd) or the
// start, when the list holds at least attachMax rows. From the start a row in
// keep stops the trim. Whole sections go while the total allows, else rows
// one by one (a section cut from its end keeps at least one row).
struct RBFitResult {
    RBListChanges changes;
    long removedRows = 0;
    long removedRead = 0;  // read articles among them
    bool ran = false;
};
RBFitResult RBSizeToFit(RBSections& sections, bool fromEnd, long attachMax, long cleanMax,
                        const std::set<RBIndexPath>& keep);

// Removes one row (and its section when it becomes empty). Answers 0 when the
// row is not there, 1 for the row, 2 for the row with its section.
int RBRemoveRow(RBSections& sections, RBIndexPath row, RBListChanges* changes);

// The row before or after one, across sections unless sameSection; count
// answers a section's rows (none for a section that is not one).
using RBSectionCount = std::function<std::optional<long>(long section)>;
std::optional<RBIndexPath> RBBeforeIndexPath(RBIndexPath path, const RBSectionCount& count, bool sameSection);
std::optional<RBIndexPath> RBAfterIndexPath(RBIndexPath path, const RBSectionCount& count, bool sameSection);

// Where an article is, compared by identity.
std::optional<RBIndexPath> RBFindArticle(const RBSections& sections, const QXEModel* model);
long RBRowCount(const RBSections& sections);

}  // namespace lunvex::ui
