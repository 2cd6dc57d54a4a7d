#include "app/ui/tables/VTableViewHeaderFooterView.h"

#include <algorithm>
#include <type_traits>

#include "app/ui/tables/RBHeaderFooterView.h"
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

namespace hf_base_line_detail {

const pf::graphics::Color kGrey = pf::graphics::Color::rgb(0.5, 0.5, 0.5);

}  // namespace hf_base_line_detail

void VTableViewHFBaseLineView::setui() {
    if (setUp_) return;
    setUp_ = true;
    // The default grey, applied by the refresh below.
    if (!lybackgroundColor_) lybackgroundColor_ = hf_base_line_detail::kGrey;
    if (haveBottomLine()) (void)bottomLine();
    if (!backgroundView_) {
        backgroundView_ = std::make_shared<pf::ui::View>(bounds());
        backgroundView_->setBackgroundColor(hf_base_line_detail::kGrey);
        insertSubview(backgroundView_, 0);
    }
    // The platform's own "pf-" classes do not count as a style of the theme.
    const auto& classes = styleClasses();
    if (std::none_of(classes.begin(), classes.end(), [](const std::string& c) { return c.rfind("pf-", 0) != 0; }))
        addStyleClass(styleCalss());
    _upBgColor();
}

const pf::ui::ViewPtr& VTableViewHFBaseLineView::bottomLine() {
    if (!bottomLine_ && haveBottomLine()) bottomLine_ = addThemedBottomLine(*this);
    return bottomLine_;
}

void VTableViewHFBaseLineView::setLybackgroundColor(std::optional<pf::graphics::Color> color) {
    if (color == lybackgroundColor_) return;
    lybackgroundColor_ = color;
    _upBgColor();
}

void VTableViewHFBaseLineView::applyBackground(const std::optional<pf::graphics::Color>& color) {
    if (backgroundView_) backgroundView_->setBackgroundColor(color);
}

void VTableViewHFBaseLineView::_upBgColor() { applyBackground(lybackgroundColor_); }

void VTableViewHFBaseLineView::willDisplayInSection(long section) {
    VTableViewHeaderFooterView::willDisplayInSection(section);
    setui();
    _upBgColor();
}

void VTableViewHFBaseLineView::layoutSubviews() {
    VTableViewHeaderFooterView::layoutSubviews();
    const auto b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    if (bottomLine_) {
        bottomLine_->setFrame({{0, b.size.height - kBottomLineHeight}, {b.size.width, kBottomLineHeight}});
        bringSubviewToFront(bottomLine_);
    }
}

VTableViewHFBaseView::VTableViewHFBaseView(std::string reuseIdentifier)
    : VTableViewHFBaseLineView(std::move(reuseIdentifier)) {
    textLabel().setTextColor(textColor_);
    textLabel().setFont(font_);
}

void VTableViewHFBaseView::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    if (selected_) {
        if (selectedFont_) textLabel().setFont(*selectedFont_);
        if (selectedTextColor_) textLabel().setTextColor(*selectedTextColor_);
    } else {
        textLabel().setFont(font_);
        textLabel().setTextColor(textColor_);
    }
    _upBgColor();
}

void VTableViewHFBaseView::setTextColor(pf::graphics::Color color) {
    if (color == textColor_) return;
    textColor_ = color;
    if (!selected_) textLabel().setTextColor(textColor_);
}

void VTableViewHFBaseView::setFont(pf::graphics::Font font) {
    if (font == font_) return;
    font_ = std::move(font);
    if (!selected_) textLabel().setFont(font_);
}

void VTableViewHFBaseView::setSelectedTextColor(std::optional<pf::graphics::Color> color) {
    if (color == selectedTextColor_) return;
    selectedTextColor_ = color;
    if (selected_ && selectedTextColor_) textLabel().setTextColor(*selectedTextColor_);
}

void VTableViewHFBaseView::setSelectedFont(std::optional<pf::graphics::Font> font) {
    if (font == selectedFont_) return;
    selectedFont_ = std::move(font);
    if (selected_ && selectedFont_) textLabel().setFont(*selectedFont_);
}

void VTableViewHFBaseView::setLyselectedBackgroundColor(pf::graphics::Color color) {
    if (color == lyselectedBackgroundColor_) return;
    lyselectedBackgroundColor_ = color;
    _upBgColor();
}

void VTableViewHFBaseView::_upBgColor() {
    applyBackground(selected_ ? std::optional<pf::graphics::Color>(lyselectedBackgroundColor_) : lybackgroundColor());
}

void VTableViewHFBaseView::setText(const std::string& text) { textLabel().setText(text); }

void VTableViewHFBaseView::encodeWithCoder(pf::Coder& coder) const { coder.encodeBool(selected_, "selected"); }

void VTableViewHFBaseView::initWithCoder(pf::Coder& coder) {
    if (coder.containsValueForKey("selected")) setSelected(coder.decodeBool("selected"));
}

void VTableViewHFBaseView::adapterChangeAfter() { setText(adapter() ? adapter()->title() : std::string()); }

namespace {

template <class Cell>
CellClass builtInCell() {
    return {[](const std::string& identifier) { return std::make_shared<Cell>(identifier); },
            [](const VMTableRow&, double, const pf::Value&) { return kTableAutomaticDimension; }};
}

template <class View>
SectionViewClass builtInSectionView(double defaultHeight) {
    return {[](const std::string& identifier) {
                auto view = std::make_shared<View>(identifier);
                if constexpr (std::is_base_of_v<VTableViewHFBaseLineView, View>) view->setui();
                return view;
            },
            [defaultHeight](const VMTableSection* record, double maxWidth) {
                return VTableViewHeaderFooterView::RunHeight(record, maxWidth, defaultHeight);
            },
            defaultHeight};
}

template <class View>
pf::CodingRegistration archivable(const char* className) {
    return pf::CodingRegistration(className, [](pf::Coder& coder) -> pf::ObjectPtr {
        auto view = std::make_shared<View>();
        view->setui();
        view->initWithCoder(coder);
        return view;
    });
}
const pf::CodingRegistration kHFBaseRegistration = archivable<VTableViewHFBaseView>("VTableViewHFBaseView");
const pf::CodingRegistration kHeaderRegistration = archivable<VTableViewHeaderView>("VTableViewHeaderView");
const pf::CodingRegistration kFooterRegistration = archivable<VTableViewFooterView>("VTableViewFooterView");

}  // namespace

void registerBuiltInTableViews(ViewClassRegistry& registry) {
    registry.registerCell("VTableViewBaseCell", builtInCell<VTableViewBaseCell>());
    registry.registerSectionView("VTableViewHeaderFooterView",
                                 builtInSectionView<VTableViewHeaderFooterView>(VTableViewHeaderFooterView::kDefaultHeight));
    registry.registerSectionView("VTableViewHFBaseLineView",
                                 builtInSectionView<VTableViewHFBaseLineView>(VTableViewHeaderFooterView::kDefaultHeight));
    registry.registerSectionView("VTableViewHFBaseView",
                                 builtInSectionView<VTableViewHFBaseView>(VTableViewHeaderFooterView::kDefaultHeight));
    registry.registerSectionView("VTableViewHeaderView",
                                 builtInSectionView<VTableViewHeaderView>(VTableViewHeaderFooterView::kDefaultHeight));
    registry.registerSectionView("VTableViewFooterView",
                                 builtInSectionView<VTableViewFooterView>(VTableViewFooterView::kDefaultHeight));
}

}  // namespace lunvex::ui
