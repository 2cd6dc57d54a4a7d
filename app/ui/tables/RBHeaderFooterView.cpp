#include "app/ui/tables/RBHeaderFooterView.h"

#include "YWKit/UI/Category/UIView+EX.h"
#include "app/settings/Settings.h"
#include "app/ui/tables/VMTableSection.h"
#include "app/ui/tables/VTableViewHeaderFooterView.h"
#include "app/ui/tables/ViewClassRegistry.h"
#include "foundation/text/Utf16.h"
#include "graphics/TextMeasurer.h"

namespace lunvex::ui {

namespace rb_header_footer_view_detail {

// The platform's grey.
constexpr pf::graphics::Color kGrey = pf::graphics::Color::grey(0.5);

std::optional<pf::graphics::Color> themeColour(const pf::ColorPtr& c) {
    if (!c) return std::nullopt;
    return pf::graphics::Color::rgb(c->red, c->green, c->blue, c->alpha);
}

}  // namespace rb_header_footer_view_detail

using rb_header_footer_view_detail::kGrey;

namespace rb_header_footer_view_detail {
const pf::CodingRegistration kCommonHFRegistration(RBTableCommonHFView::kClassName, [](pf::Coder& coder) -> pf::ObjectPtr {
    auto view = RBHeaderFooterView::New<RBTableCommonHFView>();
    view->initWithCoder(coder);
    return view;
});
}  // namespace rb_header_footer_view_detail

double RBHeaderFooterView::runHeight(const pf::Value& text, double maxWidth, double defaultHeight,
                                     const pf::graphics::Font& font) {
    if (!text.isString()) return defaultHeight;
    const auto& plain = text.asString();
    if (pf::text::length(plain) <= 4) return defaultHeight;
    pf::graphics::TextMeasurer measurer(pf::AttributedString(plain), maxWidth, font);
    return VTableViewHeaderFooterView::heightForMeasured(measurer.size().height, defaultHeight);
}

double RBHeaderFooterView::runHeight(const pf::AttributedString& text, double maxWidth) {
    pf::graphics::TextMeasurer measurer(text, maxWidth);
    return measurer.size().height;
}

void RBHeaderFooterView::setui() {
    if (setUp_) return;
    setUp_ = true;
    if (lybackgroundColor_) return;
    lybackgroundColor_ = kGrey;
    backgroundView_ = std::make_shared<pf::ui::View>(bounds());
    backgroundView_->setBackgroundColor(kGrey);
    insertSubview(backgroundView_, 0);
    if (haveBottomLine()) bottomLine();
    if (auto name = styleCalss()) addStyleClass(*name);
}

pf::ui::ViewPtr RBHeaderFooterView::bottomLine() {
    if (!bottomLine_ && haveBottomLine()) bottomLine_ = addThemedBottomLine(*this);
    return bottomLine_;
}

pf::ui::ViewPtr addThemedBottomLine(pf::ui::View& host) {
    auto line = std::make_shared<pf::ui::View>();
    line->setBackgroundColor(pf::graphics::Color::rgb(1, 0, 0));
    line->addStyleClass("ruvline");
    host.addSubview(line);
    host.setNeedsLayout();
    return line;
}

void RBHeaderFooterView::updateCas() {
    // The style sheet follows the views' classes; re-assigning them picks up a theme change.
    if (bottomLine_) {
        bottomLine_->removeStyleClass("ruvline");
        bottomLine_->addStyleClass("ruvline");
    }
    if (auto name = styleCalss()) {
        removeStyleClass(*name);
        addStyleClass(*name);
    }
    recolourBackground();
}

void RBHeaderFooterView::setLybackgroundColor(std::optional<pf::graphics::Color> color) {
    if (color == lybackgroundColor_) return;
    lybackgroundColor_ = color;
    recolourBackground();
}

void RBHeaderFooterView::recolourBackground() {
    if (backgroundView_) backgroundView_->setBackgroundColor(lybackgroundColor_);
}

void RBHeaderFooterView::layoutSubviews() {
    pf::ui::TableViewHeaderFooterView::layoutSubviews();
    const auto b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    if (bottomLine_) bottomLine_->setFrame(pf::makeRect(0, b.size.height - 0.5, b.size.width, 0.5));
}

// RBTableCommonHFView

void RBTableCommonHFView::setui() {
    if (isSetUp()) return;
    textColor_ = pf::graphics::Color::black();
    lyselectedBackgroundColor_ = pf::graphics::Color::white();
    font_ = labelFont();  // the class's own DefaultLabelFont
    RBHeaderFooterView::setui();
    headerLabel_ = std::make_shared<pf::ui::Label>();
    headerLabel_->setBackgroundColor(pf::graphics::Color::clear());
    headerLabel_->setTextAlignment(pf::ui::TextAlignment::Left);
    headerLabel_->setNumberOfLines(0);
    headerLabel_->setFont(*font_);
    headerLabel_->setTextColor(textColor_);
    addSubview(headerLabel_);
    configLabel(*headerLabel_);
    setNeedsLayout();
}

void RBTableCommonHFView::setText(const std::string& text) {
    if (headerLabel_) headerLabel_->setText(text);
}

void RBTableCommonHFView::setAttributedText(std::optional<pf::AttributedString> text) {
    if (headerLabel_) headerLabel_->setAttributedText(std::move(text));
}

void RBTableCommonHFView::setTextColor(std::optional<pf::graphics::Color> color) {
    if (color == textColor_) return;
    textColor_ = color;
    if (!selected_ && headerLabel_) headerLabel_->setTextColor(color);
}

void RBTableCommonHFView::setFont(std::optional<pf::graphics::Font> font) {
    if (font == font_) return;
    font_ = font;
    if (!selected_ && headerLabel_ && font) headerLabel_->setFont(*font);
}

void RBTableCommonHFView::setSelectedTextColor(std::optional<pf::graphics::Color> color) {
    if (color == selectedTextColor_) return;
    selectedTextColor_ = color;
    if (selected_ && headerLabel_ && color) headerLabel_->setTextColor(color);
}

void RBTableCommonHFView::setSelectedFont(std::optional<pf::graphics::Font> font) {
    if (font == selectedFont_) return;
    selectedFont_ = font;
    if (selected_ && headerLabel_ && font) headerLabel_->setFont(*font);
}

void RBTableCommonHFView::setLyselectedBackgroundColor(std::optional<pf::graphics::Color> color) {
    if (color == lyselectedBackgroundColor_) return;
    lyselectedBackgroundColor_ = color;
    recolourBackground();
}

void RBTableCommonHFView::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    if (headerLabel_) {
        if (selected) {
            if (selectedFont_) headerLabel_->setFont(*selectedFont_);
            if (selectedTextColor_) headerLabel_->setTextColor(selectedTextColor_);
        } else {
            if (font_) headerLabel_->setFont(*font_);
            headerLabel_->setTextColor(textColor_);
        }
    }
    recolourBackground();
}

