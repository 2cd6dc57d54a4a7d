#include "app/ui/articles/flags/RBFlagPaging.h"

#include <set>

#include "app/ui/articles/model/RBLMSection.h"

namespace lunvex::ui {

RBFlagPageMerge flagPageMerge(const std::vector<QXEModelPtr>& rows, const std::vector<QXEModelPtr>& page, bool newer) {
    RBFlagPageMerge out;
    std::set<std::int64_t> held;
    std::set<const QXEModel*> heldObjects;
    for (const auto& m : rows) {
        if (!m) continue;
        heldObjects.insert(m.get());
        if (auto n = articleNid(*m)) held.insert(*n);
    }
    std::vector<QXEModelPtr> added;
    for (const auto& m : page) {
        if (!m || heldObjects.count(m.get())) continue;
        auto n = articleNid(*m);
        if (n && !held.insert(*n).second) continue;
        heldObjects.insert(m.get());
        added.push_back(m);
    }
    out.added = static_cast<long>(added.size());
    const long base = newer ? 0 : static_cast<long>(rows.size());
    for (long i = 0; i < out.added; ++i) out.changes.insertedRows.push_back(RBIndexPath::make(base + i, 0));
    if (newer) {
        out.rows = added;
        out.rows.insert(out.rows.end(), rows.begin(), rows.end());
    } else {
        out.rows = rows;
        out.rows.insert(out.rows.end(), added.begin(), added.end());
    }
    return out;
}

}  // namespace lunvex::ui
