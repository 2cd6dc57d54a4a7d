#pragma once
// pf::KeyedArchiver: writes an object graph or a plain value as a keyed
// archive, the one archive format of the system: a binary property list
//   {"$version": 100000, "$archiver": "NSKeyedArchiver",
//    "$top": {"root": UID}, "$objects": ["$null", ...]}
// where every object is a dictionary in "$objects" referring to its class
// record {"$classname", "$classes"} and to other objects by UID.
// Strings, numbers and data are stored inline in "$objects"; arrays,
// dictionaries and dates as the platform's "NSArray", "NSDictionary" and
// "NSDate" objects; Coding objects through their encodeWithCoder. An object
// reached twice is stored once, so shared objects and cycles survive.
#include "foundation/archive/Coder.h"

namespace pf {

class KeyedArchiver {
public:
    // The archive of root; empty data (and the error) when some object is
    // not archivable or a value is nested too deeply.
    static Data archivedData(const Value& root, ErrorOut error = nullptr);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    static Data archivedData(const std::shared_ptr<T>& root, ErrorOut error = nullptr) {
        return archivedData(Value(ObjectPtr(root)), error);
    }

    // The archive as a property-list value, before it is written (for tests and tools).
    static std::optional<Value> archiveValue(const Value& root, ErrorOut error = nullptr);
};

// Nesting of values and objects deeper than this is refused when archiving and unarchiving.
inline constexpr int kArchiveMaxDepth = 512;

}  // namespace pf
