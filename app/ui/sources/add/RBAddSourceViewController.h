#pragma once
// RBAddSourceViewController: the add-subscription screen the router shows
// ("RBAddSourceViewController"): the search field over one list that holds
// the add menu while the field is empty and the candidates for its text
// otherwise. Its widget is made when first shown; the rows come from
// RBAddSourceController. Main thread only.
#include <memory>
#include <string>

#include "app/shell/router/RBScreen.h"
#include "app/ui/sources/add/RBAddSourceController.h"

namespace lunvex::ui {

class RBAddListView;
class RBAddScreenPresenter;

class RBAddSourceViewController : public shell::RBScreen {
public:
    explicit RBAddSourceViewController(RBAddSourceController::Environment environment);
    ~RBAddSourceViewController() override;
    std::string className() const override { return "RBAddSourceViewController"; }
    std::string title() const override;
    static std::shared_ptr<RBAddSourceViewController> NewAddSourceViewController();

    RBAddSourceController& controller() { return *controller_; }
    // Shown only: the list and the presenter exist once the widget is made.
    RBAddListView* listView() { return list_; }
    RBAddScreenPresenter* presenter() { return presenter_.get(); }
    // What typing into the field does.
    void setSearchText(const std::string& text);

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    void showRows();
    void openMenuEntry(std::int64_t type, const std::string& title);

    std::shared_ptr<RBAddSourceController> controller_;
    std::shared_ptr<RBAddScreenPresenter> presenter_;
    struct Widgets;
    // Owned by the widget.
    Widgets* widgets_ = nullptr;
    RBAddListView* list_ = nullptr;
    // Gone with the screen: late answers check it first.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace lunvex::ui
