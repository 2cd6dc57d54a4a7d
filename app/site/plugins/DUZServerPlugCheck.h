#pragma once
// DUZServerPlugCheck: what a plug-in fetched from the web service must pass
// before it is stored: the place it came from, its size, and that it really is
// a site document no older than the version file announced.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/value/Data.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex {

inline constexpr std::size_t kDUZServerVersionMaxBytes = 64 * 1024;
inline constexpr std::size_t kDUZServerRuleMaxBytes = 4 * 1024 * 1024;

struct DUZServerRuleCheck {
    // 0 usable, -1 too large or missing, -2 not a usable site document.
    std::int64_t code = -2;
    pf::xml::DocumentPtr doc;
    std::optional<std::string> hash;
    float docVersion = 0;
    std::string reason;
};

class DUZServerPlugCheck {
public:
    // The URL lies below the configured engine root, on its scheme, host and port;
    // https is required unless the engine root itself is http on 127.0.0.1 (tests).
    static bool allowedURL(const std::string& url);
    // A version file of at most 64 KB with a valid version; nothing otherwise.
    static std::optional<float> checkVersionData(const std::optional<pf::Data>& data);
    // A rule file of at most 4 MB that parses as a site document with at least one
    // feature or parser condition, whose root version is not below serverVersion.
    static DUZServerRuleCheck checkRuleData(const std::optional<pf::Data>& data, float serverVersion,
                                            const std::string& fileName);
};

}  // namespace lunvex
