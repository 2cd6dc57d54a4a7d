#pragma once
// VTableViewHeaderFooterView and its standard subclasses: the section views
// that show a header or footer record. The family measures section titles:
// RunHeight gives the height of a view showing a title in the class's bold
// 15-point label font (short titles take the class's default height). Main
// thread only.
#include <memory>
#include <optional>
#include <string>

#include "app/ui/tables/VMTableSection.h"
#include "foundation/archive/Coder.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "ui/IndexPath.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class VTableViewHeaderFooterView : public pf::ui::TableViewHeaderFooterView {
public:
    explicit VTableViewHeaderFooterView(std::string reuseIdentifier = {})
        : pf::ui::TableViewHeaderFooterView(std::move(reuseIdentifier)) {}
    ~VTableViewHeaderFooterView() override;
    std::string className() const override { return "VTableViewHeaderFooterView"; }
    static constexpr double kDefaultHeight = 36;

    const std::shared_ptr<VMTableSection>& adapter() const { return adapter_; }
    void setAdapter(const std::shared_ptr<VMTableSection>& record);
    void setAdapter(const std::shared_ptr<VMTableSection>& record, long section);
    const std::optional<pf::ui::IndexPath>& indexPath() const { return indexPath_; }
    virtual void willDisplayInSection(long section) { indexPath_ = pf::ui::IndexPath{section, -1}; }
    void didEndDisplayingInSection(long section) { indexPath_ = pf::ui::IndexPath{section, -1}; }
    virtual std::string styleCalss() const { return {}; }

    // The title rule: nullptr 0; a title of 4 UTF-16 units or fewer (or none)
    // the default height; else the measured height plus a margin that grows
    // with it.
    static double RunHeight(const VMTableSection* record, double maxWidth, double defaultHeight);
    static double RunHeightForText(const std::string& text, double maxWidth, double defaultHeight);
    // The margin rule alone, for a measured height h.
    static double heightForMeasured(double h, double defaultHeight);

protected:
    virtual void adapterChangeBefore() {}
    virtual void adapterChangeAfter() {}
    virtual void kvoChangedSelectorStr(const std::string& name) { (void)name; }

private:
    void stopObserving();
    std::shared_ptr<VMTableSection> adapter_;
    pf::Object::Token observation_ = 0;
    std::optional<pf::ui::IndexPath> indexPath_;
};

// A section view on a coloured background with a hairline along its bottom
// edge. Its look is set up once (setui): when the registry makes it, else at
// its first display; each display re-applies the background colour, so a
// theme change made while it was off screen shows when it returns.
class VTableViewHFBaseLineView : public VTableViewHeaderFooterView {
public:
    using VTableViewHeaderFooterView::VTableViewHeaderFooterView;
    std::string className() const override { return "VTableViewHFBaseLineView"; }
    std::string styleCalss() const override { return "rutdefaultsection"; }
    static constexpr double kBottomLineHeight = 0.5;

    // Subclasses answer NO to have no bottom line.
    virtual bool haveBottomLine() const { return true; }
    const std::optional<pf::graphics::Color>& lybackgroundColor() const { return lybackgroundColor_; }
    void setLybackgroundColor(std::optional<pf::graphics::Color> color);
    // Made on first read (nullptr without a bottom line).
    const pf::ui::ViewPtr& bottomLine();
    const pf::ui::ViewPtr& backgroundView() const { return backgroundView_; }
    void setui();
    bool isSetUp() const { return setUp_; }

    void willDisplayInSection(long section) override;
    void layoutSubviews() override;

protected:
    virtual void _upBgColor();
    void applyBackground(const std::optional<pf::graphics::Color>& color);

private:
    std::optional<pf::graphics::Color> lybackgroundColor_;
    pf::ui::ViewPtr bottomLine_, backgroundView_;
    bool setUp_ = false;
};

// The standard section view: a title label showing the record's title; its
// background turns to the selected colour while selected.
// The selected state archives under "selected".
class VTableViewHFBaseView : public VTableViewHFBaseLineView, public pf::Coding {
public:
    explicit VTableViewHFBaseView(std::string reuseIdentifier = {});
    std::string className() const override { return "VTableViewHFBaseView"; }
    std::string styleCalss() const override { return "rusection"; }
    static pf::graphics::Font DefaultLabelFont() { return pf::graphics::Font::boldSystemFont(15); }
    std::string text() { return textLabel().text(); }
    void setText(const std::string& text);
    bool isSelected() const { return selected_; }
    // Switches the title to the selected font and colour where they are set
    // (back to the plain ones when deselected) and the background.
    void setSelected(bool selected);
    const pf::graphics::Color& lyselectedBackgroundColor() const { return lyselectedBackgroundColor_; }
    void setLyselectedBackgroundColor(pf::graphics::Color color);
    // The title's look while not selected (shown at once unless selected) and while selected.
    const pf::graphics::Color& textColor() const { return textColor_; }
    void setTextColor(pf::graphics::Color color);
    const pf::graphics::Font& font() const { return font_; }
    void setFont(pf::graphics::Font font);
    const std::optional<pf::graphics::Color>& selectedTextColor() const { return selectedTextColor_; }
    void setSelectedTextColor(std::optional<pf::graphics::Color> color);
    const std::optional<pf::graphics::Font>& selectedFont() const { return selectedFont_; }
    void setSelectedFont(std::optional<pf::graphics::Font> font);

    void encodeWithCoder(pf::Coder& coder) const override;
    // Applies an archived selected state; none archived leaves it as it is.
    void initWithCoder(pf::Coder& coder);

protected:
    void adapterChangeAfter() override;
    void _upBgColor() override;

private:
    bool selected_ = false;
    pf::graphics::Color lyselectedBackgroundColor_ = pf::graphics::Color::rgb(1, 1, 1);
    pf::graphics::Color textColor_ = pf::graphics::Color::black();
    pf::graphics::Font font_ = DefaultLabelFont();
    std::optional<pf::graphics::Color> selectedTextColor_;
    std::optional<pf::graphics::Font> selectedFont_;
};

class VTableViewHeaderView : public VTableViewHFBaseView {
public:
    using VTableViewHFBaseView::VTableViewHFBaseView;
    std::string className() const override { return "VTableViewHeaderView"; }
    std::shared_ptr<VMTableSectionHeader> header() const { return std::dynamic_pointer_cast<VMTableSectionHeader>(adapter()); }
};

class VTableViewFooterView : public VTableViewHFBaseView {
public:
    using VTableViewHFBaseView::VTableViewHFBaseView;
    std::string className() const override { return "VTableViewFooterView"; }
    std::string styleCalss() const override { return "rutdefaultfooter"; }
    static constexpr double kDefaultHeight = 10;
    std::shared_ptr<VMTableSectionFooter> footer() const { return std::dynamic_pointer_cast<VMTableSectionFooter>(adapter()); }
};

}  // namespace lunvex::ui
