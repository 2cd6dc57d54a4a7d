#include "app/ui/tables/NibViewFrom.h"

#include <map>
#include <mutex>

#include "YWKit/UI/Category/UIView+EX.h"

namespace lunvex::ui {

namespace nib_view_from_detail {

struct Nibs {
    std::mutex mutex;
    std::map<std::string, NibBuilder> builders;
};

// Never destroyed: builders may be asked for until the process ends.
Nibs& nibs() {
    static auto* registry = new Nibs();
    return *registry;
}

}  // namespace nib_view_from_detail

void registerNib(const std::string& name, NibBuilder builder) {
    auto& registry = nib_view_from_detail::nibs();
    std::lock_guard lock(registry.mutex);
    registry.builders[name] = std::move(builder);
}

std::vector<pf::ui::ViewPtr> loadNibTopLevelObjects(const std::string& name) {
    NibBuilder builder;
    {
        auto& registry = nib_view_from_detail::nibs();
        std::lock_guard lock(registry.mutex);
        if (auto it = registry.builders.find(name); it != registry.builders.end()) builder = it->second;
    }
    if (builder) return builder();
    // The kit's builder logs when it has none either.
    if (auto single = yw::LOADFromNib(name)) return {single};
    return {};
}

}  // namespace lunvex::ui
