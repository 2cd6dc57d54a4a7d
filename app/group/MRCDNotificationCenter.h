#pragma once
// In-process change notices per entity. Observers are held weakly: one
// that is gone is skipped and forgotten. Notices run on the posting thread.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/object/Object.h"

namespace lunvex::group {

class MRCDNotificationCenter {
public:
    // Called with the observer itself, like a selector sent to it.
    using Selector = std::function<void(pf::Object& observer)>;

    static MRCDNotificationCenter& defaultCenter();

    // Adds the observer under the entity, or replaces its selector there.
    void registEntityChange(const std::string& entityClass, const std::shared_ptr<pf::Object>& observer, Selector sel);
    void unregistEntityChange(const std::string& entityClass, const pf::Object* observer);
    void notificateWithEntityClass(const std::string& entityClass);
    static void postObeserver(pf::Object& observer, const Selector& sel);

private:
    struct Entry {
        const pf::Object* key;
        std::weak_ptr<pf::Object> observer;
        Selector sel;
    };
    std::mutex mutex_;
    std::map<std::string, std::vector<Entry>> table_;
};

}  // namespace lunvex::group
