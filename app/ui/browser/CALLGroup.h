#pragma once
// CALLGroup: the named page-script call states a web screen keeps, one per
// stage of a page load, so that each stage hook runs once per load. Any thread.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/webview/QXWebKitView.h"

namespace lunvex::browser {

class CALLGroup {
public:
    using Groups = std::map<std::string, std::shared_ptr<CALLState>>;
    Groups groups() const;
    void setGroups(Groups groups);
    // The state stored under the name, made when there is none.
    std::shared_ptr<CALLState> add(const std::string& function);
    // The stored state, or null.
    std::shared_ptr<CALLState> fn(const std::string& function) const;
    // Every state's counter back to 0.
    void reset();

private:
    mutable std::mutex mutex_;
    Groups groups_;
};

}  // namespace lunvex::browser
