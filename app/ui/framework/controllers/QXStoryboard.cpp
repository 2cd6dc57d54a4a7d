#include "app/ui/framework/controllers/QXStoryboard.h"

#include <map>
#include <mutex>
#include <utility>

#include "foundation/log/Log.h"

namespace lunvex::ui {

namespace storyboard_detail {

struct Registry {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, QXStoryboard::Factory> scenes;
};

Registry& registry() {
    // Never destroyed: screens may be made while the process exits.
    static auto* shared = new Registry;
    return *shared;
}

}  // namespace storyboard_detail

void QXStoryboard::registerScene(const std::string& storyboard, const std::string& identifier, Factory factory) {
    auto& r = storyboard_detail::registry();
    std::lock_guard lock(r.mutex);
    r.scenes[{storyboard, identifier}] = std::move(factory);
}

bool QXStoryboard::hasScene(const std::string& storyboard, const std::string& identifier) {
    auto& r = storyboard_detail::registry();
    std::lock_guard lock(r.mutex);
    return r.scenes.count({storyboard, identifier}) != 0;
}

pf::ui::ViewControllerPtr QXStoryboard::ViewControllerForStoryboardWithName(const std::string& storyboard,
                                                                            const std::string& identifier) {
    Factory factory;
    {
        auto& r = storyboard_detail::registry();
        std::lock_guard lock(r.mutex);
        auto it = r.scenes.find({storyboard, identifier});
        if (it != r.scenes.end()) factory = it->second;
    }
    if (!factory) {
        pf::log::write("no scene " + identifier + " in storyboard " + storyboard);
        return nullptr;
    }
    return factory();
}

}  // namespace lunvex::ui
