#pragma once
// RBListSectionBottom: the cell closing a section of a paged article list. It
// shows the counter model's remaining-count text and a more button that loads
// the next page while rows remain and refreshes otherwise, or a spinning
// indicator while the model loads. It follows the model by itself: the model
// may report from any thread, the cell redraws on the main queue, holds
// itself weakly in the model's callback and ignores a model it was unbound
// from. Built in code under its class name. Main thread otherwise.
#include <memory>
#include <string>

#include "app/ui/tables/RBNumberModel.h"
#include "ui/Controls.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class ViewClassRegistry;

class RBListSectionBottom : public pf::ui::TableViewCell {
public:
    static constexpr const char* kClassName = "RBListSectionBottom";
    static constexpr float kDefaultHeight = 54;
    static float DefaultHeight() { return kDefaultHeight; }
    static std::string ReuseIdentifier() { return kClassName; }

    explicit RBListSectionBottom(std::string reuseIdentifier = kClassName);
    std::string className() const override { return kClassName; }

    const pf::ui::ViewPtr& backgroundCornerView() const { return backgroundCornerView_; }
    const std::shared_ptr<pf::ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<pf::ui::Button>& moreBtn() const { return moreBtn_; }
    const std::shared_ptr<pf::ui::ActivityIndicator>& activityIndicatorView() const { return activityIndicatorView_; }
    const pf::ui::ViewPtr& selectedBackgroundView() const { return selectedBackground_; }

    const RBNumberModelPtr& dataItem() const { return dataItem_; }
    void setDataItem(const RBNumberModelPtr& model);
    void _updateUI();
    void _updateUIStyle();
    void updateCas();
    void moreBtnAction();
    bool canExpand() const { return nextOrRefrash_; }
    void expand() { moreBtnAction(); }
    void willDisplayCell() {}
    void didDisplayCell() {}
    // The cell never shows a selection.
    void setSelected(bool selected, bool animated = false) { (void)selected, (void)animated; }
    // How often the cell redrew from its model (tests watch the cell follow it).
    long updateCount() const { return updateCount_; }

    void layoutSubviews() override;

private:
    pf::ui::ViewPtr backgroundCornerView_;
    std::shared_ptr<pf::ui::Label> titleLabel_;
    std::shared_ptr<pf::ui::Button> moreBtn_;
    std::shared_ptr<pf::ui::ActivityIndicator> activityIndicatorView_;
    pf::ui::ViewPtr selectedBackground_;
    bool nextOrRefrash_ = false;
    RBNumberModelPtr dataItem_;
    long updateCount_ = 0;
};

void registerListSectionBottom(ViewClassRegistry& registry);

}  // namespace lunvex::ui