void RBTableCommonHFView::recolourBackground() {
    if (backgroundView()) backgroundView()->setBackgroundColor(selected_ ? lyselectedBackgroundColor_ : lybackgroundColor());
}

void RBTableCommonHFView::encodeWithCoder(pf::Coder& coder) const { coder.encodeBool(selected_, "selected"); }

void RBTableCommonHFView::initWithCoder(pf::Coder& coder) {
    setSelected(coder.containsValueForKey("selected") && coder.decodeBool("selected"));
}

void RBTableCommonHFView::layoutSubviews() {
    RBHeaderFooterView::layoutSubviews();
    if (!headerLabel_) return;
    const auto b = bounds();
    headerLabel_->setFrame(pf::makeRect(leftTopValue(), 0, std::max(0.0, b.size.width - leftTopValue() - leftRightValue()),
                                        std::max(0.0, b.size.height - 1)));
}

void RBSourceTableFooterView::configLabel(pf::ui::Label& label) {
    auto clipped = layer();
    clipped.masksToBounds = true;
    setLayer(clipped);
    label.setBackgroundColor(pf::graphics::Color::clear());
    label.setTextAlignment(pf::ui::TextAlignment::Right);
    label.setFont(pf::graphics::Font::boldSystemFont(14));
}

void RBSourceTableDescFooterView::configLabel(pf::ui::Label& label) {
    label.setBackgroundColor(pf::graphics::Color::clear());
    label.setNumberOfLines(0);
    label.setFont(DefaultLabelFont());
}

