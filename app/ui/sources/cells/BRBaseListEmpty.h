#pragma once
// The placeholders of the empty source, account, folder, import and preview
// lists: each answers only its texts; the family's base names the image and
// lets the empty list scroll. What the button does is the screen's own
// (it routes the button to its empty action). On the display the screen shows
// the placeholder as a status page. Main thread only.
#include <optional>
#include <string>

#include "app/ui/framework/placeholder/RBEmptyData.h"

namespace lunvex::ui {

class BRBaseListEmpty : public RBEmptyData {
public:
    std::string className() const override { return "BRBaseListEmpty"; }
    // The image asset (the status page's icon).
    virtual std::string imageName() const { return "nodata-main-list"; }
    bool emptyDataSetShouldAllowScroll(pf::ui::ScrollView&) override { return true; }
};

class BRMainListEmpty : public BRBaseListEmpty {
public:
    std::string className() const override { return "BRMainListEmpty"; }
    std::optional<std::string> titleForEmptyTitle() override;
    std::optional<std::string> buttonTitleForState(unsigned state) override;
};

class BRSourceListEmpty : public BRBaseListEmpty {
public:
    std::string className() const override { return "BRSourceListEmpty"; }
    std::optional<std::string> titleForEmptyTitle() override;
    std::optional<std::string> buttonTitleForState(unsigned state) override;
};

class BRCreateInterestClipEmpty : public BRSourceListEmpty {
public:
    std::string className() const override { return "BRCreateInterestClipEmpty"; }
    std::optional<std::string> buttonTitleForState(unsigned state) override;
};

class BRAccountListEmpty : public BRSourceListEmpty {
public:
    std::string className() const override { return "BRAccountListEmpty"; }
    std::optional<std::string> titleForEmptyTitle() override;
    std::optional<std::string> buttonTitleForState(unsigned state) override;
};

class BRInterestClipListEmpty : public BRBaseListEmpty {
public:
    std::string className() const override { return "BRInterestClipListEmpty"; }
    std::optional<std::string> titleForEmptyTitle() override;
    std::optional<std::string> buttonTitleForState(unsigned state) override;
};

class BROPMLSourceListEmpty : public BRBaseListEmpty {
public:
    std::string className() const override { return "BROPMLSourceListEmpty"; }
    // Read when the placeholder is drawn.
    bool failedFlag() const { return failedFlag_; }
    void setFailedFlag(bool on) { failedFlag_ = on; }
    std::optional<std::string> titleForEmptyTitle() override;
    std::optional<std::string> buttonTitleForState(unsigned state) override;

private:
    bool failedFlag_ = false;
};

class BRRSSSourceListEmpty : public BROPMLSourceListEmpty {
public:
    std::string className() const override { return "BRRSSSourceListEmpty"; }
    std::optional<std::string> titleForEmptyTitle() override;
};

class BRSplitDetailHomeEmpty : public BRBaseListEmpty {
public:
    std::string className() const override { return "BRSplitDetailHomeEmpty"; }
    std::optional<std::string> titleForEmptyTitle() override { return std::string(); }
    std::optional<std::string> buttonTitleForState(unsigned) override { return std::string(); }
};

}  // namespace lunvex::ui
