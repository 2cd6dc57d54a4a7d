#include "app/ui/tables/VTableViewHeaderFooterView.h"

#include "app/ui/tables/VTableViewBaseCell.h"
#include "app/ui/tables/ViewClassRegistry.h"
#include "foundation/attributed/AttributedString.h"
#include "foundation/text/Utf16.h"
#include "graphics/TextMeasurer.h"

namespace lunvex::ui {

VTableViewHeaderFooterView::~VTableViewHeaderFooterView() {
    adapterChangeBefore();
    stopObserving();
}

void VTableViewHeaderFooterView::stopObserving() {
    if (adapter_ && observation_) adapter_->removeObserver(observation_);
    observation_ = 0;
}

void VTableViewHeaderFooterView::setAdapter(const std::shared_ptr<VMTableSection>& record) {
    if (record == adapter_) return;
    adapterChangeBefore();
    stopObserving();
    adapter_ = record;
    if (adapter_) {
        observation_ = adapter_->addObserver("changedSelectorStr", [this, raw = adapter_.get()](pf::Object& object,
                                                                                               const pf::KeyChange& change) {
            if (&object != raw || !change.newValue.isString()) return;
            const auto& name = change.newValue.asString();
            if (!name.empty()) kvoChangedSelectorStr(name);
        });
    }
    adapterChangeAfter();
}

void VTableViewHeaderFooterView::setAdapter(const std::shared_ptr<VMTableSection>& record, long section) {
    setAdapter(record);
    indexPath_ = pf::ui::IndexPath{section, -1};
}

double VTableViewHeaderFooterView::heightForMeasured(double h, double d) {
    if (h < d / 2) return d;
    if (h > 7 * d) return h + 64;
    if (h > 5 * d) return h + 48;
    if (h > 3 * d) return h + 36;
    return h + 24;
}

double VTableViewHeaderFooterView::RunHeightForText(const std::string& text, double maxWidth, double defaultHeight) {
    if (pf::text::length(text) <= 4) return defaultHeight;
    pf::graphics::TextMeasurer measurer(pf::AttributedString(text), maxWidth, pf::graphics::Font::boldSystemFont(15));
    return heightForMeasured(measurer.size().height, defaultHeight);
}

double VTableViewHeaderFooterView::RunHeight(const VMTableSection* record, double maxWidth, double defaultHeight) {
    if (!record) return 0;
    return RunHeightForText(record->title(), maxWidth, defaultHeight);
}

void VTableViewHFBaseView::setText(const std::string& text) { textLabel().setText(text); }

void VTableViewHFBaseView::adapterChangeAfter() { setText(adapter() ? adapter()->title() : std::string()); }

namespace {

template <class Cell>
CellClass builtInCell() {
    return {[](const std::string& identifier) { return std::make_shared<Cell>(identifier); },
            [](const VMTableRow&, double, const pf::Value&) { return kTableAutomaticDimension; }};
}

template <class View>
SectionViewClass builtInSectionView(double defaultHeight) {
    return {[](const std::string& identifier) { return std::make_shared<View>(identifier); },
            [defaultHeight](const VMTableSection* record, double maxWidth) {
                return VTableViewHeaderFooterView::RunHeight(record, maxWidth, defaultHeight);
            },
            defaultHeight};
}

}  // namespace

void registerBuiltInTableViews(ViewClassRegistry& registry) {
    registry.registerCell("VTableViewBaseCell", builtInCell<VTableViewBaseCell>());
    registry.registerSectionView("VTableViewHeaderFooterView",
                                 builtInSectionView<VTableViewHeaderFooterView>(VTableViewHeaderFooterView::kDefaultHeight));
    registry.registerSectionView("VTableViewHFBaseView",
                                 builtInSectionView<VTableViewHFBaseView>(VTableViewHeaderFooterView::kDefaultHeight));
    registry.registerSectionView("VTableViewHeaderView",
                                 builtInSectionView<VTableViewHeaderView>(VTableViewHeaderFooterView::kDefaultHeight));
    registry.registerSectionView("VTableViewFooterView",
                                 builtInSectionView<VTableViewFooterView>(VTableViewFooterView::kDefaultHeight));
}

}  // namespace lunvex::ui
