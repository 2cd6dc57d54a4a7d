#pragma once
// QXWebOverView: the placeholder over a page while it loads — a fixed column
// of twenty pale rows in the theme's highlight colour, the first a BlockCell,
// an article skeleton whose bars grow from their left edge in endless loops
// (title every 1 s, text lines every 4 s and 8 s). The overlay holds no
// loading state: its screens show it, fade it and remove it. Made through
// create(); main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/tables/ZCListFlowLayout.h"
#include "graphics/Color.h"
#include "ui/CollectionView.h"

namespace lunvex::ui {

// Five skeleton parts built once from the cell's size at creation; bars 3 to 5 grow on the frame clock.
class BlockCell : public pf::ui::CollectionViewCell {
public:
    struct Bar {
        pf::ui::ViewPtr view;
        pf::Rect frame;    // the full frame
        double period = 0;  // 0: static
    };
    explicit BlockCell(std::string reuseIdentifier = "BlockCell", pf::Size size = {300, 100});
    std::string className() const override { return "BlockCell"; }
    const std::vector<Bar>& bars() const { return bars_; }
    // A growing bar's width at a time: from 0 to its full width over its period, then again.
    static double barWidthAt(const Bar& bar, double elapsed);
    void didMoveToWindow() override;
    ~BlockCell() override;

private:
    void attachBars();
    void tick(double now);
    std::vector<Bar> bars_;
    std::uint64_t tick_ = 0;
    double start_ = 0;
};

class QXWebOverView : public pf::ui::View, public pf::ui::CollectionViewDataSource, public ZCListFlowLayoutDelegate {
public:
    static constexpr long kRows = 20;
    static std::shared_ptr<QXWebOverView> create(pf::Rect frame);
    explicit QXWebOverView(pf::Rect frame) : pf::ui::View(frame) {}
    std::string className() const override { return "QXWebOverView"; }

    // Made on first access, with the overlay's bounds of the moment.
    const std::shared_ptr<pf::ui::CollectionView>& collectionView();
    // The background colour's provider; nothing (or no colour) gives the theme's web background.
    std::function<std::optional<pf::graphics::Color>()> customBgColor;
    void setupUI();
    void updateBackground();
    static pf::graphics::Color highlightColour();

    long numberOfItems(pf::ui::CollectionView&, long) override { return kRows; }
    pf::ui::CollectionViewCellPtr cellForItem(pf::ui::CollectionView& collection, pf::ui::IndexPath indexPath) override;

    long flowNumberOfSections() const override { return 1; }
    long flowNumberOfItems(long) const override { return kRows; }
    pf::Size flowSizeForItem(pf::ui::IndexPath indexPath, pf::Size bounds) const override;
    pf::EdgeInsets flowInsetForSection(long) const override { return {0, 10, 0, 10}; }
    double flowMinimumLineSpacing(long) const override { return 10; }
    double flowMinimumInteritemSpacing(long) const override { return 10; }
    pf::Size flowReferenceSizeForHeader(long, pf::Size) const override { return {0, 0}; }
    pf::Size flowReferenceSizeForFooter(long, pf::Size) const override { return {0, 0}; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ZCListFlowLayout> layout_;
    std::shared_ptr<pf::ui::CollectionView> collectionView_;
};

}  // namespace lunvex::ui
