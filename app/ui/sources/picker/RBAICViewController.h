#pragma once
// The source and interest-folder picker: RBSIPickerData (mode, selection
// kind, completion) and RBAICViewController, the controller of its list:
// feed sources (modes 0 and 2) or interest folders (mode 1) grouped by first
// letter, the choice in the order chosen, the Done button's title and state,
// searching, folder creation and the completion contract (one answer per
// picker; a close the picker did not ask for reports cancelled).
//
// Threads: main thread; the list is built and searched on global queues,
// folder creation runs in the source manager, and every result comes back on
// the main queue to a controller held weakly. The rows and search results
// are read under the data-source lock.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/sources/manager/RBFirstLetter.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/sources/preview/RBScreenFeedback.h"

namespace lunvex {
class RBSourceManager;
}

namespace lunvex::ui {

// What the picker answers: the chosen feeds (mode 0), or the folder chosen
// (mode 1) or created (mode 2).
struct RBPickerResult {
    std::vector<RBRssPtr> items;
    RBRssPtr folder;
};

struct RBSIPickerData {
    // Closes the picker; the flag is ignored.
    using Finish = std::function<void(bool)>;
    using Completion =
        std::function<void(std::uint64_t mode, const std::optional<RBPickerResult>& result, bool cancelled, Finish finish)>;
    // 0 choose feed sources, 1 choose an interest folder, 2 create one from chosen feeds.
    std::uint64_t mode = 0;
    bool allowsMultipleSelection = true;
    Completion completionBlock;
};

class RBAICViewController : public std::enable_shared_from_this<RBAICViewController> {
public:
    using Row = RBFirstLetter::Row;
    using Filter = std::function<bool(const RBRssPtr&)>;

    // An empty manager is the shared one.
    static std::shared_ptr<RBAICViewController> create(std::shared_ptr<RBSIPickerData> picker,
                                                       std::shared_ptr<RBSourceManager> manager = nullptr);

    std::shared_ptr<RBSIPickerData> picker;
    Filter filterSources, filterAggregates;
    RBScreenFeedback feedback;
    // Called on the main queue after the rows, the choice or the results changed.
    std::function<void()> onChange;
    // Takes the picker off the screen (the GTK screen's window); animated.
    std::function<void(bool animated)> dismissPicker;

    bool isSelectItemMode() const { return picker->mode == 0; }
    bool isSelectInterestMode() const { return picker->mode == 1; }
    bool isSelectCreaterInterest() const { return picker->mode == 2; }
    std::string title() const;

    // ---- appearance
    void viewWillAppear();
    // The picker left the screen; one that did not close itself answers cancelled.
    void viewDidDisappear();
    bool inloading() const { return inloading_.load(); }

    // ---- rows
    std::vector<RBFirstLetter::Section> sections() const;
    std::vector<std::string> rightLetters() const;
    Row _rowDataFromIndexPath(std::size_t section, std::size_t row) const;
    bool emptyShown() const { return emptyShown_; }
    // "BRCreateInterestClipEmpty", "BRInterestClipListEmpty" or "BRSourceListEmpty".
    std::string placeholderName() const;
    void emptyAction();

    // ---- the header of the section at the top of the scrolled list
    std::optional<long> topSection() const { return topSection_; }
    // A new top section moves the mark from the old header to its own
    // (section 0, or none, marks nothing); the same one is marked again.
    void setTopSection(std::optional<long> section);
    // The section of the first row the scrolled list shows, or none.
    void _checkTopSectionHeaderView(std::optional<long> firstVisibleSection) { setTopSection(firstVisibleSection); }
    // The marked header's section, when one is marked.
    std::optional<long> markedSection() const { return markedSection_; }

    // ---- the choice
    const std::vector<RBRssPtr>& selectedItems() const { return selectedItems_; }
    bool isSelectedItemFrom(const Row& object) const;
    bool addToSelectedItem(const Row& object);
    bool removeFromSelectedItem(const Row& object);
    // A click on a row: chooses it, or takes it out of the choice when it was
    // chosen; single selection keeps one.
    void clickRow(std::size_t section, std::size_t row);
    std::string rightNavButtonTitle() const;
    bool doneEnabled() const;

    // ---- searching
    void updateSearch(const std::string& text);
    std::vector<Row> searchResults() const;
    const std::string& key() const { return key_; }
    void chooseSearchResult(std::size_t index);
    std::vector<Row> _searchSiteKeyword(const std::string& key, const std::function<bool(const std::string&)>& cancel) const;

    // ---- buttons and closing
    void leftNavButtonAction();
    void rightNavButtonAction();
    void dismiss(const std::optional<RBPickerResult>& result, bool cancelled, bool animated = true);
    bool userMainAction() const { return userMainAction_.load(); }
    void _fun_createSourceAggregateFromSelectedItems();
    void pv_updateFirstLetterObject(std::shared_ptr<RBFirstLetter> index);
    void pv_addInterestObject(const Row& object);

private:
    RBAICViewController(std::shared_ptr<RBSIPickerData> picker, std::shared_ptr<RBSourceManager> manager);
    void changed();
    void updateEmpty();
    RBSIPickerData::Finish finishBlock(bool animated);

    std::shared_ptr<RBSourceManager> manager_;
    mutable std::mutex locker_;
    std::shared_ptr<RBFirstLetter> firstLetter_;
    std::vector<RBFirstLetter::Section> dataSource_;
    std::vector<std::string> rightLetters_;
    std::vector<Row> searchResultDataSource_;
    std::vector<RBRssPtr> selectedItems_;
    std::atomic<bool> inloading_{false};
    std::atomic<bool> userMainAction_{false};
    bool answered_ = false;
    bool loaded_ = false;
    bool emptyShown_ = false;
    std::string key_;
    std::optional<long> topSection_;
    std::optional<long> markedSection_;
};

}  // namespace lunvex::ui
