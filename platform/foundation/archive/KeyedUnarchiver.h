#pragma once
// pf::KeyedUnarchiver: reads what pf::KeyedArchiver writes.
//
// Every object record is checked against the classes the caller allows: a
// record is accepted when its class or one of the classes recorded above it
// is allowed (so "NSArray" admits "NSMutableArray"). Strings, numbers and
// data, which carry no class, are always accepted, and so are dates and nulls.
// The object is then built by the factory registered for the first class of
// its record that has one, or as a built-in array, dictionary, date, null,
// string or data. Damaged, truncated or hostile archives answer an error:
// every UID is bounds-checked, reference cycles, nesting beyond
// kArchiveMaxDepth and runaway expansion of shared parts are refused.
#include "foundation/archive/Coder.h"

namespace pf {

class KeyedUnarchiver {
public:
    // The root of the archive: a plain value or an object handle; null and
    // the error when the data is not an acceptable archive.
    static Value unarchivedObject(const ClassSet& allowedClasses, const Data& data, ErrorOut error = nullptr);
    // The root when it is an object of class T; nullptr otherwise.
    template <class T>
    static std::shared_ptr<T> unarchivedObjectOfClass(const ClassSet& allowedClasses, const Data& data,
                                                      ErrorOut error = nullptr) {
        Value v = unarchivedObject(allowedClasses, data, error);
        auto out = v.asObjectOf<T>();
        if (!out && !v.isNull() && error && !*error)
            *error = Error::make(kCocoaErrorDomain, kCoderInvalidValueError, "The archived root object is of another class.");
        return out;
    }
};

}  // namespace pf
