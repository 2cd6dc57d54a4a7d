#pragma once
// What a feed's article list answers the reader that was opened from it:
// the article before or after the shown one (loading a further page when the
// neighbour is not loaded yet), or, after the reader deleted the shown
// article, its row removed and the neighbour to show. One form for the list
// table and one for the search results; both answer through the shared
// reader navigation type.
//
// Threads: the reader calls from its own queue; the lookups read rows under
// the list's locks and move burn-after-reading, selection and row removal to
// the main queue. The list is held weakly: a list that is gone answers
// "cannot".
#include <functional>
#include <memory>
#include <optional>

#include "app/shell/router/RBRouter.h"
#include "app/ui/articles/list/RBSCListController.h"
#include "app/ui/sources/home/RBReaderNavigation.h"

namespace lunvex::ui {

class RBSCListReaderNavigation {
public:
    // Removes a row (search table or list table) without the burn check;
    // completion (article, removed row, its group went too, removed).
    using RemoveCompletion = std::function<void(const QXEModelPtr&, RBIndexPath, bool, bool)>;
    using RemoveRow = std::function<void(bool searchTable, RBIndexPath row, RemoveCompletion completion)>;

    struct Neighbour {
        shell::RBReadModelPtr model;
        QXEModelPtr article;
        std::optional<RBIndexPath> indexPath;
    };

    // The row of the shown article, or none.
    static std::optional<RBIndexPath> indexPathForModel(RBSCListController& list, const shell::RBReadModelPtr& model);
    static std::optional<RBIndexPath> indexPathForSearchModel(RBSCListController& list,
                                                              const shell::RBReadModelPtr& model);
    // The row above (previous) or below the shown article; an article with
    // nothing to show is stepped over. updateBurn remembers the neighbour's
    // row for burn-after-reading, scrollToRow brings it into view; both later
    // on the main queue, finding the row again by its article.
    static Neighbour _getDataFromObject(const std::shared_ptr<RBSCListController>& list,
                                        const shell::RBReadModelPtr& model, bool previous, bool updateBurn,
                                        bool scrollToRow);
    static Neighbour _getSearchDataFromObject(const std::shared_ptr<RBSCListController>& list,
                                              const shell::RBReadModelPtr& model, bool previous, bool updateBurn,
                                              bool scrollToRow);

    // The blocks handed to the reader with an article of the list table or
    // of the search results.
    static RBReaderNavigationBlock feedList(std::weak_ptr<RBSCListController> list, RemoveRow removeRow);
    static RBReaderNavigationBlock feedSearch(std::weak_ptr<RBSCListController> list, RemoveRow removeRow);

    // The block in the router's form: its option 0 previous, 1 next, 2 the
    // shown article deleted; any other asks nothing.
    static shell::RBRouter::MoreModelsBlock moreModels(RBReaderNavigationBlock navigation);
    // Opens an article of the list table (or of the search results) in the
    // reader with the matching block; false when it has nothing to show.
    static bool openInReader(const std::shared_ptr<RBSCListController>& list, const QXEModelPtr& article,
                             bool fromSearch, RemoveRow removeRow);

    // Where the neighbour's row is after the row at removed went (with its
    // group when sectionRemoved); below: the neighbour was found below.
    static RBIndexPath correctedIndexPath(RBIndexPath neighbour, RBIndexPath removed, bool sectionRemoved, bool below);
};

}  // namespace lunvex::ui
