#pragma once
// The merge of one flag-list page into the held rows: a pure function. A
// newer page goes in front, an older one at the end; articles the list holds
// already are left out.
#include <vector>

#include "app/feeds/model/QXEModel.h"
#include "app/ui/articles/model/RBListChanges.h"

namespace lunvex::ui {

struct RBFlagPageMerge {
    std::vector<QXEModelPtr> rows;  // the rows after the merge
    RBListChanges changes;          // the inserted rows, section 0
    long added = 0;
};

RBFlagPageMerge flagPageMerge(const std::vector<QXEModelPtr>& rows, const std::vector<QXEModelPtr>& page, bool newer);

}  // namespace lunvex::ui
