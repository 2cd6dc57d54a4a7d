#pragma once
// Views built in code in place of interface files. A nib is registered under
// its name as a builder of its top-level objects; NibViewFrom<T> answers the
// first of them that is a T (or a subclass), from the nib named after T's
// class unless another name is given, and nothing when none is a T. A name
// with no such nib falls back to the kit's single-view builders. Builders are
// registered once at start; lookups run on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/View.h"

namespace lunvex::ui {

using NibBuilder = std::function<std::vector<pf::ui::ViewPtr>()>;
void registerNib(const std::string& name, NibBuilder builder);
// The top-level objects of the nib (empty, with a log line, when there is none).
std::vector<pf::ui::ViewPtr> loadNibTopLevelObjects(const std::string& name);

template <class T>
std::shared_ptr<T> NibViewFrom(const std::optional<std::string>& nibName) {
    const std::string name = nibName ? *nibName : T().className();
    for (const auto& object : loadNibTopLevelObjects(name)) {
        if (auto view = std::dynamic_pointer_cast<T>(object)) return view;
    }
    return nullptr;
}

template <class T>
std::shared_ptr<T> NibView() {
    return NibViewFrom<T>(std::nullopt);
}

}  // namespace lunvex::ui
