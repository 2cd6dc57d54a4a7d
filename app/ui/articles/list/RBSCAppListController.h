#pragma once
// RBSCAppListController: the article list of the in-app news channel, the
// feed list paging the in-app news aggregate. Threads as its base.
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/ui/articles/list/RBSCListController.h"

namespace lunvex::ui {

class RBSCAppListController : public RBSCListController {
public:
    static std::shared_ptr<RBSCAppListController> make() { return std::make_shared<RBSCAppListController>(); }
    // The source when it is the in-app news aggregate.
    std::shared_ptr<RBSourceAggregateItemAppNews> getAppNewsSource() const {
        return std::dynamic_pointer_cast<RBSourceAggregateItemAppNews>(source());
    }
    std::shared_ptr<RBListPageSource> pageSource() const override {
        auto news = getAppNewsSource();
        if (!news) return nullptr;
        return std::make_shared<RBListPageSourceOf<RBSourceAggregateItem>>(news);
    }
};

}  // namespace lunvex::ui
