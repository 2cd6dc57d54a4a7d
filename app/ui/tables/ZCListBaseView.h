#pragma once
// The list base views: cells, supplementary views and section bands that keep
// what the list adapter last told them (index path, list view, controller), so
// a reused view always reports its latest use. The list view and controller
// are held weakly; once the list view has gone, the nearest enclosing one is
// found through the superviews. Main thread only, like all views.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/tables/ZCListAdapter.h"
#include "ui/CollectionView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

// A plain view type, a common base for list content views.
class ZCListBaseView : public pf::ui::View {
public:
    using pf::ui::View::View;
    std::string className() const override { return "ZCListBaseView"; }
};

// The nearest superview that is a T (the view itself is never answered).
template <class T>
std::shared_ptr<T> yw_ZCListBaseView_RIDfindSuperView(const pf::ui::View& view) {
    for (auto s = view.superview(); s; s = s->superview()) {
        if (auto found = std::dynamic_pointer_cast<T>(s)) return found;
    }
    return nullptr;
}

// The reuse identifier of a view type: its class name.
template <class T>
std::string yw_ZCListBaseView_RID() {
    return T().className();
}

// Stands on the platform view kind Base; ListView is the list it sits in
// (TableView or CollectionView). The other kind's lookup always answers none.
template <class Base, class ListView>
class ZCListItemViewBase : public Base, public ZCListItemView {
public:
    using Base::Base;
    using DidSelect = std::function<void(pf::ui::View& view)>;

    std::string RID() const { return this->className(); }

    void zcListItemViewConfigure(const pf::Value& data, pf::ui::IndexPath indexPath, pf::ui::View& view,
                                 pf::ui::ViewController* controller) override {
        (void)data;
        remember(indexPath, view, controller);
    }
    void zcListItemViewWillDisplayIndexPath(pf::ui::IndexPath indexPath, pf::ui::View& view,
                                            pf::ui::ViewController* controller) override {
        remember(indexPath, view, controller);
    }

    const std::optional<pf::ui::IndexPath>& zcListCellIndexPath() const { return indexPath_; }
    std::shared_ptr<pf::ui::TableView> zcListTableView() const { return lookup<pf::ui::TableView>(); }
    std::shared_ptr<pf::ui::CollectionView> zcListCollectionView() const { return lookup<pf::ui::CollectionView>(); }
    std::shared_ptr<pf::ui::ViewController> controller() const { return controller_.lock(); }

    const DidSelect& zcListItemDidSelect() const { return didSelect_; }
    void setZcListItemDidSelect(DidSelect block) { didSelect_ = std::move(block); }

private:
    void remember(pf::ui::IndexPath indexPath, pf::ui::View& view, pf::ui::ViewController* controller) {
        indexPath_ = indexPath;
        // Views and controllers not owned by a shared pointer cannot be held weakly.
        if (auto* list = dynamic_cast<ListView*>(&view)) {
            if (auto owned = list->weak_from_this().lock()) {
                auto shared = std::static_pointer_cast<ListView>(owned);
                if (shared != listView_.lock()) listView_ = shared;
            }
        }
        std::shared_ptr<pf::ui::ViewController> owner;
        if (controller) {
            if (auto owned = controller->weak_from_this().lock())
                owner = std::static_pointer_cast<pf::ui::ViewController>(owned);
        }
        if (owner != controller_.lock()) controller_ = owner;
    }
    template <class Kind>
    std::shared_ptr<Kind> lookup() const {
        if constexpr (!std::is_same_v<Kind, ListView>) {
            return nullptr;
        } else {
            if (auto list = listView_.lock()) return list;
            return yw_ZCListBaseView_RIDfindSuperView<ListView>(*this);
        }
    }

    DidSelect didSelect_;
    std::optional<pf::ui::IndexPath> indexPath_;
    std::weak_ptr<ListView> listView_;
    std::weak_ptr<pf::ui::ViewController> controller_;
};

class ZCCollectionViewCellBase : public ZCListItemViewBase<pf::ui::CollectionViewCell, pf::ui::CollectionView> {
public:
    explicit ZCCollectionViewCellBase(std::string reuseIdentifier = "ZCCollectionViewCellBase")
        : ZCListItemViewBase(std::move(reuseIdentifier)) {}
    std::string className() const override { return "ZCCollectionViewCellBase"; }
};

class ZCCollectionReusableViewBase : public ZCListItemViewBase<pf::ui::View, pf::ui::CollectionView> {
public:
    ZCCollectionReusableViewBase() = default;
    std::string className() const override { return "ZCCollectionReusableViewBase"; }
};

class ZCTableViewCellBase : public ZCListItemViewBase<pf::ui::TableViewCell, pf::ui::TableView> {
public:
    explicit ZCTableViewCellBase(std::string reuseIdentifier = "ZCTableViewCellBase")
        : ZCListItemViewBase(pf::ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}
    std::string className() const override { return "ZCTableViewCellBase"; }
};

class ZCTableViewHeaderFooterViewBase
    : public ZCListItemViewBase<pf::ui::TableViewHeaderFooterView, pf::ui::TableView> {
public:
    explicit ZCTableViewHeaderFooterViewBase(std::string reuseIdentifier = "ZCTableViewHeaderFooterViewBase")
        : ZCListItemViewBase(std::move(reuseIdentifier)) {}
    std::string className() const override { return "ZCTableViewHeaderFooterViewBase"; }
};

}  // namespace lunvex::ui
