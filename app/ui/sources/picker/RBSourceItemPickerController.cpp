#include "app/ui/sources/picker/RBSourceItemPickerController.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/router/RBPresentation.h"
#include "app/shell/router/RBRouter.h"
#include "app/ui/sources/preview/RBSourceRowListView.h"

namespace lunvex::ui {

std::shared_ptr<RBSourceItemPickerController> RBSourceItemPickerController::NewViewController(
    std::uint64_t mode, bool multiple, RBSIPickerData::Completion completion, std::shared_ptr<RBSourceManager> manager) {
    auto data = std::make_shared<RBSIPickerData>();
    data->mode = mode;
    data->allowsMultipleSelection = multiple;
    data->completionBlock = std::move(completion);
    return std::shared_ptr<RBSourceItemPickerController>(
        new RBSourceItemPickerController(RBAICViewController::create(data, std::move(manager))));
}

std::shared_ptr<RBSourceItemPickerController> RBSourceItemPickerController::SelectSourceItemController(
    RBSIPickerData::Completion c) {
    return NewViewController(0, true, std::move(c));
}
std::shared_ptr<RBSourceItemPickerController> RBSourceItemPickerController::SelectInterestClipController(
    RBSIPickerData::Completion c) {
    return NewViewController(1, false, std::move(c));
}
std::shared_ptr<RBSourceItemPickerController> RBSourceItemPickerController::CreateInterestClipController(
    RBSIPickerData::Completion c) {
    return NewViewController(2, true, std::move(c));
}

RBSourceItemPickerController::~RBSourceItemPickerController() {
    // The list's widgets go with the screen.
    root_->onChange = nullptr;
    root_->dismissPicker = nullptr;
    root_->feedback = {};
}

std::unique_ptr<Gtk::Widget> RBSourceItemPickerController::makeWidget() {
    const bool multiple = root_->picker->allowsMultipleSelection;
    auto view = std::make_unique<RBSourceRowListView>(multiple ? RBSourceRowListView::Selection::Multiple
                                                               : RBSourceRowListView::Selection::Single);
    view_ = view.get();
    root_->feedback = view->feedback();
    root_->onChange = [this] { refresh(); };
    root_->dismissPicker = [this](bool animated) {
        // The presented one that holds this screen goes.
        if (auto* presented = dynamic_cast<shell::RBPresented*>(shell::RBRouter::CanPresentVc()))
            if (&presented->screen() == this) shell::RBRouter::_DismissVC(presented, animated, {});
    };
    auto* search = Gtk::make_managed<Gtk::SearchEntry>();
    search->signal_search_changed().connect([this, search] { root_->updateSearch(search->get_text()); });
    auto* cancel = Gtk::make_managed<Gtk::Button>(yw::localized("Cancel"));
    cancel->signal_clicked().connect([this] { root_->leftNavButtonAction(); });
    done_ = Gtk::make_managed<Gtk::Button>(root_->rightNavButtonTitle());
    done_->add_css_class("suggested-action");
    done_->signal_clicked().connect([this] { root_->rightNavButtonAction(); });
    view->toolbar().append(*search);
    view->toolbar().append(*cancel);
    view->toolbar().append(*done_);
    view->onActivate = [this](const RBSourceListRow& row) {
        if (!root_->key().empty())
            root_->chooseSearchResult(row.row);
        else
            root_->clickRow(row.section, row.row);
    };
    view->signal_unmap().connect([this] { root_->viewDidDisappear(); });
    // The header of the section at the top is drawn as the current one.
    view->onTopRow = [this](const std::optional<RBSourceListRow>& row) {
        if (!root_->key().empty()) return;
        root_->_checkTopSectionHeaderView(row ? std::optional<long>(static_cast<long>(row->section)) : std::nullopt);
        const auto marked = root_->markedSection();
        view_->setMarkedSection(marked ? std::optional<std::size_t>(static_cast<std::size_t>(*marked)) : std::nullopt);
    };
    refresh();
    root_->viewWillAppear();
    return view;
}

void RBSourceItemPickerController::refresh() {
    if (!view_) return;
    view_->setTitle(root_->title());
    done_->set_label(root_->rightNavButtonTitle());
    done_->set_sensitive(root_->doneEnabled());
    std::vector<RBSourceListRow> rows;
    if (!root_->key().empty()) {
        const auto results = root_->searchResults();
        for (std::size_t i = 0; i < results.size(); ++i) rows.push_back({false, results[i]->title(), {}, false, 0, i});
    } else {
        const auto sections = root_->sections();
        for (std::size_t s = 0; s < sections.size(); ++s) {
            rows.push_back({true, sections[s].first, {}, false, s, 0});
            for (std::size_t r = 0; r < sections[s].second.size(); ++r) {
                const auto& object = sections[s].second[r];
                rows.push_back({false, object->title(), object->subTitle(), root_->isSelectedItemFrom(object), s, r});
            }
        }
    }
    view_->setRows(rows);
    if (root_->emptyShown()) {
        const std::string name = root_->placeholderName();
        const std::string title = name == "BRInterestClipListEmpty" ? "没有兴趣夹，请创建您喜欢的兴趣吧"
                                                                    : "没有更多订阅，请添加您喜欢的订阅吧";
        const std::string button = name == "BRInterestClipListEmpty" ? "创建兴趣夹"
                                   : name == "BRCreateInterestClipEmpty" ? "Cancel"
                                                                         : "添加订阅";
        view_->setPlaceholder(yw::localized(title), yw::localized(button), [this] { root_->emptyAction(); });
    } else {
        view_->setPlaceholder({}, {}, {});
    }
}

}  // namespace lunvex::ui
