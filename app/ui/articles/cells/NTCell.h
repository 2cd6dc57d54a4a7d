#pragma once
// NTCell: the table cell that hosts a news item view filling its content
// area. It keeps the shown item, gives the view the list's hide options
// before the item, forwards display and recycling (a recycled row drops its
// images), and passes a press on a picture first to handlePressImageView,
// then to pressImageViewCallback. Subclasses place the view elsewhere
// (objectViewSuperView) and style it (configObjectView). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/articles/cells/QXEObjectView.h"
#include "ui/IndexPath.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class NTCell : public pf::ui::TableViewCell {
public:
    explicit NTCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                    std::string reuseIdentifier = {});
    std::string className() const override { return "NTCell"; }

    static double CellHeightFor(const QXEModelItemPtr& item, double width) {
        return QXEObjectView::CellHeightFor(item, width);
    }
    static double CellHeightFor(const QXEModelItemPtr& item, bool noImage, bool noDesc, bool noSubDesc, double width) {
        return QXEObjectView::CellHeightFor(item, noImage, noDesc, noSubDesc, width);
    }

    // The article view, made on first use.
    const QXEObjectViewPtr& objectView();
    const QXEModelItemPtr& item() const { return item_; }
    // Binds a row: the list's options first, then the item.
    void setItem(const QXEModelItemPtr& item, const QXEObjectOptions& options = {});
    std::vector<pf::graphics::Image> showedImages() const;
    const std::optional<pf::ui::IndexPath>& indexPath() const { return indexPath_; }

    // Answers the screen that presents this cell's menus and galleries.
    std::function<pf::ui::ViewControllerPtr(NTCell&)> getVc;
    // The press handling of the host when handlePressImageView answers false.
    std::function<bool(NTCell&, QXEMediaView&)> pressImageViewCallback;

    virtual void willDisplayCell(pf::ui::IndexPath indexPath);
    virtual void didDisplayCell();
    virtual void updateCas() {}
    virtual bool handlePressImageView(QXEMediaView& imageView) { (void)imageView; return false; }
    virtual bool enableFavorButton() const { return false; }
    // A press at a point of the cell; true when a picture took it.
    bool pressAt(pf::Point point);

    void prepareForReuse() override;
    void layoutSubviews() override;

protected:
    virtual pf::ui::ViewPtr objectViewSuperView() { return contentView(); }
    virtual void configObjectView(QXEObjectView& view) { (void)view; }
    virtual void _updateUIStyle() {}
    // The article view's frame inside its superview.
    virtual pf::Rect objectViewFrame() const;
    // A point of the cell in the coordinates of one of its descendants.
    pf::Point pointIn(const pf::ui::View& view, pf::Point point) const;

private:
    QXEObjectViewPtr objectView_;
    QXEModelItemPtr item_;
    std::optional<pf::ui::IndexPath> indexPath_;
};

}  // namespace lunvex::ui
