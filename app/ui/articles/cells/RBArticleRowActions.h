#pragma once
// RBArticleRowActions: what the list-changing items of an article row do,
// shared by the row's context menu, its hover buttons and the list keys
// (s favourite, m read or unread, Delete delete, Return open). Flags go
// through the source manager's article flag operations (stored off the main
// thread); when the store answers, the row is redrawn. Removing a deleted
// row and opening an article belong to the list, through its blocks. Main
// thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/tables/RBCellMenuAdapter.h"

namespace lunvex {
class QXEModel;
class RBSourceManager;
}  // namespace lunvex

namespace lunvex::ui {

class RBListSectionMiddle;

// The identifier a list key performs (the shell's article row keys: "s"
// favor, "m" mark, "Delete" del, "Return" open), given in GTK form.
std::optional<std::string> RBArticleRowKeyIdentifier(const std::string& key);

class RBArticleRowActions : public std::enable_shared_from_this<RBArticleRowActions> {
public:
    // The manager's shared one when null.
    static std::shared_ptr<RBArticleRowActions> make(std::shared_ptr<RBSourceManager> manager = nullptr);
    explicit RBArticleRowActions(std::shared_ptr<RBSourceManager> manager) : manager_(std::move(manager)) {}

    // After a stored mark or favourite (model, success).
    std::function<void(const std::shared_ptr<QXEModel>&, bool)> flagChanged;
    // A deleted article, for the list to remove its row (model, success).
    std::function<void(const std::shared_ptr<QXEModel>&, bool)> deleted;
    // Opens an article.
    std::function<void(const std::shared_ptr<QXEModel>&)> open;

    // Performs an identifier for a row; false for one it does not know or a
    // row without a stored article.
    bool perform(const std::string& identifier, const std::shared_ptr<RBListSectionMiddle>& cell);
    bool perform(const std::string& identifier, const std::shared_ptr<QXEModel>& model,
                 std::weak_ptr<RBListSectionMiddle> cell);
    // The menu handler a list installs on its rows' adapters.
    RBCellMenuItem::Handler menuHandler(std::weak_ptr<RBListSectionMiddle> cell);

private:
    std::shared_ptr<RBSourceManager> manager() const;
    std::shared_ptr<RBSourceManager> manager_;
};

}  // namespace lunvex::ui
