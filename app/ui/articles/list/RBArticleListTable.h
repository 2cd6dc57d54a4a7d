#pragma once
// RBArticleListTable: what a paged article list asks of the table that shows
// it. The list changes its sections first (under its lock), then hands the
// table the change of one merge as one batch; the table reads the rows it
// needs from the list. Main thread only.
#include <optional>
#include <vector>

#include "app/ui/articles/model/RBListChanges.h"

namespace lunvex::ui {

class RBArticleListTable {
public:
    virtual ~RBArticleListTable() = default;
    // Shows the list's sections afresh (a reload).
    virtual void reloadRows() = 0;
    // Applies one merge: deletions in the old layout, then insertions in the new.
    virtual void applyChanges(const RBListChanges& changes) = 0;
    // The rows on screen, top to bottom.
    virtual std::vector<RBIndexPath> visibleRows() const = 0;
    // Puts a row at the top of the viewport (no animation).
    virtual void scrollRowToTop(RBIndexPath row) = 0;
    virtual void setUserInteractionEnabled(bool on) { (void)on; }
    virtual void setShowsVerticalScrollIndicator(bool on) { (void)on; }
    virtual bool showsVerticalScrollIndicator() const { return true; }
    // The top and bottom refresh controls changed (installed, state, texts).
    virtual void refreshControlsChanged() {}
    // A short message over the list (the info HUD).
    virtual void showInfo(const std::string& text) { (void)text; }
    virtual bool isVisible() const { return true; }
};

}  // namespace lunvex::ui
