#pragma once
// The error reported for data that is not OPML.
#include <string>

#include "foundation/error/Error.h"

namespace lunvex {

inline constexpr const char* kRBOPMLErrorDomain = "com.readerlunvex.OPML";
inline constexpr std::int64_t kRBOPMLErrorNotOPML = 1024;

pf::Error RBOPMLNotOPMLFileError(const std::string& fileName);

}  // namespace lunvex
