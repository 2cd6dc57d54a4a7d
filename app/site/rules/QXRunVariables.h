#pragma once
// The run-variable dictionary of a rule node: thread-safe, string keys to
// values; the entry "local" holds the local variables of the current request.
#include <memory>
#include <mutex>
#include <string>

#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace lunvex {

class QXELocalVariables;

class QXRunVariables {
public:
    pf::Value get(const std::string& key) const;
    void set(const std::string& key, pf::Value value);
    void remove(const std::string& key);
    // Copies every entry in; answers how many were copied.
    std::size_t merge(const pf::Dictionary& entries);
    pf::Dictionary snapshot() const;
    std::size_t count() const;

    std::shared_ptr<QXELocalVariables> localVariables() const;
    // nullptr removes the "local" entry.
    void setLocalVariables(const std::shared_ptr<QXELocalVariables>& variables);

private:
    mutable std::mutex mutex_;
    pf::Dictionary entries_;
};

}  // namespace lunvex