// RBSourceSectionHeaderImageView

const std::shared_ptr<pf::ui::ImageView>& RBSourceSectionHeaderImageView::iconView() {
    if (!iconView_) {
        iconView_ = std::make_shared<pf::ui::ImageView>(pf::makeRect(0, 0, 64, 64));
        addSubview(iconView_);
        setNeedsLayout();
    }
    return iconView_;
}

void RBSourceSectionHeaderImageView::updateCas() {
    RBTableCommonHFView::updateCas();
    setLyselectedBackgroundColor(pf::graphics::Color::clear());
    setLybackgroundColor(pf::graphics::Color::clear());
}

void RBSourceSectionHeaderImageView::layoutSubviews() {
    RBTableCommonHFView::layoutSubviews();
    if (!iconView_) return;
    const auto b = bounds();
    iconView_->setFrame(pf::makeRect((b.size.width - 64) / 2, (b.size.height - 64) / 2, 64, 64));
}

// RBColloseSectionHeaderImageView

const std::shared_ptr<pf::ui::ImageView>& RBColloseSectionHeaderImageView::iconView() {
    if (!iconView_) {
        iconView_ = std::make_shared<pf::ui::ImageView>(pf::makeRect(0, 0, 20, 20));
        addSubview(iconView_);
        setNeedsLayout();
    }
    return iconView_;
}

const std::shared_ptr<pf::ui::Button>& RBColloseSectionHeaderImageView::detailButton() {
    if (!detailButton_) {
        detailButton_ = std::make_shared<pf::ui::Button>(pf::makeRect(0, 0, 40, 40));
        detailButton_->setBackgroundColor(pf::graphics::Color::clear());
        std::weak_ptr<RBColloseSectionHeaderImageView> weak =
            std::static_pointer_cast<RBColloseSectionHeaderImageView>(shared_from_this());
        detailButton_->addAction(pf::ui::kControlEventTouchUpInside, [weak](pf::ui::Control& sender) {
            if (auto self = weak.lock()) self->detailAction(&sender);
        });
        addSubview(detailButton_);
        setNeedsLayout();
    }
    return detailButton_;
}

RBColloseSectionHeaderImageView::DetailAction RBColloseSectionHeaderImageView::detailActionBlock() const {
    std::lock_guard lock(blockMutex_);
    return detailActionBlock_;
}

void RBColloseSectionHeaderImageView::setDetailActionBlock(DetailAction block) {
    std::lock_guard lock(blockMutex_);
    detailActionBlock_ = std::move(block);
}

void RBColloseSectionHeaderImageView::detailAction(pf::ui::Control* sender) {
    auto block = detailActionBlock();
    handleAction(block ? block(*this, sender) : false);
}

void RBColloseSectionHeaderImageView::layoutSubviews() {
    RBSourceSectionHeaderView::layoutSubviews();
    const auto b = bounds();
    if (iconView_) iconView_->setFrame(pf::makeRect(8, (b.size.height - 20) / 2, 20, 20));
    if (detailButton_) detailButton_->setFrame(pf::makeRect(b.size.width - 8 - 40, (b.size.height - 40) / 2, 40, 40));
}

// RBListSectionHeaderView

