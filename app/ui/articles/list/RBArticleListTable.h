#pragma once
// RBArticleListTable: what a paged article list asks of the table that shows
// it. The list changes its sections first (under its lock), then hands the
// table the change of one merge as one batch; the table reads the rows it
// needs from the list. Main thread only.
#include <functional>
#include <optional>
#include <string>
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

    // ---- what the source list base asks of its screen
    // The source's title changed.
    virtual void titleChanged(const std::string& title) { (void)title; }
    // The panel offering the newer articles: shown with a text and icon; the
    // tap answers whether the panel hides (code 0 the message, 1 the close
    // button). Replacing the text leaves a hidden panel hidden.
    virtual void showTopPanel(const std::string& text, const std::string& icon, std::function<bool(int code)> tap) {
        (void)text, (void)icon, (void)tap;
    }
    virtual void setTopPanelText(const std::string& text) { (void)text; }
    virtual void dismissTopPanel() {}
    // The vertical scroll position and the scroll back to the top.
    virtual double contentOffsetY() const { return 0; }
    virtual void scrollToTop(bool animated) { (void)animated; }
    // A failure message (the article cannot open).
    virtual void showFailure(const std::string& text) { showInfo(text); }
    // The large activity indicator of a first load.
    virtual void setActivityIndicatorRunning(bool on) { (void)on; }
    // The navigation-bar buttons changed (their set or an image).
    virtual void barButtonsChanged() {}
    // The source went away: the screen closes itself.
    virtual void closeScreen() {}
    // The list table's (or the search results') first or last row into view.
    virtual void scrollToEdge(bool bottom, bool searchTable, bool animated) { (void)bottom, (void)searchTable, (void)animated; }
    // The end of the list is on screen.
    virtual bool isScrolledToBottom() const { return false; }
    // The navigation title view changed (loading, a result, none).
    virtual void titleViewChanged() {}
    // A message of the source: its text and the source's title under it.
    virtual void showSourceMessage(const std::string& text, const std::string& subtitle) {
        showInfo(subtitle.empty() ? text : text + " · " + subtitle);
    }
};

}  // namespace lunvex::ui
