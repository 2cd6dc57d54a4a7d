#pragma once
// RBAddOptionRow: a subscription candidate seen as a list row, so that the
// plain row cell can show it: its title, subtitle, icon address and
// subscribed state are the candidate's own, read when asked. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "app/sources/manager/RBAddOption.h"
#include "app/sources/manager/RBSourceProtocols.h"

namespace lunvex::ui {

class RBAddOptionRow : public RBRowProtocol {
public:
    explicit RBAddOptionRow(RBAddOptionPtr option) : option_(std::move(option)) {}
    const RBAddOptionPtr& option() const { return option_; }

    std::string title() const override { return option_ ? option_->title : std::string(); }
    std::string subTitle() const override { return option_ ? option_->subTitle : std::string(); }
    bool isSubscribed() const override { return option_ && option_->isSubscribed(); }
    std::optional<std::string> headerImageUrl() const override {
        if (!option_ || option_->headerImageUrl.empty()) return std::nullopt;
        return option_->headerImageUrl;
    }
    OptText changedSelectorStr() const override { return changed_; }
    void setChangedSelectorStr(OptText name) override { changed_ = std::move(name); }

private:
    RBAddOptionPtr option_;
    OptText changed_;
};

}  // namespace lunvex::ui
