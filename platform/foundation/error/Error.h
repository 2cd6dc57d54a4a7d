#pragma once
// pf::Error: a failure with a domain, a code and user information, as the
// rest of the system reports them.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace pf {

// The user-information key of the readable description.
inline constexpr const char* kLocalizedDescriptionKey = "NSLocalizedDescription";

struct Error {
    std::string domain;
    std::int64_t code = 0;
    Dictionary userInfo;

    Error() = default;
    Error(std::string d, std::int64_t c, Dictionary info = {}) : domain(std::move(d)), code(c), userInfo(std::move(info)) {}
    static Error make(std::string domain, std::int64_t code, const std::string& description) {
        return Error(std::move(domain), code, Dictionary{{kLocalizedDescriptionKey, Value(description)}});
    }
    std::string localizedDescription() const {
        const Value& v = userInfo.get(kLocalizedDescriptionKey);
        if (v.isString()) return v.asString();
        return "The operation couldn't be completed. (" + domain + " error " + std::to_string(code) + ".)";
    }
};

// An optional error slot, for operations that answer a result and may fill an error.
using ErrorOut = std::optional<Error>*;

}  // namespace pf
