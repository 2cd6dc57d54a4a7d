#include "corvik/CVVersion.h"

namespace corvik {

std::string CVVersion::Version() { return "1.0"; }

}  // namespace corvik
