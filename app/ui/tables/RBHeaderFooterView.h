#pragma once
// RBHeaderFooterView and its family: the themed section bands of the table
// screens (a plain band with a bottom hairline, a text band that can be
// selected, and the source-list, settings-description, icon and collapsible
// account bands). Each class answers its reuse identifier (its class name),
// its default height and label font; RunHeight sizes a band for a text with
// the class's defaults. Views are made through New<T>(), which runs the
// one-time set-up; the section-view registry makes them the same way. Main
// thread only.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/archive/Coder.h"
#include "foundation/attributed/AttributedString.h"
#include "foundation/value/Value.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class ViewClassRegistry;

// A hair line added to host: the theme's "ruvline" rule colours it (red
// shows a missing rule). The host lays it out.
pf::ui::ViewPtr addThemedBottomLine(pf::ui::View& host);

class RBHeaderFooterView : public pf::ui::TableViewHeaderFooterView {
public:
    static constexpr const char* kClassName = "RBHeaderFooterView";
    static constexpr double kDefaultHeight = 36;
    static pf::graphics::Font DefaultLabelFont() { return pf::graphics::Font::boldSystemFont(15); }

    explicit RBHeaderFooterView(std::string reuseIdentifier = kClassName)
        : pf::ui::TableViewHeaderFooterView(std::move(reuseIdentifier)) {}
    std::string className() const override { return kClassName; }

    // A band of class T, set up once; it reports T's class name as its reuse identifier.
    template <class T>
    static std::shared_ptr<T> New() {
        auto view = std::make_shared<T>(std::string(T::kClassName));
        view->setui();
        return view;
    }
    template <class T>
    static std::string ReuseIdentifier() {
        return T::kClassName;
    }
    std::string reuseIdentifierName() const { return className(); }

    // The height that fits a text with T's default height and label font:
    // plain text of 4 UTF-16 units or fewer takes the default height; longer
    // text its measured height plus a margin growing with it; attributed text
    // exactly its suggested height; anything else the default height.
    template <class T>
    static double RunHeight(const pf::Value& text, double maxWidth) {
        return runHeight(text, maxWidth, T::kDefaultHeight, T::DefaultLabelFont());
    }
    template <class T>
    static double RunHeight(const pf::AttributedString& text, double maxWidth) {
        return runHeight(text, maxWidth);
    }
    static double runHeight(const pf::Value& text, double maxWidth, double defaultHeight, const pf::graphics::Font& font);
    static double runHeight(const pf::AttributedString& text, double maxWidth);

    virtual void setui();
    bool isSetUp() const { return setUp_; }
    virtual std::optional<std::string> styleCalss() const { return "rutdefaultsection"; }
    virtual bool haveBottomLine() const { return true; }
    virtual void updateCas();
    void willDisplay() { updateCas(); }

    const std::optional<pf::graphics::Color>& lybackgroundColor() const { return lybackgroundColor_; }
    void setLybackgroundColor(std::optional<pf::graphics::Color> color);
    const pf::ui::ViewPtr& backgroundView() const { return backgroundView_; }
    // Made on first read when the class has a bottom line.
    pf::ui::ViewPtr bottomLine();

    void layoutSubviews() override;

protected:
    virtual void recolourBackground();

private:
    bool setUp_ = false;
    std::optional<pf::graphics::Color> lybackgroundColor_;
    pf::ui::ViewPtr backgroundView_;
    pf::ui::ViewPtr bottomLine_;
};

class RBFooterView : public RBHeaderFooterView {
public:
    static constexpr const char* kClassName = "RBFooterView";
    static constexpr double kDefaultHeight = 10;
    using RBHeaderFooterView::RBHeaderFooterView;
    std::string className() const override { return kClassName; }
    std::optional<std::string> styleCalss() const override { return "rutdefaultfooter"; }
};

// A band with a text label; selecting it switches the label's font and colour
// and the background colour. The selected state archives under "selected".
class RBTableCommonHFView : public RBHeaderFooterView, public pf::Coding {
public:
    static constexpr const char* kClassName = "RBTableCommonHFView";
    using RBHeaderFooterView::RBHeaderFooterView;
    std::string className() const override { return kClassName; }
    std::optional<std::string> styleCalss() const override { return "rusection"; }

    void setui() override;
    virtual double leftTopValue() const { return 16; }
    virtual double leftRightValue() const { return 0; }
    // Runs once, right after the label is made.
    virtual void configLabel(pf::ui::Label& label) { (void)label; }
    const std::shared_ptr<pf::ui::Label>& headerLabel() const { return headerLabel_; }

    std::string text() const { return headerLabel_ ? headerLabel_->text() : std::string(); }
    void setText(const std::string& text);
    void setAttributedText(std::optional<pf::AttributedString> text);

    const std::optional<pf::graphics::Color>& textColor() const { return textColor_; }
    void setTextColor(std::optional<pf::graphics::Color> color);
    const std::optional<pf::graphics::Font>& font() const { return font_; }
    void setFont(std::optional<pf::graphics::Font> font);
    const std::optional<pf::graphics::Color>& selectedTextColor() const { return selectedTextColor_; }
    void setSelectedTextColor(std::optional<pf::graphics::Color> color);
    const std::optional<pf::graphics::Font>& selectedFont() const { return selectedFont_; }
    void setSelectedFont(std::optional<pf::graphics::Font> font);
    const std::optional<pf::graphics::Color>& lyselectedBackgroundColor() const { return lyselectedBackgroundColor_; }
    void setLyselectedBackgroundColor(std::optional<pf::graphics::Color> color);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    void encodeWithCoder(pf::Coder& coder) const override;
    // Restores the archived selected state (unselected when the key is absent).
    void initWithCoder(pf::Coder& coder);

