#pragma once
// QXGlobalMap: a process-wide registry that finds a live object by its
// identifier without keeping it alive. Any thread may use it.
#include <memory>
#include <string>

namespace yw {

// What an object must answer to be stored in the map.
class QXGlobalObject {
public:
    virtual ~QXGlobalObject() = default;
    // The object's key in the map; an empty one keeps it out.
    virtual std::string globalIndentifier() const = 0;
};

using QXGlobalObjectPtr = std::shared_ptr<QXGlobalObject>;

class QXGlobalMap {
public:
    QXGlobalMap() = delete;

    // Stores the object under its identifier, replacing any earlier entry.
    static void SetGlobalObject(const QXGlobalObjectPtr& object);
    // The live object stored under the identifier, or nullptr.
    static QXGlobalObjectPtr getGlobalObject(const std::string& identifier);
    // Removes whatever entry is under the object's identifier.
    static void removeGlobalObject(const QXGlobalObjectPtr& object);
    static void removeGlobalIndentifier(const std::string& identifier);
};

}  // namespace yw
