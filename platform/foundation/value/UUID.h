#pragma once
// Random UUID strings in the platform's canonical upper-case form
// ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
#include <string>

namespace pf {

// A new random (version 4) UUID string.
std::string uuidString();

}  // namespace pf
