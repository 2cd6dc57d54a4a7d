#pragma once
// RBListSectionMiddle: the article row of every article list. Its news item
// view sits on a card (cornerView, 8 points in from each side) whose corners
// follow the row's place in its group (corner types 1 first, 2 last, 3 alone,
// 0 any other), with a selection tint over the card, the theme style
// classes, a press on a picture that opens the gallery, the point
// information the context menu asks for, copy, and the row's menu adapter
// (made on first use, dropped when its menu goes). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/articles/cells/NTCell.h"
#include "app/ui/views/QXCPURenderCornerView.h"
#include "foundation/value/Dictionary.h"
#include "ui/Menu.h"

namespace lunvex::ui {

class RBModelCellAdapter;

class RBListSectionMiddle : public NTCell {
public:
    explicit RBListSectionMiddle(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                 std::string reuseIdentifier = ReuseIdentifier());
    std::string className() const override { return "RBListSectionMiddle"; }
    static std::string ReuseIdentifier() { return "RBListSectionMiddle"; }

    // The article view measured at the card's width (the row's less 16).
    static double CellHeightFor(const QXEModelItemPtr& item, bool noImage, bool noDesc, bool noSubDesc, double width) {
        return QXEObjectView::CellHeightFor(item, noImage, noDesc, noSubDesc, width - 16);
    }

    const std::shared_ptr<QXCornerView>& cornerView() const { return cornerView_; }
    const std::shared_ptr<QXCornerView>& cornerSelectedView() const { return cornerSelectedView_; }
    const pf::ui::ViewPtr& bottomLine() const { return bottomLine_; }
    long cornerType() const { return cornerType_; }
    void setCornerType(long type);
    void shouldHideBottomLine(bool hide) { bottomLine_->setHidden(hide); }

    // The row's context-menu adapter, made on first use.
    const std::shared_ptr<RBModelCellAdapter>& itemAdapter();
    // What lies under a point of the cell: {"type": 1} on a long description,
    // {"type": 2, "image": {"images", "idx", "referer"}} on a picture, else nullopt.
    std::optional<pf::Dictionary> pointContentInformation(pf::Point point);

    bool handlePressImageView(QXEMediaView& imageView) override;
    // The "Gallery" item: presses the first shown picture.
    void cell_s_look();
    // The extra edit-menu items of a row: "Gallery", which runs cell_s_look.
    static std::vector<std::shared_ptr<pf::ui::MenuAction>> IOS12ControllerModelMenus(
        std::weak_ptr<RBListSectionMiddle> cell);
    // Puts the article's address on the pasteboard.
    void copy();
    // Shares the article with its shown pictures (nothing without a presenting screen).
    void _share();
    bool enableFavorButton() const override { return true; }

    // Opens the photo gallery (URLs, start index, referer); set by the shell.
    using GalleryOpener = std::function<void(const pf::ui::ViewControllerPtr& presenter,
                                             const std::vector<std::string>& urls, long index,
                                             const std::string& referer)>;
    static GalleryOpener& galleryOpener();

    // Tint 0.5 over the card while selected or highlighted, else 0.
    void updateSelectedCornerView(bool animated);
    void setSelectedState(bool selected, bool animated);

    void willDisplayCell(pf::ui::IndexPath indexPath) override;
    void updateCas() override;
    // Restyles the title and redraws the favourite mark after a flag change.
    void refreshFlags();
    void layoutSubviews() override;

protected:
    pf::ui::ViewPtr objectViewSuperView() override { return cornerView_; }
    void configObjectView(QXEObjectView& view) override;
    void _updateUIStyle() override;
    pf::Rect objectViewFrame() const override;

private:
    void updateTitleStyle();

    std::shared_ptr<QXCornerView> cornerView_;
    std::shared_ptr<QXCornerView> cornerSelectedView_;
    pf::ui::ViewPtr bottomLine_;
    std::shared_ptr<RBModelCellAdapter> itemAdapter_;
    long cornerType_ = 0;
};

// The row the lists use under its own identifier and layout.
class RBListSectionPreMiddle : public RBListSectionMiddle {
public:
    explicit RBListSectionPreMiddle(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                    std::string reuseIdentifier = ReuseIdentifier())
        : RBListSectionMiddle(style, std::move(reuseIdentifier)) {}
    std::string className() const override { return "RBListSectionPreMiddle"; }
    static std::string ReuseIdentifier() { return "RBListSectionPreMiddle"; }
};

}  // namespace lunvex::ui
