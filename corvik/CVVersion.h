#pragma once
// The framework's version string.
#include <string>

namespace corvik {

class CVVersion {
public:
    CVVersion() = delete;
    static std::string Version();
};

}  // namespace corvik
