#pragma once
// The engine objects of a delivery's entries, nested groups flattened in
// the order the engine walks them.
#include <memory>
#include <utility>
#include <vector>

#include "app/site/objects/QXEObject.h"
#include "app/site/objects/QXEOutObject.h"

namespace lunvex::site_objects_test {

inline void flattenObjects(const pf::ObjectPtr& entry, std::vector<QXEObjectPtr>& out) {
    if (auto object = std::dynamic_pointer_cast<QXEObject>(entry)) {
        out.push_back(object);
        return;
    }
    auto group = std::dynamic_pointer_cast<QXEGroupObject>(entry);
    if (!group) return;
    out.insert(out.end(), group->outObjects.begin(), group->outObjects.end());
    for (const auto& o : std::as_const(*group).wrapOutObjects()) flattenObjects(o, out);
}

}  // namespace lunvex::site_objects_test