RBListSectionHeaderView::RBListSectionHeaderView()
    : pf::ui::View(pf::makeRect(0, 0, 320, kDefaultHeight)), label_(std::make_shared<pf::ui::Label>()) {
    setBackgroundColor(pf::graphics::Color::clear());
    label_->setBackgroundColor(pf::graphics::Color::clear());
    label_->addStyleClass("lsh_label");
}

const std::shared_ptr<pf::ui::Label>& RBListSectionHeaderView::label() {
    // Joined on first use: the view is not shared while it is constructed.
    if (label_->superview().get() != this && !weak_from_this().expired()) addSubview(label_);
    return label_;
}

void RBListSectionHeaderView::willDisplayCell() {
    setBackgroundColor(pf::graphics::Color::clear());
    label_->removeStyleClass("lsh_label");
    label_->addStyleClass("lsh_label");
}

void RBListSectionHeaderView::layoutSubviews() {
    label();
    const auto b = bounds();
    label_->setFrame(pf::makeRect(16, 0, std::max(0.0, b.size.width - 32), b.size.height));
}

// TVCustomSelectedBaseCell

TVCustomSelectedBaseCell::TVCustomSelectedBaseCell(std::string reuseIdentifier)
    : pf::ui::TableViewCell(pf::ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      selectedBackground_(std::make_shared<pf::ui::View>()) {
    selectedBackground_->setBackgroundColor(pf::graphics::Color::clear());
    // The cell may not be shared yet: the selection lies at the bottom of the content view.
    contentView()->insertSubview(selectedBackground_, 0);
    contentView()->setBackgroundColor(pf::graphics::Color::clear());
}

void TVCustomSelectedBaseCell::setSelected(bool selected, bool animated) {
    pf::ui::TableViewCell::setSelected(selected, animated);
    if (selected)
        selectedBackground_->setBackgroundColor(
            rb_header_footer_view_detail::themeColour(Settings::set()->cellSelectedColor()));
    else
        selectedBackground_->setBackgroundColor(pf::graphics::Color::clear());
}

void TVCustomSelectedBaseCell::layoutSubviews() {
    pf::ui::TableViewCell::layoutSubviews();
    selectedBackground_->setFrame(bounds());
    setBackgroundColor(rb_header_footer_view_detail::themeColour(Settings::set()->webCellBgColor()));
}

namespace rb_header_footer_view_detail {

template <class T>
SectionViewClass band() {
    return {[](const std::string&) -> pf::ui::ViewPtr { return RBHeaderFooterView::New<T>(); },
            [](const VMTableSection* record, double maxWidth) {
                return RBHeaderFooterView::RunHeight<T>(record ? pf::Value(record->title()) : pf::Value(), maxWidth);
            },
            T::kDefaultHeight};
}

}  // namespace rb_header_footer_view_detail

void registerHeaderFooterViews(ViewClassRegistry& registry) {
    using namespace rb_header_footer_view_detail;
    registry.registerSectionView(RBHeaderFooterView::kClassName, band<RBHeaderFooterView>());
    registry.registerSectionView(RBFooterView::kClassName, band<RBFooterView>());
    registry.registerSectionView(RBTableCommonHFView::kClassName, band<RBTableCommonHFView>());
    registry.registerSectionView(RBSourceSectionHeaderView::kClassName, band<RBSourceSectionHeaderView>());
    registry.registerSectionView(RBSourceTableFooterView::kClassName, band<RBSourceTableFooterView>());
    registry.registerSectionView(RBSourceTableDescFooterView::kClassName, band<RBSourceTableDescFooterView>());
    registry.registerSectionView(RBSourceSectionHeaderImageView::kClassName, band<RBSourceSectionHeaderImageView>());
    registry.registerSectionView(RBColloseSectionHeaderImageView::kClassName, band<RBColloseSectionHeaderImageView>());
    yw::registerNibView(RBListSectionHeaderView::kClassName, [] { return std::make_shared<RBListSectionHeaderView>(); });
}

}  // namespace lunvex::ui
