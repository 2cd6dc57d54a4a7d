#pragma once
// ActionCollectionViewCell: one action of the web page's action menu, an icon
// over a title coloured by the shown state (red while on, grey while
// unavailable, the theme's tint otherwise). Registered as the nib
// "ActionCollectionViewCell" and as a collection cell class. Main thread only.
#include <memory>
#include <string>

#include "app/ui/tables/WebMenuItem.h"
#include "ui/CollectionView.h"
#include "ui/Controls.h"
#include "ui/Label.h"

namespace lunvex::ui {

class ViewClassRegistry;

class ActionCollectionViewCell : public pf::ui::CollectionViewCell {
public:
    explicit ActionCollectionViewCell(std::string reuseIdentifier = "ActionCollectionViewCell");
    std::string className() const override { return "ActionCollectionViewCell"; }

    const std::shared_ptr<pf::ui::ImageView>& image() const { return image_; }
    const std::shared_ptr<pf::ui::Label>& label() const { return label_; }
    const pf::ui::ViewPtr& selectedBackgroundView() const { return selectedBackground_; }
    const WebMenuItemPtr& item() const { return item_; }
    // Stores a new entry; the cell is redrawn either way.
    void setItem(const WebMenuItemPtr& item);
    void updateUI();
    long redrawCount() const { return redraws_; }
    // The icon's tint for a state code.
    static pf::graphics::Color tintForState(std::int64_t state);

    void layoutSubviews() override;

private:
    void attachParts();
    std::shared_ptr<pf::ui::ImageView> image_;
    std::shared_ptr<pf::ui::Label> label_;
    pf::ui::ViewPtr selectedBackground_;
    WebMenuItemPtr item_;
    long redraws_ = 0;
};

void registerActionCollectionViewCell(ViewClassRegistry& registry);

}  // namespace lunvex::ui
