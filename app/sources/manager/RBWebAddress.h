#pragma once
// The addresses the bulk subscription and folder operations take: http or
// https, in any letter case.
#include <string>

namespace lunvex {

bool isWebAddress(const std::string& text);

}  // namespace lunvex