    void layoutSubviews() override;

protected:
    void recolourBackground() override;
    virtual pf::graphics::Font labelFont() const { return DefaultLabelFont(); }

private:
    std::shared_ptr<pf::ui::Label> headerLabel_;
    std::optional<pf::graphics::Color> textColor_;
    std::optional<pf::graphics::Font> font_;
    std::optional<pf::graphics::Color> selectedTextColor_;
    std::optional<pf::graphics::Font> selectedFont_;
    std::optional<pf::graphics::Color> lyselectedBackgroundColor_;
    bool selected_ = false;
};

class RBSourceSectionHeaderView : public RBTableCommonHFView {
public:
    static constexpr const char* kClassName = "RBSourceSectionHeaderView";
    using RBTableCommonHFView::RBTableCommonHFView;
    std::string className() const override { return kClassName; }
    double leftTopValue() const override { return 12; }
};

// Right-aligned bold text, clipped to the band.
class RBSourceTableFooterView : public RBSourceSectionHeaderView {
public:
    static constexpr const char* kClassName = "RBSourceTableFooterView";
    using RBSourceSectionHeaderView::RBSourceSectionHeaderView;
    std::string className() const override { return kClassName; }
    std::optional<std::string> styleCalss() const override { return "rutfooter"; }
    double leftTopValue() const override { return 0; }
    void configLabel(pf::ui::Label& label) override;
};

// A wrapping description in the regular 14-point font (the settings screens'
// description footers are sized by its RunHeight).
class RBSourceTableDescFooterView : public RBSourceTableFooterView {
public:
    static constexpr const char* kClassName = "RBSourceTableDescFooterView";
    static pf::graphics::Font DefaultLabelFont() { return pf::graphics::Font::systemFont(14); }
    using RBSourceTableFooterView::RBSourceTableFooterView;
    std::string className() const override { return kClassName; }
    std::optional<std::string> styleCalss() const override { return "rusection"; }
    double leftTopValue() const override { return 16; }
    double leftRightValue() const override { return 16; }
    void configLabel(pf::ui::Label& label) override;

protected:
    pf::graphics::Font labelFont() const override { return DefaultLabelFont(); }
};

// A transparent band with a 64-point icon in its middle.
class RBSourceSectionHeaderImageView : public RBTableCommonHFView {
public:
    static constexpr const char* kClassName = "RBSourceSectionHeaderImageView";
    static constexpr double kDefaultHeight = 100;
    using RBTableCommonHFView::RBTableCommonHFView;
    std::string className() const override { return kClassName; }
    std::optional<std::string> styleCalss() const override { return std::nullopt; }
    const std::shared_ptr<pf::ui::ImageView>& iconView();
    void updateCas() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::ui::ImageView> iconView_;
};

// A collapsible account band: a 20-point icon on the left and a detail
// button on the right whose block's answer reaches handleAction.
class RBColloseSectionHeaderImageView : public RBSourceSectionHeaderView {
public:
    static constexpr const char* kClassName = "RBColloseSectionHeaderImageView";
    static constexpr double kDefaultHeight = 56;
    using DetailAction = std::function<bool(RBColloseSectionHeaderImageView& view, pf::ui::Control* sender)>;
    using RBSourceSectionHeaderView::RBSourceSectionHeaderView;
    std::string className() const override { return kClassName; }
    double leftTopValue() const override { return 36; }

    const std::shared_ptr<pf::ui::ImageView>& iconView();
    const std::shared_ptr<pf::ui::Button>& detailButton();
    DetailAction detailActionBlock() const;
    void setDetailActionBlock(DetailAction block);
    void detailAction(pf::ui::Control* sender);
    virtual void handleAction(bool handled) { (void)handled; }
    void layoutSubviews() override;

private:
    mutable std::mutex blockMutex_;
    DetailAction detailActionBlock_;
    std::shared_ptr<pf::ui::ImageView> iconView_;
    std::shared_ptr<pf::ui::Button> detailButton_;
};

// The article lists' section header (built in code under its class name).
class RBListSectionHeaderView : public pf::ui::View {
public:
    static constexpr const char* kClassName = "RBListSectionHeaderView";
    static constexpr double kDefaultHeight = 60;
    RBListSectionHeaderView();
    std::string className() const override { return kClassName; }
    const std::shared_ptr<pf::ui::Label>& label();
    void willDisplayCell();
    void didDisplayCell() {}
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::ui::Label> label_;
};

// A cell with a clear selected background that takes the theme's selection
// colour when selected, and the theme's cell background on each layout.
class TVCustomSelectedBaseCell : public pf::ui::TableViewCell {
public:
    explicit TVCustomSelectedBaseCell(std::string reuseIdentifier = "TVCustomSelectedBaseCell");
    std::string className() const override { return "TVCustomSelectedBaseCell"; }
    const pf::ui::ViewPtr& selectedBackgroundView() const { return selectedBackground_; }
    void setSelected(bool selected, bool animated = false);
    void layoutSubviews() override;

private:
    pf::ui::ViewPtr selectedBackground_;
};

class SectionCell : public pf::ui::TableViewCell {
public:
    using pf::ui::TableViewCell::TableViewCell;
    std::string className() const override { return "SectionCell"; }
};

// The band classes under their names, and RBListSectionHeaderView as a nib view.
void registerHeaderFooterViews(ViewClassRegistry& registry);

}  // namespace lunvex::ui
