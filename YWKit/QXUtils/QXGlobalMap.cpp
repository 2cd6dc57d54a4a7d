#include "YWKit/QXUtils/QXGlobalMap.h"

#include <unordered_map>

#include "YWKit/QXUtils/QXLocker.h"

namespace yw {

namespace {

struct Registry {
    QXLocker locker;
    std::unordered_map<std::string, std::weak_ptr<QXGlobalObject>> table;
};

Registry& registry() {
    // Never destroyed: objects may leave the map during exit.
    static Registry* r = new Registry();
    return *r;
}

}  // namespace

void QXGlobalMap::SetGlobalObject(const QXGlobalObjectPtr& object) {
    if (!object) return;
    std::string key = object->globalIndentifier();
    if (key.empty()) return;
    Registry& r = registry();
    r.locker.lock([&] {
        // Entries of released objects are swept here, so the table does not grow without bound.
        std::erase_if(r.table, [](const auto& entry) { return entry.second.expired(); });
        r.table[key] = object;
    });
}

QXGlobalObjectPtr QXGlobalMap::getGlobalObject(const std::string& identifier) {
    if (identifier.empty()) return nullptr;
    Registry& r = registry();
    QXGlobalObjectPtr found;
    r.locker.lock([&] {
        auto it = r.table.find(identifier);
        if (it != r.table.end()) found = it->second.lock();
    });
    return found;
}

void QXGlobalMap::removeGlobalObject(const QXGlobalObjectPtr& object) {
    if (object) removeGlobalIndentifier(object->globalIndentifier());
}

void QXGlobalMap::removeGlobalIndentifier(const std::string& identifier) {
    if (identifier.empty()) return;
    Registry& r = registry();
    r.locker.lock([&] { r.table.erase(identifier); });
}

}  // namespace yw
