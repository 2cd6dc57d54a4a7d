#pragma once
// Raised for programming errors (misuse of an API), never for bad input.
#include <stdexcept>
#include <string>

namespace pf {

class InternalInconsistencyException : public std::logic_error {
public:
    explicit InternalInconsistencyException(const std::string& reason) : std::logic_error(reason) {}
    std::string reason() const { return what(); }
};

}  // namespace pf
